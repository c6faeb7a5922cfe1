// Frame pacing: the display's vertical blank when it runs at 60 Hz, else a steady timer.
#include <gtest/gtest.h>

#include <vector>

#include "cases.h"
#include "frame_pacer.h"

namespace {

using intro::FramePacer;
using Clock = FramePacer::Clock;
using namespace std::chrono;

struct PacingCase : cases::Named {
    bool vsyncAvailable;
    double presentEveryMs;  // how long each present takes to return while it waits for the display
    FramePacer::Mode expected;
};

class FramePacerTest : public ::testing::TestWithParam<PacingCase> {};

// Runs the pacer as the frame loop does: present, then wait until the time it gives.
TEST_P(FramePacerTest, SettlesOnSixtyFramesASecond) {
    const PacingCase& c = GetParam();
    FramePacer pacer(c.vsyncAvailable);
    Clock::time_point now{};
    auto ms = [](double v) { return duration_cast<Clock::duration>(duration<double, std::milli>(v)); };
    Clock::time_point firstTimed{};
    int timedFrames = 0;
    for (int i = 0; i < 400; ++i) {
        // Once the pacer gives up the vertical blank, the loop switches it off: presents return at once.
        now += ms(pacer.vsyncWanted() ? c.presentEveryMs : 0.5);
        Clock::time_point until = pacer.framePresented(now);
        if (pacer.mode() == FramePacer::Mode::Timer) {
            if (timedFrames++ == 0) firstTimed = now;
        }
        if (until > now) now = until;
    }
    EXPECT_EQ(pacer.mode(), c.expected);
    EXPECT_EQ(pacer.vsyncWanted(), c.expected != FramePacer::Mode::Timer);
    if (c.expected == FramePacer::Mode::Timer) {
        // Frames then start 1/60 s apart however fast the presents return.
        const double seconds = duration<double>(now - firstTimed).count();
        EXPECT_NEAR(timedFrames / seconds, 60.0, 0.5) << timedFrames << " frames in " << seconds << " s";
    }
}

INSTANTIATE_TEST_SUITE_P(Displays, FramePacerTest,
                         ::testing::Values(PacingCase{"Vsync60", true, 1000.0 / 60, FramePacer::Mode::Vsync},
                                           PacingCase{"Vsync59_94", true, 1000.0 / 59.94, FramePacer::Mode::Vsync},
                                           PacingCase{"NoPacing", true, 0.5, FramePacer::Mode::Timer},
                                           PacingCase{"Display144Hz", true, 1000.0 / 144, FramePacer::Mode::Timer},
                                           PacingCase{"Display75Hz", true, 1000.0 / 75, FramePacer::Mode::Timer},
                                           PacingCase{"Display50Hz", true, 1000.0 / 50, FramePacer::Mode::Timer},
                                           PacingCase{"NoVsyncAtAll", false, 0.5, FramePacer::Mode::Timer}),
                         cases::byName);

TEST(FramePacer, DisplayThatStopsPacingHandsOverToTheTimer) {
    FramePacer pacer(true);
    Clock::time_point now{};
    for (int i = 0; i < 40; ++i) now = pacer.framePresented(now + microseconds(16667));
    ASSERT_EQ(pacer.mode(), FramePacer::Mode::Vsync);
    // The window is hidden and presents return at once.
    for (int i = 0; i < 40; ++i) {
        now += microseconds(100);
        Clock::time_point until = pacer.framePresented(now);
        if (until > now) now = until;
    }
    EXPECT_EQ(pacer.mode(), FramePacer::Mode::Timer);
}

TEST(FramePacer, TimerStartsAfreshAfterAStall) {
    FramePacer pacer(false);
    Clock::time_point now{};
    now = pacer.framePresented(now);
    now += seconds(2);  // a frame that took long (the window was dragged, the machine busy)
    Clock::time_point until = pacer.framePresented(now);
    EXPECT_EQ(until - now, duration_cast<Clock::duration>(duration<double, std::milli>(1000.0 / 60)));
}

// Frames that change nothing are not presented: they wait out their period instead of the
// display, and do not disturb the measurement of the display's rate.
TEST(FramePacer, SkippedFramesWaitTheirPeriodAndAreNotMeasured) {
    const auto period = duration_cast<Clock::duration>(duration<double, std::milli>(1000.0 / 60));
    for (bool skipFirst : {true, false}) {
        FramePacer pacer(true);
        Clock::time_point now{};
        // A present returns at the display's next vertical blank.
        auto nextBlank = [&](Clock::time_point t) { return Clock::time_point{((t.time_since_epoch() / period) + 1) * period}; };
        std::vector<Clock::time_point> starts;
        for (int i = 0; i < 300; ++i) {
            starts.push_back(now);
            now += microseconds(700);  // the frame's own work
            // Runs of still frames between runs of changing ones.
            const bool skipped = (i / 10) % 2 == (skipFirst ? 0 : 1);
            Clock::time_point until = skipped ? pacer.frameSkipped(now) : pacer.framePresented(now = nextBlank(now));
            if (until > now) now = until;
        }
        EXPECT_EQ(pacer.mode(), FramePacer::Mode::Vsync) << "skip first " << skipFirst;
        const double seconds = duration<double>(starts.back() - starts.front()).count();
        EXPECT_NEAR((starts.size() - 1) / seconds, 60.0, 1.0) << "skip first " << skipFirst;
    }
}

}  // namespace
