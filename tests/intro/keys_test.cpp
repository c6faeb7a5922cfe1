// Esc, F2 with the overlay, Enter's chapter skips and the text file at the end.
#include <chrono>
#include <functional>
#include <future>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "recording.h"

namespace introtest {

using KeysTest = ShowFixture;

std::vector<std::string> ReadLines(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    return lines;
}

TEST_F(KeysTest, F2ShowsAndHidesTheOverlay) {
    start();
    at(41);
    show.StepG = -2;
    show.FrameRate = 60;
    show.FormKeyDown(VK_F2, false);
    frames(1);
    auto texts = canvas.opsOf("text");
    ASSERT_EQ(texts.size(), 4u);
    EXPECT_EQ(texts[0].text, "FPS: 60");
    EXPECT_EQ(texts[1].text, "Vg: -2");
    EXPECT_EQ(texts[2].text, "laiks: 41");
    EXPECT_EQ(texts[3].text, "[RIT LAIKS]");
    const int where[4][2] = {{0, 0}, {0, 10}, {0, 20}, {300, 20}};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(texts[i].left, where[i][0]);
        EXPECT_EQ(texts[i].top, where[i][1]);
        EXPECT_EQ(texts[i].color, clRed);
        EXPECT_EQ(texts[i].font.size, 8);
    }
    // The overlay comes after everything else of the frame.
    EXPECT_EQ(canvas.lastFrame.back().text, "[RIT LAIKS]");

    show.FormKeyDown(VK_F2, false);
    frames(1);
    EXPECT_TRUE(canvas.opsOf("text").empty());
}

TEST_F(KeysTest, OverlayWritesInTheFaceTheFadingTextLastUsed) {
    start();
    at(1057);  // OCR A Extended, bold
    show.FormKeyDown(VK_F2, false);
    frames(1);
    auto texts = canvas.opsOf("text");
    ASSERT_EQ(texts.size(), 5u);
    EXPECT_EQ(texts[0].font.name, "OCR A Extended");
    EXPECT_EQ(texts[1].font, (TextFont{"OCR A Extended", 8, true, false}));
}

TEST_F(KeysTest, EscEndsTheShowAndTheTextFileIsWritten) {
    start();
    std::ofstream("timeline.txt") << "an older file\nwith more\nlines\nthan three\n";
    at(500);
    frames(3);
    show.FormKeyDown(VK_ESCAPE, false);
    EXPECT_TRUE(show.CloseRequested);
    show.BILDEFinalize();
    EXPECT_FALSE(show.PLKSTEnabled);
    EXPECT_FALSE(show.PulkstEnabled);
    EXPECT_EQ(audio.calls.back(), "stop");
    EXPECT_TRUE(show.FormDestroy());
    EXPECT_EQ(ReadLines("timeline.txt"),
              (std::vector<std::string>{"### TUVOLK Intro skanju ierakstu ilgumi sekundees ####",
                                        "Ieraksts izdariits: 17.04.2000 - 21:05:09", "####... faila beigas"}));
}

TEST_F(KeysTest, UnwritableTextFileIsReportedAndTheEndIsNormal) {
    start();
    std::filesystem::create_directory("timeline.txt");  // a folder where the file should go
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(show.FormDestroy());
    std::string err = ::testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("timeline.txt"), std::string::npos) << err;
}

