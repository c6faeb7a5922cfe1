// Frame pacing: the display's vertical blank when it runs at 60 Hz, else a steady timer; never
// a burst of presents, whatever the display does.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "cases.h"
#include "frame_pacer.h"

namespace {

using intro::FramePacer;
using Clock = FramePacer::Clock;
using namespace std::chrono;

Clock::duration Ms(double v) { return duration_cast<Clock::duration>(duration<double, std::milli>(v)); }
const Clock::duration Period = Ms(1000.0 / 60);

// The frame loop on a fake clock over a display: each frame does its work, then presents (a
// display that paces returns from the present at its next vertical blank, one that does not at
// once) or, when nothing changed, skips; then it waits until the time the pacer gives.
struct Display {
    double hz = 0;  // 0: presents are not paced
    // Paces only until this many seconds into the show (then its window is hidden, say).
    double pacesUntil = 1e9;
};

struct Played {
    std::vector<Clock::time_point> presents;
    std::vector<Clock::time_point> starts;
    Clock::time_point firstTimed{};
    int timedFrames = 0;
    Clock::time_point end{};
};

Played Play(FramePacer& pacer, const Display& display, int frames, const std::function<double(int)>& workMs,
            const std::function<bool(int)>& skipped = [](int) { return false; }, Clock::time_point now = {}) {
    Played run;
    for (int i = 0; i < frames; ++i) {
        run.starts.push_back(now);
        now += Ms(workMs(i));
        Clock::time_point until;
        if (skipped(i)) {
            until = pacer.frameSkipped(now);
        } else {
            // Once the pacer gives up the vertical blank, the loop switches it off.
            const bool paced = display.hz > 0 && pacer.vsyncWanted() &&
                               duration<double>(now.time_since_epoch()).count() < display.pacesUntil;
            if (paced) {
                const auto blank = Ms(1000.0 / display.hz);
                now = Clock::time_point{(now.time_since_epoch() / blank + 1) * blank};
            }
            run.presents.push_back(now);
            until = pacer.framePresented(now);
            if (pacer.mode() == FramePacer::Mode::Timer && run.timedFrames++ == 0) run.firstTimed = now;
        }
        if (until > now) now = until;
    }
    run.end = now;
    return run;
}

struct PacingCase : cases::Named {
    bool vsyncAvailable;
    double displayHz;  // 0: presents return at once
    FramePacer::Mode expected;
};

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

TEST_P(FramePacerTest, SettlesOnSixtyFramesASecond) {
    const PacingCase& c = GetParam();
    FramePacer pacer(c.vsyncAvailable);
    Played run = Play(pacer, Display{c.displayHz}, 400, [](int) { return 0.5; });
    EXPECT_EQ(pacer.mode(), c.expected);
    EXPECT_EQ(pacer.vsyncWanted(), c.expected != FramePacer::Mode::Timer);
    if (c.expected == FramePacer::Mode::Timer) {
        // Frames then start 1/60 s apart however fast the presents return.
        const double seconds = duration<double>(run.starts.back() - run.firstTimed).count();
        EXPECT_NEAR(run.timedFrames / seconds, 60.0, 0.5) << run.timedFrames << " frames in " << seconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, FramePacerTest,
                         ::testing::Values(PacingCase{"Vsync60", true, 60.0, FramePacer::Mode::Vsync},
                                           PacingCase{"Vsync59_94", true, 59.94, FramePacer::Mode::Vsync},
                                           PacingCase{"NoPacing", true, 0, FramePacer::Mode::Timer},
                                           PacingCase{"Display144Hz", true, 144.0, FramePacer::Mode::Timer},
                                           PacingCase{"Display75Hz", true, 75.0, FramePacer::Mode::Timer},
                                           PacingCase{"Display50Hz", true, 50.0, FramePacer::Mode::Timer},
                                           PacingCase{"NoVsyncAtAll", false, 0, FramePacer::Mode::Timer}),
                         cases::byName);

// No burst anywhere: not while the display's rate is still being measured (a display said to
// pace that does not, as the software renderer under X), nor when a long frame's work is
// followed by a short one under the timer.
struct BurstCase : cases::Named {
    bool vsyncAvailable;
    Display display;
    double workMs;       // of every frame
    double longWorkMs;   // of every other frame, when more
    bool stillRuns;      // runs of frames that change nothing between the changing ones
};

class FramePacerBurstTest : public ::testing::TestWithParam<BurstCase> {};

TEST_P(FramePacerBurstTest, NoTwoPresentsCloserThanHalfAPeriod) {
    const BurstCase& c = GetParam();
    FramePacer pacer(c.vsyncAvailable);
    Played run = Play(
        pacer, c.display, 600, [&](int i) { return i % 2 ? std::max(c.workMs, c.longWorkMs) : c.workMs; },
        [&](int i) { return c.stillRuns && (i / 7) % 3 == 2; });
    ASSERT_GT(run.presents.size(), 100u);
    Clock::duration closest = Clock::duration::max();
    for (std::size_t i = 1; i < run.presents.size(); ++i) closest = std::min(closest, run.presents[i] - run.presents[i - 1]);
    EXPECT_GE(closest, Period / 2) << duration<double, std::milli>(closest).count() << " ms apart";
    // The show's first half second is measured as a 60 Hz display's: about 30 presents, not a
    // burst of fast ones before the pacing settles.
    const auto inHalfSecond = std::count_if(run.presents.begin(), run.presents.end(),
                                            [&](Clock::time_point t) { return t - run.presents.front() < milliseconds(500); });
    EXPECT_LE(inHalfSecond, 30 + 4) << "a few fast ones at most";
}

INSTANTIATE_TEST_SUITE_P(
    Displays, FramePacerBurstTest,
    ::testing::Values(BurstCase{"SaidToPaceButDoesNot", true, Display{0}, 0.7, 0, false},
                      BurstCase{"SaidToPaceButDoesNotWithStillFrames", true, Display{0}, 0.7, 0, true},
                      BurstCase{"TimerWithUnevenWork", false, Display{0}, 0.1, 9.0, false},
                      BurstCase{"Vsync60", true, Display{60.0}, 0.7, 0, true},
                      BurstCase{"Display144Hz", true, Display{144.0}, 0.7, 0, false},
                      BurstCase{"StopsPacingAfterASecond", true, Display{60.0, 1.0}, 0.7, 0, true}),
    cases::byName);

TEST(FramePacer, DisplayThatStopsPacingHandsOverToTheTimer) {
    FramePacer pacer(true);
    Played run = Play(pacer, Display{60.0}, 40, [](int) { return 0.7; });
    ASSERT_EQ(pacer.mode(), FramePacer::Mode::Vsync);
    // The window is hidden and presents return at once.
    Play(pacer, Display{0}, 40, [](int) { return 0.1; }, [](int) { return false; }, run.end);
    EXPECT_EQ(pacer.mode(), FramePacer::Mode::Timer);
}

TEST(FramePacer, TimerStartsAfreshAfterAStall) {
    FramePacer pacer(false);
    Clock::time_point now{};
    now = pacer.framePresented(now);
    now += seconds(2);  // a frame that took long (the window was dragged, the machine busy)
    Clock::time_point until = pacer.framePresented(now);
    EXPECT_EQ(until - now, Period);
}

// Frames that change nothing are not presented: they wait out their period instead of the
// display, and do not disturb the measurement of the display's rate.
TEST(FramePacer, SkippedFramesWaitTheirPeriodAndAreNotMeasured) {
    for (bool skipFirst : {true, false}) {
        FramePacer pacer(true);
        // Runs of still frames between runs of changing ones.
        Played run = Play(pacer, Display{60.0}, 300, [](int) { return 0.7; },
                       [&](int i) { return (i / 10) % 2 == (skipFirst ? 0 : 1); });
        EXPECT_EQ(pacer.mode(), FramePacer::Mode::Vsync) << "skip first " << skipFirst;
        const double seconds = duration<double>(run.starts.back() - run.starts.front()).count();
        EXPECT_NEAR((run.starts.size() - 1) / seconds, 60.0, 1.0) << "skip first " << skipFirst;
    }
}

}  // namespace
