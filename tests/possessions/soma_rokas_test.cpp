// Hand actions of the bag: hand clicks with cooking, the acting-hand mark, Use, Throw away,
// skill tokens, the money and info-line keys, and the highlights.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>

#include "PT.h"
#include "bag_world.h"
#include "cases.h"
#include "random.h"

namespace {

// Drives the bag form through presses on its hand pictures, Use (Izmantot), Throw away (Izmest),
// the skill-token labels, the money and info-line controls, and through hovers, then reads back
// the hands, the info line, label colours and the script variables that the [SOMA] lines wrote to
// the save. The HandActions fixture gives each added item its own picture width, so a hand
// picture's width tells which item it shows. Each test opens the bag over the world view with kept
// hands taken from a save, may fix the random generator, acts once and checks forms and save.
// kNoMessage marks a cooking case whose info line must show the left hand's description.
constexpr const char* kNoMessage = nullptr;

// Fixture shared by every suite here; its SetUp must run before openWith, because the items and
// the [SOMA] lines are only text until start() writes them out.
class HandActions : public BagWorld {
protected:
    void SetUp() override {
        BagWorld::SetUp();
        // Widths 21 to 26 differ from one another, so pictureWidth alone tells which of these
        // items a picture came from; "pavahrs" and "meistars" get an empty description.
        addItem("zaljas_lapas", 21, "Zaljas lapas");
        addItem("zalju_lapu_salahti", 22, "Salaati");
        addItem("pavahrs", 23, "");
        addItem("meistars", 24, "");
        addItem("zaglis", 25, "Zaglja prasme");
        addItem("Zaljeglju_salas_karte", 26, "Salas karte");
        // Each script records in [k] whose lines ran, then jumps past the list so that no
        // older lines run after it.
        mainData += "[SOMA]\n"
                    "kom0=[k]=tukshs\nkom1=uz 1024\n"
                    "ROKAkom0=[r]=[ROKA]\nROKAkom1=[o]=[OTROKA]\nROKAkom2=[k]=ROKA\nROKAkom3=uz 1024\n"
                    "AGkom0=[k]=AG\nAGkom1=uz 1024\n"
                    "TINFOkom0=[k]=TINFO\nTINFOkom1=uz 1024\n";
    }
    void TearDown() override {
        // The cooking cases fix the generator; releasing it here keeps a fixed seed from leaking
        // into later tests.
        platform::unfixRandom();
        BagWorld::TearDown();
    }

    void addItem(const std::string& item, int width, const std::string& description) {
        // Appends one item section with its picture path and description and writes a bitmap of
        // the given width, so the item's picture loads with a known width.
        items += "[" + item + "]\nbilde=\\att\\" + item + ".bmp\napraksts=" + description + "\n";
        writePicture("att/" + item + ".bmp", width);
    }

    // The kept hands as the save holds them, the world view up and the bag opened over it.
    void openWith(const std::string& left, const std::string& right, const std::string& more = "") {
        // `more` is appended after the [Stringi] lines, so it can open further sections such as
        // [Integeri] or [vispar]; the world view is shown before the bag opens so the bag lies
        // over it.
        start(saveWithList({}, "[Stringi]\nrokapakreisi=" + left + "\nrokapalabi=" + right + "\n" + more));
        forms::the<SKATS>().Show();
        openBag();
    }

    // A script variable the comment lines wrote; "-" when none did.
    std::string scriptVariable(const std::string& name) {
        // Reads the [maini] section of the save, where the [SOMA] lines store [k], [r] and [o];
        // "-" shows that no line wrote the key.
        return ReadIni(pamati::saveFilePath, "maini", name, "-");
    }

