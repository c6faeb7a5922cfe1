// The start-up of the background window: paths, the saved view, the entry scripts, the hands,
// the money default, the reading speeds, the frame's activation, hand labels and unloading.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include <unistd.h>

#include "cases.h"
#include "started_game.h"

namespace {

using forms::the;

const char* otherView = "[mezs]\nbilde=skats.bmp\ndaudzums=0\nmezskom0=[T]=[T]+o\n";

class Startup : public StartedGame {
protected:
    void SetUp() override {
        StartedGame::SetUp();
        entry = {mark("s")};
        extraMainData = otherView;
    }
};

TEST_F(Startup, FirstStartEntersTheStartViewOnce) {
    start();
    EXPECT_FALSE(app.ended());
    EXPECT_EQ(trace(), "s");
    EXPECT_EQ(pamati::activeView, "sakums");
    EXPECT_TRUE(the<SKATS>().Picture != nullptr);
    EXPECT_EQ(raw("spele.sag", "nauda"), "0");
    EXPECT_EQ(raw("spele.sag", "skats"), "sakums");
    EXPECT_EQ(raw("spele.sag", "bilde"), "skats.bmp");
    EXPECT_EQ(the<FONS>().rokaKreisah.Caption, "nekas");
    EXPECT_EQ(the<FONS>().rokaLabah.Caption, "nekas");
    EXPECT_EQ(pamati::readingSpeed, 69);
    EXPECT_EQ(pamati::saveFilePath, path("spele.sag"));
    EXPECT_EQ(pamati::saveCopyFilePath, pamati::saveFilePath);
    EXPECT_EQ(pamati::mainDataFilePath, path("galv.dat"));
    EXPECT_EQ(pamati::creaturesFilePath, path("buut.dat"));
    EXPECT_EQ(pamati::chestsFilePath, path("kast.dat"));
    EXPECT_EQ(pamati::dialogueFilePath, path("runas.dat"));
    EXPECT_EQ(pamati::itemsFilePath, path("prieks.dat"));
    EXPECT_EQ(pamati::indexFileName, "speele.tvk");
}

struct SavedViewCase {
    const char* save;
    const char* shown;
    const char* trace;
    const char* left;
};

class SavedView : public Startup, public ::testing::WithParamInterface<SavedViewCase> {};

TEST_P(SavedView, EntersTheSavedViewAndRunsTheStartViewsScriptOnce) {
    saveText = GetParam().save;
    start();
    EXPECT_EQ(pamati::activeView, GetParam().shown);
    EXPECT_EQ(trace(), GetParam().trace);
    EXPECT_EQ(the<FONS>().rokaKreisah.Caption, GetParam().left);
}

const SavedViewCase savedViews[] = {
    {"[Viskas]\nskats=sakums\n", "sakums", "s", "nekas"},
    {"[Viskas]\nskats=mezs\n[Stringi]\nrokapakreisi=nazis\n", "mezs", "os", "nazis"},
};

INSTANTIATE_TEST_SUITE_P(Saves, SavedView, ::testing::ValuesIn(savedViews));

struct MoneyCase {
    const char* save;
    const char* after;
};

class Money : public Startup, public ::testing::WithParamInterface<MoneyCase> {};

TEST_P(Money, IsWrittenOnlyWhenEmptyOrMissing) {
    saveText = GetParam().save;
    start();
    EXPECT_EQ(raw("spele.sag", "nauda"), GetParam().after);
}

const MoneyCase moneyCases[] = {
    {"[vispar]\nnauda=\n", "0"},
    {"[vispar]\nnauda= 0\n", " 0"},
    {"[vispar]\nnauda=abc\n", "abc"},
    {"[vispar]\nnauda=25\n", "25"},
    {"[Viskas]\nskats=sakums\n", "0"},
};

INSTANTIATE_TEST_SUITE_P(Saves, Money, ::testing::ValuesIn(moneyCases));

TEST_F(Startup, SaveFileWithoutItsIndexKeyIsSinifile) {
    writeGame();
    write("speele.tvk", "[index]\ngalv_dat=galv.dat\nskats=sakums\n");
    app.dispatch([] { the<FONS>(); });
    EXPECT_EQ(pamati::saveFilePath, path("sinifile.sag"));
    EXPECT_TRUE(exists("sinifile.sag"));
    EXPECT_EQ(pamati::itemsFilePath, path("!!!!error!!!"));
}

struct SpeedCase {
    const char* config;
    int interval;  // of the message that the entry script shows: 3 characters
};

class ReadingSpeed : public Startup, public ::testing::WithParamInterface<SpeedCase> {};

TEST_P(ReadingSpeed, TimesTheStartupMessagesOnly) {
    config = GetParam().config;
    entry = {"zin-abc"};
    SKATS& s = start();
    EXPECT_FALSE(app.ended());
    EXPECT_EQ(s.laiksZin.Interval.get(), GetParam().interval);
    EXPECT_EQ(pamati::readingSpeed, 69);
}

const SpeedCase speedCases[] = {
    {"", 301},                           // no settings file: 100
    {"[uzstaad]\nVlas=150\n", 451},
    {"[UZSTAAD]\nvlas= 150abc\n", 451},  // letter case, lenient reading
    {"[uzstaad]\nVlas=40000\n", 3 * 32767 + 1},  // held at the whole-number range
};

INSTANTIATE_TEST_SUITE_P(Settings, ReadingSpeed, ::testing::ValuesIn(speedCases));

TEST_F(Startup, ScreenFitsTheFrameAndTheWorldViewSitsBelowItsTop) {
    app.screenWidth = FONS::designWidth + 3000;
    app.screenHeight = FONS::designHeight + 1000;
    SKATS& s = start();
    FONS& f = the<FONS>();
    EXPECT_EQ(f.Left, 1500);
    EXPECT_EQ(f.Top, 500);
    EXPECT_EQ(f.Width, s.Width);
    EXPECT_EQ(s.Left, f.Left);
    EXPECT_EQ(s.Top, f.Top + 200);
    EXPECT_TRUE(s.Visible);
    f.Show();
    s.Left = 0;
    // Clicking the strip of the frame brings the world view back over it.
    s.Show();  // already shown: this only activates it
    app.click(1, f.Left + 6000, f.Top + 100);
    EXPECT_EQ(s.Left, f.Left);
    EXPECT_EQ(s.Top, f.Top + 200);
    EXPECT_EQ(app.zOrder().back(), &s);
}

TEST_F(Startup, HandLabelShowsTheItemsDescription) {
    start();
    FONS& f = the<FONS>();
    f.Show();
    app.click(1, f.Left + f.rokaKreisah.Left + 100, f.Top + f.rokaKreisah.Top + 100);
    EXPECT_EQ(the<SKATS>().Info.Caption, "Tuk\u0161a roka");
    f.rokaLabah.Caption = "nazis";
    app.click(1, f.Left + f.rokaLabah.Left + 3000, f.Top + f.rokaLabah.Top + 100);
    EXPECT_EQ(the<SKATS>().Info.Caption, "Ass nazis");
}

// A save step killed between its renames (the knife taken from the chest into the right hand:
// the save says so already, the chest not yet) is finished by the tidying that comes before the
// start-up, though another process has the killed run's id by now: the knife is in one place.
TEST_F(Startup, KilledSaveStepIsFinishedBeforeTheStartReadsTheFiles) {
    saveText = "[Stringi]\nrokapalabi=nazis\n";
    writeGame();
    write("kast.dat", "[lade]\nveeta1=nazis\n");
    const std::string killed = std::to_string(::getppid());
    write(".tuvolk~kast.dat." + killed + ".3.new", "[lade]\nveeta1=nekas\n");
    testing_support::writeFile(dir / (".tuvolk~spele.sag." + killed + ".renames"), "2\tspele.sag\n3\tkast.dat\nend\n");
    platform::removeStaleTemporaries(dir);  // as the program does before its start-up
    app.dispatch([] { the<FONS>(); });
    EXPECT_EQ(the<FONS>().rokaLabah.Caption, "nazis");
    EXPECT_EQ(raw("kast.dat", "veeta1"), "nekas");
}

TEST_F(Startup, WithoutIndexFilesThePictureLoadEndsTheProgram) {
    forms::testBackend().msgBoxResponder = [](const forms::MsgBoxInfo&) { return forms::vbOK; };
    app.dispatch([] { the<FONS>(); });
    EXPECT_TRUE(app.endedAtOnce());
    EXPECT_EQ(pamati::mainDataFilePath, path("!!!!error!!!"));
}

// A start-up that finds no world ends as before, with its box, but the box names the first
// file of the world that is missing (or the key that is) and the folder it was looked in.
class NoWorld;
struct NoWorldCase : cases::Named {
    std::function<void(NoWorld&)> breakWorld;
    std::string says;  // after "No world in <folder>: "; "" for the picture's own message
};

class NoWorld : public Startup, public ::testing::WithParamInterface<NoWorldCase> {
public:
    using Startup::dir;
    using Startup::saveText;
    using Startup::write;
    void remove(const std::string& name) { std::filesystem::remove(dir / name); }
};

TEST_P(NoWorld, TheBoxNamesWhatIsMissingAndWhere) {
    writeGame();
    GetParam().breakWorld(*this);
    if (!saveText.empty()) write("spele.sag", saveText);
    std::vector<std::string> boxes;
    forms::testBackend().msgBoxResponder = [&boxes](const forms::MsgBoxInfo& box) {
        boxes.push_back(box.prompt);
        return forms::vbOK;
    };
    app.dispatch([] { the<FONS>(); });
    EXPECT_TRUE(app.endedAtOnce());
    EXPECT_TRUE(app.endedByError());
    ASSERT_EQ(boxes.size(), 1u);
    if (GetParam().says.empty())
        EXPECT_EQ(boxes[0], "Cannot load picture \"" + path("skats.bmp") + "\": file not found");
    else
        EXPECT_EQ(boxes[0], "No world in " + dir.string() + ": " + GetParam().says);
}

INSTANTIATE_TEST_SUITE_P(
    Startup, NoWorld,
    ::testing::Values(
        NoWorldCase{"EmptyFolder",
                    [](NoWorld& t) {
                        for (const auto& e : std::filesystem::directory_iterator(t.dir)) std::filesystem::remove(e.path());
                    },
                    "the file \"index.tvk\" is missing"},
        NoWorldCase{"NoBootIndex", [](NoWorld& t) { t.remove("index.tvk"); }, "the file \"index.tvk\" is missing"},
        NoWorldCase{"BootIndexWithoutItsKey", [](NoWorld& t) { t.write("index.tvk", "[index]\nindekss=speele.tvk\n"); },
                    "index.tvk names no index file (key \"index\" in [index])"},
        NoWorldCase{"IndexNamesAMissingFile", [](NoWorld& t) { t.write("index.tvk", "[index]\nindex=cita.tvk\n"); },
                    "the index file \"cita.tvk\" that index.tvk names is missing"},
        NoWorldCase{"IndexNamesAFileOutsideTheFolder",
                    [](NoWorld& t) { t.write("index.tvk", "[index]\nindex=..\\speele.tvk\n"); },
                    "the index file \"..\\speele.tvk\" that index.tvk names is missing"},
        NoWorldCase{"NoMainDataFile", [](NoWorld& t) { t.remove("galv.dat"); },
                    "the main data file \"galv.dat\" that speele.tvk names is missing"},
        NoWorldCase{"IndexWithoutTheMainDataKey", [](NoWorld& t) { t.write("speele.tvk", "[index]\nskats=sakums\n"); },
                    "speele.tvk names no main data file (key \"galv_dat\" in [index])"},
        NoWorldCase{"IndexWithoutTheStartView", [](NoWorld& t) { t.write("speele.tvk", "[index]\ngalv_dat=galv.dat\n"); },
                    "speele.tvk names no start view (key \"skats\" in [index])"},
        NoWorldCase{"StartViewNotInTheMainData",
                    [](NoWorld& t) { t.write("speele.tvk", "[index]\ngalv_dat=galv.dat\nskats=nekur\n"); },
                    "the start view \"nekur\" has no picture in \"galv.dat\" (no section [nekur] with a key \"bilde\")"},
        NoWorldCase{"SavedViewGoneFromTheMainData", [](NoWorld& t) { t.saveText = "[Viskas]\nskats=vecs\n"; },
                    "the saved view \"vecs\" has no picture in \"galv.dat\" (no section [vecs] with a key \"bilde\")"},
        // The world is all there: the picture's own message names its file in the folder.
        NoWorldCase{"ViewPictureMissing", [](NoWorld& t) { t.remove("skats.bmp"); }, ""}),
    cases::byName);

class StopSound : public Startup {
protected:
    void SetUp() override {
        Startup::SetUp();
        enterProgramFolder();
    }
};

TEST_F(StopSound, UnloadRunsTheBatchFileWhenItExists) {
    start();
    std::ofstream(dir / "stopsnd.bat") << "#!/bin/sh\ntouch ran\n";
    std::filesystem::permissions(dir / "stopsnd.bat", std::filesystem::perms::owner_all);
    app.dispatch([] { forms::Unload<FONS>(); });
    // The batch file runs on its own: a generous limit for a busy machine.
    for (int i = 0; i < 1500 && !exists("ran"); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_TRUE(exists("ran"));
}

TEST_F(StopSound, UnloadWithoutTheBatchFileDoesNothing) {
    start();
    app.dispatch([] { forms::Unload<FONS>(); });
    EXPECT_FALSE(app.ended());
    EXPECT_FALSE(app.isLoaded<FONS>());
}

}  // namespace
