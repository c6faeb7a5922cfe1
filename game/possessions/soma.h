#pragma once
// The bag window: the bag list, the working hands, hidden pockets, money, and the bag screen.
// Its procedures are split by topic: soma.cpp (design, load, activation, unload, hand pictures),
// soma_saturs.cpp (saving, loading, item pictures), soma_ekrans.cpp (drawers, pages, leaving,
// after-action step), soma_rokas.cpp (hand actions), soma_kabatas.cpp (armour, hidden pockets),
// soma_kauja.cpp (handing the turn to the fight).
#include <cstdint>
#include <string>

#include "SavedRecord.h"
#include "forms.h"

class soma : public forms::Form {
public:
    soma();

    // Controls, back to front.
    forms::Image somis{*this, "somis"};  // the bag's background picture
    forms::Image atvilkne1{*this, "atvilkne1"};
    forms::Image atvilkne2{*this, "atvilkne2"};
    forms::Image atvilkne3{*this, "atvilkne3"};
    forms::Image atvilkne4{*this, "atvilkne4"};
    forms::Image bultaK{*this, "bultaK"};
    forms::Image bultaL{*this, "bultaL"};
    forms::Image KreisahRoka{*this, "KreisahRoka"};
    forms::Image LabahRoka{*this, "LabahRoka"};
    forms::Label rokaKreisah{*this, "rokaKreisah"};
    forms::Label rokaLabah{*this, "rokaLabah"};
    forms::Image cilvc{*this, "cilvc"};
    forms::Image BRUNAS{*this, "BRUNAS"};
    forms::Label bruna{*this, "bruna"};
    forms::Label brunu_indikahtors{*this, "brunu_indikahtors"};
    forms::Label Pavahrs{*this, "Pavahrs"};
    forms::Label Meistars{*this, "Meistars"};
    forms::Label Zaglis{*this, "Zaglis"};
    forms::Label Izmantot{*this, "Izmantot"};
    forms::Label Izmest{*this, "Izmest"};
    forms::Label Nauda{*this, "Nauda"};
    forms::Label lblAg{*this, "lblAg"};
    forms::Label Tinfo{*this, "Tinfo"};
    forms::Image cmdAtpakalj{*this, "cmdAtpakalj"};
    forms::ListBox saraksts{*this, "saraksts"};
    forms::Image Image1{*this, "Image1"};
    forms::Image pie2{*this, "pie2"};
    forms::Image pi1{*this, "pi1"};
    forms::Image pilnabultak{*this, "pilnabultak"};
    forms::Image pilnabultal{*this, "pilnabultal"};
    forms::PictureBox Banka{*this, "Banka"};
    forms::Image tuksnis{*this, "tuksnis"};

    // The hidden-pocket panel; covers the whole bag when open.
    forms::PictureBox Slehptuve{*this, "Slehptuve"};
    forms::Image Cilvehka_tehls{*this, "Cilvehka_tehls"};
    forms::Line linija1{*this, "linija1"};
    forms::Line linija2{*this, "linija2"};
    forms::Line linija3{*this, "linija3"};
    forms::Line linija4{*this, "linija4"};
    forms::Line linija5{*this, "linija5"};
    forms::Line linija6{*this, "linija6"};
    forms::Line linija7{*this, "linija7"};
    forms::Image slp1{*this, "slp1"};
    forms::Image slp2{*this, "slp2"};
    forms::Image slp3{*this, "slp3"};
    forms::Image slp4{*this, "slp4"};
    forms::Image slp5{*this, "slp5"};
    forms::Image slp6{*this, "slp6"};
    forms::Image slp7{*this, "slp7"};
    forms::Label kro{*this, "kro"};
    forms::Label lro{*this, "lro"};
    forms::Image atp{*this, "atp"};

    // Bag variables; all but pictureTarget, drawerImage, handLabel and eventKey are saved.
    std::string an, p, starp, luhps;
    std::int16_t numis = 0, pirmais = 0, robezha = 0, kab = 1, saraksta_items = 0, skirklis = 0,
                 max = 4, maxi = 0, n = 0, mainihgais = 0, nu = 1;
    forms::Image* pictureTarget = nullptr;
    forms::Image* drawerImage = nullptr;
    forms::Label* handLabel = nullptr;
    std::string eventKey;
    // A hand click wrote a message that the next info-line refresh must keep.
    bool keepInfoOnce = false;

