/*
 * Lays out the container screen and ties the kind tag in Kas to a storage file and key prefix: the
 * chests file with "veeta" keys, or the creatures file with "vieta" keys. Loading picks the source
 * by the tag and then redraws through dab_att; saving writes only for "kaste" and the three
 * creature kinds named in Sag.
 */
#include "Kaste.h"

#include "pamati.h"
#include "picture.h"

Kaste::Kaste() : SlotScreen("Kaste") { design(); }

void Kaste::design() {
    Caption = "Kaste";
    // A fresh screen reads the chest until a caller sets another kind.
    Kas.Tag = "kaste";
    // Yellow, readable over any view picture.
    textLabel(rokaKreisah, 120, 7320, 5580, 465, "nekas", 0x00FFFF, 12, 2);
    textLabel(rokaLabah, 6720, 7320, 5385, 465, "nekas", 0x00FFFF, 12, 2);

    imgKaste.Move(1800, 1200, 9225, 6465);
    imgKaste.Picture = platform::OwnPicture("kaste_kaste.png");

    KreisahRoka.Move(2490, 5790, 1440, 1290);
    LabahRoka.Move(9120, 5760, 1440, 1290);

    // Slots 1 to 4 form the upper row and slots 5 to 8 the lower row, in twips.
    placeSlots({{2835, 1740}, {4740, 1965}, {6615, 2115}, {8715, 1590},
                {2790, 4290}, {4515, 3765}, {6690, 4140}, {8760, 3960}});

    const platform::PicturePtr cursor = platform::OwnPicture("kaste_kursors.png");
    // Slots are numbered from 1 here.
    for (int k = 1; k <= 8; ++k) vieta(k).MouseIcon = cursor;
    KreisahRoka.MouseIcon = LabahRoka.MouseIcon = cursor;

    Atpakalj.Move(720, 720, 735, 675);
}

void Kaste::Ielahde() {
    if (Kas.Tag == "kaste") readSlots(pamati::chestsFilePath, "veeta");
    else Ielahde2();
    dab_att();
}

void Kaste::Ielahde2() { readSlots(pamati::creaturesFilePath, "vieta"); }

void Kaste::Sag() {
    const std::string& kind = Kas.Tag;
    if (kind == "akapuks" || kind == "cilveeks" || kind == "sazaans") writeSlots(pamati::creaturesFilePath, "vieta");
    else if (kind == "kaste") writeSlots(pamati::chestsFilePath, "veeta");
}
