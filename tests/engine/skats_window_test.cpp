#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <sstream>
#include <string>
#include <thread>

#include <unistd.h>

#include "cases.h"

#include "INISprt.h"
#include "skats_world.h"

namespace {

using forms::the;

class SkatsWindow : public SkatsWorld {
protected:
    std::string save(const char* section, const char* key) {
        return ReadIni(pamati::saveFilePath, section, key, "<none>");
    }
    // Esc, Yes: the panel asks for the name, the name box holds `name`.
    void askForName(SKATS& s, const std::string& name) {
        app.keyPress(forms::vbKeyEscape);
        clickOn(s, s.jaa);
        s.Vieta.Text = name;
    }
};

// ---------------------------------------------------------------- keys

TEST_F(SkatsWindow, BagKeysOpenTheBagOverTheViewWithTheKeptHands) {
    struct Case { int key; bool opens; };
    const Case cases[] = {{'s', true}, {'i', true}, {'z', true}, {'/', true}, {' ', true},
                          {'S', false}, {'x', false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(1, static_cast<char>(c.key)));
        freshWorld();
        SKATS& s = startGame();
        s.Left = 450;
        s.Top = 300;
        app.keyPress(c.key);
        soma& bag = the<soma>();
        EXPECT_EQ(bag.Visible.get(), c.opens);
        if (!c.opens) continue;
        EXPECT_EQ(bag.Left, 450);
        EXPECT_EQ(bag.Top, 300);
        EXPECT_EQ(bag.Width, s.Width);
        EXPECT_EQ(bag.Picture, s.Picture);
        EXPECT_EQ(bag.rokaKreisah.Caption, "nazis");
        EXPECT_EQ(bag.rokaLabah.Caption, "cirvis");
    }
}

TEST_F(SkatsWindow, EscOpensThePanelSavingTheBagAndEscClosesIt) {
    SKATS& s = startGame();
    ASSERT_FALSE(s.jaanee.Visible);
    ASSERT_EQ(save("Somas_saturs", "kabata 0"), "<none>");
    app.keyPress(forms::vbKeyEscape);
    EXPECT_TRUE(s.jaanee.Visible);
    EXPECT_FALSE(s.Vieta.Visible);
    EXPECT_EQ(s.jaanee.Caption, "Saglabaht spehli?");
    EXPECT_EQ(save("ielaade", "index"), "speele.tvk");
    EXPECT_NE(save("Somas_saturs", "kabata 0"), "<none>");  // the bag was saved
    EXPECT_EQ(save("Cilvehks", "Spehks"), "5");             // and the character, for a named save

    app.keyPress(forms::vbKeyEscape);
    EXPECT_FALSE(s.jaanee.Visible);
    EXPECT_FALSE(s.kaajaunu.Visible);
    EXPECT_TRUE(s.KeyPreview);
    EXPECT_FALSE(app.ended());
}

// ---------------------------------------------------------------- the panel

TEST_F(SkatsWindow, YesSaveNoMakesANamedSaveAndReturnsToTheGame) {
    SKATS& s = startGame();
    app.keyPress(forms::vbKeyEscape);
    clickOn(s, s.jaa);
    EXPECT_EQ(s.jaanee.Caption, "Saglabaht kah ... ?");
    EXPECT_TRUE(s.Vieta.Visible);
    EXPECT_TRUE(s.kaajaunu.Visible);
    EXPECT_FALSE(s.KeyPreview);
    EXPECT_EQ(save("Viskas", "bilde"), "sakums.png");
    EXPECT_EQ(save("Viskas", "skats"), "sakums");

    // Key preview is off: typed letters reach the name box, not the bag keys.
    for (int i = 0; i < 20; ++i) app.keyPress(forms::vbKeyBack);
    forms::testBackend().typeText("manaspele");
    EXPECT_EQ(s.Vieta.Text, "manaspele");
    EXPECT_FALSE(the<soma>().Visible);

    clickOn(s, s.kaajaunu);
    EXPECT_EQ(s.jaanee.Caption, "Beigt spehli?...");
    EXPECT_FALSE(s.Vieta.Visible);
    EXPECT_FALSE(s.kaajaunu.Visible);
    ASSERT_TRUE(exists("manaspele.sag"));
    EXPECT_EQ(read("manaspele.sag"), read("spele.sag"));
    EXPECT_TRUE(forms::testBackend().msgBoxLog.empty());

    clickOn(s, s.nee);
    EXPECT_FALSE(s.jaanee.Visible);
    EXPECT_TRUE(s.KeyPreview);
    EXPECT_FALSE(app.ended());
    app.keyPress('s');
    EXPECT_TRUE(the<soma>().Visible);
}

// Yes and No stand where the name box is: while it asks for the name, the box lies over them,
// so the typed name can be seen and clicked.
TEST_F(SkatsWindow, TheNameBoxLiesOverYesAndNo) {
    SKATS& s = startGame();
    askForName(s, "manaspele");
    ASSERT_TRUE(s.Vieta.Visible);
    ASSERT_TRUE(s.jaa.Visible);
    const int across[] = {40, 400, 1000, 1700, 2500, 3300};  // from the box's left edge, twips
    for (int dx : across) {
        SCOPED_TRACE(dx);
        const forms::Control* hit = forms::controlAt(s, s.Vieta.formLeft() + dx, s.Vieta.formTop() + 200);
        ASSERT_NE(hit, nullptr);
        EXPECT_EQ(hit->Name, "Vieta");
    }
}

TEST_F(SkatsWindow, NamedSaveReplacesAFileOfThatName) {
    SKATS& s = startGame();
    write("vecs.sag", "[vecs]\nx=1\n");
    askForName(s, "vecs");
    clickOn(s, s.kaajaunu);
    EXPECT_EQ(read("vecs.sag"), read("spele.sag"));
}

TEST_F(SkatsWindow, AnInvalidSaveNameIsRefusedAndThePanelStaysOpen) {
    const char* names[] = {"..", "../ara", "mape/speele", "mape\\speele", "a\001b", "a\tb"};
    SKATS& s = startGame();
    for (const char* name : names) {
        SCOPED_TRACE(name);
        forms::testBackend().msgBoxLog.clear();
        askForName(s, name);
        clickOn(s, s.kaajaunu);
        EXPECT_FALSE(app.ended());
        ASSERT_EQ(forms::testBackend().msgBoxLog.size(), 1u);
        EXPECT_EQ(s.jaanee.Caption, "Saglabaht kah ... ?");
        EXPECT_TRUE(s.Vieta.Visible);
        EXPECT_TRUE(s.kaajaunu.Visible);
        clickOn(s, s.Image1);
    }
    EXPECT_FALSE(exists(".sag"));
    EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "ara.sag"));
}