// The text file is the show folder's own: never written through a link out of the folder (nor
// does a dangling one create its target), never into a FIFO; a link inside is written through.
TEST_F(KeysTest, TheTextFileStaysInTheShowFolder) {
    namespace fs = std::filesystem;
    testing_support::TempDir outside;
    testing_support::writeFile(outside.path() / "profile", "export PATH=/bin\n");
    struct Case {
        const char* what;
        std::function<void()> make;
        bool written;
    };
    const Case cases[] = {
        {"a link to a file outside", [&] { fs::create_symlink(outside.path() / "profile", "timeline.txt"); }, false},
        {"a dangling link outside", [&] { fs::create_symlink(outside.path() / "nav.txt", "timeline.txt"); }, false},
        {"a FIFO", [] { ASSERT_EQ(::mkfifo("timeline.txt", 0600), 0); }, false},
        {"a link inside", [] {
             fs::create_directory("att");
             testing_support::writeFile("att/t.txt", "old\n");
             fs::create_symlink("att/t.txt", "timeline.txt");
         }, true},
    };
    start();
    for (const Case& c : cases) {
        c.make();
        ::testing::internal::CaptureStderr();
        auto done = std::async(std::launch::async, [this] { return show.FormDestroy(); });
        if (done.wait_for(std::chrono::seconds(10)) != std::future_status::ready) {
            ADD_FAILURE() << c.what << ": waits";
            while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                ::close(::open("timeline.txt", O_RDWR | O_NONBLOCK));
        }
        EXPECT_EQ(done.get(), c.written) << c.what;
        const std::string err = ::testing::internal::GetCapturedStderr();
        if (!c.written) { EXPECT_NE(err.find("timeline.txt cannot be written"), std::string::npos) << c.what << ": " << err; }
        EXPECT_EQ(testing_support::readFile(outside.path() / "profile"), "export PATH=/bin\n") << c.what;
        EXPECT_FALSE(fs::exists(outside.path() / "nav.txt")) << c.what;
        if (c.written) { EXPECT_EQ(ReadLines("att/t.txt").size(), 3u) << c.what; }
        fs::remove("timeline.txt");
    }
}

TEST_F(KeysTest, OtherKeysDoNothing) {
    start();
    at(100);
    for (int key : {VK_RETURN, 32, 65, 112, 114}) show.FormKeyDown(key, false);
    EXPECT_FALSE(show.CloseRequested);
    EXPECT_FALSE(show.DebugOverlay);
    EXPECT_EQ(show.Clock, 100);
}

struct EnterCase {
    int clock;
    int chapter;
    bool alt;
    bool overlay;
    int expectClock;      // after the key
    int expectChapter;
    std::vector<std::string> calls;  // audio calls of the key
};

class EnterTest : public ShowFixture, public ::testing::WithParamInterface<EnterCase> {};

TEST_P(EnterTest, SkipsToTheBoundaryAfterTheNext) {
    const EnterCase& c = GetParam();
    start();
    audio.lengths["skana\\s1.mp3"] = 1000 * 1000;  // s1 ends at 1000 s
    // The clock ticks up to the second, so the chapter follows it.
    while (show.Clock < c.clock) show.PulkstTimer();
    ASSERT_EQ(show.Chapter, c.chapter);
    show.DebugOverlay = c.overlay;
    audio.calls.clear();
    show.FormKeyUp(VK_RETURN, c.alt);
    EXPECT_EQ(show.Clock, c.expectClock);
    EXPECT_EQ(show.Chapter, c.expectChapter);
    EXPECT_EQ(audio.calls, c.calls);
}

INSTANTIATE_TEST_SUITE_P(
    Chapters, EnterTest,
    ::testing::Values(
        EnterCase{10, 0, false, false, 34, 1, {"stop", "play 34000"}},
        EnterCase{20, 1, false, false, 43, 2, {"stop", "play 43000"}},
        EnterCase{17, 0, false, false, 34, 1, {"stop", "play 34000"}},
        EnterCase{10, 0, true, false, 10, 0, {}},   // Alt held
        EnterCase{10, 0, false, true, 10, 0, {}},   // overlay shown
        EnterCase{900, 23, false, false, 990, 24, {"stop", "play 990000"}},
        // Past the end of the open track: silent until a step opens the next one.
        EnterCase{960, 24, false, false, 1017, 25, {"stop"}},
        EnterCase{1190, 31, false, false, 1207, 31, {"stop"}},
        EnterCase{1208, 32, false, false, 1208, 32, {}}),
    [](const auto& info) {
        const EnterCase& c = info.param;
        return "At" + std::to_string(c.clock) + (c.alt ? "WithAlt" : "") + (c.overlay ? "WithOverlay" : "");
    });