    // 'L' picks the left controls; any other character picks the right ones.
    forms::Image& handPicture(char hand) { return hand == 'L' ? bag().KreisahRoka : bag().LabahRoka; }
    forms::Label& hand(char hand) { return hand == 'L' ? bag().rokaKreisah : bag().rokaLabah; }
};

// Turns a generator value into a cooking draw from 0 to 11, for example 0.5 gives 6 and 0.99 gives
// 11.
int drawOf(double rnd) { return static_cast<int>(std::floor(rnd * 12)); }

// Fixes the generator on a seed whose second cooking draw is `draw` and takes its first draw,
// so that a cook who re-seeded would draw something else.
void fixSecondDraw(int draw) {
    // The search has no upper bound; it stops at the first seed whose first draw differs from
    // `draw` and whose second equals it.
    for (std::uint32_t seed = 1;; ++seed) {
        platform::fixRandom(seed);
        const int first = drawOf(platform::Rnd());
        if (first != draw && drawOf(platform::Rnd()) == draw) {
            // Re-seeding and taking one draw leaves the generator so that its next value is the
            // wanted draw; code that re-seeded itself would get the first draw, which differs.
            platform::fixRandom(seed);
            platform::Rnd();
            return;
        }
    }
}

// ---------------------------------------------------------------- cooking

struct CookCase : cases::Named {
    char picture;  // the hand picture pressed
    int button;
    const char *left, *right, *skill, *experienceBefore;
    int draw;  // -1: nothing may be drawn
    const char *leftAfter, *rightAfter, *experienceAfter;
    // kNoMessage is null, so the check falls back to the description read from the items file.
    const char* message;  // kNoMessage: the info line shows the left hand's description
    // The value of the bag's mainihgais after the press; the save sets 9, so 9 means nothing was
    // stored, while a cook stores its draw here.
    int mainihgaisAfter;
};

class Cooking : public HandActions, public ::testing::WithParamInterface<CookCase> {};

TEST_P(Cooking, TheCookTokenInTheActingHandTurnsLeavesIntoSalad) {
    const CookCase& c = GetParam();
    // mainihgais starts at 9 so that a case with no draw can show the field untouched.
    openWith(c.left, c.right, "[Integeri]\nmainihgais= 9\n");
    PT& pt = forms::the<PT>();
    pt.Pavahrs.Caption = c.skill;
    pt.Pieredze.Caption = c.experienceBefore;
    double untouched = 0;
    if (c.draw >= 0) {
        // The draw is positioned so that only the second value after the seed gives the case's
        // draw.
        fixSecondDraw(c.draw);
    } else {
        // Seeding 3, reading one value and seeding 3 again makes `untouched` the next value; if
        // the press draws, the check below sees a later one.
        platform::fixRandom(3);
        untouched = platform::Rnd();
        platform::fixRandom(3);
    }

    press(handPicture(c.picture), c.button);

    soma& s = bag();
    EXPECT_EQ(s.rokaKreisah.Caption, c.leftAfter);
    EXPECT_EQ(s.rokaLabah.Caption, c.rightAfter);
    EXPECT_EQ(pt.Pieredze.Caption, c.experienceAfter);
    EXPECT_EQ(s.mainihgais, c.mainihgaisAfter);
    if (c.draw < 0) {
        EXPECT_EQ(platform::Rnd(), untouched) << "nothing may be drawn";
    }
    // The expected description is the one of whatever the left hand holds after the press, so a
    // spoiled cook reads the entry for "nekas".
    const std::string description = ReadIni(pamati::itemsFilePath, s.rokaKreisah.Caption, "apraksts", "");
    EXPECT_EQ(s.Tinfo.Caption, c.message ? c.message : description);
    // Pressing a hand picture must not leave the info line kept for the next press.
    EXPECT_FALSE(s.keepInfoOnce);
    // The pressed hand's picture follows its item; the ROKA lines saw that item as the target.
    const std::string& pressed = hand(c.picture).Caption;
    // 22 is the salad picture and 21 the leaves; 40 is what the tests expect for "nekas".
    EXPECT_EQ(pictureWidth(handPicture(c.picture)),
              pressed == "zalju_lapu_salahti" ? 22 : pressed == "nekas" ? 40 : 21);
    // [o] holds OTROKA after the press, which the ROKA lines set to the pressed hand's item.
    EXPECT_EQ(scriptVariable("o"), pressed);
    EXPECT_EQ(scriptVariable("k"), "ROKA");
    EXPECT_EQ(s.eventKey, "");
}

const char* kNotGoodEnough = "Tu neesi tik labs pavahrs, kah gribehtos.";
const char* kSpoiled = "Tu sabojah lapas.";

// A button on its own side acts with the leaves and never cooks; the other button, or the middle
// one (4) on the left, uses the other hand's "pavahrs". Success adds 5 experience: "0" gives "5",
// " 10" gives "15" and "2.5" gives "7.5". In these cases a draw below the skill makes salad (skill
// 5, draw 4), a draw equal to it spoils the leaves into "nekas" (skill 5, draw 5), and skill 4
// gives the message without drawing.
INSTANTIATE_TEST_SUITE_P(
    ButtonsAndSkills, Cooking,
    ::testing::Values(
        CookCase{"LeftButtonOnLeftActsWithTheLeaves", 'L', 1, "zaljas_lapas", "pavahrs", "12", "0", -1,
                 "zaljas_lapas", "pavahrs", "0", kNoMessage, 9},
        CookCase{"RightButtonOnRightActsWithTheLeaves", 'R', 2, "pavahrs", "zaljas_lapas", "12", "0", -1,
                 "pavahrs", "zaljas_lapas", "0", kNoMessage, 9},
        CookCase{"MiddleButtonOnLeftCooksWithTheRightHand", 'L', 4, "zaljas_lapas", "pavahrs", "12", "0", 11,
                 "zalju_lapu_salahti", "pavahrs", "5", kNoMessage, 11},
        CookCase{"RightButtonOnLeftCooks", 'L', 2, "zaljas_lapas", "pavahrs", "12", " 10", 0,
                 "zalju_lapu_salahti", "pavahrs", "15", kNoMessage, 0},
        CookCase{"LeftButtonOnRightCooks", 'R', 1, "pavahrs", "zaljas_lapas", "7", "2.5", 6,
                 "pavahrs", "zalju_lapu_salahti", "7.5", kNoMessage, 6},
        CookCase{"SkillFourDrawsNothing", 'L', 2, "zaljas_lapas", "pavahrs", "4", "0", -1,
                 "zaljas_lapas", "pavahrs", "0", kNotGoodEnough, 9},
        CookCase{"SkillFiveDrawFourMakesSalad", 'L', 2, "zaljas_lapas", "pavahrs", "5", "0", 4,
                 "zalju_lapu_salahti", "pavahrs", "5", kNoMessage, 4},
        CookCase{"SkillFiveDrawFiveSpoils", 'L', 2, "zaljas_lapas", "pavahrs", "5", "0", 5,
                 "nekas", "pavahrs", "0", kSpoiled, 5},
        CookCase{"AnotherTokenCooksNothing", 'L', 2, "zaljas_lapas", "meistars", "12", "0", -1,
                 "zaljas_lapas", "meistars", "0", kNoMessage, 9}),
    cases::byName);

// With skill 4 the first press shows the not-good-enough line; the next action must restore the
// left hand's description, so that message lasts for one press.
TEST_F(HandActions, TheCookingMessageStaysForItsOwnPressOnly) {
    openWith("zaljas_lapas", "pavahrs");
    forms::the<PT>().Pavahrs.Caption = "4";
    press(bag().KreisahRoka, forms::vbRightButton);
    ASSERT_EQ(bag().Tinfo.Caption, kNotGoodEnough);
    press(bag().Izmantot, forms::vbLeftButton);
    EXPECT_EQ(bag().Tinfo.Caption, "Zaljas lapas");
}

// ---------------------------------------------------------------- the acting-hand mark

struct MarkCase {
    char picture;
    int button;
    bool leftBold, rightBold;
    // The expected bold state of the left and right hands on the world view.
    const char* actingItem;  // also what the ROKA lines read as [ROKA]
};

void PrintTo(const MarkCase& c, std::ostream* os) { *os << "button " << c.button << " on " << c.picture; }

class ActingHandMark : public HandActions, public ::testing::WithParamInterface<MarkCase> {};

// The acting item is the kept one: the bag's working left hand has changed since the bag opened.
TEST_P(ActingHandMark, ComesFromTheKeptHandOfTheButton) {
    openWith("nazis", "lieta1");
    // The bag's working left hand now differs from the kept "nazis", so the test can tell which
    // one the acting item comes from.
    bag().rokaKreisah.Caption = "lieta2";
    // A prior acting item, which the middle-button case expects to find unchanged.
    pamati::actingItem = "agraak";
    FONS& fons = forms::the<FONS>();

    press(handPicture(GetParam().picture), GetParam().button);

    EXPECT_EQ(fons.rokaKreisah.Font.bold, GetParam().leftBold);
    EXPECT_EQ(fons.rokaLabah.Font.bold, GetParam().rightBold);
    EXPECT_EQ(pamati::actingItem, GetParam().actingItem);
    EXPECT_EQ(scriptVariable("r"), GetParam().actingItem);
    // The target is the pressed picture's working hand, not the kept one: "lieta2" for left,
    // "lieta1" for right.
    EXPECT_EQ(pamati::targetItem, GetParam().picture == 'L' ? "lieta2" : "lieta1");
    EXPECT_EQ(fons.rokaKreisah.Caption, "nazis");
}

INSTANTIATE_TEST_SUITE_P(Buttons, ActingHandMark,
                         ::testing::Values(MarkCase{'L', 1, true, false, "nazis"}, MarkCase{'R', 1, true, false, "nazis"},
                                           MarkCase{'L', 2, false, true, "lieta1"},
                                           MarkCase{'R', 4, false, false, "agraak"}));

// Marking the left kept hand does not clear an existing bold on the right, so both stay bold.
TEST_F(HandActions, TheMarkLeavesTheOtherKeptHandBold) {
    openWith("nazis", "lieta1");
    forms::the<FONS>().rokaLabah.Font.bold = true;
    press(bag().LabahRoka, forms::vbLeftButton);
    EXPECT_TRUE(forms::the<FONS>().rokaKreisah.Font.bold);
    EXPECT_TRUE(forms::the<FONS>().rokaLabah.Font.bold);
}

// ---------------------------------------------------------------- use

struct UseCase {
    const char *left, *right;
    int button;
    bool mapUsed;
};

void PrintTo(const UseCase& c, std::ostream* os) { *os << c.left << " / " << c.right << ", button " << c.button; }

class Use : public HandActions, public ::testing::WithParamInterface<UseCase> {};

TEST_P(Use, OnlyTheIslandMapReturnsToTheWorldViewWithTheHands) {
    const UseCase& c = GetParam();
    openWith(c.left, c.right);
    soma& s = bag();
    // A working hand that the kept ones do not know yet.
    forms::Label& other = c.button == 1 ? s.rokaLabah : s.rokaKreisah;
    other.Caption = "lieta5";
    const std::string left = s.rokaKreisah.Caption, right = s.rokaLabah.Caption;
    s.Tinfo.Caption = "vecs teksts";

    press(s.Izmantot, c.button);

    SKATS& skats = forms::the<SKATS>();
    FONS& fons = forms::the<FONS>();
    EXPECT_EQ(s.Visible, !c.mapUsed);
    EXPECT_TRUE(skats.Visible);
    EXPECT_EQ(app.activeForm(), c.mapUsed ? static_cast<forms::Form*>(&skats) : &s);
    // After the map is used the world view receives the bag's working hands, including "lieta5";
    // otherwise it keeps the hands from the save.
    EXPECT_EQ(fons.rokaKreisah.Caption, c.mapUsed ? left : c.left);
    EXPECT_EQ(fons.rokaLabah.Caption, c.mapUsed ? right : c.right);
    EXPECT_EQ(forms::the<PT>().Forma.Caption, c.mapUsed ? "Zaljeglju_salas_mezi" : "");
    EXPECT_EQ(s.rokaKreisah.Caption, left);
    EXPECT_EQ(s.rokaLabah.Caption, right);
    // Every use ends with the after-action step: the description and the comment lines.
    EXPECT_EQ(s.Tinfo.Caption, ReadIni(pamati::itemsFilePath, left, "apraksts", ""));
    EXPECT_EQ(scriptVariable("k"), "tukshs");
    // The hands the bag holds are on the disk with the press.
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "Stringi", "rokapakreisi", "?"), left);
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "Stringi", "rokapalabi", "?"), right);
}

