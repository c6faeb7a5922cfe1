// The bag screen: drawers and pages, hand-drawer swaps, leaving, and the after-action step.
#include "FONS.h"
#include "INISprt.h"
#include "KARS.h"
#include "SKATS.h"
#include "pamati.h"
#include "soma.h"

// Returns to page 1 and redraws its four drawers.
void soma::iesk() {
    kab = 1;
    aiziet();
}

// Page kab shows list entries 4*kab-3 to 4*kab, so page 2 shows entries 5 to 8 with robezha 8. For
// each drawer nu, b_pieshkjirshana aims pictureTarget at that drawer and dot_att loads the picture
// of entry n. The loop leaves nu at 5.
void soma::aiziet() {
    robezha = static_cast<std::int16_t>(4 * kab);
    n = static_cast<std::int16_t>(4 * kab - 3);
    for (nu = 1; nu <= 4; ++nu) {
        an = saraksts.List(n);
        b_pieshkjirshana();
        dot_att();
        ++n;
    }
}

namespace {

// The left arrow is hidden on page 1 and the right one on page max.
void showArrows(soma& s) {
    s.bultaK.Visible = s.kab > 1;
    s.bultaL.Visible = s.kab < s.max;
}

}  // namespace

// The page stops at 1 but is still redrawn. The key is only stored; a later akcija runs the lines
// under PAKREISI.
void soma::bultaK_Click() {
    if (kab > 1) --kab;
    aiziet();
    showArrows(*this);
    eventKey = "PAKREISI";
}

void soma::bultaL_Click() {
    if (kab < max) ++kab;
    aiziet();
    showArrows(*this);
    eventKey = "PALABI";
}

// Hovering sets the drawer and nu that a swap works on.
void soma::atvilkne_MouseMove(int N) {
    drawerImage = &atvilkne(N);
    nu = static_cast<std::int16_t>(N);
}

void soma::atvilkne_MouseDown(int N, int Button) {
    drawerImage = &atvilkne(N);
    nu = static_cast<std::int16_t>(N);
    // A left press swaps the left hand. A right press swaps the right hand, and so does any other
    // button, but only on drawer 1.
    if (Button == forms::vbLeftButton) Kreisa_poga();
    else if (N == 1 || Button == forms::vbRightButton) Laba_poga();
    akcija();
    // akcija has already run with the key of the previous event; this drawer's key waits for the
    // next action.
    eventKey = "KABATA" + std::to_string(N);
}

namespace {

bool isSkillToken(const std::string& item) {
    return item == "pavahrs" || item == "zaglis" || item == "meistars";
}

}  // namespace

// Swaps one hand with drawer nu; the pictures change places without reading a file.
static void swapHandWithDrawer(soma& s, forms::Label& hand, forms::Image& handPicture) {
    // Skill tokens in either hand become "nekas" first, so a token never enters the list.
    for (forms::Label* h : {&s.rokaKreisah, &s.rokaLabah}) {
        s.handLabel = h;
        if (isSkillToken(h->Caption)) h->Caption = "nekas";
    }
    // This matches aiziet's numbering: drawer 3 on page 2 is entry 3+8-4 = 7.
    s.numis = static_cast<std::int16_t>(s.nu + 4 * s.kab - 4);
    s.starp = hand.Caption;
    hand.Caption = s.saraksts.List(s.numis);
    s.saraksts.SetList(s.numis, s.starp);
    // Image1 briefly holds the hand picture while the two pictures change places.
    s.Image1.Picture = handPicture.Picture;
    if (s.drawerImage) {
        handPicture.Picture = s.drawerImage->Picture;
        s.drawerImage->Picture = s.Image1.Picture;
    }
    s.keepHands();
}

void soma::Kreisa_poga() { swapHandWithDrawer(*this, rokaKreisah, KreisahRoka); }
void soma::Laba_poga() { swapHandWithDrawer(*this, rokaLabah, LabahRoka); }

