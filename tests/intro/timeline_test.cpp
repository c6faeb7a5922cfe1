// Seconds of the timetable against the pictures, texts, fonts and tracks it gives, and the
// whole show left alone.
#include <algorithm>

#include "font.h"
#include "recording.h"

namespace introtest {

using TimelineTest = ShowFixture;

struct PictureCase {
    int second;
    std::string kind;  // stretch, draw or none
    std::string picture;
    int left, top, right, bottom;
};

class StoryPictureTest : public ShowFixture, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(StoryPictureTest, DrawsThePictureOfTheSecond) {
    const PictureCase& c = GetParam();
    // The sizes set here fix the rectangles below: bilde24 and debess1 are drawn whole at 0,0 to
    // 800,600, and bilde13 is stretched from 95,96 by its own 500 by 350 to 595,446. The cases
    // show that bilde1, bilde14 and bilde23, given no size here, come out 100 by 80 at the same
    // corner.
    canvas.sizes["att\\bilde24.dib"] = {800, 600};
    canvas.sizes["att\\debess1.dib"] = {800, 600};
    canvas.sizes["att\\bilde13.dib"] = {500, 350};
    start();
    at(c.second);
    // One frame is enough, since only the last frame's operations are checked.
    frames(1);
    std::vector<DrawOp> pics;
    // Pictures whose names hold "krit" or "maakon" are left out, so that only the story picture of
    // the second is counted.
    for (const auto& o : canvas.lastFrame)
        if ((o.kind == "stretch" || o.kind == "draw") && o.picture.find("krit") == std::string::npos &&
            o.picture.find("maakon") == std::string::npos)
            pics.push_back(o);
    if (c.kind == "none") {
        EXPECT_TRUE(pics.empty());
        return;
    }
    // More than one story picture in a frame fails here before the fields are compared.
    ASSERT_EQ(pics.size(), 1u);
    EXPECT_EQ(pics[0].kind, c.kind);
    EXPECT_EQ(pics[0].picture, c.picture);
    EXPECT_EQ(pics[0].left, c.left);
    EXPECT_EQ(pics[0].top, c.top);
    EXPECT_EQ(pics[0].right, c.right);
    EXPECT_EQ(pics[0].bottom, c.bottom);
}

INSTANTIATE_TEST_SUITE_P(
    Seconds, StoryPictureTest,
    ::testing::Values(PictureCase{0, "none", "", 0, 0, 0, 0},
                      PictureCase{1, "draw", "att\\bilde24.dib", 0, 0, 800, 600},
                      PictureCase{34, "stretch", "balts", 95, 96, 723, 520},
                      PictureCase{43, "stretch", "att\\bilde1.dib", 95, 96, 195, 176},
                      PictureCase{490, "stretch", "att\\bilde14.dib", 95, 96, 195, 176},
                      PictureCase{519, "stretch", "att\\bilde13.dib", 95, 96, 595, 446},
                      PictureCase{917, "stretch", "att\\bilde23.dib", 95, 96, 195, 176},
                      PictureCase{1017, "draw", "att\\debess1.dib", 0, 0, 800, 600}),
    [](const auto& info) { return "Second" + std::to_string(info.param.second); });

TEST_F(TimelineTest, PictureStaysUntilAStepChangesIt) {
    start();
    at(40);
    // The index set by hand is drawn at the next frame, as att\bilde7.dib, because the second's
    // step has no new picture for it.
    show.PictureIndex = 7;
    frames(1);
    EXPECT_EQ(canvas.opsOf("stretch").at(0).picture, "att\\bilde7.dib");
    // Going back to second 20 runs that second's step, and after it no picture is stretched.
    at(20);
    frames(1);
    EXPECT_TRUE(canvas.opsOf("stretch").empty());
}

TEST_F(TimelineTest, DateLineStaysAlmostWhiteThroughItsSecondThenDarkens) {
    start();
    at(2);
    // The colour stays 253 for all kFramesPerSecond frames, because the fade moves only after
    // PulkstTimer.
    for (int i = 0; i < kFramesPerSecond; ++i) {
        frames(1);
        auto t = canvas.opsOf("text");
        ASSERT_EQ(t.size(), 1u) << "frame " << i;
        ASSERT_EQ(t[0].color, RGB(253, 253, 253)) << "frame " << i;
    }
    auto t = canvas.opsOf("text")[0];
    EXPECT_EQ(t.text, "Rihga, 2000.gada 17.aprihlis");
    EXPECT_EQ(t.left, 343);
    EXPECT_EQ(t.top, 286);
    EXPECT_EQ(t.font, (TextFont{"Courier New", 11, true, false}));
    // After the tick the colour drops by 2 each frame: 253 becomes 251, then 249.
    show.PulkstTimer();
    frames(1);
    EXPECT_EQ(canvas.opsOf("text").at(0).color, RGB(251, 251, 251));
    frames(1);
    EXPECT_EQ(canvas.opsOf("text").at(0).color, RGB(249, 249, 249));
}

struct TextCase {
    int second;
    std::string text;  // "" for a line of our own wording: only checked not to be empty
    int x, y;
    TextFont font;
    TColor firstColour;  // at the second's first frame
};

class TextStepTest : public ShowFixture, public ::testing::WithParamInterface<TextCase> {};

// Each second runs after every second before it, so the fonts come out as the show sets them.
TEST_P(TextStepTest, TextOfTheSecond) {
    const TextCase& c = GetParam();
    start();
    // Every step before the case's second runs for one frame, in table order. The fonts and the
    // running fade therefore carry over as in the show.
    for (const auto& e : TimelineTable()) {
        if (e.second >= c.second) break;
        at(e.second);
        frames(1);
    }
    at(c.second);
    frames(1);
    auto t = canvas.opsOf("text");
    ASSERT_EQ(t.size(), 1u);
    // An empty expected text only requires that some text is drawn.
    if (c.text.empty()) EXPECT_FALSE(t[0].text.empty());
    else EXPECT_EQ(t[0].text, c.text);
    EXPECT_EQ(t[0].left, c.x);
    EXPECT_EQ(t[0].top, c.y);
    EXPECT_EQ(t[0].font, c.font);
    EXPECT_EQ(t[0].color, c.firstColour);
}

// These fonts are shared by several rows below.
const TextFont kCourier9Italic{"Courier New", 9, false, true};
const TextFont kOcr9Bold{"OCR A Extended", 9, true, false};
const TextFont kOcr8Italic{"OCR A Extended", 8, false, true};
const TextFont kOcr9Italic{"OCR A Extended", 9, false, true};

INSTANTIATE_TEST_SUITE_P(
    Seconds, TextStepTest,
    ::testing::Values(
        TextCase{7, "", 110, 250, kCourier9Italic, RGB(253, 253, 253)},
        // The running fade goes on with the new text: one frame of second 7 ran before.
        TextCase{13, "..jo vinjsh tos uzaicinahja, sacihdams, ka ir kas svarihgs", 250, 250, kCourier9Italic,
                 RGB(251, 251, 251)},
        TextCase{20, "Latvieshu piedzihvojumu datorspehle", 520, 540, {"Courier New", 9, false, false},
                 RGB(1, 1, 1)},
        TextCase{1032, "Animation free adventure in a strange world", 398, 238,
                 {"OCR A Extended", 9, false, false}, RGB(253, 253, 253)},
        TextCase{1057, "", 288, 286, kOcr9Bold, RGB(253, 253, 253)},
        TextCase{1081, "", 150, 286, kOcr8Italic, RGB(253, 253, 253)},
        TextCase{1134, "", 175, 286, {"OCR A Extended", 9, false, false}, RGB(253, 253, 253)},
        TextCase{1217, "", 60, 500, kOcr9Italic, RGB(2, 2, 2)},
        TextCase{1304, "", 20, 286, kOcr8Italic, RGB(2, 2, 2)},
        TextCase{1390, "...bet 2x nepatihkamahk ir konstateht, ka kahds var atnjemt tev sho varu...", 280, 286,
                 kOcr9Italic, RGB(2, 2, 2)}),
    [](const auto& info) { return "Second" + std::to_string(info.param.second); });

TEST_F(TimelineTest, TracksAreRestartedAtEveryFrameOfTheirSecond) {
    start();
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"open skana\\s1.mp3", "play 0"}));
    at(994);
    audio.calls.clear();
    // Second 994 is replayed at each frame. Three frames give three runs of stop, open and play:
    // nine calls.
    frames(3);
    std::vector<std::string> once{"stop", "open skana\\s2.mp3", "play 0"};
    std::vector<std::string> three;
    for (int i = 0; i < 3; ++i) three.insert(three.end(), once.begin(), once.end());
    EXPECT_EQ(audio.calls, three);

    // At second 1048 the track is opened and played with no stop before it.
    at(1048);  // open: no stop first
    audio.calls.clear();
    frames(1);
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"open skana\\k1.mp3", "play 0"}));
}

