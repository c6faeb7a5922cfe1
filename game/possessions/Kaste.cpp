#include "Kaste.h"

#include "pamati.h"
#include "picture.h"

namespace {

void handLabel(forms::Label& l, int left, int top, int width, int height) {
    l.Move(left, top, width, height);
    l.Font.name = "OCR A Extended";
    l.Font.size = 12;
    l.Font.bold = true;
    l.ForeColor = 0x00FFFF;  // yellow, readable over any view picture
    l.BackStyle = 0;
    l.Alignment = 2;
}

}  // namespace

Kaste::Kaste() : SlotScreen("Kaste") { design(); }

// The size of the world view's picture area; the opener lays the screen over the view.
void Kaste::design() {
    Caption = "Kaste";
    Width = 12015;
    Height = 8445;
    BackColor = 0x000000;

    Kas.Tag = "kaste";
    for (forms::Label* l : {&Kas, &spec}) l->Font.name = "OCR A Extended";
    handLabel(rokaKreisah, 120, 7320, 5580, 465);
    handLabel(rokaLabah, 6720, 7320, 5385, 465);

    imgKaste.Move(1800, 1200, 9225, 6465);
    imgKaste.Picture = platform::OwnPicture("kaste_kaste.png");

    KreisahRoka.Move(2490, 5790, 1440, 1290);
    LabahRoka.Move(9120, 5760, 1440, 1290);

    struct At { int left, top; };
    constexpr At slots[] = {{2835, 1740}, {4740, 1965}, {6615, 2115}, {8715, 1590},
                            {2790, 4290}, {4515, 3765}, {6690, 4140}, {8760, 3960}};
    for (int k = 1; k <= 8; ++k) vieta(k).Move(slots[k - 1].left, slots[k - 1].top, 1515, 1365);

    const platform::PicturePtr cursor = platform::OwnPicture("kaste_kursors.png");
    for (int k = 1; k <= 8; ++k) vieta(k).MouseIcon = cursor;
    KreisahRoka.MouseIcon = LabahRoka.MouseIcon = cursor;

    Atpakalj.Move(720, 720, 735, 675);
    Atpakalj.Picture = platform::OwnPicture("kaste_bulta.png");
    // The hover swaps in the bag's arrows, which are a little larger.
    Atpakalj.Stretch = true;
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
