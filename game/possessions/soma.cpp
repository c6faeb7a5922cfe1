/*
 * Builds the bag screen: drawers, arrows, the two hands, armour, the money label and a hidden
 * pocket panel of seven pocket pictures, each with a line to a figure. The constructor runs
 * design, designPockets and wireEvents in that order. The main layout is given in pixels and
 * turned into twips by place; the pocket panel is given directly in twips. Each control's events
 * are bound to a handler method through lambdas that keep the form pointer and, for drawers and
 * pockets, their number. Loading and activation read the money from the save file, hand pictures
 * come from the items file, and unloading writes through Sag.
 */
#include "soma.h"

#include "INISprt.h"
#include "SKATS.h"
#include "files.h"
#include "pamati.h"
#include "picture.h"
#include "screens.h"

namespace {

using screens::px;

// Every argument is in screen pixels and goes through px, so the whole layout scales with
// forms::TwipsPerPixel.
void place(forms::Control& c, int left, int top, int width, int height) {
    c.Move(px(left), px(top), px(width), px(height));
}

// The caption is set before the style, and the ground is always transparent, because opaque is
// left at its default.
void textLabel(forms::Label& l, const std::string& caption, int alignment, bool bold) {
    l.Caption = caption;
    screens::styleLabel(l, alignment, bold);
}

}  // namespace

soma::soma() : Form("soma") {
    design();
    designPockets();
    wireEvents();
}

// Maps 1..4 to the drawer controls; N must lie in that range, as the loops in design and
// wireEvents keep it.
forms::Image& soma::atvilkne(int N) {
    forms::Image* d[] = {&atvilkne1, &atvilkne2, &atvilkne3, &atvilkne4};
    return *d[N - 1];
}
// Valid for N from 1 to 7, matching the seven pockets set up in designPockets.
forms::Image& soma::slp(int N) {
    forms::Image* s[] = {&slp1, &slp2, &slp3, &slp4, &slp5, &slp6, &slp7};
    return *s[N - 1];
}
forms::Line& soma::linija(int N) {
    forms::Line* l[] = {&linija1, &linija2, &linija3, &linija4, &linija5, &linija6, &linija7};
    return *l[N - 1];
}

// The layout is in pixels of the world view's 801 x 563 rectangle; the art in
// tools/make-bag-art.sh draws its frames at the same places.
void soma::design() {
    Width = SKATS::viewWidth;
    Height = SKATS::viewHeight;
    BackColor = 0x000000;

    place(somis, 30, 20, 741, 523);
    somis.Picture = platform::OwnPicture("soma_somis.png");

    // Drawer k sits at drawerLeft[k-1]; the four are 130 px apart and 110 px wide, so gaps of 20
    // px remain.
    const int drawerLeft[] = {175, 305, 435, 565};
    for (int d = 1; d <= 4; ++d) {
        place(atvilkne(d), drawerLeft[d - 1], 52, 110, 110);
        atvilkne(d).Stretch = true;
    }

    // These four hidden images only hold pictures: bultaK, bultaL and cmdAtpakalj take their
    // pictures from them, so each file is loaded once.
    pie2.Picture = platform::OwnPicture("soma_bulta_k.png");
    pi1.Picture = platform::OwnPicture("soma_bulta_l.png");
    pilnabultak.Picture = platform::OwnPicture("soma_bulta_k_pilna.png");
    pilnabultal.Picture = platform::OwnPicture("soma_bulta_l_pilna.png");
    for (forms::Image* hidden : {&pie2, &pi1, &pilnabultak, &pilnabultal, &Image1}) hidden->Visible = false;
    place(bultaK, 105, 83, 56, 48);
    bultaK.Picture = pie2.Picture;
    place(bultaL, 689, 83, 56, 48);
    bultaL.Picture = pi1.Picture;

    place(KreisahRoka, 75, 196, 128, 128);
    place(LabahRoka, 598, 196, 128, 128);
    KreisahRoka.Stretch = LabahRoka.Stretch = true;
    place(rokaKreisah, 45, 330, 188, 20);
    place(rokaLabah, 568, 330, 188, 20);
    textLabel(rokaKreisah, "nekas", 2, true);
    textLabel(rokaLabah, "nekas", 2, true);

    place(cilvc, 290, 186, 90, 168);
    cilvc.Picture = platform::OwnPicture("soma_cilveks.png");
    cilvc.Stretch = true;
    place(BRUNAS, 415, 206, 96, 96);
    BRUNAS.Stretch = true;
    place(bruna, 388, 312, 150, 18);
    textLabel(bruna, "nekas", 2, false);
    place(brunu_indikahtors, 425, 332, 76, 18);
    textLabel(brunu_indikahtors, "0", 2, true);

    const int tokenTop = 380;
    place(Pavahrs, 70, tokenTop, 90, 22);
    place(Meistars, 170, tokenTop, 90, 22);
    place(Zaglis, 270, tokenTop, 90, 22);
    textLabel(Pavahrs, "Pavahrs", 2, true);
    textLabel(Meistars, "Meistars", 2, true);
    textLabel(Zaglis, "Zaglis", 2, true);
    place(Izmantot, 500, tokenTop, 100, 22);
    place(Izmest, 620, tokenTop, 100, 22);
    textLabel(Izmantot, "Izmantot", 2, true);
    textLabel(Izmest, "Izmest", 2, true);
    Izmantot.ForeColor = 0x4000;
    Izmest.ForeColor = 0x80;

    place(Nauda, 56, 448, 76, 22);
    textLabel(Nauda, "0", 1, true);
    place(lblAg, 136, 448, 30, 22);
    textLabel(lblAg, "Ag", 0, true);
    place(Tinfo, 190, 424, 460, 96);
    textLabel(Tinfo, " ", 0, false);
    Tinfo.WordWrap = true;

    place(cmdAtpakalj, 682, 452, 56, 48);
    // The back button shows the same picture as bultaK, the one loaded into pie2.
    cmdAtpakalj.Picture = pie2.Picture;

    saraksts.Visible = false;
    // The hidden list starts with 28 entries, each "nekas".
    for (int i = 0; i < 28; ++i) saraksts.AddItem("nekas");
    Banka.Visible = false;
    place(tuksnis, 0, 0, 0, 0);
}

