// The character sheet screen: its layout, buying and refunding points from the three pools,
// the commit by the Next arrow, the level-up check, and showing and hiding the sheet.
#include <algorithm>
#include <cctype>
#include <string>

#include "PT.h"
#include "pamati.h"
#include "picture.h"
#include "screens.h"
#include "soma.h"

namespace {

enum class PointKind { Attribute, WarArt, Skill };

// The sheet reads its numbers as whole numbers; a caption that is no number counts as 0 or
// as its leading number, so a script writing text into experience cannot end the game.
int number(const std::string& text) { return pamati::LenientWholeNumber(text); }
int number(const forms::Label& l) { return number(l.Caption); }

// Pools and computed values are 16-bit; they stop at the range edge instead of wrapping.
using pamati::WholeNumber;
void add(std::int16_t& pool, int delta) { pool = WholeNumber(pool + delta); }
std::string text(int value) { return std::to_string(value); }
void setNumber(forms::Label& l, int value) { l.Caption = text(WholeNumber(value)); }
void addNumber(forms::Label& l, int delta) { setNumber(l, number(l) + delta); }

const char* const kLocked = "Rahdihtahjus mainiht vairs nevar.";
const char* const kAtLowestLevel = "Rahdihtahju vairs nevar pazeminaht, jo tas jau ir uz viszemahkah lihmenja.";

// One pool's texts for raising and lowering a war art or a skill.
struct PoolTexts {
    const char* lockedRaise;
    const char* empty;
    const char* raiseLine;
    const char* lockedLower;
    const char* lowerLine;
};
const PoolTexts kWarArtTexts{kLocked, " Tev nav pietiekoshi daudz kara prasmju punktu.",
                             " punkti, kurus varehtu izmantot kara mahkslu pacelshanai.", kLocked,
                             " kara mahkslu punkti."};
const PoolTexts kSkillTexts{"Tagad rahdihtahjus mainiht nedrihkst.", " Tev nav pietiekoshi daudz prasmju punktu.",
                            " punkti, kurus varehtu izmantot prasmju pacelshanai.",
                            "Tagad rahdihtahjus mainiht nevar.", " prasmju punkti."};

void raiseAgainst(PT& pt, std::int16_t& pool, const PoolTexts& t) {
    if (pt.VARnevar.Caption != "V") {
        pt.INFO.Text = t.lockedRaise;
        return;
    }
    if (pool < 1) {
        pt.INFO.Text = t.empty;
    } else {
        addNumber(*pt.selectedIndicator, 1);
        add(pool, -1);
    }
    pt.INFO.Text += " Tev ir " + text(pool) + t.raiseLine;
}

void lowerAgainst(PT& pt, std::int16_t& pool, const PoolTexts& t) {
    if (pt.VARnevar.Caption != "V") {
        pt.INFO.Text = t.lockedLower;
        return;
    }
    if (number(*pt.selectedIndicator) <= 0) {
        pt.INFO.Text = "Prasme ir uz viszemahkah lihmenja, to nevar samazinaht.";
    } else {
        addNumber(*pt.selectedIndicator, -1);
        add(pool, 1);
    }
    pt.INFO.Text += "Tev ir palikushi " + text(pool) + t.lowerLine;
}

void attributePoolLine(PT& pt) {
    pt.INFO.Text += " Tev vehl ir " + text(pt.attributePoints) + "lielie ihpashibu punkti.";
}

// Places in pixels of the background picture: tools/make-sheet-art.sh draws the circles and
// callouts there.
using screens::px;

}  // namespace