// A name may lead into a folder that is already in the program folder, found in any letter
// case as data paths are; a name that would leave the folder, or whose folder is missing, is
// refused and copies nothing.
TEST_F(SkatsWindow, ASaveNameMayNameAnExistingSubfolderOfTheProgramFolder) {
    struct Case : cases::Named {
        const char* typed;
        const char* copy;  // the copy made, relative to the program folder; "" = refused
    };
    const Case table[] = {
        {"Backslash", "SAVES\\pirmais", "Saves/pirmais.sag"},
        {"Slash", "saves/otrais", "Saves/otrais.sag"},
        {"Deeper", "Saves\\VECIE\\treshais", "Saves/Vecie/treshais.sag"},
        {"DotPart", "Saves\\.\\ceturtais", "Saves/ceturtais.sag"},
        {"MissingFolder", "nav\\pirmais", ""},
        {"MissingInnerFolder", "Saves\\nav\\pirmais", ""},
        {"AFileIsNoFolder", "spele.sag\\x", ""},
        {"UpAndOut", "..\\ara", ""},
        {"UpAndBackIn", "Saves\\..\\pirmais", ""},
        {"LeadingBackslash", "\\pirmais", ""},
        {"Absolute", "/tmp/pirmais", ""},
        {"Drive", "C:\\pirmais", ""},
        {"Share", "\\\\host\\pirmais", ""},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(c.name);
        freshWorld();
        std::filesystem::create_directories(dir / "Saves" / "Vecie");
        SKATS& s = startGame();
        askForName(s, c.typed);
        clickOn(s, s.kaajaunu);
        if (*c.copy) {
            EXPECT_TRUE(forms::testBackend().msgBoxLog.empty());
            EXPECT_EQ(s.jaanee.Caption, "Beigt spehli?...");
            EXPECT_TRUE(read(c.copy) == read("spele.sag"));
        } else {
            ASSERT_EQ(forms::testBackend().msgBoxLog.size(), 1u);
            EXPECT_EQ(forms::testBackend().msgBoxLog[0].prompt.rfind("Nederiigs nosaukums! ", 0), 0u);
            EXPECT_EQ(s.jaanee.Caption, "Saglabaht kah ... ?");
        }
        // Nothing else was made, inside the folder or beside it.
        std::set<std::string> made;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir))
            if (e.is_regular_file() && e.path() != dir / "spele.sag" && e.path().extension() == ".sag")
                made.insert(e.path().lexically_relative(dir).generic_string());
        EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "ara.sag"));
        EXPECT_FALSE(std::filesystem::exists(dir.parent_path() / "pirmais.sag"));
        const std::set<std::string> expected = *c.copy ? std::set<std::string>{c.copy} : std::set<std::string>{};
        EXPECT_EQ(made, expected);
    }
}

