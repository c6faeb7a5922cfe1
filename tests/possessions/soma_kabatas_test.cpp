// Armour and hidden pockets of the bag: the armour swap with its indicator, the hints, the
// pocket panel, its back arrow and the pocket swaps.
#include <gtest/gtest.h>

#include <ostream>
#include <set>
#include <vector>

#include "PT.h"
#include "bag_world.h"
#include "cases.h"
#include "resources.h"

namespace {

// The back arrows told apart by width, as the bag screen tests give them.
const std::string kArrowK = testing_support::bmpBytes(61), kArrowKFull = testing_support::bmpBytes(62);
// Only the K arrows are registered; the pocket panel's back arrow uses them.
const platform::ResourceRegistration kArt[] = {
    {"soma_bulta_k.png", reinterpret_cast<const unsigned char*>(kArrowK.data()), kArrowK.size()},
    {"soma_bulta_k_pilna.png", reinterpret_cast<const unsigned char*>(kArrowKFull.data()), kArrowKFull.size()},
};

// Fixture for armour and the pocket panel; its items have known pictures and scripts.
class Pockets : public BagWorld {
protected:
    // The six items get pictures 31 to 36 wide, in the order listed, so metahla_brunjas is 31 and
    // kazhoks 36.
    void SetUp() override {
        BagWorld::SetUp();
        int width = 31;
        for (const char* item : {"metahla_brunjas", "kokvilnas_drehbes", "brezenta_drehbes", "zaljas_lapas",
                                 "pavahrs", "kazhoks"}) {
            items += std::string("[") + item + "]\nbilde=\\att\\" + item + ".bmp\n";
            writePicture(std::string("att/") + item + ".bmp", width++);
        }
        // The empty key's lines record that the after-action step ran.
        mainData += "[SOMA]\nkom0=[k]=tukshs\nkom1=uz 1024\n";
    }

    // The bag list is empty. The extra text follows the Stringi hand lines, so lines such as
    // "slp2=..." land in that section.
    void openWith(const std::string& left, const std::string& right, const std::string& more = "") {
        start(saveWithList({}, "[Stringi]\nrokapakreisi=" + left + "\nrokapalabi=" + right + "\n" + more));
        openBag();
    }

    // The skill values are set on the character form's captions before the body figure is pressed
    // to open the panel.
    void openPanel(const char* agility, const char* thief) {
        forms::the<PT>().Veiklihba.Caption = agility;
        forms::the<PT>().Zaglis.Caption = thief;
        press(bag().cilvc);
    }

    // Each pocket's picture and its line must be shown together. The returned set holds the
    // numbers of the pockets shown.
    std::set<int> shownPockets() {
        std::set<int> shown;
        for (int k = 1; k <= 7; ++k) {
            EXPECT_EQ(bag().slp(k).Visible, bag().linija(k).Visible) << "pocket " << k;
            if (bag().slp(k).Visible) shown.insert(k);
        }
        return shown;
    }

