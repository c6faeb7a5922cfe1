#pragma once
// The headless backend that tests and tools drive: a clock only they move, no window, no device.
#include "forms_backend.h"

namespace forms {

class TestBackend : public Backend {
public:
    long long nowMs() override { return now_; }
    void waitAndDispatch(Application& app, long long deadlineMs) override;
    int modalMsgBox(Application& app, const MsgBoxInfo& box) override;
    void present(Application&) override { ++presents; }
    int timerFloorMs() const override { return timerFloor; }
    int framePeriodMs() const override { return framePeriod; }
    void setNow(long long ms) { now_ = ms; }
    // A close request from outside, waiting as in the host's queue until the next wait.
    void postCloseRequest() { closePending_ = true; }
    bool closeRequested(Application&) override { return closePending_; }

    // A wall clock's pacing, for tests of it; both 0 by default: every 1 ms step ticks.
    int timerFloor = 0;
    int framePeriod = 0;
    int presents = 0;  // screens presented

private:
    long long now_ = 0;
    bool closePending_ = false;
};

// The installed backend, which must be the test clock (std::logic_error otherwise).
TestBackend& testBackend();

}  // namespace forms