TEST_F(TimelineTest, WaveLoopsFrom1041AndStopsAt1213) {
    start();
    at(1041);
    audio.calls.clear();
    // The wave loops again at every frame of second 1041, so two frames give two loop calls.
    frames(2);
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"wave 0 loop", "wave 0 loop"}));
    EXPECT_TRUE(show.skanliste[0].Looped);
    at(1213);
    // A cloud with known values is set by hand so that the step of second 1213 can be seen to
    // change only X and DX.
    show.Clouds[0] = TCloud{300.0, 40.0, 0.2, 11};
    audio.calls.clear();
    frames(1);
    EXPECT_EQ(audio.calls, (std::vector<std::string>{"open skana\\b1.mp3", "play 0", "stopwave 0"}));
    // The step of second 1213 also clears the picture index to -1.
    EXPECT_EQ(show.PictureIndex, -1);
    EXPECT_DOUBLE_EQ(show.Clouds[0].DX, 0.0);
    EXPECT_EQ(show.Clouds[0].Y, 40.0);  // only X and DX change
}

TEST_F(TimelineTest, CreditsSecondsSetTheLogoCloudsAndFigure) {
    start();
    at(995);
    frames(kFramesPerSecond);
    // Each frame resets LogoFadeOut, and it is counted down once in the second. After the tick two
    // frames give alpha 254.
    EXPECT_EQ(show.LogoFadeOut, 256);  // reset at every frame, counted down once
    EXPECT_EQ(show.TextMode, TextBackground);
    show.PulkstTimer();
    frames(2);
    EXPECT_EQ(canvas.opsOf("alpha").at(0).alpha, 254);
    EXPECT_EQ(canvas.opsOf("alpha").at(0).picture, "VILP_lec");

    at(1021);
    // One random number of 0.5 is queued. The credits seconds call Randomize once, and after a
    // full second the logo's alpha has come down to 2.
    services.numbers = {0.5};
    frames(kFramesPerSecond);
    EXPECT_EQ(services.randomizes, 1);
    EXPECT_EQ(canvas.opsOf("alpha").back().alpha, 2);
    // Every cloud's DX ends near zero.
    for (const auto& c : show.Clouds) EXPECT_NEAR(c.DX, 0.0, 1e-12);

    at(1055);
    frames(5);
    EXPECT_EQ(show.FigureX, 120);
    // The figure starts at Y -70 and moves 21 each frame: after 5 frames it is at 35.
    EXPECT_EQ(show.FigureY, -70 + 5 * 21);
    auto figure = canvas.opsOf("draw");
    ASSERT_FALSE(figure.empty());
    EXPECT_EQ(figure.back().picture, "att\\Vilp\\krit2.dib");
}