// The press on Save takes the keyboard; after the message the name box has it back, so the
// player corrects the name without clicking into it first.
TEST_F(SkatsWindow, AfterARefusedNameTheNameBoxHasTheKeyboardAgain) {
    const struct {
        const char* what;
        std::string name;
        bool removeSave;
    } cases[] = {{"invalid name", "mape/speele", false}, {"failed copy", "manaspele", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SKATS& s = startGame();
        askForName(s, c.name);
        if (c.removeSave) std::filesystem::remove(dir / "spele.sag");
        clickOn(s, s.kaajaunu);
        ASSERT_EQ(forms::testBackend().msgBoxLog.size(), 1u);
        EXPECT_EQ(s.focused(), &s.Vieta);
        app.keyPress(forms::vbKeyBack);
        forms::testBackend().typeText("X");
        EXPECT_EQ(s.Vieta.Text, c.name.substr(0, c.name.size() - 1) + "X");
        freshWorld();
    }
}

// An empty name is a plain file name too: the copy is ".sag" in the program folder.
TEST_F(SkatsWindow, AnEmptyNameSavesAsDotSag) {
    SKATS& s = startGame();
    askForName(s, "");
    clickOn(s, s.kaajaunu);
    EXPECT_TRUE(forms::testBackend().msgBoxLog.empty());
    EXPECT_EQ(s.jaanee.Caption, "Beigt spehli?...");
    ASSERT_TRUE(exists(".sag"));
    EXPECT_EQ(read(".sag"), read("spele.sag"));
}

// ".." is refused only as the whole name; two dots inside a plain file name are just dots.
TEST_F(SkatsWindow, DotsInsideAPlainNameAreAccepted) {
    const char* names[] = {"a..b", "..a", "a..", "...", ".a"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        freshWorld();
        SKATS& s = startGame();
        askForName(s, name);
        clickOn(s, s.kaajaunu);
        EXPECT_TRUE(forms::testBackend().msgBoxLog.empty());
        EXPECT_EQ(s.jaanee.Caption, "Beigt spehli?...");
        EXPECT_EQ(read(std::string(name) + ".sag"), read("spele.sag"));
    }
}

TEST_F(SkatsWindow, AFailedCopyShowsAMessageAndLeavesThePanelOpen) {
    SKATS& s = startGame();
    askForName(s, "manaspele");
    std::filesystem::remove(dir / "spele.sag");
    clickOn(s, s.kaajaunu);
    EXPECT_FALSE(app.ended());
    ASSERT_EQ(forms::testBackend().msgBoxLog.size(), 1u);
    EXPECT_NE(forms::testBackend().msgBoxLog[0].prompt.find("manaspele.sag"), std::string::npos);
    EXPECT_EQ(s.jaanee.Caption, "Saglabaht kah ... ?");
    EXPECT_TRUE(s.Vieta.Visible);
}

TEST_F(SkatsWindow, ClosePictureHidesThePanelAndEscReopensItAtTheFirstQuestion) {
    SKATS& s = startGame();
    app.keyPress(forms::vbKeyEscape);
    clickOn(s, s.jaa);
    clickOn(s, s.Image1);
    EXPECT_FALSE(s.jaanee.Visible);
    EXPECT_TRUE(s.KeyPreview);
    app.keyPress(forms::vbKeyEscape);
    EXPECT_TRUE(s.jaanee.Visible);
    EXPECT_EQ(s.jaanee.Caption, "Saglabaht spehli?");
    EXPECT_FALSE(s.Vieta.Visible);
}

TEST_F(SkatsWindow, SaveWithTheNameBoxHiddenOnlyAsksForTheName) {
    SKATS& s = startGame();
    askForName(s, "viens");
    clickOn(s, s.Image1);  // the Save button stays as it was left
    app.keyPress(forms::vbKeyEscape);
    ASSERT_EQ(s.jaanee.Caption, "Saglabaht spehli?");
    ASSERT_FALSE(s.Vieta.Visible);
    clickOn(s, s.kaajaunu);
    EXPECT_TRUE(s.Vieta.Visible);
    EXPECT_EQ(s.jaanee.Caption, "Saglabaht kah ... ?");
    EXPECT_FALSE(exists("viens.sag"));
}

// Ending at once: no closing step, so nothing more is written and the save stays where it is.
TEST_F(SkatsWindow, NoAtTheFirstQuestionEndsTheGameAtOnce) {
    SKATS& s = startGame();
    app.keyPress(forms::vbKeyEscape);
    const std::string before = read("spele.sag");
    clickOn(s, s.nee);
    EXPECT_TRUE(app.endedAtOnce());
    EXPECT_TRUE(app.isLoaded<SKATS>());
    EXPECT_EQ(read("spele.sag"), before);
}

TEST_F(SkatsWindow, YesAtTheEndQuestionEndsTheGameAtOnceKeepingBothSaves) {
    SKATS& s = startGame();
    askForName(s, "beigas");
    clickOn(s, s.kaajaunu);
    ASSERT_EQ(s.jaanee.Caption, "Beigt spehli?...");
    const std::string before = read("spele.sag");
    clickOn(s, s.jaa);
    EXPECT_TRUE(app.endedAtOnce());
    EXPECT_EQ(read("spele.sag"), before);
    EXPECT_EQ(read("beigas.sag"), before);
}

// ---------------------------------------------------------------- mouse and F1

TEST_F(SkatsWindow, PressMarksTheActingHandAndReleaseActsWherever) {
    struct Case { int button; const char* item; bool leftBold; };
    const Case cases[] = {{forms::vbLeftButton, "nazis", true}, {forms::vbRightButton, "cirvis", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        freshWorld();
        SKATS& s = startGame();
        FONS& fons = the<FONS>();
        app.mouseDown(c.button, s.Left + 1000, s.Top + 4000);
        EXPECT_EQ(s.activeButton, c.button);
        EXPECT_EQ(pamati::actingItem, c.item);
        EXPECT_EQ(fons.rokaKreisah.Font.bold, c.leftBold);
        EXPECT_EQ(fons.rokaLabah.Font.bold, !c.leftBold);
        // Off the field and released outside every field: nothing runs.
        app.mouseMove(c.button, s.Left + 9000, s.Top + 6001);
        app.mouseUp(c.button, s.Left + 9000, s.Top + 6001);
        EXPECT_FALSE(fons.rokaKreisah.Font.bold);
        EXPECT_FALSE(fons.rokaLabah.Font.bold);
        EXPECT_EQ(s.clickX, 9000);
        EXPECT_EQ(s.clickY, 6001);
        EXPECT_NE(s.Info.Caption, "Akmens");
        EXPECT_FALSE(app.ended());
    }
}

TEST_F(SkatsWindow, MiddleButtonOpensTheBagAndRunsNoField) {
    SKATS& s = startGame();
    pamati::actingItem = "x";
    app.click(forms::vbMiddleButton, s.Left + 1000, s.Top + 4000);
    EXPECT_EQ(s.activeButton, forms::vbMiddleButton);
    EXPECT_EQ(pamati::actingItem, "x");
    EXPECT_TRUE(the<soma>().Visible);
    EXPECT_NE(s.Info.Caption, "Akmens");
}

// Needs the hit test and the runner.
TEST_F(SkatsWindow, ClickOnAFieldRunsItsTaskScript) {
    SKATS& s = startGame();
    app.click(forms::vbLeftButton, s.Left + 1000, s.Top + 4000);
    EXPECT_EQ(s.Info.Caption, "Akmens");
    EXPECT_TRUE(s.paklaji.Visible);
}

TEST_F(SkatsWindow, F1StartsTheHerosConversationFromItsRootEachTime) {
    dialogues = "[Vilp]\nsaka=Kas es esmu?\nteica=Varonis\nizva=2\nsaka2=Tieshaam\n";
    SKATS& s = startGame();
    app.keyUp(forms::vbKeyF1);
    EXPECT_EQ(pamati::talkPartner, "Vilp");
    EXPECT_EQ(s.Info.Caption, "Kas es esmu?");
    EXPECT_TRUE(s.teic1.Visible);
    EXPECT_TRUE(s.burblis.Visible);
    clickOn(s, s.teic1);
    EXPECT_EQ(s.Info.Caption, "Tiešām");
    app.keyUp(forms::vbKeyF1);
    EXPECT_EQ(s.dialogueNode, "");
    EXPECT_EQ(s.Info.Caption, "Kas es esmu?");
}

// A double click on a reply line answers once: the second press is a double click, no click.
TEST_F(SkatsWindow, ADoubleClickOnAReplyLineAnswersOneNode) {
    dialogues = "[Vilp]\nsaka=Kas es esmu?\nteica=Varonis\nizva=2\n"
                "saka2=Tieshaam\nteica2=Nu labi\nizva2=3\nsaka3=Beigas\n";
    SKATS& s = startGame();
    app.keyUp(forms::vbKeyF1);
    clickOn(s, s.teic1);
    clickOn(s, s.teic1);
    EXPECT_EQ(s.Info.Caption, "Tiešām");
    EXPECT_EQ(s.teic1.Caption, "Nu labi");
}

// While the panel asks "Beigt spehli?..." the Save button that had the keyboard is hidden; the
// keyboard passes to Yes, so the window's keys stay quiet until the panel closes.
TEST_F(SkatsWindow, AtTheEndQuestionTheWindowsKeysDoNotAct) {
    dialogues = "[Vilp]\nsaka=Kas es esmu?\nteica=Varonis\n";
    SKATS& s = startGame();
    askForName(s, "manaspele");
    clickOn(s, s.kaajaunu);
    ASSERT_EQ(s.jaanee.Caption, "Beigt spehli?...");
    EXPECT_EQ(s.focused(), &s.jaa);
    forms::testBackend().typeKey(forms::vbKeyF1, 0);
    forms::testBackend().typeText("sizs/");
    forms::testBackend().typeKey(forms::vbKeyEscape, forms::vbKeyEscape);
    EXPECT_FALSE(the<soma>().Visible);
    EXPECT_FALSE(s.burblis.Visible);
    EXPECT_NE(pamati::talkPartner, "Vilp");
    EXPECT_TRUE(s.jaanee.Visible);
    EXPECT_EQ(s.jaanee.Caption, "Beigt spehli?...");
    EXPECT_FALSE(app.ended());

    clickOn(s, s.nee);
    app.keyPress('s');
    EXPECT_TRUE(the<soma>().Visible);
}

// ---------------------------------------------------------------- the background

// Wherever and however often the player clicks the background, at any moment of play, the
// world view comes back in front of it and goes on taking keys and clicks.
TEST_F(SkatsWindow, ClicksOnTheBackgroundLeaveTheWorldViewInFront) {
    struct Moment {
        const char* what;
        std::function<void(SKATS&)> reach;
    };
    const Moment moments[] = {
        {"right after start-up", [](SKATS&) {}},
        {"after a view switch",
         [this](SKATS&) {
             pamati::requestedView = "mezs";
             app.dispatch([] { the<SKATS>().uzskats(); });
         }},
        {"after closing the bag",
         [this](SKATS&) {
             app.keyPress('s');
             app.keyPress(' ');
             ASSERT_FALSE(the<soma>().Visible);
         }},
        {"with a message showing",
         [this](SKATS& s) {
             app.click(forms::vbLeftButton, s.Left + 1000, s.Top + 4000);
             ASSERT_TRUE(s.paklaji.Visible);
         }},
    };
    auto frontForm = [this]() -> const forms::Form* {
        for (auto it = app.zOrder().rbegin(); it != app.zOrder().rend(); ++it)
            if ((*it)->Visible) return *it;
        return nullptr;
    };
    for (const Moment& m : moments) {
        SCOPED_TRACE(m.what);
        freshWorld();
        SKATS& s = startGame();
        FONS& f = the<FONS>();
        app.dispatch([] { the<FONS>().Show(); });  // as the program starts
        m.reach(s);
        const struct { const char* where; int x, y; } spots[] = {
            {"left hand", f.Left + f.rokaKreisah.Left + 100, f.Top + f.rokaKreisah.Top + 100},
            {"right hand", f.Left + f.rokaLabah.Left + 3000, f.Top + f.rokaLabah.Top + 100},
            {"top strip", f.Left + 6000, f.Top + 100},
            {"bottom corner", f.Left + 60, f.Top + f.Height - 60},
        };
        for (const auto& spot : spots) {
            SCOPED_TRACE(spot.where);
            ASSERT_EQ(forms::BackendAccess::formAt(app, spot.x, spot.y), &f);
            for (int i = 0; i < 3; ++i) {  // a click, a double click's second, a click again
                app.click(forms::vbLeftButton, spot.x, spot.y);
                EXPECT_EQ(frontForm(), &s);
                EXPECT_EQ(s.Left, f.Left);
                EXPECT_EQ(s.Top, f.Top + 200);
            }
        }
        // Still playable: the keys and a field's click reach the world view.
        app.keyPress('s');
        EXPECT_TRUE(the<soma>().Visible);
        app.keyPress(' ');
        app.click(forms::vbLeftButton, s.Left + 1000, s.Top + 4001);
        EXPECT_EQ(s.clickX, 1000);
        EXPECT_EQ(s.clickY, 4001);
        EXPECT_FALSE(app.ended());
    }
}

// ---------------------------------------------------------------- closing

class SkatsClosing : public SkatsWindow {
protected:
    void SetUp() override {
        SkatsWindow::SetUp();
        enterProgramFolder();
    }
    void writeBatch() {
        std::ofstream(dir / "stopsnd.bat", std::ios::binary) << "#!/bin/sh\necho ran >> bat.txt\n";
        std::filesystem::permissions(dir / "stopsnd.bat", std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
    }
    // Whether the batch file was started, without waiting for it: it is started as a child of
    // this process, working in the program folder, before the start returns, and writes its line
    // before it ends; so it is still such a child, or its line is there (looked at in that order).
    bool batchStarted() const {
        std::error_code ec;
        for (const auto& entry : std::filesystem::directory_iterator("/proc", ec)) {
            std::ifstream statFile(entry.path() / "stat");
            std::string stat;
            if (!std::getline(statFile, stat)) continue;
            const auto nameEnd = stat.rfind(')');  // past the command name, which may hold blanks
            if (nameEnd == std::string::npos) continue;
            std::istringstream fields(stat.substr(nameEnd + 1));
            char state = 0;
            long parent = 0;
            if (!(fields >> state >> parent) || parent != static_cast<long>(::getpid())) continue;
            std::error_code notThere;
            if (std::filesystem::equivalent(entry.path() / "cwd", dir, notThere)) return true;
        }
        return exists("bat.txt");
    }
    // The batch file runs on its own; its one line is complete once the line break is there.
    std::string waitFor(const char* name) {
        std::string text;
        for (int i = 0; i < 3000; ++i) {
            if (exists(name) && !(text = read(name)).empty() && text.back() == '\n') break;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        return text;
    }
};

TEST_F(SkatsClosing, ClosingRunsTheBatchFileAndSavesTheViewAndHands) {
    writeBatch();
    SKATS& s = startGame();
    FONS& fons = the<FONS>();
    fons.rokaKreisah.Caption = "maize";
    fons.rokaLabah.Caption = "nekas";
    WriteIni(pamati::saveFilePath, "Viskas", "bilde", "cits.png");
    sound->calls.clear();

    app.dispatch([&] { forms::Unload<SKATS>(forms::vbFormControlMenu); });

    EXPECT_FALSE(app.isLoaded<SKATS>());
    EXPECT_TRUE(app.isLoaded<FONS>());
    EXPECT_FALSE(app.ended());
    (void)s;
    EXPECT_TRUE(batchStarted());
    EXPECT_EQ(save("Viskas", "bilde"), "sakums.png");
    EXPECT_EQ(save("Viskas", "skats"), "sakums");
    EXPECT_EQ(save("Stringi", "rokapakreisi"), "maize");
    EXPECT_EQ(save("Stringi", "rokapalabi"), "nekas");
    EXPECT_NE(save("Somas_saturs", "kabata 0"), "<none>");  // the bag
    EXPECT_NE(save("Cilvehks", "akt"), "<none>");           // the character
    bool klPlayed = false;
    for (const auto& c : sound->calls)
        if (c.what == "wave" && c.file == path("kl.wav") && !c.loop) klPlayed = true;
    EXPECT_TRUE(klPlayed);
    EXPECT_EQ(waitFor("bat.txt"), "ran\n");
}

TEST_F(SkatsClosing, WithoutTheBatchFileClosingStillSaves) {
    startGame();
    app.dispatch([&] { forms::Unload<SKATS>(forms::vbFormControlMenu); });
    EXPECT_FALSE(app.isLoaded<SKATS>());
    EXPECT_FALSE(app.ended());
    EXPECT_EQ(save("Viskas", "skats"), "sakums");
}

// The batch file is started only by the closing of the world view and the background, which
// also plays the closing sound and saves the view: by the end none of that had happened.
TEST_F(SkatsClosing, EndingAtOnceRunsNoBatchFile) {
    writeBatch();
    SKATS& s = startGame();
    WriteIni(pamati::saveFilePath, "Viskas", "bilde", "cits.png");
    app.keyPress(forms::vbKeyEscape);
    sound->calls.clear();
    clickOn(s, s.nee);
    ASSERT_TRUE(app.endedAtOnce());
    EXPECT_TRUE(app.isLoaded<SKATS>());  // neither form went through its closing
    EXPECT_TRUE(app.isLoaded<FONS>());
    ASSERT_EQ(sound->calls.size(), 1u);
    EXPECT_EQ(sound->calls[0].what, "stopwave");  // the sound stopped, no closing sound
    EXPECT_EQ(save("Viskas", "bilde"), "cits.png");
    EXPECT_FALSE(batchStarted());
}

}  // namespace