INSTANTIATE_TEST_SUITE_P(Hands, Use,
                         ::testing::Values(UseCase{"Zaljeglju_salas_karte", "nekas", 1, true},
                                           UseCase{"nekas", "Zaljeglju_salas_karte", 1, false},
                                           UseCase{"nekas", "Zaljeglju_salas_karte", 2, true},
                                           UseCase{"nekas", "Zaljeglju_salas_karte", 4, true},
                                           UseCase{"Zaljeglju_salas_karte", "nazis", 2, false},
                                           UseCase{"nazis", "nekas", 1, false}));

// ---------------------------------------------------------------- throw away

struct ThrowCase {
    int button;
    const char *left, *right, *leftAfter, *rightAfter;
};

void PrintTo(const ThrowCase& c, std::ostream* os) { *os << c.left << " / " << c.right << ", button " << c.button; }

class ThrowAway : public HandActions, public ::testing::WithParamInterface<ThrowCase> {};

TEST_P(ThrowAway, EmptiesTheActingHandAndRunsTheStoredKeysLines) {
    const ThrowCase& c = GetParam();
    openWith(c.left, c.right);
    soma& s = bag();
    // A key stored as if the money label had been pressed; the throw runs its lines, so [k]
    // becomes "AG".
    s.eventKey = "AG";
    s.Tinfo.Caption = "vecs teksts";
    forms::Image& thrown = GetParam().button == 1 ? s.KreisahRoka : s.LabahRoka;
    forms::Image& kept = GetParam().button == 1 ? s.LabahRoka : s.KreisahRoka;
    // The picture pointer is kept so the check can show the other hand's picture is the same
    // object, not reloaded.
    const platform::PicturePtr keptPicture = kept.Picture;

    press(s.Izmest, c.button);

    EXPECT_EQ(s.rokaKreisah.Caption, c.leftAfter);
    EXPECT_EQ(s.rokaLabah.Caption, c.rightAfter);
    EXPECT_EQ(thrown.Picture, nullptr);
    EXPECT_EQ(kept.Picture, keptPicture);
    EXPECT_EQ(s.Tinfo.Caption, ReadIni(pamati::itemsFilePath, c.leftAfter, "apraksts", ""));
    EXPECT_EQ(scriptVariable("k"), "AG");
    // The world view's hands keep the save's items, so throwing changes only the bag.
    EXPECT_EQ(forms::the<FONS>().rokaKreisah.Caption, c.left);
    EXPECT_EQ(forms::the<FONS>().rokaLabah.Caption, c.right);
}

