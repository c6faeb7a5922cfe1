// Where the world view opens the container, market and fight screens. Those screens come
// later; until then each call is the seam they fill, and everything before it has been done.
#include "SKATS.h"
#include "pamati.h"

// Container screen (Kaste): Kas := kas; its kind tag := kindTag unless "" (a new screen
// carries "kaste"); Kaste.Ielahde; left and top of this window (fromField: width and height
// too), this window's picture, in front and visible; the bag's hand pictures and labels.
void SKATS::openContainer(const std::string& kas, const std::string& kindTag, bool) {
    screenSeam = "Kaste " + kas + " " + kindTag;
}

// Market screen (Tirgus): left, top and picture of this window; the bag's hand pictures and
// labels; Kas := kas; Tirgus.Ielahde; shown.
void SKATS::openMarket(const std::string& kas) { screenSeam = "Tirgus " + kas; }

// Fight screen (KARS), created after currentOpponent is set: left and top of this window
// (fromField: width too), its picture; KRoka and LRoka := the bag's hand labels; shown.
// fromField: KARS.KURAM decides the first turn before the screen is placed.
void SKATS::openFight(bool) { screenSeam = "KARS " + pamati::currentOpponent; }
