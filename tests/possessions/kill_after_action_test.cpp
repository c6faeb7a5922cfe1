// A player action is one change on the disk: the program killed after it, and started again
// from its files without any closing save, finds the whole action (flags, money, items,
// health) or none of it, never its flags without what it moved. Killed once the action has
// settled, it must find the whole. Each case plays one action on a running game, takes the
// game's own account of the state, drops the running game as a kill would and starts a fresh
// one from the folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "FONS.h"
#include "PT.h"
#include "SKATS.h"
#include "bag_world.h"
#include "cases.h"
#include "item_count.h"

namespace {

using forms::the;
using testing_support::describe;
using testing_support::isItem;
using testing_support::Items;

const int L = forms::vbLeftButton;

// Fields of the start view, one a row, each 1000 twips wide: a knife to pick up, then scripts
// that take the left hand's item, sell it, hurt the hero, arm an alarm clock, start a talk.
const char* const kMainData =
    "[maini]\nmaini=mainigie\n"
    "[sakums]\nbilde=att\\sakums.bmp\ndaudzums=0\nlauk_sk=6\n"
    "Xg 1=0\nYg 1=0\nXp 1=999\nYp 1=999\nPalama 1=n\nSuga 1=prieksmets\nprieksmetsn=nazis\npeecskatsn=galds\n"
    "Xg 2=1000\nYg 2=0\nXp 2=1999\nYp 2=999\nPalama 2=nem\nSuga 2=cits\nnemuzdevumu_sk=1\n"
    "nemkom0=[KROKA]=nekas\nnemkom1=[nemts]=1\n"
    "Xg 3=2000\nYg 3=0\nXp 3=2999\nYp 3=999\nPalama 3=pard\nSuga 3=cits\nparduzdevumu_sk=1\n"
    "pardkom0=[KROKA]=nekas\npardkom1=[AG]=[AG]+7\n"
    "Xg 4=3000\nYg 4=0\nXp 4=3999\nYp 4=999\nPalama 4=sod\nSuga 4=cits\nsoduzdevumu_sk=1\n"
    "sodkom0=[DZ]=[DZ]-30\nsodkom1=[sodits]=1\n"
    "Xg 5=4000\nYg 5=0\nXp 5=4999\nYp 5=999\nPalama 5=modin\nSuga 5=cits\nmodinuzdevumu_sk=0\n"
    "modinkom0=laiks(1000)0\n"
    "Xg 6=5000\nYg 6=0\nXp 6=5999\nYp 6=999\nPalama 6=runa\nSuga 6=cits\nrunauzdevumu_sk=0\n"
    "runakom0=runa(Vecis)\n"
    "[galds]\nbilde=att\\sakums.bmp\ndaudzums=0\nlauk_sk=0\nnkom0=[paneemts]=1\n"
    "[pulkstenis0]\nsolis=[KROKA]=nekas\nsolis1=[zvanits]=1\n"
    "[SOMA]\nROKAkom0=[ROKA]=nekas\nROKAkom1=[rokaa]=1\nROKAkom2=stop\n"
    "AGkom0=[izmests]=1\nAGkom1=stop\n";

// The old man's greeting; the first reply leads to the node that takes the bread for a flag.
const char* const kTalks =
    "[Vecis]\nsaka=Sveiks!\nteica=Njem maizi.\nteicb=Nee.\nteicc=Ardievu.\nizva=1\nizvb=\nizvc=\ndaudzums=0\n"
    "saciitaiskom0=[sveicis]=1\n"
    "saka1=Paldies!\nteica1=\nteicb1=\nteicc1=\ndaudzums1=1\n"
    "saciitais1kom0=[KROKA]=nekas\nsaciitais1kom1=[dots]=1\n";

const char* const kFlags[] = {"paneemts", "nemts", "sodits", "zvanits", "sveicis", "dots", "rokaa", "izmests"};

class KillAfterAction : public BagWorld {
protected:
    void SetUp() override {
        BagWorld::SetUp();
        items += "[maize]\nbilde=\\att\\maize.bmp\napraksts=Maize\n";
        writePicture("att/maize.bmp", 60);
        mainData = kMainData;
        write("galv.dat", mainData);
        write("prieks.dat", items);
        write("runas.dat", kTalks);
        write("spele.sag", saveWithList({{1, "lieta1"}}, "[Stringi]\nrokapakreisi=maize\nrokapalabi=nekas\n[vispar]\nnauda=10\n"));
    }

