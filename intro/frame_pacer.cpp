#include "frame_pacer.h"

#include <algorithm>
#include <numeric>

namespace intro {

namespace {
constexpr auto FramePeriod = std::chrono::duration_cast<FramePacer::Clock::duration>(
    std::chrono::duration<double, std::milli>(1000.0 / FramePacer::TargetHz));
constexpr auto HalfPeriod = FramePeriod / 2;
constexpr double FramePeriodMs = 1000.0 / FramePacer::TargetHz;

// A 60 Hz display measures within a hair of it; anything else is not one.
bool NearTarget(double meanMs) {
    const double hz = 1000.0 / meanMs;
    return hz > FramePacer::TargetHz * 0.98 && hz < FramePacer::TargetHz * 1.02;
}
}  // namespace

FramePacer::FramePacer(bool vsyncAvailable) : mode_(vsyncAvailable ? Mode::Measuring : Mode::Timer) {}

FramePacer::Clock::time_point FramePacer::timerDeadline(Clock::time_point now) {
    // Deadlines a fixed period apart; after a long stall start afresh rather than rush.
    if (!timing_ || now - deadline_ > 4 * FramePeriod) deadline_ = now;
    timing_ = true;
    deadline_ += FramePeriod;
    return deadline_;
}

// The next frame begins no sooner than half a period after the last present: a display that
// paces holds the present to its vertical blank anyway, and one that does not (measured as
// such only after a few frames, or a frame whose work was long before a short one) still
// shows no burst.
FramePacer::Clock::time_point FramePacer::notTooSoon(Clock::time_point until) const {
    return presentedOnce_ ? std::max(until, lastPresent_ + HalfPeriod) : until;
}

FramePacer::Clock::time_point FramePacer::framePresented(Clock::time_point now) {
    lastPresent_ = now;
    presentedOnce_ = true;
    if (mode_ == Mode::Timer) return notTooSoon(timerDeadline(now));
    skipping_ = false;
    if (started_) {
        const double ms = std::chrono::duration<double, std::milli>(now - last_).count();
        intervals_.push_back(ms);
        if (ms < FramePeriodMs * ShortInterval) ++shortIntervals_;
    }
    started_ = true;
    last_ = now;
    // While measuring, presents that come back clearly sooner than a 60 Hz display would let
    // them show it does not pace: the timer takes over without waiting for the whole window.
    const bool unpaced = mode_ == Mode::Measuring && shortIntervals_ >= ShortIntervalsToGiveUp;
    if (unpaced || static_cast<int>(intervals_.size()) >= Window) {
        const double mean = std::accumulate(intervals_.begin(), intervals_.end(), 0.0) / intervals_.size();
        intervals_.clear();
        shortIntervals_ = 0;
        // Measured once at the start, then watched: a display that stops pacing (or paces
        // faster) hands the frames over to the timer for good.
        if (mode_ == Mode::Measuring) mode_ = !unpaced && NearTarget(mean) ? Mode::Vsync : Mode::Timer;
        else if (1000.0 / mean > TargetHz * 1.03) mode_ = Mode::Timer;
        if (mode_ == Mode::Timer) return notTooSoon(timerDeadline(now));
    }
    return notTooSoon(now);
}

FramePacer::Clock::time_point FramePacer::frameSkipped(Clock::time_point now) {
    if (mode_ == Mode::Timer) return notTooSoon(timerDeadline(now));
    if (!skipping_) skipDeadline_ = started_ ? last_ : now;
    skipping_ = true;
    started_ = false;
    skipDeadline_ += FramePeriod;
    if (now - skipDeadline_ > 4 * FramePeriod) skipDeadline_ = now + FramePeriod;
    return notTooSoon(skipDeadline_);
}

}  // namespace intro