// The panel starts hidden at 10 × 10, and every pocket control is placed inside it. Its
// coordinates are twips relative to the panel, not pixels through place.
void soma::designPockets() {
    Slehptuve.Visible = false;
    Slehptuve.BorderStyle = 0;
    Slehptuve.BackColor = 0x000000;
    Slehptuve.Move(0, 0, 10, 10);

    Cilvehka_tehls.Container = &Slehptuve;
    Cilvehka_tehls.Move(1050, 750, 2535, 4725);
    Cilvehka_tehls.Picture = platform::OwnPicture("soma_cilveks.png");
    Cilvehka_tehls.Stretch = true;

    // left and top place the pocket picture. The line runs from (x1, y1), inside the figure's
    // rectangle, to (x2, y2), near that picture.
    struct Pocket { int left, top, x1, y1, x2, y2; };
    const Pocket pockets[] = {
        {5625, 675, 3000, 2175, 5700, 1575}, {4950, 1800, 2475, 2550, 4950, 2325},
        {5325, 2550, 2250, 3525, 5325, 2925}, {6225, 2925, 2925, 3825, 6150, 3450},
        {5925, 3750, 2850, 4350, 5925, 3825}, {5175, 4350, 2925, 4725, 5250, 4425},
        {4425, 4875, 2100, 4950, 4425, 5100},
    };
    for (int k = 1; k <= 7; ++k) {
        const Pocket& pk = pockets[k - 1];
        forms::Line& l = linija(k);
        l.Container = &Slehptuve;
        l.X1 = pk.x1; l.Y1 = pk.y1; l.X2 = pk.x2; l.Y2 = pk.y2;
        l.BorderColor = 0x4000;
        l.BorderWidth = 2;
        l.Visible = false;
        forms::Image& s = slp(k);
        s.Container = &Slehptuve;
        s.Move(pk.left, pk.top, 915, 840);
        s.Stretch = true;
        s.BorderStyle = 1;
        // The tag "nekas" marks each pocket as empty at the start.
        s.Tag = "nekas";
        s.Visible = false;
    }

    kro.Container = lro.Container = &Slehptuve;
    kro.Move(600, 5640, 3450, 285);
    lro.Move(600, 5940, 3450, 285);
    kro.Caption = lro.Caption = "nekas";
    kro.BackColor = lro.BackColor = 0x9CC7DC;
    kro.Font.bold = lro.Font.bold = true;

    atp.Container = &Slehptuve;
    atp.Move(7125, 225, 840, 765);
}

