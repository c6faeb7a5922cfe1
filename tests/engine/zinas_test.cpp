// The message panel's timeout on the test clock, sounds replacing each other, the volume.
#include <SDL.h>

#include <filesystem>

#include "game_start.h"
#include "picture.h"
#include "started_game.h"
#include "world_view_fixture.h"

namespace {

class MessagePanel : public WorldView {
protected:
    bool panelShown() {
        SKATS& s = skats();
        return s.paklaji.Visible && s.Info.Visible && s.maakonis.Visible;
    }
};

struct TimingCase {
    std::string text;
    int readingSpeed;
    int interval;
};

TEST_F(MessagePanel, StaysUpForLengthTimesReadingSpeedPlusOne) {
    const TimingCase cases[] = {
        {"abcdefghij", 69, 691},
        {"", 69, 1},
        {"Šodien", 69, 6 * 69 + 1},                          // letters, not bytes
        {std::string(254, 'x'), 200, 254 * 200 + 1},         // past 16 bits
        {std::string(254, 'x'), 32767, 254 * 32767 + 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text.substr(0, 12) + " @" + std::to_string(c.readingSpeed));
        app.reset();
        pamati::readingSpeed = static_cast<std::int16_t>(c.readingSpeed);
        SKATS& s = skats();
        s.Info.Caption = c.text;
        s.raad();
        EXPECT_EQ(s.laiksZin.Interval, c.interval);
        EXPECT_TRUE(panelShown());
        EXPECT_EQ(s.paklaji.BorderStyle, 0);
        forms::testBackend().advance(c.interval - 1);
        EXPECT_TRUE(panelShown());
        forms::testBackend().advance(1);
        EXPECT_FALSE(s.paklaji.Visible);
        EXPECT_FALSE(s.maakonis.Visible);
        EXPECT_FALSE(s.laiksZin.Enabled);
    }
}

TEST_F(MessagePanel, StaysWhileTheBubbleIsShownAndClosesAtTheFirstTickAfter) {
    SKATS& s = skats();
    s.Info.Caption = "abcdefghij";
    s.raad();  // 691 ms
    s.burblis.Visible = true;
    s.Info.Caption = "x";
    s.raad();
    EXPECT_EQ(s.laiksZin.Interval, 691);  // kept while the bubble is up
    forms::testBackend().advance(691 * 5);
    EXPECT_TRUE(panelShown());
    s.burblis.Visible = false;
    forms::testBackend().advance(690);
    EXPECT_TRUE(panelShown());
    forms::testBackend().advance(1);
    EXPECT_FALSE(panelShown());
}

TEST_F(MessagePanel, ClickClosesAtOnceAndANewMessageRestartsTheTimer) {
    SKATS& s = skats();
    s.Info.Caption = "abcdefghij";
    s.raad();
    forms::testBackend().advance(300);
    s.Info_Click();
    EXPECT_FALSE(s.paklaji.Visible);
    EXPECT_FALSE(s.Info.Visible);
    EXPECT_FALSE(s.maakonis.Visible);
    EXPECT_TRUE(s.laiksZin.Enabled);

    s.Info.Caption = "abc";  // 208 ms from now
    s.raad();
    forms::testBackend().advance(207);
    EXPECT_TRUE(panelShown());
    forms::testBackend().advance(1);
    EXPECT_FALSE(panelShown());
}

// The frame is opaque: every pixel of its edge must lie on the cloud's own fill, or its
// corners show as a pale box sticking out of the cloud's outline.
TEST_F(MessagePanel, TheTextFrameLiesInsideTheCloud) {
    SKATS& s = skats();
    auto cloud = platform::LoadPicture(std::string(TEST_SOURCE_DIR) + "/game/art/maakonis.png");
    SDL_Surface* pixels = cloud->surface();
    ASSERT_EQ(pixels->format->format, SDL_PIXELFORMAT_ARGB8888);
    auto at = [&](int x, int y) {
        return static_cast<const Uint32*>(pixels->pixels)[y * (pixels->pitch / 4) + x];
    };
    const Uint32 fill = at(cloud->width() / 2, cloud->height() / 2);
    EXPECT_EQ(s.paklaji.BackColor & 0xFFFFFF, ((fill & 0xFF) << 16) | (fill & 0xFF00) | ((fill >> 16) & 0xFF));

    const int t = forms::TwipsPerPixel;
    const int left = (s.paklaji.Left - s.maakonis.Left) / t, top = (s.paklaji.Top - s.maakonis.Top) / t;
    const int right = left + s.paklaji.Width / t - 1, bottom = top + s.paklaji.Height / t - 1;
    ASSERT_GE(left, 0);
    ASSERT_GE(top, 0);
    ASSERT_LT(right, cloud->width());
    ASSERT_LT(bottom, cloud->height());
    int outside = 0;
    for (int x = left; x <= right; ++x) outside += (at(x, top) != fill) + (at(x, bottom) != fill);
    for (int y = top; y <= bottom; ++y) outside += (at(left, y) != fill) + (at(right, y) != fill);
    EXPECT_EQ(outside, 0);
    // The text stays within its frame.
    EXPECT_LE(s.Info.Left + s.Info.Width, s.paklaji.Width);
    EXPECT_LE(s.Info.Top + s.Info.Height, s.paklaji.Height);
    EXPECT_EQ(s.Info.BackStyle, 0);
    EXPECT_EQ(s.Info.Font.name, "Courier New");
}

// A sentence of ASCII Latvian cut to n characters, as a data value holds it.
std::string sentence(std::size_t n) {
    std::string s;
    while (s.size() < n) s += "Tu redzi vecu koka laivu, kas guljot krastaa, un tajaa ir ieliets uudens. ";
    return s.substr(0, n);
}

// Messages up to the 254 characters a data value holds show whole: the panel grows down, never
// over the reply bars, and a text that fits the design box leaves everything as designed.
TEST_F(MessagePanel, EveryMessageUpTo254CharactersShowsWhole) {
    // Seven lines of the design type do not fit above the reply bars: those take one point less.
    const struct {
        const char* what;
        std::string text;
        bool grows;
        double type;
    } cases[] = {
        {"empty", "", false, 10},
        {"short", "Akmens", false, 10},
        {"three lines", sentence(120), false, 10},
        {"five lines", sentence(200), true, 10},
        {"six lines", sentence(230), true, 10},
        {"one word of 254", std::string(254, 'm'), true, 10},
        {"254 characters", sentence(254), true, 9},
        {"254 letters converted", pamati::ConvertDigraphs(sentence(254)), true, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SKATS& s = skats();
        s.Info.Caption = c.text;
        s.raad();
        const int need = forms::TextHeight(s.Info.Font, s.Info.Caption, s.Info.Width);
        EXPECT_LE(need, s.Info.Height) << "lines are cut";
        EXPECT_LE(s.Info.Top + s.Info.Height, s.paklaji.Height);
        EXPECT_LT(s.paklaji.Top + s.paklaji.Height, s.paklajsa.Top) << "over the first reply bar";
        EXPECT_EQ(s.paklaji.Top, 765);
        EXPECT_EQ(s.Info.Font.size, c.type);
        if (!c.grows) {
            EXPECT_EQ(s.Info.Height, 840);
            EXPECT_EQ(s.paklaji.Height, 960);
            EXPECT_EQ(s.maakonis.Top, 120);
            EXPECT_EQ(s.maakonis.Height, 1950);
            EXPECT_FALSE(s.maakonis.Stretch);
        } else {
            EXPECT_GT(s.Info.Height, 840);
            EXPECT_TRUE(s.maakonis.Stretch);
        }
    }
    // A long message and then a short one: back to the design.
    SKATS& s = skats();
    s.Info.Caption = "Akmens";
    s.raad();
    EXPECT_EQ(s.paklaji.Height, 960);
    EXPECT_EQ(s.maakonis.Height, 1950);
}

// A start script's message made of bytes that start no letter (a megabyte of them, or of lead
// bytes without their rest) is cut like any value: at most 254 letters reach the panel's
// wrapping, and they show whole.
class StrayBytesMessage : public StartedGame {};

TEST_F(StrayBytesMessage, AtMost254LettersReachTheWrapping) {
    for (const char stray : {'\x80', '\xC3', '\xFF'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(stray)));
        freshWorld();
        entry = {"zin-" + std::string(1 << 20, stray)};
        SKATS& s = start();
        const std::string shown = s.Info.Caption;
        ASSERT_TRUE(s.Info.Visible);
        EXPECT_EQ(shown, std::string(250, stray));  // the line's 254 letters less "zin-"
        EXPECT_LE(forms::TextHeight(s.Info.Font, shown, s.Info.Width), s.Info.Height) << "lines are cut";
    }
}

// Grown, the panel keeps its place on the stretched cloud: its edges stay on the cloud's fill.
TEST_F(MessagePanel, AGrownPanelStaysOnTheStretchedCloud) {
    SKATS& s = skats();
    s.Info.Caption = sentence(254);
    s.raad();
    ASSERT_TRUE(s.maakonis.Stretch);
    auto cloud = platform::LoadPicture(std::string(TEST_SOURCE_DIR) + "/game/art/maakonis.png");
    SDL_Surface* pixels = cloud->surface();
    auto at = [&](int x, int y) {
        return static_cast<const Uint32*>(pixels->pixels)[y * (pixels->pitch / 4) + x];
    };
    const Uint32 fill = at(cloud->width() / 2, cloud->height() / 2);
    // A point of the window (twips) on the stretched picture.
    auto onCloud = [&](int x, int y) {
        return at((x - s.maakonis.Left) * cloud->width() / s.maakonis.Width,
                  (y - s.maakonis.Top) * cloud->height() / s.maakonis.Height);
    };
    const int t = forms::TwipsPerPixel;
    const int left = s.paklaji.Left, top = s.paklaji.Top;
    const int right = left + s.paklaji.Width - t, bottom = top + s.paklaji.Height - t;
    int outside = 0;
    for (int x = left; x <= right; x += t) outside += (onCloud(x, top) != fill) + (onCloud(x, bottom) != fill);
    for (int y = top; y <= bottom; y += t) outside += (onCloud(left, y) != fill) + (onCloud(right, y) != fill);
    EXPECT_EQ(outside, 0);
}

class Sounds : public WorldView {
protected:
    void SetUp() override {
        WorldView::SetUp();
        enterProgramFolder();  // "kl.wav" is looked for in the current folder
    }
};

TEST_F(Sounds, ALoopIsReplacedAndSilencingCutsIt) {
    write("kl.wav", "RIFF");
    SKATS& s = skats();
    s.bgSKAN(path("a.wav"));
    EXPECT_EQ(sound->playingWave, path("a.wav"));
    EXPECT_TRUE(sound->waveLooping);
    s.bgSKAN(path("b.wav"));
    EXPECT_EQ(sound->playingWave, path("b.wav"));
    s.SKAN(path("c.wav"));
    EXPECT_EQ(sound->playingWave, path("c.wav"));
    EXPECT_FALSE(sound->waveLooping);
    s.bgSKAN(path("a.wav"));
    s.stopSKAN();
    EXPECT_EQ(sound->playingWave, "kl.wav");
    EXPECT_FALSE(sound->waveLooping);
}

// The silence wave is found as every data file is, in any letter case: it plays, and the
// running loop is cut by it rather than by a plain stop.
TEST_F(Sounds, TheScriptsSilenceFindsItsWaveInAnyLetterCase) {
    std::string previous;
    for (const char* name : {"kl.wav", "KL.WAV", "Kl.Wav"}) {
        SCOPED_TRACE(name);
        if (!previous.empty()) std::filesystem::remove(dir / previous);
        previous = name;
        write(name, "RIFF");
        SKATS& s = skats();
        s.bgSKAN(path("a.wav"));
        sound->calls.clear();
        testing_support::loadScript(s, {"klusumu!"});
        app.dispatch([&] { s.Hvaloda(); });
        ASSERT_EQ(sound->calls.size(), 1u);
        EXPECT_EQ(sound->calls[0].what, "wave");
        EXPECT_FALSE(sound->calls[0].loop);
        std::error_code ec;
        EXPECT_TRUE(std::filesystem::equivalent(platform::resolvePath(sound->calls[0].file), dir / name, ec));
    }
}

TEST_F(Sounds, WithoutTheSilenceWaveSilencingStopsTheSound) {
    SKATS& s = skats();
    s.bgSKAN(path("a.wav"));
    s.stopSKAN();
    EXPECT_EQ(sound->playingWave, "");
    EXPECT_EQ(sound->calls.back().what, "stopwave");
}

TEST_F(MessagePanel, VolumeInOnePercentSteps) {
    SKATS& s = skats();
    s.openMixer();
    ASSERT_TRUE(s.mixerOpen);
    EXPECT_EQ(s.volumeStep, 1);
    for (int v : {50, 0, 100}) {
        s.Skal(v);
        EXPECT_EQ(sound->volume(), v);
    }
}

TEST_F(MessagePanel, AMixerThatCannotOpenIsReportedOnceAndTheVolumeStays) {
    sound->canOpen = false;
    SKATS& s = skats();  // its load opens the mixer
    EXPECT_FALSE(s.mixerOpen);
    ASSERT_EQ(forms::testBackend().msgBoxLog.size(), 1u);
    EXPECT_EQ(forms::testBackend().msgBoxLog.back().prompt, "Problehmas ar mixeri: nevar atveert!");
    EXPECT_EQ(forms::testBackend().msgBoxLog.back().title, "Volume Control");
    s.Skal(10);
    EXPECT_EQ(sound->volume(), 100);
}

}  // namespace
