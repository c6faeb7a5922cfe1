#include "KARS.h"

#include "INISprt.h"
#include "PT.h"
#include "SKATS.h"
#include "pamati.h"
#include "soma.h"

using forms::the;

namespace {

void fightLabel(forms::Label& l, const std::string& caption, int alignment, std::uint32_t colour) {
    l.Caption = caption;
    l.Alignment = alignment;
    l.ForeColor = colour;
    l.BackColor = 0x000000;
    l.Font.name = "OCR A Extended";
    l.Font.size = 12;
}

}  // namespace

KARS::KARS() : Form("KARS") {
    design();
    Bilde.MouseDown = [this](int Button, int, float, float) { Bilde_MouseDown(Button); };
    Bilde.Click = [this] {
        if (pressedButton == forms::vbLeftButton || pressedButton == forms::vbRightButton) Bilde_Click();
    };
    uzSOMU.Click = [this] { uzSOMU_Click(); };
    uzSKATU.Click = [this] { uzSKATU_Click(); };
    sitvins.OnTimer = [this] { sitvins_Timer(); };
}

// The fight lies over the world view; the opponent fills its upper part and the labels sit on
// the black strip below.
void KARS::design() {
    Caption = "Ciinja";
    Width = SKATS::viewWidth;
    Height = SKATS::viewHeight;
    BackColor = 0x000000;

    Bilde.Move(0, 0, Width, bildeHeight);
    fightLabel(KRoka, "nekas", 0, 0x00FFFF);
    KRoka.Move(120, 6720, 4500, 330);
    fightLabel(DZ, "100", 2, 0x4040FF);
    DZ.Move(5257, 6720, 1500, 330);
    fightLabel(LRoka, "nekas", 1, 0x00FFFF);
    LRoka.Move(7395, 6720, 4500, 330);
    fightLabel(uzSOMU, "Atveert somu", 0, 0xFFFFFF);
    uzSOMU.Move(120, 7620, 3600, 330);
    fightLabel(uzSKATU, "Beegt", 1, 0xFFFFFF);
    uzSKATU.Move(8295, 7620, 3600, 330);
}

void KARS::Form_Load() {
    Bilde.Height = bildeHeight;
    Bilde.Width = the<SKATS>().Width;
    ielasa();
}

void KARS::chooseHand(int Button) {
    if (Button == forms::vbLeftButton) attackItem = KRoka.Caption;
    else if (Button == forms::vbRightButton) attackItem = LRoka.Caption;
}

void KARS::Bilde_MouseDown(int Button) {
    pressedButton = Button;
    chooseHand(Button);
}

void KARS::Form_MouseDown(int Button, int, float, float) { chooseHand(Button); }

void KARS::playerAttack() {
    PASHizlase();
    pretinieka_ielahde();
    PASHielase();
    SIT();
}

void KARS::opponentAttack() {
    izlase();
    Ppretinieka_ielahde();
    ielasa();
    SIT();
}

void KARS::Bilde_Click() {
    if (playerTurn) playerAttack();
    else opponentAttack();
}

// A faster opponent gets at most five turns in a row, then the player one; a player who is
// faster, or equally fast once holding the turn, keeps it.
void KARS::KURAM() {
    previousTurn = playerTurn;
    const std::string& file = pamati::creaturesFilePath;
    const std::string& who = pamati::currentOpponent;
    const double opponent = (pamati::LenientNumber(ReadIni(file, who, "veikliiba", "0")) +
                             pamati::LenientNumber(ReadIni(file, who, "manjas", "0"))) / 2;
    PT& pt = the<PT>();
    const double player = (pamati::LenientNumber(pt.Manjas.Caption) + pamati::LenientNumber(pt.Veiklihba.Caption)) / 2;

    if (turnStreak <= 3 && player < opponent) playerTurn = false;
    else if (turnStreak <= 3 && player == opponent) {
        // the owner keeps the turn
    } else playerTurn = true;

    // Held at its limit: past 3 it only ever hands the turn to the player.
    if (playerTurn == previousTurn) {
        if (turnStreak < 255) ++turnStreak;
    } else {
        turnStreak = 0;
    }
    if (!playerTurn) sitvins.Enabled = true;
}

// Switched off after the attack, so an attack that gives the opponent the next turn leaves that
// turn to a click on the picture.
void KARS::sitvins_Timer() {
    opponentAttack();
    sitvins.Enabled = false;
}

// The records are compared as the last attack left them.
void KARS::uzSKATU_Click() {
    if (!playerTurn) return;
    if ((defender.senses + defender.agility) / 2.0 <= attacker.agility) forms::Application::instance().unload(*this);
    else KURAM();
}

// The bag lies over the fight with the fight's picture and shows its first page drawn, as the
// world view opens it; a bag never opened before would otherwise sit in the corner, empty-looking.
void KARS::uzSOMU_Click() {
    if (!playerTurn) return;
    soma& bag = the<soma>();
    bag.Left = Left;
    bag.Top = Top;
    bag.Width = Width;
    bag.Height = Height;
    bag.Picture = Picture;
    // With the bag shut the fight's hands are the ones in play: a script may have written them
    // since the bag last gave them (the script that opened the fight, the bag's comment lines).
    // The bag's activation shows their pictures.
    if (!bag.Visible) {
        bag.rokaKreisah.Caption = KRoka.Caption;
        bag.rokaLabah.Caption = LRoka.Caption;
    }
    bag.iesk();
    bag.Show();
    bag.ZOrder(0);
}