TEST_F(KeysTest, EnterOnlyForTheReturnKey) {
    start();
    at(10);
    show.FormKeyUp(VK_ESCAPE, false);
    show.FormKeyUp(VK_F2, false);
    EXPECT_EQ(show.Clock, 10);
    EXPECT_FALSE(show.CloseRequested);
}

TEST_F(KeysTest, EnterSkipsTheStepsJumpedOverAndRunsTheStepLandedOn) {
    start();
    for (int s = 0; s < 10; ++s) second(2);
    show.FormKeyUp(VK_RETURN, false);
    ASSERT_EQ(show.Clock, 34);
    frames(1);
    // Second 20's light title never ran; second 34's white picture shows.
    EXPECT_EQ(show.ShowText.find("Latvieshu"), std::string::npos);
    auto pics = canvas.opsOf("stretch");
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].picture, "balts");
}

// Enter and a due tick of the show clock handled before the next frame, in either order: the
// second landed on is drawn with its step before the clock moves on.
struct LandingCase {
    const char* name;
    int from;              // the second Enter comes in
    bool tickFirst;        // the tick comes before the key (then it counts as usual)
    const char* kind;      // how the landed step's picture is drawn
    const char* picture;
    int after;             // the clock and the chapter after that frame
    int chapter;
};

class LandingTest : public ShowFixture, public ::testing::WithParamInterface<LandingCase> {};

TEST_P(LandingTest, TheSecondLandedOnIsDrawnBeforeTheClockMovesOn) {
    const LandingCase& c = GetParam();
    start();
    while (show.Clock < c.from) second(1);
    if (c.tickFirst) show.PulkstTimer();
    show.FormKeyUp(VK_RETURN, false);
    if (!c.tickFirst) show.PulkstTimer();
    frames(1);
    auto pics = canvas.opsOf(c.kind);
    ASSERT_EQ(pics.size(), 1u) << "no picture drawn " << c.kind;
    EXPECT_EQ(pics[0].picture, c.picture);
    EXPECT_EQ(show.Clock, c.after);
    EXPECT_EQ(show.Chapter, c.chapter);
}

INSTANTIATE_TEST_SUITE_P(
    TickDueWithEnter, LandingTest,
    ::testing::Values(LandingCase{"TickAfterEnterAt10", 10, false, "stretch", "balts", 35, 2},
                      LandingCase{"TickAfterEnterAt600", 600, false, "stretch", "att\\bilde18.dib", 635, 19},
                      LandingCase{"TickAfterEnterAt960", 960, false, "draw", "att\\debess1.dib", 1018, 26},
                      LandingCase{"TickBeforeEnterAt10", 10, true, "stretch", "balts", 34, 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KeysTest, HeldTickCountsOnlyWhenTheSurfaceDrawsAgain) {
    start();
    at(10);
    show.FormKeyUp(VK_RETURN, false);
    // Inactive, the tick does not count and is not held.
    canvas.drawable = false;
    show.PulkstTimer();
    frames(1);
    canvas.drawable = true;
    EXPECT_EQ(show.Clock, 34);
    frames(1);
    EXPECT_EQ(show.Clock, 34);
    EXPECT_EQ(canvas.opsOf("stretch").size(), 1u);
    second();
    EXPECT_EQ(show.Clock, 35);
}

TEST_F(KeysTest, TrackPlayingWhenLengthUnknownIsSeekedAsAsked) {
    start();
    at(1000);
    show.Chapter = 25;
    audio.calls.clear();
    show.FormKeyUp(VK_RETURN, false);
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"stop", "play 1040000"}));
}

}  // namespace introtest
