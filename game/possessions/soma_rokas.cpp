// Hand actions on the bag screen: hand pictures (with cooking), Use, Throw away, skill tokens,
// the money and info-line keys, and the highlights of the action labels.
#include <cmath>

#include "FONS.h"
#include "PT.h"
#include "SKATS.h"
#include "pamati.h"
#include "random.h"
#include "soma.h"

namespace {

constexpr std::uint32_t kUseColour = 0x4000, kThrowColour = 0x80, kTokenColour = 0xFF;

bool isSkillToken(const std::string& item) {
    return item == "pavahrs" || item == "meistars" || item == "zaglis";
}

}  // namespace

forms::Label& soma::actingHand(int Button) { return Button == forms::vbLeftButton ? rokaKreisah : rokaLabah; }
forms::Image& soma::actingHandPicture(int Button) {
    return Button == forms::vbLeftButton ? KreisahRoka : LabahRoka;
}

// ---------------------------------------------------------------- hand pictures

namespace {

// Green leaves in this hand and the cook's token in the acting one make a salad, or spoil it.
void cook(soma& s, forms::Label& hand, forms::Image& handPicture, const forms::Label& acting) {
    if (hand.Caption != "zaljas_lapas" || acting.Caption != "pavahrs") return;
    PT& pt = forms::the<PT>();
    const double skill = pamati::LenientNumber(pt.Pavahrs.Caption);
    if (skill < 5) {
        s.Tinfo.Caption = "Tu neesi tik labs pavahrs, kah gribehtos.";
        s.keepInfoOnce = true;
        return;
    }
    // The shared generator as it stands: cooking does not re-seed it.
    const auto draw = static_cast<std::int16_t>(std::floor(platform::Rnd() * 12));
    s.mainihgais = draw;
    if (skill > draw) {
        hand.Caption = "zalju_lapu_salahti";
        pt.Pieredze.Caption = pamati::PlainNumberText(pamati::LenientNumber(pt.Pieredze.Caption) + 5);
    } else {
        s.Tinfo.Caption = "Tu sabojah lapas.";
        s.keepInfoOnce = true;
        hand.Caption = "nekas";
        handPicture.Picture = s.Banka.Picture;
    }
}

// The world view reads the acting hand from the kept labels, marked bold until its next press.
void markActingHand(int Button) {
    FONS& fons = forms::the<FONS>();
    forms::Label* kept = Button == forms::vbLeftButton    ? &fons.rokaKreisah
                         : Button == forms::vbRightButton ? &fons.rokaLabah
                                                          : nullptr;
    if (!kept) return;
    kept->Font.bold = true;
    pamati::actingItem = kept->Caption;
}

// The pressed hand is the target of the acting hand's item; the ROKA comment lines run at once.
void handClick(soma& s, forms::Label& hand, forms::Image& handPicture, int Button) {
    s.handLabel = &s.actingHand(Button);
    cook(s, hand, handPicture, *s.handLabel);
    markActingHand(Button);
    s.eventKey = "ROKA";
    pamati::targetItem = hand.Caption;
    s.akcija();
    s.dot_rok_att();
    s.eventKey.clear();
}

}  // namespace

void soma::KreisahRoka_MouseDown(int Button) { handClick(*this, rokaKreisah, KreisahRoka, Button); }
void soma::LabahRoka_MouseDown(int Button) { handClick(*this, rokaLabah, LabahRoka, Button); }

// ---------------------------------------------------------------- use and throw away

// Only the island map does something of its own: the player goes back to the world view with
// the hands. Its text would be replaced by the after-action step before anyone saw it, so none
// is written.
void soma::Izmantot_MouseDown(int Button) {
    handLabel = &actingHand(Button);
    if (handLabel->Caption == "Zaljeglju_salas_karte") {
        forms::the<PT>().Forma.Caption = "Zaljeglju_salas_mezi";
        Hide();
        SKATS& skats = forms::the<SKATS>();
        skats.Hide();
        skats.Show();
        keepHands();
    }
    akcija();
}

void soma::Izmest_MouseDown(int Button) {
    actingHandPicture(Button).Picture = Banka.Picture;
    actingHand(Button).Caption = "nekas";
    akcija();
}

// ---------------------------------------------------------------- skill tokens

namespace {

// A token takes a free hand or replaces another token; false when the hand holds a real item
// or this token already.
bool putToken(soma& s, int Button, const char* token) {
    s.handLabel = &s.actingHand(Button);
    std::string& held = s.handLabel->Caption;
    if (held == token || (held != "nekas" && !isSkillToken(held))) {
        s.Tinfo.Caption = "Atbrihvo savu roku, lai varehtu kaut ko dariht!";
        return false;
    }
    held = token;
    return true;
}

}  // namespace

void soma::Pavahrs_MouseDown(int Button) { putToken(*this, Button, "pavahrs"); }
void soma::Meistars_MouseDown(int Button) { putToken(*this, Button, "meistars"); }
void soma::Zaglis_MouseDown(int Button) {
    if (putToken(*this, Button, "zaglis")) ParaadInfu();
}

// ---------------------------------------------------------------- keys of the comment lines

void soma::Nauda_Click() {
    Tinfo.Caption = "Tev ir " + Nauda.Caption + " sudraba jeb Ag.";
    eventKey = "AG";
}
void soma::lblAg_Click() { eventKey = "AG"; }
void soma::Tinfo_Click() { eventKey = "TINFO"; }

// ---------------------------------------------------------------- highlights

namespace {

// One label lit in its colour, the other four black.
void highlight(soma& s, forms::Label& lit, std::uint32_t colour) {
    for (forms::Label* l : {&s.Izmantot, &s.Izmest, &s.Pavahrs, &s.Zaglis, &s.Meistars}) l->ForeColor = 0;
    lit.ForeColor = colour;
}

}  // namespace

void soma::Izmantot_MouseMove() {
    Tinfo.Caption = "Te uzklikshkjinot tu vari to mantu, kas tev rokah, kaut kah izmantot.";
    highlight(*this, Izmantot, kUseColour);
}
void soma::Izmest_MouseMove() {
    Tinfo.Caption = "Uzmanihgi! Ja te izmetihsi kahdu mantu, vairs nekad neredzehsi atkal! "
                    "(Pehc buhtihbas tah ir iznihcinahshana.)";
    highlight(*this, Izmest, kThrowColour);
}
void soma::Pavahrs_MouseMove() { highlight(*this, Pavahrs, kTokenColour); }
void soma::Meistars_MouseMove() { highlight(*this, Meistars, kTokenColour); }
void soma::Zaglis_MouseMove() { highlight(*this, Zaglis, kTokenColour); }

void soma::somis_MouseMove() {
    if (Izmantot.ForeColor == kUseColour) Izmantot.ForeColor = 0;
    if (Izmest.ForeColor == kThrowColour) Izmest.ForeColor = 0;
}