    // The program's own start, on whatever the folder holds.
    void startGame() {
        sound = testing_support::freshGame(app);
        forms::testBackend().msgBoxResponder = [](const forms::MsgBoxInfo&) { return forms::vbOK; };
        testing_support::startProgram(app);
    }

public:
    // The game's own account: the hands it holds (an open bag's own), the bag's list, the
    // money and the flags in its save, its character's health and agility.
    std::string state() {
        soma& b = bag();
        FONS& fons = the<FONS>();
        PT& pt = the<PT>();
        std::string s = "hands " + (b.Visible ? b.rokaKreisah : fons.rokaKreisah).Caption + " " +
                        (b.Visible ? b.rokaLabah : fons.rokaLabah).Caption + ", bag";
        for (int i = 0; i < soma::kListEntries; ++i)
            if (isItem(b.saraksts.List(i))) s += " " + std::to_string(i) + ":" + b.saraksts.List(i);
        s += ", money " + pamati::PlainNumberText(pamati::LenientNumber(ReadIni(pamati::saveFilePath, "vispar", "nauda", "0"))) +
             ", health " + pt.Veselums.Caption + ", agility " + pt.Veiklihba.Caption + " (committed " +
             std::to_string(pt.committedLevels[9]) + "), flags";
        for (const char* flag : kFlags) s += " " + ReadIni(pamati::saveFilePath, "mainigie", flag, "-");
        return s;
    }

    // A left click at a point of the world view, in twips.
    void clickView(int x, int y) {
        SKATS& s = the<SKATS>();
        app.click(L, s.Left + x, s.Top + y);
    }
    void pressControl(const forms::Control& c, int button = L) { press(c, button); }
    soma& theBag() { return bag(); }
};

struct ActionCase : cases::Named {
    std::function<void(KillAfterAction&)> before;  // settles before the state is taken
    std::function<void(KillAfterAction&)> action;
};

class KilledOnceSettled : public KillAfterAction, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(KilledOnceSettled, TheRestartFindsTheWholeAction) {
    const ActionCase& c = GetParam();
    startGame();
    if (c.before) c.before(*this);
    const std::string before = state();
    c.action(*this);
    const std::string after = state();
    ASSERT_NE(after, before) << "the action did nothing";

