#pragma once
// Paces the frames at 60 a second: by the display's vertical blank when that runs at about
// 60 Hz, else (no pacing, or a faster display) by waiting out the rest of each frame. Whatever
// the display does, no two presents come closer than half a frame period apart.
#include <chrono>
#include <vector>

namespace intro {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;
    enum class Mode { Measuring, Vsync, Timer };
    static constexpr double TargetHz = 60.0;
    static constexpr int Window = 30;  // frames per measurement
    // Presents measured this much shorter than a 60 Hz period are not paced by such a display;
    // this many of them end the measurement early.
    static constexpr double ShortInterval = 0.85;
    static constexpr int ShortIntervalsToGiveUp = 3;

    explicit FramePacer(bool vsyncAvailable);

    // After each present; gives the time to wait until before the next frame begins.
    Clock::time_point framePresented(Clock::time_point now);
    // After a frame that showed nothing new and so was not presented: nothing waited for the
    // display, so the frame's period is waited out here; the next present is not measured
    // against the last one.
    Clock::time_point frameSkipped(Clock::time_point now);
    Mode mode() const { return mode_; }
    // The vertical blank should pace the presents (the caller switches it off when not).
    bool vsyncWanted() const { return mode_ != Mode::Timer; }

private:
    Clock::time_point timerDeadline(Clock::time_point now);
    Clock::time_point notTooSoon(Clock::time_point until) const;

    Mode mode_;
    Clock::time_point last_{};
    bool started_ = false;
    std::vector<double> intervals_;  // ms
    int shortIntervals_ = 0;
    Clock::time_point deadline_{};
    bool timing_ = false;
    bool skipping_ = false;
    Clock::time_point skipDeadline_{};
    Clock::time_point lastPresent_{};
    bool presentedOnce_ = false;
};

}  // namespace intro
