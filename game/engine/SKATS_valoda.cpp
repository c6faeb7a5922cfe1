#include "SKATS.h"

void SKATS::Hvaloda() {}
void SKATS::kastasir() {}
void SKATS::mekleene() {}
void SKATS::ienolase() {}
