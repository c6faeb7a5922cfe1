// Where the world view opens the container, market and fight screens. Each screen lies where
// the world view stands, over the view's picture, with copies of the bag's hands.
#include "FONS.h"
#include "KARS.h"
#include "Kaste.h"
#include "SKATS.h"
#include "Tirgus.h"
#include "pamati.h"
#include "soma.h"

namespace {

// With the world view in front and the bag shut, the kept hands are the ones in play: every
// change of the hands reaches them (the bag passes its hands on when it is left and at each
// turn of a fight, a screen's Back writes both copies), and a script's [KROKA] or [LROKA]
// writes them alone. The bag's working copy takes them, as the bag's own opening does, before a
// screen copies the bag's hands; else what a script took would come back at the screen's Back.
// An open bag holds its own hands, and over a fight the fight's copies are in play: both stay.
void bagTakesTheKeptHands() {
    const FONS* fons = forms::loaded<FONS>();
    if (!fons || SKATS::screenWithHandsOpen()) return;
    soma& bag = forms::the<soma>();
    if (bag.Visible) return;
    // An empty kept hand is an empty hand to the bag, as its load makes it.
    const auto working = [](const std::string& kept) { return kept.empty() ? std::string("nekas") : kept; };
    bag.rokaKreisah.Caption = working(fons->rokaKreisah.Caption);
    bag.rokaLabah.Caption = working(fons->rokaLabah.Caption);
}

void copyHands(SlotScreen& screen) {
    bagTakesTheKeptHands();
    soma& bag = forms::the<soma>();
    // The bag loads its hands' pictures only when it is shown: after a start, before the bag has
    // been opened, they are not there yet.
    bag.dot_rok_att();
    screen.LabahRoka.Picture = bag.LabahRoka.Picture;
    screen.KreisahRoka.Picture = bag.KreisahRoka.Picture;
    screen.rokaKreisah.Caption = bag.rokaKreisah.Caption;
    screen.rokaLabah.Caption = bag.rokaLabah.Caption;
}

// A container or market still loaded holds copies of the hands (or was touched without being
// opened): an open one is left by its own Back, with an unanswered purchase refused first, so
// what moved there is saved and the hands it holds go back to the bag before anything copies
// them again; a hidden one is dropped. The next opening then makes the screen afresh.
void leaveSlotScreens() {
    if (Tirgus* t = forms::loaded<Tirgus>()) {
        if (!t->Visible) forms::Application::instance().unload(*t);
        else {
            if (t->Neh.Visible && t->purchaseOpen()) t->Neh_Click();
            t->Atpakalj_Click();
        }
    }
    if (Kaste* k = forms::loaded<Kaste>()) {
        if (!k->Visible) forms::Application::instance().unload(*k);
        else k->Atpakalj_Click();
    }
}

}  // namespace

// kindTag "" leaves the new screen's kind at its design value "kaste": the script command
// always opens a chest. A field gives the screen this window's size too; a script command
// only its place.
void SKATS::openContainer(const std::string& kas, const std::string& kindTag, bool fromField) {
    leaveSlotScreens();
    Kaste& k = forms::the<Kaste>();
    k.Left = Left;
    k.Top = Top;
    if (fromField) {
        k.Width = Width;
        k.Height = Height;
    }
    k.Picture = Picture;
    copyHands(k);
    k.Kas.Caption = kas;
    if (!kindTag.empty()) k.Kas.Tag = kindTag;
    k.Ielahde();
    k.ZOrder(0);
    k.Show();
}

void SKATS::openMarket(const std::string& kas) {
    leaveSlotScreens();
    Tirgus& t = forms::the<Tirgus>();
    t.Left = Left;
    t.Top = Top;
    t.Picture = Picture;
    copyHands(t);
    t.Kas.Caption = kas;
    t.Ielahde();
    t.ZOrder(0);
    t.Show();
}

// The opponent is named before the fight is created (its load reads it). A field's fight
// decides the first turn at once; a script's starts with the opponent's turn and no timer.
void SKATS::openFight(bool fromField) {
    leaveSlotScreens();
    bagTakesTheKeptHands();
    KARS& f = forms::the<KARS>();
    if (fromField) f.KURAM();
    f.Left = Left;
    f.Top = Top;
    if (fromField) f.Width = Width;
    f.Picture = Picture;
    soma& bag = forms::the<soma>();
    f.KRoka.Caption = bag.rokaKreisah.Caption;
    f.LRoka.Caption = bag.rokaLabah.Caption;
    f.ZOrder(0);
    f.Show();
}

void SKATS::leaveScreensForExit() {
    leaveSlotScreens();
    if (soma* bag = forms::loaded<soma>()) bag->leaveBeforeTheKeptHandsAreUsed();
}

// A chest field's own script runs once its chest is open, a script goes on after the fight it
// opened, the bag's comment lines run with the fight in front: what such a script writes to a
// kept hand goes into the copy of the screen that is up too, as that screen shows a hand, or its
// Back or the fight's next attack would bring back what the script took. An empty hand is an
// empty hand to the screens, as an opening from the bag makes it.
void SKATS::screensTakeTheHand(bool left, const std::string& item) {
    const std::string held = item.empty() ? std::string("nekas") : item;
    SlotScreen* const slotScreens[] = {forms::loaded<Kaste>(), forms::loaded<Tirgus>()};
    for (SlotScreen* s : slotScreens)
        if (s && s->Visible) {
            (left ? s->rokaKreisah : s->rokaLabah).Caption = held;
            (left ? s->KreisahRoka : s->LabahRoka).Picture = soma::handPicture(held);
        }
    if (KARS* fight = forms::loaded<KARS>(); fight && fight->Visible)
        (left ? fight->KRoka : fight->LRoka).Caption = held;
}

bool SKATS::screenWithHandsOpen() {
    const auto up = [](const forms::Form* f) { return f && f->Visible; };
    return up(forms::loaded<Kaste>()) || up(forms::loaded<Tirgus>()) || up(forms::loaded<KARS>());
}
