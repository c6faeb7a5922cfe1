#include "frame_pacer.h"

#include <numeric>

namespace intro {

namespace {
constexpr auto FramePeriod = std::chrono::duration_cast<FramePacer::Clock::duration>(
    std::chrono::duration<double, std::milli>(1000.0 / FramePacer::TargetHz));

// A 60 Hz display measures within a hair of it; anything else is not one.
bool NearTarget(double meanMs) {
    const double hz = 1000.0 / meanMs;
    return hz > FramePacer::TargetHz * 0.98 && hz < FramePacer::TargetHz * 1.02;
}
}  // namespace

FramePacer::FramePacer(bool vsyncAvailable) : mode_(vsyncAvailable ? Mode::Measuring : Mode::Timer) {}

FramePacer::Clock::time_point FramePacer::framePresented(Clock::time_point now) {
    if (mode_ == Mode::Timer) {
        // Deadlines a fixed period apart; after a long stall start afresh rather than rush.
        if (!started_ || now - deadline_ > 4 * FramePeriod) deadline_ = now;
        started_ = true;
        deadline_ += FramePeriod;
        return deadline_;
    }
    skipping_ = false;
    if (started_) intervals_.push_back(std::chrono::duration<double, std::milli>(now - last_).count());
    started_ = true;
    last_ = now;
    if (static_cast<int>(intervals_.size()) >= Window) {
        const double mean = std::accumulate(intervals_.begin(), intervals_.end(), 0.0) / intervals_.size();
        intervals_.clear();
        // Measured once at the start, then watched: a display that stops pacing (or paces
        // faster) hands the frames over to the timer for good.
        if (mode_ == Mode::Measuring) mode_ = NearTarget(mean) ? Mode::Vsync : Mode::Timer;
        else if (1000.0 / mean > TargetHz * 1.03) mode_ = Mode::Timer;
        if (mode_ == Mode::Timer) {
            started_ = false;
            return framePresented(now);
        }
    }
    return now;
}

FramePacer::Clock::time_point FramePacer::frameSkipped(Clock::time_point now) {
    if (mode_ == Mode::Timer) return framePresented(now);
    if (!skipping_) skipDeadline_ = started_ ? last_ : now;
    skipping_ = true;
    started_ = false;
    skipDeadline_ += FramePeriod;
    if (now - skipDeadline_ > 4 * FramePeriod) skipDeadline_ = now + FramePeriod;
    return skipDeadline_;
}

}  // namespace intro