INSTANTIATE_TEST_SUITE_P(Hands, ThrowAway,
                         ::testing::Values(ThrowCase{1, "nazis", "lieta1", "nekas", "lieta1"},
                                           ThrowCase{2, "nazis", "lieta1", "nazis", "nekas"},
                                           ThrowCase{4, "nazis", "lieta1", "nazis", "nekas"},
                                           ThrowCase{1, "pavahrs", "nazis", "nekas", "nazis"},
                                           ThrowCase{1, "nekas", "nazis", "nekas", "nazis"}));

// ---------------------------------------------------------------- tokens

struct TokenCase {
    char label;  // P Pavahrs, M Meistars, Z Zaglis
    int button;
    const char* held;  // in the acting hand; the other hand holds "nazis"
    const char* heldAfter;
    const char* info;  // what the info line shows after
};

void PrintTo(const TokenCase& c, std::ostream* os) { *os << c.label << " into " << c.held << ", button " << c.button; }

class Tokens : public HandActions, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(Tokens, GoIntoAFreeHandOrInPlaceOfAnotherToken) {
    const TokenCase& c = GetParam();
    // Only button 1 counts as left, so the middle-button cases fill the right hand.
    const bool left = c.button == 1;
    openWith(left ? c.held : "nazis", left ? "nazis" : c.held);
    soma& s = bag();
    s.Tinfo.Caption = "vecs teksts";
    forms::Image& picture = left ? s.KreisahRoka : s.LabahRoka;
    const platform::PicturePtr before = picture.Picture;

