// Every player action is one change on the disk: each file it touches is replaced once, however
// many steps of the action wrote to it (a view's record, its entry script, the field's task
// lines). Counted as the kernel sees the renames, on the game started as the program starts it.
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cases.h"
#include "forms_test_backend.h"
#include "renames_seen.h"
#include "PT.h"
#include "started_game.h"
#include "soma.h"

namespace {

// Field 1 of the start view is a passage to "mezs", whose entry script and the field's task
// lines (read from the view entered) each write a variable; field 2 starts a movie whose second
// step, at its clock's tick, ends it in "mezs"; field 3 writes a variable and ends the game;
// field 4 takes the left hand's item, hurts the hero and writes a variable.
const char* const kMainData =
    "[maini]\nmaini=mainigie\n"
    "[sakums]\nbilde=skats.bmp\ndaudzums=0\nsakumskom0=[S]=1\nlauk_sk=4\n"
    "Xg 1=0\nYg 1=0\nXp 1=999\nYp 1=999\nPalama 1=durvis\nSuga 1=paareja\npaareja 1=mezs\n"
    "Xg 2=1000\nYg 2=0\nXp 2=1999\nYp 2=999\nPalama 2=kino\nSuga 2=cits\nkinouzdevumu_sk=0\nkinokom0=filma(m)\n"
    "Xg 3=2000\nYg 3=0\nXp 3=2999\nYp 3=999\nPalama 3=gals\nSuga 3=cits\ngalsuzdevumu_sk=1\n"
    "galskom0=[Z]=5\ngalskom1=-beigt-\n"
    "Xg 4=3000\nYg 4=0\nXp 4=3999\nYp 4=999\nPalama 4=nem\nSuga 4=cits\nnemuzdevumu_sk=2\n"
    "nemkom0=[KROKA]=nekas\nnemkom1=[DZ]=[DZ]-30\nnemkom2=[N]=1\n"
    "[mezs]\nbilde=skats.bmp\ndaudzums=0\nmezskom0=[A]=[A]+1\ndurviskom0=[F]=[F]+1\n"
    "[m]\nsolis0=naak\nsolis1=viss mezs\n";

// A left click at a point of the world view's client area, in twips.
void clickView(int x, int y) {
    SKATS& s = forms::the<SKATS>();
    forms::Application::instance().click(forms::vbLeftButton, s.Left + x, s.Top + y);
}

// A press on a control's centre, or the pointer moved there, as a player would.
void pressOn(const forms::Control& c) {
    forms::Application::instance().click(forms::vbLeftButton, c.parent().Left + c.formLeft() + c.Width / 2,
                                         c.parent().Top + c.formTop() + c.Height / 2);
}
void hoverOver(const forms::Control& c) {
    forms::Application::instance().mouseMove(0, c.parent().Left + c.formLeft() + c.Width / 2,
                                             c.parent().Top + c.formTop() + c.Height / 2);
}

// The knife given as an action of its own, as a script would.
void openTheBagWithAKnife() {
    forms::Application::instance().dispatch([] { forms::the<FONS>().rokaKreisah.Caption = "nazis"; });
    forms::Application::instance().keyPress('s');
}

struct ActionCase : cases::Named {
    std::function<void()> before;  // not counted
    std::function<void()> action;
    std::map<std::string, std::string> values;  // script variables the action leaves
    std::map<std::string, int> renames;
};

class ActionWorld : public StartedGame {
protected:
    void startWorld() {
        writeGame();
        write("galv.dat", kMainData);
        app.dispatch([] { forms::the<FONS>(); });
        app.dispatch([] { forms::the<FONS>().Show(); });
    }
};

class OneChangePerAction : public ActionWorld, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(OneChangePerAction, EachTouchedFileIsReplacedOnce) {
    const ActionCase& c = GetParam();
    startWorld();
    ASSERT_EQ(pamati::activeView, "sakums");
    if (c.before) c.before();
    testing_support::RenamesSeen renames(dir.string());
    ASSERT_TRUE(renames.watching());
    c.action();
    EXPECT_EQ(renames.take(), c.renames);
    for (const auto& [name, want] : c.values) EXPECT_EQ(var(name), want) << name;
}

INSTANTIATE_TEST_SUITE_P(
    Actions, OneChangePerAction,
    ::testing::Values(
        ActionCase{"a_passage_with_its_record_entry_script_and_task_lines",
                   nullptr,
                   [] { clickView(500, 500); },
                   {{"A", "1"}, {"F", "1"}},
                   {{"spele.sag", 1}}},
        ActionCase{"a_movie_tick_that_enters_a_view",
                   [] { clickView(1500, 500); },
                   [] { forms::testBackend().advance(60000); },
                   {{"A", "1"}, {"F", ""}},
                   {{"spele.sag", 1}}},
        ActionCase{"the_save_key",
                   nullptr,
                   [] { forms::Application::instance().keyPress(forms::vbKeyEscape); },
                   {{"S", "1"}},
                   {{"spele.sag", 1}}},
        ActionCase{"a_field_that_moves_an_item_and_hurts_the_hero",
                   [] { forms::Application::instance().dispatch([] { forms::the<FONS>().rokaKreisah.Caption = "nazis"; }); },
                   [] { clickView(3500, 500); },
                   {{"N", "1"}},
                   {{"spele.sag", 1}}},
        ActionCase{"a_drawer_swap_in_the_open_bag",
                   openTheBagWithAKnife,
                   [] { pressOn(forms::the<soma>().atvilkne1); },
                   {},
                   {{"spele.sag", 1}}},
        // What changes nothing that is kept writes nothing: a hover that moves the bag's drawer
        // number, the sheet's clock.
        ActionCase{"a_hover_over_the_bags_drawers",
                   openTheBagWithAKnife,
                   [] {
                       for (int n = 1; n <= 4; ++n) hoverOver(forms::the<soma>().atvilkne(n));
                   },
                   {},
                   {}},
        ActionCase{"the_sheets_clock",
                   [] { forms::the<PT>(); },
                   [] { forms::testBackend().advance(60000); },
                   {},
                   {}}),
    cases::byName);

// An action's writes are on the disk before it waits for the player (a kill meanwhile loses none
// of them) and when it ends the program at once; the rest of the action is one change again.
class ActionEnds : public ActionWorld {};

TEST_F(ActionEnds, AMessageBoxFindsWhatTheActionWroteOnTheDisk) {
    startWorld();
    std::string onDisk;
    forms::testBackend().msgBoxResponder = [&](const forms::MsgBoxInfo&) {
        onDisk = read("spele.sag");
        return forms::vbOK;
    };
    testing_support::RenamesSeen renames(dir.string());
    app.dispatch([] {
        WriteIni(pamati::saveFilePath, "mainigie", "P", "1");
        WriteIni(pamati::saveFilePath, "mainigie", "Q", "2");
        forms::MsgBox("Pagaidi");
        WriteIni(pamati::saveFilePath, "mainigie", "R", "3");
        WriteIni(pamati::saveFilePath, "mainigie", "P", "4");
    });
    EXPECT_NE(onDisk.find("P=1\r\nQ=2\r\n"), std::string::npos) << onDisk;
    EXPECT_EQ(renames.take(), (std::map<std::string, int>{{"spele.sag", 2}}));
    EXPECT_EQ(var("P") + var("Q") + var("R"), "423");
}

TEST_F(ActionEnds, EndingTheGameAtOnceKeepsWhatTheRunWrote) {
    startWorld();
    clickView(2500, 500);
    EXPECT_TRUE(app.endedAtOnce());
    EXPECT_NE(read("spele.sag").find("\nZ=5"), std::string::npos);
}

// The background's closing runs the stop-sound batch file after the closing saves are on the
// disk, though the close is one action.
TEST_F(ActionEnds, TheStopSoundBatchFileSeesTheClosingSaves) {
    enterProgramFolder();
    testing_support::writeFile(dir / "stopsnd.bat",
                               "#!/bin/sh\ncat spele.sag > \"kopija.$$\"\necho \"kopija.$$\" >> kopijas.txt\n");
    std::filesystem::permissions(dir / "stopsnd.bat", std::filesystem::perms::owner_all);
    startWorld();
    forms::the<FONS>().rokaKreisah.Caption = "maize";
    app.onCloseRequest = FONS::hostWindowClosed;
    app.requestClose();
    ASSERT_TRUE(app.ended());

    // Both runs (the world view's closing and the background's) go on their own: wait for them.
    std::vector<std::string> copies;
    for (int i = 0; i < 3000 && copies.size() < 2; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::istringstream list(read("kopijas.txt"));
        copies.clear();
        for (std::string name; std::getline(list, name);) copies.push_back(name);
    }
    ASSERT_EQ(copies.size(), 2u);
    bool sawSaves = false;
    for (const std::string& copy : copies) sawSaves = sawSaves || read(copy).find("rokapakreisi=maize") != std::string::npos;
    EXPECT_TRUE(sawSaves);
}

}  // namespace
