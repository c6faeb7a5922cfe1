#include "SKATS.h"

void SKATS::designMessages() {}
void SKATS::raad() {}
void SKATS::Info_Click() {}
void SKATS::laiksZin_Timer() {}
void SKATS::SKAN(const std::string&) {}
void SKATS::bgSKAN(const std::string&) {}
void SKATS::stopSKAN() {}
void SKATS::Skal(int) {}
void SKATS::openMixer() {}
