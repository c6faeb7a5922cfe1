#include "SKATS.h"

void SKATS::filma() {}
void SKATS::laiks_Timer() {}
void SKATS::pamatlaiks_Timer(int) {}
