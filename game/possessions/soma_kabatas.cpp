// Armour and the hidden pockets of the bag screen.
#include <string_view>

#include "PT.h"
#include "pamati.h"
#include "soma.h"

namespace {

struct Protection {
    std::string_view item;
    double value;
};

constexpr Protection kArmour[] = {
    {"kokvilnas_drehbes", 0.05}, {"brezenta_drehbes", 0.1},    {"brunju_krekls", 0.23},
    {"brunjuveste", 0.37},       {"brunjuveste_superR", 0.51}, {"baismu_brunjas", 0.84},
    {"metahla_brunjas", 0.91},   {"kazhoks", 0.14},
};

// What the worn item protects; anything that is not armour protects nothing.
double protection(const std::string& item) {
    for (const Protection& p : kArmour)
        if (p.item == item) return p.value;
    return 0;
}

// Two controls swap their items and their pictures; no picture file is read.
void swapWithHand(soma& s, forms::Label& hand, forms::Image& handPicture, std::string& item,
                  forms::Image& picture) {
    s.starp = hand.Caption;
    hand.Caption = item;
    item = s.starp;
    s.Image1.Picture = handPicture.Picture;
    handPicture.Picture = picture.Picture;
    picture.Picture = s.Image1.Picture;
}

}  // namespace

// ---------------------------------------------------------------- armour

// The indicator shows what the armour now worn protects, not a sum over every swap.
void soma::BRUNAS_MouseDown(int Button) {
    swapWithHand(*this, actingHand(Button), actingHandPicture(Button), bruna.Caption, BRUNAS);
    brunu_indikahtors.Caption = pamati::PlainNumberText(protection(bruna.Caption));
}

void soma::BRUNAS_MouseMove() { Tinfo.Caption = "Tahs ir tavas brunjas. Nehsah ar lepnumu!"; }

void soma::brunu_indikahtors_Click() {
    Tinfo.Caption =
        "Tas rahda cik ljoti tavas brunjas tevi aizsargah. Aizsardzihbas pakahpe izteikta "
        "decimahldaljahs - jo tuvahk indikahtora skaitlis 1-am, jo lielahka droshihbas pakahpe. "
        "(Nu 1 tas ir absoluhta droshihba - tev ar tanku pa seju, bet pofig.)";
}

// ---------------------------------------------------------------- hidden pockets

void soma::cilvc_MouseMove() {
    Tinfo.Caption = "Shihs ir tavas kabatas, slepenahs slehptuves. Cik daudz to tev tur ir, tas "
                    "atkarihgs no tavas veiklihbas.";
}

// Pockets are only ever added: a pocket found once stays for the rest of the run.
void soma::cilvc_Click() {
    PT& pt = forms::the<PT>();
    auto show = [this](int k) {
        slp(k).Visible = true;
        linija(k).Visible = true;
    };
    const double agility = pamati::LenientNumber(pt.Veiklihba.Caption);
    for (int a = 1; a <= 5; ++a)
        if (agility == a)
            for (int k = 1; k <= a; ++k) show(k);
    const double thief = pamati::LenientNumber(pt.Zaglis.Caption);
    if (thief >= 16) show(6);
    if (thief >= 21) show(7);
    kro.Caption = rokaKreisah.Caption;
    lro.Caption = rokaLabah.Caption;
    parahdihtSlehptuvi();
}

// The panel covers the whole bag over the scene behind it.
void soma::parahdihtSlehptuvi() {
    Slehptuve.Height = Height;
    Slehptuve.Width = Width;
    Slehptuve.Top = 0;
    Slehptuve.Left = 0;
    Slehptuve.Picture = Picture;
    Slehptuve.Visible = true;
    Slehptuve.ZOrder(0);
}

void soma::atp_Click() {
    Slehptuve.Visible = false;
    Slehptuve.Height = 10;
    Slehptuve.Width = 10;
}

void soma::atp_MouseMove() { atp.Picture = pilnabultak.Picture; }

void soma::Slehptuve_MouseMove() {
    if (atp.Picture != pie2.Picture) atp.Picture = pie2.Picture;
}

// A pocket never filled holds the empty text; in a hand it is an empty hand like any other.
void soma::slp_MouseDown(int N, int Button) {
    forms::Label& hand = actingHand(Button);
    swapWithHand(*this, hand, actingHandPicture(Button), slp(N).Tag, slp(N));
    if (hand.Caption.empty()) hand.Caption = "nekas";
    lro.Caption = rokaLabah.Caption;
    kro.Caption = rokaKreisah.Caption;
    akcija();
}