TEST_F(TimelineTest, ChapterFollowsTheClock) {
    start();
    int chapter = 0;
    for (int s = 1; s <= 1210; ++s) {
        show.PulkstTimer();
        // The chapter moves at most one step per tick, once the clock has passed that chapter's
        // time, and it stops at 32.
        if (chapter < 32 && ChapterTimes[chapter] < s) ++chapter;
        ASSERT_EQ(show.Chapter, chapter) << "second " << s;
    }
    EXPECT_EQ(show.Chapter, 32);
}

TEST_F(TimelineTest, ClockStandsWhileTheSurfaceCannotDraw) {
    start();
    // While the surface cannot draw, a second flips nothing and the clock does not move.
    canvas.drawable = false;
    second();
    EXPECT_EQ(show.Clock, 0);
    EXPECT_EQ(canvas.flips, 0);
    canvas.drawable = true;
    second();
    EXPECT_EQ(show.Clock, 1);
    EXPECT_EQ(canvas.flips, kFramesPerSecond);
}

TEST_F(TimelineTest, LeftAloneTheShowEndsAt1423WithEveryTrackInTurn) {
    start();
    int s = 0;
    // The show runs four frames a second, for at most 1500 seconds, until it asks to close.
    for (; s < 1500 && !show.CloseRequested; ++s) second(4);
    EXPECT_TRUE(show.CloseRequested);
    EXPECT_EQ(show.Clock, LastSecond + 1);  // the tick after the last second's frames
    std::vector<std::string> opened;
    // Opens of the same track one after another fold into one. Tracks that are restarted at every
    // frame therefore appear once, while k2 appears twice because another track comes between.
    for (const auto& c : audio.calls)
        if (c.rfind("open ", 0) == 0 && (opened.empty() || opened.back() != c.substr(5)))
            opened.push_back(c.substr(5));
    EXPECT_EQ(opened, (std::vector<std::string>{"skana\\s1.mp3", "skana\\s2.mp3", "skana\\k1.mp3",
                                                "skana\\k2.mp3", "skana\\k3.mp3", "skana\\k4.mp3",
                                                "skana\\k5.mp3", "skana\\k2.mp3", "skana\\b1.mp3",
                                                "skana\\s4.mp3"}));
    // After the show is finalized, FormDestroy succeeds and timeline.txt exists.
    show.BILDEFinalize();
    EXPECT_TRUE(show.FormDestroy());
    EXPECT_TRUE(std::filesystem::exists("timeline.txt"));
}