void soma::wireEvents() {
    for (int d = 1; d <= 4; ++d) {
        // d is captured by value, so each drawer's lambda keeps its own number after the loop
        // moves on.
        atvilkne(d).MouseDown = [this, d](int Button, int, float, float) { atvilkne_MouseDown(d, Button); };
        atvilkne(d).MouseMove = [this, d](int, int, float, float) { atvilkne_MouseMove(d); };
    }
    bultaK.Click = [this] { bultaK_Click(); };
    bultaL.Click = [this] { bultaL_Click(); };
    bultaK.MouseMove = [this](int, int, float, float) { bultaK_MouseMove(); };
    bultaL.MouseMove = [this](int, int, float, float) { bultaL_MouseMove(); };
    cmdAtpakalj.Click = [this] { cmdAtpakalj_Click(); };
    cmdAtpakalj.MouseMove = [this](int, int, float, float) { cmdAtpakalj_MouseMove(); };

    KreisahRoka.MouseDown = [this](int Button, int, float, float) { KreisahRoka_MouseDown(Button); };
    LabahRoka.MouseDown = [this](int Button, int, float, float) { LabahRoka_MouseDown(Button); };
    Izmantot.MouseDown = [this](int Button, int, float, float) { Izmantot_MouseDown(Button); };
    Izmest.MouseDown = [this](int Button, int, float, float) { Izmest_MouseDown(Button); };
    Pavahrs.MouseDown = [this](int Button, int, float, float) { Pavahrs_MouseDown(Button); };
    Meistars.MouseDown = [this](int Button, int, float, float) { Meistars_MouseDown(Button); };
    Zaglis.MouseDown = [this](int Button, int, float, float) { Zaglis_MouseDown(Button); };
    Nauda.Click = [this] { Nauda_Click(); };
    lblAg.Click = [this] { lblAg_Click(); };
    Tinfo.Click = [this] { Tinfo_Click(); };
    Izmantot.MouseMove = [this](int, int, float, float) { Izmantot_MouseMove(); };
    Izmest.MouseMove = [this](int, int, float, float) { Izmest_MouseMove(); };
    Pavahrs.MouseMove = [this](int, int, float, float) { Pavahrs_MouseMove(); };
    Meistars.MouseMove = [this](int, int, float, float) { Meistars_MouseMove(); };
    Zaglis.MouseMove = [this](int, int, float, float) { Zaglis_MouseMove(); };
    somis.MouseMove = [this](int, int, float, float) { somis_MouseMove(); };

    BRUNAS.MouseDown = [this](int Button, int, float, float) { BRUNAS_MouseDown(Button); };
    BRUNAS.MouseMove = [this](int, int, float, float) { BRUNAS_MouseMove(); };
    brunu_indikahtors.Click = [this] { brunu_indikahtors_Click(); };
    cilvc.Click = [this] { cilvc_Click(); };
    cilvc.MouseMove = [this](int, int, float, float) { cilvc_MouseMove(); };
    atp.Click = [this] { atp_Click(); };
    atp.MouseMove = [this](int, int, float, float) { atp_MouseMove(); };
    Slehptuve.MouseMove = [this](int, int, float, float) { Slehptuve_MouseMove(); };
    for (int k = 1; k <= 7; ++k)
        slp(k).MouseDown = [this, k](int Button, int, float, float) { slp_MouseDown(k, Button); };
}

void soma::Form_Load() {
    nu = 1;
    max = 4;
    kab = 1;
    // atp gets the same picture as cmdAtpakalj, the one held in pie2, here rather than in
    // designPockets.
    atp.Picture = cmdAtpakalj.Picture;
    // Money comes from the save file, with "0" when the key is missing.
    Nauda.Caption = ReadIni(pamati::saveFilePath, "vispar", "nauda", "0");
}

// A hand item whose picture cannot be loaded (an empty hand text, no "bilde", a missing file)
// shows no picture instead of ending the game.
platform::PicturePtr soma::handPicture(const std::string& item) {
    // The items file is read even for an empty item; the check below then discards that result.
    const std::string bilde = ReadIni(pamati::itemsFilePath, item, "bilde", "");
    if (item.empty() || bilde.empty()) return nullptr;
    try {
        // The file name is taken relative to the program path. Only PictureError is caught, so any
        // other exception still leaves this method.
        return platform::LoadPicture(platform::programPathAppended(bilde));
    } catch (const platform::PictureError&) {
        return nullptr;
    }
}

// Runs each time the bag is shown again, so both hand pictures and the money are read afresh from
// the hand labels and the save file.
void soma::Form_Activate() {
    LabahRoka.Picture = handPicture(rokaLabah.Caption);
    KreisahRoka.Picture = handPicture(rokaKreisah.Caption);
    Nauda.Caption = ReadIni(pamati::saveFilePath, "vispar", "nauda", "0");
}

// Refreshes only the two hand pictures from their labels; unlike Form_Activate, the money label is
// left alone.
void soma::dot_rok_att() {
    LabahRoka.Picture = handPicture(rokaLabah.Caption);
    KreisahRoka.Picture = handPicture(rokaKreisah.Caption);
}

// Closing the bag writes its state through Sag; the cancel argument is ignored, so unloading
// always goes ahead.
void soma::Form_Unload(int&) { Sag(); }