    press(c.label == 'P' ? s.Pavahrs : c.label == 'M' ? s.Meistars : s.Zaglis, c.button);

    EXPECT_EQ((left ? s.rokaKreisah : s.rokaLabah).Caption, c.heldAfter);
    EXPECT_EQ((left ? s.rokaLabah : s.rokaKreisah).Caption, "nazis");
    EXPECT_EQ(s.Tinfo.Caption, c.info);
    // Taking a token leaves the hand picture object as it was.
    EXPECT_EQ(picture.Picture, before);
    // No after-action step and nothing passed on.
    EXPECT_EQ(scriptVariable("k"), "-");
    // The world view's left hand still has the save's item, so tokens are not passed on.
    EXPECT_EQ(forms::the<FONS>().rokaKreisah.Caption, left ? c.held : "nazis");
}

const char* kFreeYourHand = "Atbrihvo savu roku, lai varehtu kaut ko dariht!";

INSTANTIATE_TEST_SUITE_P(
    Hands, Tokens,
    ::testing::Values(TokenCase{'P', 1, "nekas", "pavahrs", "vecs teksts"},
                      TokenCase{'P', 2, "meistars", "pavahrs", "vecs teksts"},
                      TokenCase{'P', 1, "zaglis", "pavahrs", "vecs teksts"},
                      TokenCase{'P', 1, "pavahrs", "pavahrs", kFreeYourHand},
                      TokenCase{'P', 1, "nazis", "nazis", kFreeYourHand},
                      TokenCase{'M', 2, "meistars", "meistars", kFreeYourHand},
                      TokenCase{'M', 2, "zaglis", "meistars", "vecs teksts"},
                      TokenCase{'M', 4, "nekas", "meistars", "vecs teksts"},
                      TokenCase{'M', 4, "lieta3", "lieta3", kFreeYourHand},
                      // The thief's token, once taken, shows the left hand's description.
                      TokenCase{'Z', 1, "nekas", "zaglis", "Zaglja prasme"},
                      TokenCase{'Z', 2, "pavahrs", "zaglis", "Ass nazis, shkjeeps"},
                      TokenCase{'Z', 2, "zaglis", "zaglis", kFreeYourHand},
                      TokenCase{'Z', 1, "lieta3", "lieta3", kFreeYourHand}));

