// The bag during a fight. The fight screen is not built yet, so it is never up and the bag
// never hands the turn over; both go here when it lands.
#include "soma.h"

bool soma::fightVisible() { return false; }
void soma::handToFight() {}
