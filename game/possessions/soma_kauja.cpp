// The bag during a fight: each bag action hands the next turn back to the fight.
#include "KARS.h"
#include "soma.h"

// The first read creates the fight hidden.
bool soma::fightVisible() { return forms::the<KARS>().Visible; }

// The hands follow the decision.
void soma::handToFight() {
    KARS& fight = forms::the<KARS>();
    fight.KURAM();
    fight.LRoka.Caption = rokaLabah.Caption;
    fight.KRoka.Caption = rokaKreisah.Caption;
}