    // Returns "-" when the save has no key k in section maini, that is, when the after-action step
    // has not run.
    std::string afterActionLines() { return ReadIni(pamati::saveFilePath, "maini", "k", "-"); }
};

// ---------------------------------------------------------------- armour

struct ArmourCase : cases::Named {
    // Starting hands, named by item.
    const char *left, *right;
    const char* indicatorBefore;  // as a script may have written it
    // 1 acts on the left hand; any other value acts on the right.
    std::vector<int> buttons;     // one press on the armour each
    const char *leftAfter, *rightAfter, *worn, *indicator;
};

class ArmourSwap : public Pockets, public ::testing::WithParamInterface<ArmourCase> {};

// Each press must swap pictures between the acting hand and the armour image. Captions, the
// indicator and the saved values are checked once all presses are done.
TEST_P(ArmourSwap, SwapsWithTheActingHandAndShowsTheWornItemsProtection) {
    const ArmourCase& c = GetParam();
    openWith(c.left, c.right);
    soma& s = bag();
    s.brunu_indikahtors.Caption = c.indicatorBefore;
    s.Tinfo.Caption = "vecs teksts";

    for (int button : c.buttons) {
        forms::Image& hand = button == 1 ? s.KreisahRoka : s.LabahRoka;
        const platform::PicturePtr handBefore = hand.Picture, wornBefore = s.BRUNAS.Picture;
        press(s.BRUNAS, button);
        EXPECT_EQ(hand.Picture, wornBefore);
        EXPECT_EQ(s.BRUNAS.Picture, handBefore);
    }

    EXPECT_EQ(s.rokaKreisah.Caption, c.leftAfter);
    EXPECT_EQ(s.rokaLabah.Caption, c.rightAfter);
    EXPECT_EQ(s.bruna.Caption, c.worn);
    EXPECT_EQ(s.brunu_indikahtors.Caption, c.indicator);
    // Nothing else: no after-action step, nothing passed on to the kept hands.
    EXPECT_EQ(s.Tinfo.Caption, "vecs teksts");
    EXPECT_EQ(afterActionLines(), "-");
    EXPECT_EQ(forms::the<FONS>().rokaKreisah.Caption, c.left);
    EXPECT_EQ(forms::the<FONS>().rokaLabah.Caption, c.right);
    // The swap is on the disk with the press that made it, with the hands the open bag holds.
    auto savedValue = [](const char* key) { return ReadIni(pamati::saveFilePath, "Stringi", key, "?"); };
    // Reads a Stringi value from the save file, giving "?" when it is absent.
    EXPECT_EQ(savedValue("bruna"), c.worn);
    EXPECT_EQ(savedValue("brunu_indikahtors"), c.indicator);
    EXPECT_EQ(savedValue("rokapakreisi"), c.leftAfter);
    EXPECT_EQ(savedValue("rokapalabi"), c.rightAfter);
}

// The indicators shown are metahla_brunjas 0.91, kokvilnas_drehbes 0.05, brezenta_drehbes 0.1, and
// 0 for the rest. In the exchange case, button 2 wears kokvilnas_drehbes and empties the right
// hand. Button 1 then swaps the left hand's brezenta_drehbes with it, so 0.1 is shown, not 0.15.
INSTANTIATE_TEST_SUITE_P(
    Presses, ArmourSwap,
    ::testing::Values(
        ArmourCase{"LeftButtonWearsTheLeftHandsArmour", "metahla_brunjas", "nazis", "0", {1},
                   "nekas", "nazis", "metahla_brunjas", "0.91"},
        ArmourCase{"RightButtonWearsTheRightHands", "nazis", "kokvilnas_drehbes", "0", {2},
                   "nazis", "nekas", "kokvilnas_drehbes", "0.05"},
        ArmourCase{"MiddleButtonWearsTheRightHands", "nazis", "brezenta_drehbes", "0", {4},
                   "nazis", "nekas", "brezenta_drehbes", "0.1"},
        ArmourCase{"AnEmptyHandTakesItOff", "kazhoks", "nekas", "0", {1, 2},
                   "nekas", "kazhoks", "nekas", "0"},
        // One armour exchanged for another shows the new one's value, not the two added.
        ArmourCase{"ExchangeShowsTheNewArmourAlone", "brezenta_drehbes", "kokvilnas_drehbes", "0", {2, 1},
                   "kokvilnas_drehbes", "nekas", "brezenta_drehbes", "0.1"},
        ArmourCase{"AScriptsValueIsReplaced", "metahla_brunjas", "nekas", "0.5", {1},
                   "nekas", "nekas", "metahla_brunjas", "0.91"},
        ArmourCase{"LeavesAreWornAndProtectNothing", "zaljas_lapas", "nekas", "0.5", {1},
                   "nekas", "nekas", "zaljas_lapas", "0"},
        ArmourCase{"ATokenIsWornAndProtectsNothing", "nekas", "pavahrs", "0", {2},
                   "nekas", "nekas", "pavahrs", "0"}),
    cases::byName);

// ---------------------------------------------------------------- hints

struct HintCase {
    // Says how each control is reached: by hover or by click.
    char control;  // B armour picture (hover), I indicator (click), C body figure (hover)
    const char* text;
};

// Names each case in test output by its control letter alone.
void PrintTo(const HintCase& c, std::ostream* os) { *os << c.control; }

class Hints : public Pockets, public ::testing::WithParamInterface<HintCase> {};

// None of these, not even hovering over the body figure, may open the pocket panel.
TEST_P(Hints, WriteTheInfoLine) {
    openWith("nekas", "nekas");
    soma& s = bag();
    switch (GetParam().control) {
    case 'B': hover(s.BRUNAS); break;
    case 'I': press(s.brunu_indikahtors); break;
    case 'C': hover(s.cilvc); break;
    }
    EXPECT_EQ(s.Tinfo.Caption, GetParam().text);
    EXPECT_FALSE(s.Slehptuve.Visible);
}

INSTANTIATE_TEST_SUITE_P(
    Controls, Hints,
    ::testing::Values(
        HintCase{'B', "Tahs ir tavas brunjas. Nehsah ar lepnumu!"},
        HintCase{'I', "Tas rahda cik ljoti tavas brunjas tevi aizsargah. Aizsardzihbas pakahpe izteikta "
                      "decimahldaljahs - jo tuvahk indikahtora skaitlis 1-am, jo lielahka droshihbas pakahpe. "
                      "(Nu 1 tas ir absoluhta droshihba - tev ar tanku pa seju, bet pofig.)"},
        HintCase{'C', "Shihs ir tavas kabatas, slepenahs slehptuves. Cik daudz to tev tur ir, tas atkarihgs no "
                      "tavas veiklihbas."}));

// ---------------------------------------------------------------- the panel

struct PanelCase {
    // Captions for the character form, given as text.
    const char *agility, *thief;
    std::set<int> shown;
};

// Names each case in test output by its two skill values.
void PrintTo(const PanelCase& c, std::ostream* os) { *os << "agility " << c.agility << ", thief " << c.thief; }

class PocketPanel : public Pockets, public ::testing::WithParamInterface<PanelCase> {};

// The open panel shows the body and its back arrow, and mirrors both hands in kro and lro.
TEST_P(PocketPanel, ShowsPocketsByAgilityAndThiefSkill) {
    openWith("nazis", "lieta2");
    openPanel(GetParam().agility, GetParam().thief);
    EXPECT_EQ(shownPockets(), GetParam().shown);
    soma& s = bag();
    EXPECT_TRUE(s.Slehptuve.Visible);
    EXPECT_TRUE(s.Cilvehka_tehls.shownOnScreen());
    EXPECT_TRUE(s.atp.shownOnScreen());
    EXPECT_EQ(s.kro.Caption, "nazis");
    EXPECT_EQ(s.lro.Caption, "lieta2");
}

// Agility 1, 3 and 5 show pockets 1 to 1, 1 to 3 and 1 to 5. Agility 6 or 2.5 shows none of them.
// Thief 16 and 20 show pocket 6, 21 adds 7, and 15 shows neither.
INSTANTIATE_TEST_SUITE_P(Character, PocketPanel,
                         ::testing::Values(PanelCase{"0", "0", {}}, PanelCase{"1", "0", {1}},
                                           PanelCase{"3", "21", {1, 2, 3, 6, 7}}, PanelCase{"5", "15", {1, 2, 3, 4, 5}},
                                           PanelCase{"6", "0", {}}, PanelCase{"2.5", "0", {}},
                                           PanelCase{"0", "16", {6}}, PanelCase{"0", "20", {6}},
                                           PanelCase{"0", "21", {6, 7}}));

// Reopening with lower skills hides none of the pockets the higher skills showed.
TEST_F(Pockets, PocketsOnceShownStayShown) {
    openWith("nekas", "nekas");
    openPanel("3", "21");
    press(bag().atp);
    openPanel("1", "0");
    EXPECT_EQ(shownPockets(), (std::set<int>{1, 2, 3, 6, 7}));
}

// The panel lies over the whole bag with the scene behind it; only its own controls take the pointer.
TEST_F(Pockets, PanelCoversTheBagAndClosesToAPoint) {
    openWith("nekas", "nekas");
    soma& s = bag();
    ASSERT_NE(s.Picture, nullptr);
    openPanel("5", "0");
    EXPECT_EQ(s.Slehptuve.Left, 0);
    EXPECT_EQ(s.Slehptuve.Top, 0);
    EXPECT_EQ(s.Slehptuve.Width, s.Width);
    EXPECT_EQ(s.Slehptuve.Height, s.Height);
    EXPECT_EQ(s.Slehptuve.Picture, s.Picture);
    for (forms::Control* c : std::vector<forms::Control*>{&s.BRUNAS, &s.atvilkne1, &s.Izmest, &s.cilvc}) {
        // Hits at the centre of a bag control must land on the panel or on one of its children.
        forms::Control* hit = forms::controlAt(s, c->formLeft() + c->Width / 2, c->formTop() + c->Height / 2);
        ASSERT_NE(hit, nullptr) << c->Name;
        EXPECT_TRUE(hit == &s.Slehptuve || hit->Container == &s.Slehptuve) << c->Name << " under " << hit->Name;
    }
    for (int k = 1; k <= 5; ++k) {
        const forms::Image& p = s.slp(k);
        EXPECT_EQ(forms::controlAt(s, p.formLeft() + p.Width / 2, p.formTop() + p.Height / 2), &p) << k;
    }

    // Closing hides the panel and shrinks it to 10 by 10, so the armour underneath takes the
    // pointer again.
    press(s.atp);
    EXPECT_FALSE(s.Slehptuve.Visible);
    EXPECT_EQ(s.Slehptuve.Width, 10);
    EXPECT_EQ(s.Slehptuve.Height, 10);
    forms::Control* hit = forms::controlAt(s, s.BRUNAS.formLeft() + 15, s.BRUNAS.formTop() + 15);
    EXPECT_EQ(hit, &s.BRUNAS) << (hit ? hit->Name : "none");
}

// The back arrow starts with pie2's picture. Away from the pointer it returns to that picture,
// which the width check shows is the plain K arrow, 61 wide.
TEST_F(Pockets, BackArrowIsFullUnderThePointerAndPlainAwayFromIt) {
    openWith("nekas", "nekas");
    soma& s = bag();
    ASSERT_NE(s.pie2.Picture, nullptr);
    ASSERT_NE(s.pilnabultak.Picture, nullptr);
    EXPECT_EQ(s.atp.Picture, s.pie2.Picture);
    openPanel("0", "0");
    hover(s.atp);
    EXPECT_EQ(s.atp.Picture, s.pilnabultak.Picture);
    app.mouseMove(0, s.Left + 150, s.Top + 150);  // the panel, away from its controls
    EXPECT_EQ(s.atp.Picture, s.pie2.Picture);
    EXPECT_EQ(pictureWidth(s.atp), 61);
}

// ---------------------------------------------------------------- pocket swaps

struct PocketSwapCase : cases::Named {
    // button 1 acts on the left hand; any other value acts on the right.
    int pocket, button;
    // An empty tagBefore writes no pocket key to the save at all.
    const char *tagBefore, *handBefore;  // the acting hand; the other holds "lieta4"
    const char *handAfter, *tagAfter;
};

class PocketSwap : public Pockets, public ::testing::WithParamInterface<PocketSwapCase> {};

// Agility 5 and thief 21 show all seven pockets. The pocket's Tag holds its item name.
TEST_P(PocketSwap, SwapsWithTheActingHandAndRunsTheAfterActionStep) {
    const PocketSwapCase& c = GetParam();
    const bool left = c.button == 1;
    const std::string pocketKey = "slp" + std::to_string(c.pocket);
    openWith(left ? c.handBefore : "lieta4", left ? "lieta4" : c.handBefore,
             *c.tagBefore ? pocketKey + "=" + c.tagBefore + "\n" : std::string());
    openPanel("5", "21");
    soma& s = bag();
    forms::Image& handPicture = left ? s.KreisahRoka : s.LabahRoka;
    const platform::PicturePtr handBefore = handPicture.Picture, pocketBefore = s.slp(c.pocket).Picture;

    press(s.slp(c.pocket), c.button);

    forms::Label& hand = left ? s.rokaKreisah : s.rokaLabah;
    EXPECT_EQ(hand.Caption, c.handAfter);
    // The other hand must keep "lieta4" through the swap.
    EXPECT_EQ((left ? s.rokaLabah : s.rokaKreisah).Caption, "lieta4");
    EXPECT_EQ(s.slp(c.pocket).Tag, c.tagAfter);
    EXPECT_EQ(handPicture.Picture, pocketBefore);
    EXPECT_EQ(s.slp(c.pocket).Picture, handBefore);
    EXPECT_EQ(s.kro.Caption, s.rokaKreisah.Caption);
    EXPECT_EQ(s.lro.Caption, s.rokaLabah.Caption);
    // The info line shows the left hand's description from the items file, or "" if it has none.
    EXPECT_EQ(s.Tinfo.Caption, ReadIni(pamati::itemsFilePath, s.rokaKreisah.Caption, "apraksts", ""));
    EXPECT_EQ(afterActionLines(), "tukshs");
    // The background form's left hand still holds the starting item: a pocket swap is not passed
    // on while the bag is open.
    EXPECT_EQ(forms::the<FONS>().rokaKreisah.Caption, left ? c.handBefore : "lieta4");
    EXPECT_TRUE(s.Slehptuve.Visible);
}

// Button 4 acts on the right hand, as button 2 does. An empty hand put into a pocket leaves the
// tag "nekas".
INSTANTIATE_TEST_SUITE_P(
    Pockets, PocketSwap,
    ::testing::Values(
        PocketSwapCase{"EmptyHandTakesTheItem", 1, 1, "nazis", "nekas", "nazis", "nekas"},
        PocketSwapCase{"RightButtonSwapsTheRightHand", 4, 2, "nazis", "lieta3", "nazis", "lieta3"},
        PocketSwapCase{"MiddleButtonSwapsTheRightHand", 7, 4, "nazis", "nekas", "nazis", "nekas"},
        PocketSwapCase{"ATokenGoesIn", 6, 1, "nekas", "pavahrs", "nekas", "pavahrs"},
        // A pocket never filled is empty: the hand is an empty hand, "nekas", like any other.
        PocketSwapCase{"NeverFilledGivesAnEmptyHand", 2, 1, "", "lieta3", "nekas", "lieta3"},
        PocketSwapCase{"NeverFilledWithAnEmptyHand", 3, 2, "", "nekas", "nekas", "nekas"}),
    cases::byName);

// With agility 1, pocket 2 stays hidden. Its press changes neither the hand nor the tag, and runs
// no after-action step.
TEST_F(Pockets, AHiddenPocketTakesNoPress) {
    openWith("nazis", "lieta4", "slp2=lieta3\n");
    openPanel("1", "0");
    soma& s = bag();
    ASSERT_FALSE(s.slp2.Visible);
    press(s.slp2);
    EXPECT_EQ(s.rokaKreisah.Caption, "nazis");
    EXPECT_EQ(s.slp2.Tag, "lieta3");
    EXPECT_EQ(afterActionLines(), "-");
}

// An empty hand from a never-filled pocket takes a token like any free hand.
TEST_F(Pockets, HandFromANeverFilledPocketIsFree) {
    openWith("nazis", "nekas");
    openPanel("1", "0");
    // The never-filled pocket gives the left hand "nekas" and takes "nazis". The panel is then
    // closed so that the token button can be pressed.
    press(bag().slp1);
    press(bag().atp);
    press(bag().Meistars);
    EXPECT_EQ(bag().rokaKreisah.Caption, "meistars");
    EXPECT_EQ(bag().slp1.Tag, "nazis");
}

}  // namespace
