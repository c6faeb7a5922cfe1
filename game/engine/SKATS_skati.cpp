#include "SKATS.h"

void SKATS::uzskats() {}
void SKATS::SkatLaade(const std::string&) {}