// Every text the show draws, at the font, size and style it is drawn in, ends inside the frame.
TEST_F(TimelineTest, EveryTextOfTheShowFitsTheFrame) {
    start();
    struct Drawn {
        std::string text;
        int left, top;
        TextFont font;
        int second;
    };
    std::vector<Drawn> drawn;
    for (int s = 0; s < 1500 && !show.CloseRequested; ++s) {
        frames(4);
        for (const auto& o : canvas.opsOf("text")) {
            // A text counts as already drawn only when its words, position and font all match. The
            // first second it was seen at is kept for the failure message.
            auto same = [&](const Drawn& d) {
                return d.text == o.text && d.left == o.left && d.top == o.top && d.font == o.font;
            };
            if (std::none_of(drawn.begin(), drawn.end(), same))
                drawn.push_back({o.text, o.left, o.top, o.font, show.Clock});
        }
        // The clock is ticked by hand after each second's four frames.
        show.PulkstTimer();
    }
    // Each text of the timetable is drawn at least once.
    for (const auto& e : TimelineTable())
        for (const StepAction& a : e.actions) {
            // Only the three text steps put words on the screen, so the other actions are skipped.
            if (a.op != StepOp::DarkText && a.op != StepOp::LightText && a.op != StepOp::SetShowText) continue;
            EXPECT_TRUE(std::any_of(drawn.begin(), drawn.end(), [&](const Drawn& d) { return d.text == a.text; }))
                << "second " << e.second << ": " << a.text;
        }
    for (const Drawn& d : drawn) {
        // Each drawn text is measured in its own font, size and style, and must end within the 800
        // by 600 frame.
        const platform::FontSpec spec{d.font.name, static_cast<double>(d.font.size), d.font.bold, d.font.italic};
        const platform::TextSize size = platform::measureText(spec, d.text);
        EXPECT_LE(d.left + size.w, 800) << "second " << d.second << ", " << d.font.name << " " << d.font.size
                                        << (d.font.bold ? " bold" : "") << (d.font.italic ? " italic" : "")
                                        << ": \"" << d.text << "\" at x " << d.left;
        EXPECT_LE(d.top + size.h, 600) << "second " << d.second << ": " << d.text;
    }
}

TEST_F(TimelineTest, TableIsSortedAndEverySecondInTheShow) {
    int last = 0;
    for (const auto& e : TimelineTable()) {
        EXPECT_GT(e.second, last);
        // No step may lie past LastSecond, and each second may appear only once, in rising order.
        EXPECT_LE(e.second, LastSecond);
        EXPECT_FALSE(e.actions.empty());
        last = e.second;
    }
    // These seconds, second 0 and the second after LastSecond have no step.
    for (int s : {17, 374, 470, 990, 1040, 1133, 1154, 1185, 1207}) EXPECT_TRUE(StepOf(s).empty()) << s;
    EXPECT_TRUE(StepOf(0).empty());
    EXPECT_TRUE(StepOf(1424).empty());
}

}  // namespace introtest