    // Pages a save may ask for: the list holds entries 0..35, four a page from entry 1.
    static constexpr std::int16_t kMinPages = 1, kMaxPages = 8;
    static constexpr int kListEntries = 36;

    // ---------------------------------------------------------------- window (soma.cpp)
    void Form_Load() override;
    void Form_Activate() override;
    void Form_Unload(int& Cancel) override;

    // ---------------------------------------------------------------- contents (soma_saturs.cpp)
    void Sag();
    void ier();
    // The end of an action: the bag, with the hands it holds (its own while it is open, else the
    // kept ones), written as Sag writes it when the items in it changed since the last save or
    // load.
    void saveIfChanged();
    void b_pieshkjirshana();
    void dot_att();
    void dot_rok_att();
    // The picture a hand holding this item shows; none when it cannot be loaded.
    static platform::PicturePtr handPicture(const std::string& item);
    // Draws one slot picture of the container screen or the market: reads the screen's
    // label "spec", the tag of its image "rez" and its slot images "vieta1".."vieta8".
    void ahrzemehm(forms::Form& screen);

    // ---------------------------------------------------------------- bag screen (soma_ekrans.cpp)
    // The kept hands on FONS take the bag's hands (leaving the bag, a drawer swap, the map).
    void keepHands();
    // The bag's own way out, as Space takes it: in a fight the turn goes back to the fight;
    // otherwise the kept hands take the bag's, the bag is saved and the world view shown.
    void leave();
    // The bag works on its own copy of the hands while it is open (a pocket, armour or Throw
    // away changes only that copy), so whatever uses the kept hands (the closing saves, the
    // background window when it comes to the front) has an open bag left by its own way first;
    // in a fight only the kept hands follow. Nothing when the bag is not open.
    void leaveBeforeTheKeptHandsAreUsed();
    void iesk();
    void aiziet();
    void akcija();
    void ParaadInfu();
    void nolase();
    void Kreisa_poga();
    void Laba_poga();
    void bultaK_Click();
    void bultaL_Click();
    void bultaK_MouseMove();
    void bultaL_MouseMove();
    void cmdAtpakalj_Click();
    void cmdAtpakalj_MouseMove();
    void atvilkne_MouseDown(int N, int Button);
    void atvilkne_MouseMove(int N);
    void Form_KeyPress(int& KeyAscii) override;
    void Form_MouseMove(int Button, int Shift, float X, float Y) override;

    // ---------------------------------------------------------------- hand actions (soma_rokas.cpp)
    void KreisahRoka_MouseDown(int Button);
    void LabahRoka_MouseDown(int Button);
    void Izmantot_MouseDown(int Button);
    void Izmest_MouseDown(int Button);
    void Pavahrs_MouseDown(int Button);
    void Meistars_MouseDown(int Button);
    void Zaglis_MouseDown(int Button);
    void Nauda_Click();
    void lblAg_Click();
    void Tinfo_Click();
    void Izmantot_MouseMove();
    void Izmest_MouseMove();
    void Pavahrs_MouseMove();
    void Meistars_MouseMove();
    void Zaglis_MouseMove();
    void somis_MouseMove();
    // The hand a press acts with: button 1 the left one, any other button the right one.
    forms::Label& actingHand(int Button);
    forms::Image& actingHandPicture(int Button);

    // ---------------------------------------------------------------- armour, pockets (soma_kabatas.cpp)
    void BRUNAS_MouseDown(int Button);
    void BRUNAS_MouseMove();
    void brunu_indikahtors_Click();
    void cilvc_Click();
    void cilvc_MouseMove();
    void parahdihtSlehptuvi();
    void atp_Click();
    void atp_MouseMove();
    void Slehptuve_MouseMove();
    void slp_MouseDown(int N, int Button);

    // ---------------------------------------------------------------- fight (soma_kauja.cpp)
    // Whether the fight screen is up; reading it creates that screen.
    bool fightVisible();
    // The fight decides the next turn and takes the bag's hands.
    void handToFight();

    forms::Image& atvilkne(int N);
    forms::Image& slp(int N);
    forms::Line& linija(int N);

private:
    // The values Sag writes, in its order, with the hands given.
    void eachSaved(const std::string& left, const std::string& right, SavedRecord::Visitor& v);
    SavedRecord saved_;

    void design();
    void designPockets();
    void wireEvents();
};