void soma::keepHands() {
    FONS& fons = forms::the<FONS>();
    fons.rokaKreisah.Caption = rokaKreisah.Caption;
    fons.rokaLabah.Caption = rokaLabah.Caption;
}

void soma::akcija() {
    // In a fight the bag drops behind and hides, and the fight takes the turn.
    if (fightVisible()) {
        ZOrder(1);
        Hide();
        handToFight();
    }
    // keepInfoOnce protects a hand-click message for exactly one refresh.
    if (keepInfoOnce) keepInfoOnce = false;
    else ParaadInfu();
    nolase();
}

void soma::ParaadInfu() {
    // The info line always describes the left hand's item.
    Tinfo.Caption = ReadIni(pamati::itemsFilePath, rokaKreisah.Caption, "apraksts", "");
}

namespace {

void setCommandLine(forms::ListBox& list, int i, std::string line) {
    while (list.ListCount() < i) list.AddItem("");
    if (i < list.ListCount()) list.SetList(i, std::move(line));
    else list.AddItem(std::move(line));
}

}  // namespace

// The list is not cleared first: lines of a longer earlier script stay behind the comment.
void soma::nolase() {
    SKATS& skats = forms::the<SKATS>();
    const std::string& f = pamati::mainDataFilePath;
    std::string probe = "x";
    int i = 0;
    while (probe != "stop" && probe != " " && !probe.empty()) {
        setCommandLine(skats.Komandu_liste, i, ReadIni(f, "SOMA", eventKey + "kom" + std::to_string(i), ""));
        ++i;
        probe = ReadIni(f, "SOMA", eventKey + "kom" + std::to_string(i), "stop");
    }
    skats.run.linesLoaded();
    skats.Hvaloda();
}

void soma::cmdAtpakalj_Click() {
    if (fightVisible()) {
        akcija();
    } else {
        Hide();
        forms::the<SKATS>().Show();
        keepHands();
        Sag();
    }
    eventKey = "IZEJA";
}

void soma::Form_KeyPress(int& KeyAscii) {
    if (KeyAscii == forms::vbKeySpace) leave();
}

void soma::leave() {
    if (fightVisible()) {
        akcija();
        return;
    }
    // The kept hands go first because Sag saves them rather than the bag's own.
    keepHands();
    Sag();
    Hide();
    forms::the<SKATS>().Show();
}

void soma::leaveBeforeTheKeptHandsAreUsed() {
    if (!Visible) return;
    // loaded<KARS> does not create the fight screen, whereas fightVisible would.
    if (const KARS* fight = forms::loaded<KARS>(); fight && fight->Visible) {
        keepHands();  // the fight has the turn; it takes the bag's hands when the bag is left
        return;
    }
    leave();
}

void soma::bultaK_MouseMove() { bultaK.Picture = pilnabultak.Picture; }
void soma::bultaL_MouseMove() { bultaL.Picture = pilnabultal.Picture; }
void soma::cmdAtpakalj_MouseMove() { cmdAtpakalj.Picture = pilnabultak.Picture; }

void soma::Form_MouseMove(int, int, float, float) {
    if (bultaK.Picture != pie2.Picture || bultaL.Picture != pi1.Picture) {
        bultaL.Picture = pi1.Picture;
        bultaK.Picture = pie2.Picture;
    }
    if (cmdAtpakalj.Picture != pie2.Picture) cmdAtpakalj.Picture = pie2.Picture;
    forms::Label* actions[] = {&Pavahrs, &Zaglis, &Meistars, &Izmest, &Izmantot};
    bool coloured = false;
    // Labels are reset only when one is coloured, so a plain mouse move writes nothing.
    for (forms::Label* l : actions) coloured = coloured || l->ForeColor != 0;
    if (coloured)
        for (forms::Label* l : actions) l->ForeColor = 0;
}