    startGame();  // the kill: no closing save ran
    const std::string restarted = state();
    EXPECT_EQ(restarted, after) << "before the action: " << before;
}

INSTANTIATE_TEST_SUITE_P(
    Table, KilledOnceSettled,
    ::testing::Values(
        ActionCase{"picking_up_the_knife", nullptr, [](KillAfterAction& t) { t.clickView(500, 500); }},
        ActionCase{"a_field_takes_the_hands_item_and_sets_a_flag", nullptr,
                   [](KillAfterAction& t) { t.clickView(1500, 500); }},
        ActionCase{"a_field_sells_the_hands_item", nullptr, [](KillAfterAction& t) { t.clickView(2500, 500); }},
        ActionCase{"a_field_hurts_the_hero_and_sets_a_flag", nullptr,
                   [](KillAfterAction& t) { t.clickView(3500, 500); }},
        ActionCase{"an_alarm_clocks_script", [](KillAfterAction& t) { t.clickView(4500, 500); },
                   [](KillAfterAction&) { forms::testBackend().advance(1000); }},
        ActionCase{"a_dialogue_nodes_lines", [](KillAfterAction& t) { t.clickView(5500, 500); },
                   [](KillAfterAction& t) { t.pressControl(the<SKATS>().teic1); }},
        // A left press on the view (nothing there) makes the left hand the acting one.
        ActionCase{"the_bags_hand_picture_lines",
                   [](KillAfterAction& t) {
                       t.clickView(8000, 500);
                       forms::Application::instance().keyPress('s');
                   },
                   [](KillAfterAction& t) { t.pressControl(t.theBag().KreisahRoka); }},
        ActionCase{"throw_away_with_the_bags_comment_lines",
                   [](KillAfterAction& t) {
                       forms::Application::instance().keyPress('s');
                       t.pressControl(t.theBag().Nauda);
                   },
                   [](KillAfterAction& t) { t.pressControl(t.theBag().Izmest); }},
        ActionCase{"a_drawer_swap_in_the_open_bag", [](KillAfterAction&) { forms::Application::instance().keyPress('s'); },
                   [](KillAfterAction& t) { t.pressControl(t.theBag().atvilkne1); }},
        ActionCase{"the_sheets_commit",
                   [](KillAfterAction& t) {
                       forms::Application::instance().keyPress('p');
                       t.pressControl(the<PT>().Veiklihba);
                   },
                   [](KillAfterAction& t) { t.pressControl(the<PT>().Tahlahk); }},
        // A raise is saved as it stands: still uncommitted, so it can still be taken back.
        ActionCase{"a_raise_on_the_sheet", [](KillAfterAction&) { forms::Application::instance().keyPress('p'); },
                   [](KillAfterAction& t) { t.pressControl(the<PT>().Veiklihba); }}),
    cases::byName);

}  // namespace

// The same on the bundled demo world: the knife from the sand, the key from the old man.
class DemoKilledOnceSettled : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        std::filesystem::copy(std::filesystem::path(TEST_SOURCE_DIR) / "data/demo", dir,
                              std::filesystem::copy_options::recursive);
    }

    void startGame() {
        sound = testing_support::freshGame(app);
        forms::testBackend().msgBoxResponder = [](const forms::MsgBoxInfo&) { return forms::vbOK; };
        testing_support::startProgram(app);
    }

    std::string state() {
        Items count;
        soma& b = the<soma>();
        for (int i = 0; i < soma::kListEntries; ++i)
            if (isItem(b.saraksts.List(i))) ++count[b.saraksts.List(i)];
        for (const std::string& hand : {the<FONS>().rokaKreisah.Caption, the<FONS>().rokaLabah.Caption})
            if (isItem(hand)) ++count[hand];
        std::string s = "items " + describe(count) + "flags";
        for (const char* flag : {"nazis_atrasts", "atsleega_dota"})
            s += " " + ReadIni(pamati::saveFilePath, "Mainiigie", flag, "-");
        return s + ", view " + pamati::activeView;
    }

    void clickView(int x, int y) {
        SKATS& s = the<SKATS>();
        app.click(forms::vbLeftButton, s.Left + x, s.Top + y);
    }
};

TEST_F(DemoKilledOnceSettled, TheKnifeFromTheSand) {
    startGame();
    ASSERT_EQ(pamati::activeView, "krasts");
    const std::string before = state();
    clickView(4900, 6700);
    const std::string after = state();
    ASSERT_NE(after, before);
    startGame();
    EXPECT_EQ(state(), after) << "before: " << before;
}

TEST_F(DemoKilledOnceSettled, TheKeyFromTheOldMan) {
    startGame();
    app.requestClose();  // the first start's own items saved; then the forest
    WriteIni(pamati::saveFilePath, "Viskas", "skats", "mezs");
    startGame();
    ASSERT_EQ(pamati::activeView, "mezs");
    clickView(8600, 6000);
    ASSERT_TRUE(the<SKATS>().teic2.Visible);
    const std::string before = state();
    app.click(forms::vbLeftButton, centreX(the<SKATS>().teic2), centreY(the<SKATS>().teic2));
    const std::string after = state();
    ASSERT_NE(after, before);
    startGame();
    EXPECT_EQ(state(), after) << "before: " << before;
}