void PT::design() {
    Caption = "Raksturs";
    Width = 8760;
    Height = 6405;
    BackColor = 0x1F3F5F;
    KeyPreview = true;
    Picture = platform::OwnPicture("pt_fons.png");

    auto value = [](forms::Label& l, int left, int top, int width, int height, bool onWood) {
        l.Move(left, top, width, height);
        screens::styleLabel(l, 2, true, onWood);
        l.BackColor = 0xFFFFFF;
    };
    // Attributes, in the large circle at the top left.
    value(Spehks, 975, 1125, 540, 315, false);
    value(Iespaidihgums, 1500, 900, 540, 315, false);
    value(Prasmihgums, 1575, 1275, 540, 315, false);
    value(Veiklihba, 1050, 1500, 540, 315, false);
    value(Manjas, 1575, 1650, 540, 315, false);
    // Skills in two columns, war arts in one at the top right.
    forms::Label* leftSkills[] = {&Zaglis, &Aktieris, &Sportists, &Pavahrs};
    forms::Label* rightSkills[] = {&Meistars, &Celjotahjs, &Juhrnieks, &Ahrsts};
    forms::Label* warArts[] = {&Zobens, &Vahle, &Rokas, &Shaujamie};
    for (int row = 0; row < 4; ++row) {
        value(*leftSkills[row], 1800, 3750 + 450 * row, 540, 315, true);
        value(*rightSkills[row], 2550, 3750 + 450 * row, 540, 315, true);
        value(*warArts[row], 7050, 525 + 450 * row, 615, 315, true);
    }
    // Recovery, health, fatigue and hunger in the four small circles; beauty beside the skills.
    value(Atveseljoshanahs, 2400, 2400, 390, 315, false);
    value(Veselums, px(230), 2400, 540, 315, false);
    value(Nogurums, px(300), 2400, 540, 315, false);
    value(Izsalkums, px(370), 2400, 540, 315, false);
    value(Skaistums, px(320), 3750, 540, 315, true);
    // Experience and training in the large circle at the bottom right, around the messages.
    value(Pieredze, 6300, 3825, 1365, 240, false);
    value(FizSag, 6360, 5670, 1275, 270, false);
    value(VARnevar, 9225, 5475, 690, 915, false);
    VARnevar.Font.size = 24;

    INFO.Move(6030, 4065, 1890, 1515);
    INFO.MultiLine = true;
    INFO.ScrollBars = forms::vbVertical;  // the longer help texts need about three boxes
    INFO.Font.size = 7;  // the pool lines and help texts are long for the small circle
    INFO.Tag = "v";
    INFO.Text = "Sveiks! Sadali punktus un spied bultu.";

    Vahrds.Move(2325, 150, 4515, 345);
    Vahrds.Tag = "v";
    Vahrds.MaxLength = 254;  // as much as the save gives back
    lblVahrds.Move(2325, 150, 4515, 315);
    lblVahrds.BackStyle = 0;
    lblVahrds.Font.bold = true;
    lblVahrds.Font.size = 12;
    Vahrds.ZOrder(0);  // over the confirmed name's label until it is confirmed

    Tahlahk.Move(6975, 2625, 735, 675);
    Tahlahk.Stretch = true;
    Tahlahk.Picture = platform::OwnPicture("soma_bulta_l.png");

    Forma.Visible = false;
    Komanda.Visible = false;
}

void PT::wireEvents() {
    for (int i = 0; i < pointLabelCount; ++i) {
        forms::Label& l = pointLabel(i);
        if (&l == &Spehks) l.MouseDown = [this](int Button, int, float, float) { Spehks_MouseDown(Button); };
        else if (&l == &Manjas) l.MouseDown = [this](int Button, int, float, float) { Manjas_MouseDown(Button); };
        else if (&l == &Prasmihgums) l.MouseDown = [this](int Button, int, float, float) { Prasmihgums_MouseDown(Button); };
        else l.MouseDown = [this, &l](int Button, int, float, float) { pointLabel_MouseDown(l, Button); };
    }
    Tahlahk.MouseMove = [this](int, int, float, float) { Tahlahk_MouseMove(); };
    Tahlahk.Click = [this] { Tahlahk_Click(); };
}

void PT::showOver(const forms::Form& view) {
    Left = view.Left + (view.Width - Width) / 2;
    Top = view.Top + (view.Height - Height) / 2;
    Show();
}

void PT::Form_KeyPress(int& KeyAscii) {
    // "p" typed into the name box is part of the name.
    const bool typingName = focused() == &Vahrds && Vahrds.Visible && Vahrds.Enabled;
    if (KeyAscii == forms::vbKeyEscape || (KeyAscii == 'p' && !typingName)) {
        KeyAscii = 0;
        Hide();
    }
}

// ---------------------------------------------------------------- pressing point labels

