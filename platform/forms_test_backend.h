#pragma once
// The headless backend that tests and tools drive: a clock only they move, no window, no device.
#include <functional>
#include <string_view>
#include <vector>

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
    int doubleClickMs() const override { return doubleClickTime; }
    void setNow(long long ms) { now_ = ms; }
    // A close request from outside, waiting as in the host's queue until the next wait.
    void postCloseRequest() { closePending_ = true; }
    bool closeRequested(Application&) override { return closePending_; }

    // Advances the clock by ms, firing due timers in order.
    void advance(long long ms);
    // A key as typed: down, press (when it gives a character), up.
    void typeKey(int keyCode, int keyAscii, int shift = 0);
    // Text as the player types it: letters and digits with their keys, other characters
    // (Latvian letters among them) as presses alone, as the platform delivers them.
    void typeText(std::string_view utf8);

    // Every message box shown; the responder answers them (default: the first button).
    std::function<int(const MsgBoxInfo&)> msgBoxResponder;
    std::vector<MsgBoxInfo> msgBoxLog;

    // A wall clock's pacing, for tests of it; both 0 by default: every 1 ms step ticks.
    int timerFloor = 0;
    int framePeriod = 0;
    int presents = 0;  // screens presented
    // The player's double-click time. The clock stands still between a test's presses, so a
    // test whose presses are each a click of its own sets 0.
    int doubleClickTime = 500;

private:
    long long now_ = 0;
    bool closePending_ = false;
};

// The installed backend, which must be the test clock (std::logic_error otherwise).
TestBackend& testBackend();

}  // namespace forms
