// The bag during a fight: each bag action hands the next turn back to the fight.
#include "FONS.h"
#include "KARS.h"
#include "soma.h"

// The first read creates the fight hidden.
bool soma::fightVisible() { return forms::the<KARS>().Visible; }

// The fight comes back in front, also after a use of the island map has raised the world view,
// so the world view never takes the fight's clicks and keys. The hands follow the decision.
// The bag is left here, so the kept hands take its hands too: a thrown-away or cooked item
// would otherwise come back when the world view next opens the bag.
void soma::handToFight() {
    keepHands();
    KARS& fight = forms::the<KARS>();
    fight.ZOrder(0);
    fight.KURAM();
    fight.LRoka.Caption = rokaLabah.Caption;
    fight.KRoka.Caption = rokaKreisah.Caption;
}
