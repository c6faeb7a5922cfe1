#pragma once
// The container screen: the eight slots of a chest (chests file) or of a creature's belongings
// (creatures file) beside the two hands. Made afresh at every opening and unloaded by Back.
#include "SlotScreen.h"

class Kaste : public SlotScreen {
public:
    Kaste();

    // By the kind tag of Kas: "kaste" reads the chest's "veeta"k keys, any other kind the
    // creature's "vieta"k keys (Ielahde2); then draws the slots.
    void Ielahde() override;
    void Ielahde2();
    // "kaste" writes the chest's "veeta"k keys, "akapuks", "cilveeks" and "sazaans" the
    // creature's "vieta"k keys; all eight every time.
    void Sag() override;

private:
    void design();
};
