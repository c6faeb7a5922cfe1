#include "SKATS.h"

bool SKATS::meklee() { return false; }
void SKATS::papildus() {}
void SKATS::notiek() {}
void SKATS::somah() {}
void SKATS::kastee() {}
void SKATS::kauja() {}
void SKATS::prieks_lietot() {}
