// The fading text, the logo fades, the clouds and the falling figure, frame by frame.
#include "cases.h"
#include "recording.h"

namespace introtest {

using EffectsTest = ShowFixture;

// One row per fade: the value all three channels start at, the step added each frame, the frames
// it takes and the mode the text is in. In DarkTextToBlack, 255 falls by 2 to 1 after 127 frames,
// and the test expects frame 128 to land on 0, not -1. In BackgroundFadeToBlack, 255 falls by 3 to
// 0 in exactly 85 frames.
struct FadeCase : cases::Named {
    int mode;
    int channel;   // start of all three channels
    int step;
    int frames;    // frames until the fade has reached its end colour
    int endChannel;
    bool endsIdle; // the frame after reaching it finds the text done
};

class FadeTest : public ShowFixture, public ::testing::WithParamInterface<FadeCase> {};

TEST_P(FadeTest, ReachesItsEndInTheFramesGiven) {
    const FadeCase& c = GetParam();
    show.FormCreate();
    show.TextMode = c.mode;
    // The three channels start equal and step equally, so the loop can watch FadeG alone. R and B
    // are then checked to have reached the same end value.
    show.FadeR = show.FadeG = show.FadeB = c.channel;
    show.StepR = show.StepG = show.StepB = c.step;
    // In background mode the back colour is set to the fade's starting grey, as it would be when
    // such a fade begins.
    if (c.mode == TextBackground) show.BackColor = RGB(c.channel, c.channel, c.channel);
    show.ShowText = "teksts";
    int n = 0;
    // The 1000-frame cap stops a fade that never reaches its end from looping forever. In that
    // case n reads 1000 and the frame-count expectation fails.
    while (show.FadeG != c.endChannel && n < 1000) {
        show.DrawFadingText(10, 20, "Courier New");
        ++n;
    }
    EXPECT_EQ(n, c.frames);
    EXPECT_EQ(show.FadeR, c.endChannel);
    EXPECT_EQ(show.FadeB, c.endChannel);
    // One more frame past the end value. Only the three fade-out rows expect the text to be found
    // done and set idle; the fades in stay as they are.
    show.DrawFadingText(10, 20, "Courier New");
    EXPECT_EQ(show.TextMode == TextIdle, c.endsIdle);
}

INSTANTIATE_TEST_SUITE_P(
    Fades, FadeTest,
    ::testing::Values(FadeCase{"DarkTextToBlack", TextDark, 255, -2, 128, 0, false},
                      FadeCase{"DarkTextFadeOutToWhite", TextDark, 0, 2, 128, 255, true},
                      FadeCase{"TitleLineToWhite", TextLight, 0, 1, 255, 255, false},
                      FadeCase{"LightTextToWhite", TextLight, 0, 2, 128, 255, false},
                      FadeCase{"LightTextFadeOutToBlack", TextLight, 255, -2, 128, 0, true},
                      FadeCase{"BackgroundFadeToBlack", TextBackground, 255, -3, 85, 0, true}),
    cases::byName);

// The first draw is already one step in: colour 253 on each channel. It is placed at the
// coordinates given to FadeInDarkText, in bold Courier New at size 9.
TEST_F(EffectsTest, DarkTextIsDrawnFromItsFirstFrameAndEndsWhenWhite) {
    show.FormCreate();
    show.FontSize = 9;
    show.FontStyle = fsBold;
    show.FadeInDarkText("Rihga", 343, 286);
    show.DrawFadingText(show.TextX, show.TextY, "Courier New");
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ(canvas.ops[0].text, "Rihga");
    EXPECT_EQ(canvas.ops[0].color, RGB(253, 253, 253));
    EXPECT_EQ(canvas.ops[0].font, (TextFont{"Courier New", 9, true, false}));
    EXPECT_EQ(canvas.ops[0].left, 343);
    EXPECT_EQ(canvas.ops[0].top, 286);

    // Turned around at once: back to white in one frame and no longer drawn.
    show.FadeOutText();
    // Cleared so that only the frame after the turn-around is counted.
    canvas.ops.clear();
    show.DrawFadingText(show.TextX, show.TextY, "Courier New");
    EXPECT_TRUE(canvas.ops.empty());
    EXPECT_EQ(show.TextMode, TextIdle);
}

// After two timer ticks, the last frame opens with a fill at 252, one step of -3 below 255. No
// text is drawn while the background fades.
TEST_F(EffectsTest, BackgroundFadeColoursTheNextFrame) {
    show.FormCreate();
    show.TextMode = TextBackground;
    show.BackColor = clWhite;
    show.FadeR = show.FadeG = show.FadeB = 255;
    show.StepR = show.StepG = show.StepB = -3;
    show.PLKSTTimer();
    show.PLKSTTimer();
    ASSERT_FALSE(canvas.lastFrame.empty());
    EXPECT_EQ(canvas.lastFrame[0].kind, "fill");
    EXPECT_EQ(canvas.lastFrame[0].color, RGB(252, 252, 252));
    EXPECT_TRUE(canvas.opsOf("text").empty());
}

// The alphas a logo fade draws at, frame by frame (0 = not drawn).
std::vector<int> LogoAlphas(Tslaideris& show, RecordingCanvas& canvas, int frames) {
    // Both fades are drawn each frame, in the same order the frame loop uses. The alpha recorded
    // is that of the last op, so the fade-in wins if both draw. Ops are cleared each frame, so an
    // empty list reads as 0.
    std::vector<int> out;
    for (int i = 0; i < frames; ++i) {
        canvas.ops.clear();
        show.DrawLogoFadeOut();
        show.DrawLogoFadeIn();
        out.push_back(canvas.ops.empty() ? 0 : canvas.ops.back().alpha);
    }
    return out;
}

// The count of 257 waits one frame without drawing. Frames 1 to 255 then draw at 256 - i, so 255
// down to 1. From frame 256 on, nothing is drawn.
TEST_F(EffectsTest, LogoFadeOutWaitsThenFallsTo1) {
    show.FormCreate();
    show.LogoImage = 0;
    show.LogoFadeOut = 257;
    std::vector<int> a = LogoAlphas(show, canvas, 258);
    EXPECT_EQ(a[0], 0);
    for (int i = 1; i <= 255; ++i) ASSERT_EQ(a[i], 256 - i) << "frame " << i;
    EXPECT_EQ(a[256], 0);
    EXPECT_EQ(a[257], 0);
    canvas.ops.clear();
    // A single frame with the count still running shows where the fading-out picture goes:
    // 460,150, spanning 226 by 274 pixels.
    show.LogoFadeOut = 10;
    show.DrawLogoFadeOut();
    ASSERT_EQ(canvas.ops.size(), 1u);
    EXPECT_EQ(canvas.ops[0].picture, "VILP_lec");
    EXPECT_EQ(canvas.ops[0].left, 460);
    EXPECT_EQ(canvas.ops[0].top, 150);
    EXPECT_EQ(canvas.ops[0].right, 460 + 226);
    EXPECT_EQ(canvas.ops[0].bottom, 150 + 274);
}

// Starting at 2 and rising by 2 per frame, frame 126 draws at 254. Frame 127 would be 256, and is
// expected at 255 from then on.
TEST_F(EffectsTest, RisingLogoReachesOpaqueAndStays) {
    show.FormCreate();
    show.LogoImage = 1;
    show.LogoFadeInRising = true;
    show.LogoFadeIn = 2;
    std::vector<int> a = LogoAlphas(show, canvas, 140);
    for (int i = 0; i < 127; ++i) ASSERT_EQ(a[i], 2 + 2 * i) << "frame " << i;
    for (int i = 127; i < 140; ++i) ASSERT_EQ(a[i], 255) << "frame " << i;
    EXPECT_EQ(canvas.ops.back().picture, "logo");
    EXPECT_EQ(canvas.ops.back().left, 233);
    EXPECT_EQ(canvas.ops.back().top, 86);
}

// Falling by 2 from 250, frame 124 draws at 2. Frame 125 reaches 0, after which nothing is drawn
// and the counter rests at 0.
TEST_F(EffectsTest, FallingLogoFadesOutAndStops) {
    show.FormCreate();
    show.LogoImage = 1;
    show.LogoFadeInRising = false;
    show.LogoFadeIn = 250;
    std::vector<int> a = LogoAlphas(show, canvas, 130);
    for (int i = 0; i < 125; ++i) ASSERT_EQ(a[i], 250 - 2 * i) << "frame " << i;
    for (int i = 125; i < 130; ++i) ASSERT_EQ(a[i], 0) << "frame " << i;
    EXPECT_EQ(show.LogoFadeIn, 0);
}

TEST_F(EffectsTest, NegativeLogoFadeInCountsUpAsADelay) {
    show.FormCreate();
    show.LogoFadeIn = -2;
    std::vector<int> a = LogoAlphas(show, canvas, 3);
    EXPECT_EQ(a, (std::vector<int>{0, 0, 0}));
    show.LogoFadeIn = -1;
    show.LogoFadeInRising = true;
    a = LogoAlphas(show, canvas, 2);
    EXPECT_EQ(a, (std::vector<int>{0, 0}));  // -1 -> 0 stays 0: nothing to draw
}

TEST_F(EffectsTest, CloudsAreScatteredOncePerSecond) {
    show.FormCreate();
    // The clouds take their numbers from cloud 3 down to cloud 1, three each: X = r·900 − 100, Y =
    // r·650 − 25, DX = r·0.5 − 0.25. The last three numbers pick the images.
    services.numbers = {0.0, 0.5, 0.99, 0.1, 0.2, 0.3, 0.4, 0.6, 0.8, 0.7, 0.25, 0.9};
    show.Clock = 1021;
    show.ScatterClouds(3);
    EXPECT_EQ(services.randomizes, 1);
    // Cloud 3 first: r1, r2, r3 = 0.0, 0.5, 0.99.
    EXPECT_DOUBLE_EQ(show.Clouds[2].X, -100.0);
    EXPECT_DOUBLE_EQ(show.Clouds[2].Y, 0.5 * 650 - 25);
    EXPECT_DOUBLE_EQ(show.Clouds[2].DX, 0.99 * 0.5 - 0.25);
    EXPECT_DOUBLE_EQ(show.Clouds[1].X, 0.1 * 900 - 100);
    EXPECT_DOUBLE_EQ(show.Clouds[0].X, 0.4 * 900 - 100);
    EXPECT_DOUBLE_EQ(show.Clouds[0].Y, 0.6 * 650 - 25);
    EXPECT_DOUBLE_EQ(show.Clouds[0].DX, 0.8 * 0.5 - 0.25);
    // Images of clouds 1, 2, 3 from the last three numbers.
    EXPECT_EQ(show.Clouds[0].Image, 13);
    EXPECT_EQ(show.Clouds[1].Image, 11);
    EXPECT_EQ(show.Clouds[2].Image, 13);

    // A second scatter in the same clock second changes nothing and does not reseed, so this
    // hand-set X survives.
    show.Clouds[0].X = 5.0;
    show.ScatterClouds(3);
    EXPECT_EQ(services.randomizes, 1);
    EXPECT_DOUBLE_EQ(show.Clouds[0].X, 5.0);

    // A new second reseeds and scatters again, overwriting the hand-set X.
    show.Clock = 1022;
    show.ScatterClouds(3);
    EXPECT_EQ(services.randomizes, 2);
    EXPECT_DOUBLE_EQ(show.Clouds[0].X, 0.4 * 900 - 100);
}

// With a count of -4 only the first cloud is placed, at 0.5·900 − 100 = 350; the other two keep
// -100. A count of 9 places all three.
TEST_F(EffectsTest, ScatterCountsBelowZeroAsOneAndAboveThreeAsThree) {
    show.FormCreate();
    services.numbers = {0.5};
    show.Clock = 7;
    show.ScatterClouds(-4);
    EXPECT_DOUBLE_EQ(show.Clouds[0].X, 350.0);
    EXPECT_DOUBLE_EQ(show.Clouds[1].X, -100.0);
    EXPECT_DOUBLE_EQ(show.Clouds[2].X, -100.0);
    show.Clock = 8;
    show.ScatterClouds(9);
    for (const auto& c : show.Clouds) EXPECT_DOUBLE_EQ(c.X, 350.0);
}

struct WrapCase {
    double x;
    double dx;
    int image;     // sprite of the cloud
    double after;  // X after the frame
    bool drawn;
    int drawnX;
};

class CloudWrapTest : public ShowFixture, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(CloudWrapTest, MovesAndWraps) {
    const WrapCase& c = GetParam();
    canvas.sizes["att\\maakonji\\maakon2.dib"] = {200, 120};  // sprite 11
    canvas.sizes["att\\maakonji\\maakon3.dib"] = {60, 40};    // sprite 12
    show.FormCreate();
    // Every other cloud is parked hidden at -100 on the 226-wide sprite, so any draw in this frame
    // comes from Clouds[1] alone.
    for (auto& cl : show.Clouds) {
        cl.X = -100.0;
        cl.DX = 0.0;
        cl.Image = 0;  // 226 wide: stays hidden
    }
    show.Clouds[1] = TCloud{c.x, 10.5, c.dx, c.image};
    show.DrawClouds();
    EXPECT_DOUBLE_EQ(show.Clouds[1].X, c.after);
    auto draws = canvas.ops;
    ASSERT_EQ(draws.size(), c.drawn ? 1u : 0u);
    if (c.drawn) {
        EXPECT_EQ(draws[0].left, c.drawnX);
        EXPECT_EQ(draws[0].top, 10);  // 10.5 to the even neighbour
    }
}

INSTANTIATE_TEST_SUITE_P(
    Clouds, CloudWrapTest,
    ::testing::Values(WrapCase{820.3, 0.2, 11, -210.0, true, 820},
                      WrapCase{100.0, 0.25, 11, 100.25, true, 100},
                      WrapCase{2.5, -0.1, 11, 2.4, true, 2},
                      WrapCase{3.5, 0.0, 11, 3.5, true, 4},
                      WrapCase{-209.9, -0.2, 11, 810.0, true, -210},
                      // A hidden cloud narrower than 90 pixels ends at the right edge and stays.
                      WrapCase{-100.0, 0.0, 12, 810.0, false, 0},
                      // A hidden wide one stays hidden.
                      WrapCase{-100.0, 0.0, 11, -100.0, false, 0},
                      // A sprite the list lacks: drawn as nothing, wrapped as if 0 wide.
                      WrapCase{-50.0, 0.0, 40, 810.0, false, 0}));

TEST_F(EffectsTest, FallingFigureTakes32FramesAtSpeed21) {
    show.FormCreate();
    // Called before any fall has started, it only sets the start height of -70.
    show.DrawFallingFigure(3);  // none yet: the start height is set
    EXPECT_EQ(show.FigureY, -70);
    canvas.ops.clear();
    int drawn = 0;
    for (int i = 0; i < 40; ++i) {
        // As the step does at every frame of its second.
        show.FigureImage = 3;
        show.FigureX = 120;
        show.FigureSpeed = 21;
        show.DrawFallingFigure(show.FigureImage);
        // The frame that ends the fall leaves FigureX at -1, so this per-frame count skips it. The
        // total of 32 checked after the loop includes that last draw.
        if (show.FigureX != -1) {
            ASSERT_EQ(canvas.ops.size(), static_cast<std::size_t>(++drawn)) << "frame " << i;
        }
        // The 32nd frame has moved the figure 32 × 21 below -70, to 602, and marked the fall over.
        // Later frames draw nothing, even though FigureX is set again.
        if (i == 31) {
            EXPECT_EQ(show.FigureX, -1);
            EXPECT_EQ(show.FigureY, 602);
        }
    }
    ASSERT_EQ(canvas.ops.size(), 32u);
    EXPECT_EQ(canvas.ops[0].picture, "att\\Vilp\\krit2.dib");
    EXPECT_EQ(canvas.ops[0].left, 120);
    EXPECT_EQ(canvas.ops[0].top, -70);
    EXPECT_EQ(canvas.ops[31].top, -70 + 31 * 21);
}

}  // namespace introtest