namespace {

PointKind kindOf(const PT& pt, const forms::Label& l) {
    for (const forms::Label* a : {&pt.Spehks, &pt.Veiklihba, &pt.Manjas, &pt.Iespaidihgums, &pt.Prasmihgums})
        if (a == &l) return PointKind::Attribute;
    for (const forms::Label* w : {&pt.Rokas, &pt.Shaujamie, &pt.Vahle, &pt.Zobens})
        if (w == &l) return PointKind::WarArt;
    return PointKind::Skill;
}

std::string lowerCase(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

bool PT::refusedAtCommittedLevel(forms::Label& label, int Button) {
    selectedIndicator = &label;
    if (kindOf(*this, label) == PointKind::Attribute) paliels = lowerCase(label.Name);
    if (Button == forms::vbLeftButton) return false;
    if (number(label) != committedLevels[static_cast<std::size_t>(pointIndex(label))]) return false;
    INFO.Text = kAtLowestLevel;
    return true;
}

void PT::pointLabel_MouseDown(forms::Label& label, int Button) {
    if (refusedAtCommittedLevel(label, Button)) return;
    const bool raise = Button == forms::vbLeftButton;
    switch (kindOf(*this, label)) {
        case PointKind::Attribute: raise ? plus() : Mihnus(); break;
        case PointKind::WarArt: raise ? PlusK() : MihnusK(); break;
        case PointKind::Skill: raise ? PlusP() : MihnusP(); break;
    }
}

void PT::Spehks_MouseDown(int Button) {
    if (refusedAtCommittedLevel(Spehks, Button)) return;
    const bool open = VARnevar.Caption != "N";
    if (Button == forms::vbLeftButton) {
        if (number(Spehks) < 5 && attributePoints > 0 && open) addNumber(Atveseljoshanahs, 2);
        plus();
    } else {
        // Asked before the lowering, so that lowering to 0 takes back the recovery that
        // raising from 0 gave.
        const bool aboveZero = number(Spehks) > 0;
        Mihnus();
        if (aboveZero && INFO.Tag != "n" && open) addNumber(Atveseljoshanahs, -2);
    }
    switch (number(Spehks)) {
        case 0: maxdz = 50; break;
        case 1: maxdz = 80; break;
        case 5: maxdz = 110; break;
        default: break;
    }
    INFO.Tag = "v";
}

void PT::Manjas_MouseDown(int Button) {
    if (refusedAtCommittedLevel(Manjas, Button)) return;
    const bool open = VARnevar.Caption != "N";
    if (Button == forms::vbLeftButton) {
        if (open && attributePoints > 0 && number(Manjas) < 5) addNumber(Shaujamie, 3);
        plus();
    } else if (open && number(Manjas) > 0) {
        Mihnus();
        // The 3 firearms levels the raise gave go back. Those already lowered into the war-art
        // pool come out of the pool, which may go below 0 as the skill pool does.
        const int fromFirearms = std::clamp(number(Shaujamie), 0, 3);
        addNumber(Shaujamie, -fromFirearms);
        add(warArtPoints, fromFirearms - 3);
    } else {
        Mihnus();
    }
}

void PT::Prasmihgums_MouseDown(int Button) {
    if (refusedAtCommittedLevel(Prasmihgums, Button)) return;
    const bool open = VARnevar.Caption != "N";
    if (Button == forms::vbLeftButton) {
        if (open && attributePoints >= 1 && number(Prasmihgums) < 5) add(skillPoints, 4);
        plus();
    } else if (open && number(Prasmihgums) > 0) {
        Mihnus();
        add(skillPoints, -4);
    } else {
        Mihnus();
    }
}

// ---------------------------------------------------------------- raising and lowering

void PT::plus() {
    if (!selectedIndicator) return;
    if (VARnevar.Caption != "V") {
        INFO.Text = kLocked;
        return;
    }
    forms::Label& l = *selectedIndicator;
    const int v = number(l);
    if (v < 5 && attributePoints >= 1) {
        setNumber(l, v + 1);
        add(attributePoints, -1);
        if (paliels == "spehks" || paliels == "veiklihba") add(warArtPoints, 3);
    } else if (attributePoints < 1) {
        INFO.Text = "Tev vairs nav lielo ihpashihbu punktu!";
    } else if (&l != &Iespaidihgums) {
        INFO.Text = "Nevar palielinaht ihpashibas lihmeni, jo tas jau ir uz maksimuma.";
    } else if (v < 250) {
        // Impressiveness goes on past 5 in steps of 50 and costs no point there; a value that a
        // lowering took off those steps stops at the maximum.
        setNumber(l, std::min(v + 50, 255));
    } else {
        INFO.Text = "Tu nevari vairs pacelt iespaidihgumu, jo maksimahlais ir 255.";
    }
    attributePoolLine(*this);
}

void PT::Mihnus() {
    if (!selectedIndicator) return;
    INFO.Tag = "v";
    if (VARnevar.Caption != "V") {
        INFO.Text = kLocked;
        return;
    }
    forms::Label& l = *selectedIndicator;
    const int v = number(l);
    if (v <= 0) {
        INFO.Text = "Nav iespehjams dotahs ihpashihbas lihmeni vehl samazinaht!";
    } else {
        if (paliels == "spehks" || paliels == "veiklihba") {
            // The 3 war-art points that the raise gave go back, and 2 more must stay.
            if (warArtPoints <= 4) {
                INFO.Text = "Samazinaht nevar.";
                INFO.Tag = "n";
            } else {
                add(warArtPoints, -3);
                setNumber(l, v - 1);
            }
        } else {
            setNumber(l, v - 1);
        }
        // Only the levels up to 5 cost a point; impressiveness above them came free.
        if (INFO.Tag != "n" && v <= 5) add(attributePoints, 1);
    }
    attributePoolLine(*this);
}

void PT::PlusK() {
    if (selectedIndicator) raiseAgainst(*this, warArtPoints, kWarArtTexts);
}
void PT::MihnusK() {
    if (selectedIndicator) lowerAgainst(*this, warArtPoints, kWarArtTexts);
}
void PT::PlusP() {
    if (selectedIndicator) raiseAgainst(*this, skillPoints, kSkillTexts);
}
void PT::MihnusP() {
    if (selectedIndicator) lowerAgainst(*this, skillPoints, kSkillTexts);
}

// ---------------------------------------------------------------- background, arrow, commit

void PT::Form_MouseDown(int, int, float, float) {
    INFO.Text = "Tev ir " + text(attributePoints) + " lielo ihpashihbu punkti, tad vehl " + text(warArtPoints) +
                " kara mahkslu punkti un " + text(skillPoints) + " prasmju punkti.";
}

std::int16_t PT::trainingGain() {
    // Agility and strength hold 0..5 on the sheet: their digits side by side, halved.
    return WholeNumber((number(Veiklihba) * 10 + number(Spehks)) / 2);
}

void PT::Form_MouseMove(int, int, float, float) {
    soma& bag = forms::the<soma>();
    if (Tahlahk.Picture == bag.pilnabultal.Picture) Tahlahk.Picture = bag.bultaL.Picture;
    // One check per commit, at the first movement over the sheet after it.
    if (Vahrds.Tag != "n") return;
    // Compared as decimals: experience of 99.5 is not yet 100.
    if (pamati::LenientNumber(Pieredze.Caption) >= 100) {
        Pieredze.Caption = "0";
        add(skillPoints, number(Prasmihgums));
        VARnevar.Caption = "V";
    } else if (pamati::LenientNumber(FizSag.Caption) >= 100) {
        FizSag.Caption = "0";
        add(warArtPoints, trainingGain());
        VARnevar.Caption = "V";
    }
    Vahrds.Tag = "v";
}

void PT::Tahlahk_MouseMove() {
    soma& bag = forms::the<soma>();
    if (Tahlahk.Picture != bag.pilnabultal.Picture) Tahlahk.Picture = bag.pilnabultal.Picture;
}

void PT::Tahlahk_Click() {
    for (int i = 0; i < pointLabelCount; ++i)
        committedLevels[static_cast<std::size_t>(i)] = pamati::LenientWholeNumber(pointLabel(i).Caption);
    Vahrds.Tag = "n";
    Hide();
    VARnevar.Caption = "N";
    if (Tag == "1") {
        const std::string& i = Iespaidihgums.Caption;
        const int bonus = i == "3" ? 5 : i == "4" ? 12 : i == "5" ? 19 : 0;
        if (bonus) addNumber(Aktieris, bonus);
    }
    Tag = text(WholeNumber(number(Tag) + 1));
}
