#include "SKATS.h"

void SKATS::maini() {}