// ---------------------------------------------------------------- money and info-line keys

struct KeyCase {
    // The money label shows the amount read from the save's nauda key; both controls store "AG"
    // and the info line stores "TINFO", but only the money label changes the text.
    char control;  // N money, A its currency label, T info line
    const char* money;
    const char* info;
    const char* key;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.control << " with money '" << c.money << "'"; }

class KeyClicks : public HandActions, public ::testing::WithParamInterface<KeyCase> {};

// The key's lines wait for the next action that runs the after-action step.
TEST_P(KeyClicks, StoreTheirKeyForTheNextAction) {
    const KeyCase& c = GetParam();
    // " 25" with its leading blank must still show as 25 in the message.
    openWith("nekas", "nekas", std::string("[vispar]\nnauda=") + c.money + "\n");
    soma& s = bag();
    s.Tinfo.Caption = "vecs teksts";
    press(c.control == 'N' ? static_cast<forms::Control&>(s.Nauda)
                           : c.control == 'A' ? static_cast<forms::Control&>(s.lblAg) : s.Tinfo);
    EXPECT_EQ(s.Tinfo.Caption, c.info);
    EXPECT_EQ(s.eventKey, c.key);
    // The press itself runs no [SOMA] lines, so [k] stays unset until the throw below runs the
    // stored key's lines.
    EXPECT_EQ(scriptVariable("k"), "-");
    press(s.Izmest);
    EXPECT_EQ(scriptVariable("k"), c.key);
}

