#pragma once
// The side of the forms layer that game code never sees: what a backend (the host window, the
// test clock) implements, what it and the drawing reach on the application to run the loop, and
// the hit testing and sizes the layer's own parts share.
#include <memory>
#include <string>
#include <vector>

#include "forms.h"

namespace forms {

struct MsgBoxInfo {
    std::string prompt;
    int buttons = vbOKOnly;
    std::string title;
};

// Where events come from and time is read: the SDL host window or a test clock.
class Backend {
public:
    virtual ~Backend() = default;
    virtual long long nowMs() = 0;
    // Waits for and delivers events until the next timer deadline (-1 = none) or an event came.
    virtual void waitAndDispatch(Application& app, long long deadlineMs) = 0;
    // Shows a modal message box and returns the answer (nested event loop).
    virtual int modalMsgBox(Application& app, const MsgBoxInfo& box) = 0;
    virtual void present(Application& app) { (void)app; }
    // True while a close request (the window's close, a terminate signal) waits to be
    // delivered; a handler that runs long looks at it and ends early so that it comes next.
    virtual bool closeRequested(Application& app) { (void)app; return false; }
    // The shortest period a timer ticks at on this clock (0: any); a shorter interval ticks at
    // it, so "1 ms" means "as soon as the clock can" without spinning.
    virtual int timerFloorMs() const { return 0; }
    // The display's refresh period: at most one present per period (0: no limit).
    virtual int framePeriodMs() const { return 0; }
    // How soon a second press must follow the first to make a double click (0: never).
    virtual int doubleClickMs() const { return 500; }
};

// What the screen shows, written out flat so that two states compare exactly: everything the
// drawing reads (shown forms in z-order, their shown controls' drawn properties, list items,
// texts, picture and font identities, colours, the open message box, the window title).
struct ScreenState {
    std::string bytes;
    // Held while the state is kept: a freed picture's address must not come back as another
    // picture that would compare equal.
    std::vector<PicturePtr> pictures;
    void clear() { bytes.clear(); pictures.clear(); }
};

// The application's loop parts, for backends and the drawing.
struct BackendAccess {
    static Backend& backend(Application& app) { return *app.backend_; }
    // Presents the screen when what it shows differs from what was last presented (or the
    // window was invalidated), at most once per display refresh. Returns when to come back
    // for a present held back until the next refresh (ms on the application clock), or -1.
    static long long refresh(Application& app) { return app.refresh(); }
    // The host window needs painting whatever the forms show (exposed, resized, a new device).
    static void invalidate(Application& app) { app.needsRedraw_ = true; }
    // Writes what the screen shows now (forms_screen.cpp).
    static void captureScreen(const Application& app, ScreenState& out) { app.captureScreen(out); }
    // Timers that are due now run, one tick at a time, earliest first.
    static void fireDueTimers(Application& app) { app.fireDueTimers(); }
    // The earliest timer deadline (ms on the application clock), or -1 when none is armed.
    static long long nextDeadline(const Application& app) { return app.nextDeadline(); }
    static const MsgBoxInfo* openMsgBox(const Application& app) { return app.openBox_.get(); }
    // The front-most visible form at screen twips, or nullptr.
    static Form* formAt(const Application& app, int x, int y) { return app.formAt(x, y); }
    // A press the player made at ms on the application clock, handled perhaps later: its double
    // click is timed by when it was made.
    static void mouseDownAt(Application& app, long long ms, int button, int x, int y, int shift) {
        app.pointer_.pressMadeAt = ms;
        app.mouseDown(button, x, y, shift);
        app.pointer_.pressMadeAt = -1;
    }
    // Every loaded form, in creation order.
    static std::vector<Form*> loadedForms(const Application& app) {
        std::vector<Form*> v;
        for (const auto& e : app.forms_) v.push_back(e.form.get());
        return v;
    }
};

// The front-most shown control at a point in form twips (lines are never hit).
Control* controlAt(const Form& form, int x, int y);
// The hit among one container's own controls (nullptr: the form's), front to back; a hit
// container passes the point on to its own controls first, as they are drawn over it.
Control* controlAt(const Form& form, const Control* container, int x, int y);

// Width in pixels of the bar of a scrolling text box.
constexpr int ScrollBarPixels = 8;

}  // namespace forms