INSTANTIATE_TEST_SUITE_P(Labels, KeyClicks,
                         ::testing::Values(KeyCase{'N', "0", "Tev ir 0 sudraba jeb Ag.", "AG"},
                                           KeyCase{'N', " 25", "Tev ir 25 sudraba jeb Ag.", "AG"},
                                           KeyCase{'A', "0", "vecs teksts", "AG"},
                                           KeyCase{'T', "0", "vecs teksts", "TINFO"}));

// ---------------------------------------------------------------- highlights

struct HighlightCase {
    // Letters are hovered in order, so "UP" hovers Use first and then the cook token.
    const char* hovers;  // U Izmantot, T Izmest, P Pavahrs, Z Zaglis, M Meistars, S the bag picture
    // Expected ForeColor of each label after the hovers.
    std::uint32_t izmantot, izmest, pavahrs, zaglis, meistars;
    const char* info;
};

class Highlights : public HandActions, public ::testing::WithParamInterface<HighlightCase> {};

TEST_P(Highlights, LightOneLabelAndTheBagPictureDimsUseAndThrow) {
    openWith("nekas", "nekas");
    soma& s = bag();
    s.Tinfo.Caption = "vecs teksts";
    // Hovers follow the string's order, because a later hover may dim what an earlier one lit.
    for (const char* h = GetParam().hovers; *h; ++h) {
        switch (*h) {
        case 'U': hover(s.Izmantot); break;
        case 'T': hover(s.Izmest); break;
        case 'P': hover(s.Pavahrs); break;
        case 'Z': hover(s.Zaglis); break;
        case 'M': hover(s.Meistars); break;
        // A corner of the bag picture that no other control covers.
        case 'S': app.mouseMove(0, s.Left + s.somis.Left + 150, s.Top + s.somis.Top + 150); break;
        }
    }
    // With no hover Use shows 0x4000 and Throw away 0x80; hovering one clears the other, hovering
    // a token sets it to 0xFF and clears both, and the bag picture clears Use and Throw away but
    // leaves a lit token lit.
    const HighlightCase& c = GetParam();
    EXPECT_EQ(s.Izmantot.ForeColor, c.izmantot);
    EXPECT_EQ(s.Izmest.ForeColor, c.izmest);
    EXPECT_EQ(s.Pavahrs.ForeColor, c.pavahrs);
    EXPECT_EQ(s.Zaglis.ForeColor, c.zaglis);
    EXPECT_EQ(s.Meistars.ForeColor, c.meistars);
    EXPECT_EQ(s.Tinfo.Caption, c.info);
}

const char* kUseHelp = "Te uzklikshkjinot tu vari to mantu, kas tev rokah, kaut kah izmantot.";
const char* kThrowHelp =
    "Uzmanihgi! Ja te izmetihsi kahdu mantu, vairs nekad neredzehsi atkal! (Pehc buhtihbas tah ir iznihcinahshana.)";

INSTANTIATE_TEST_SUITE_P(
    Hovers, Highlights,
    ::testing::Values(HighlightCase{"", 0x4000, 0x80, 0, 0, 0, "vecs teksts"},
                      HighlightCase{"U", 0x4000, 0, 0, 0, 0, kUseHelp},
                      HighlightCase{"T", 0, 0x80, 0, 0, 0, kThrowHelp},
                      HighlightCase{"UP", 0, 0, 0xFF, 0, 0, kUseHelp},
                      HighlightCase{"TZ", 0, 0, 0, 0xFF, 0, kThrowHelp},
                      HighlightCase{"M", 0, 0, 0, 0, 0xFF, "vecs teksts"},
                      HighlightCase{"S", 0, 0, 0, 0, 0, "vecs teksts"},
                      HighlightCase{"TS", 0, 0, 0, 0, 0, kThrowHelp},
                      // The bag picture dims only the two: a lit token stays lit.
                      HighlightCase{"PS", 0, 0, 0xFF, 0, 0, "vecs teksts"}),
    [](const auto& info) { return *info.param.hovers ? std::string(info.param.hovers) : std::string("None"); });

}  // namespace
