#pragma once
// The forms layer: windows (forms) with one instance each, created with their load step on
// first touch; controls positioned in twips; show, hide and z-order; timers; modal message
// boxes; events delivered one at a time on one thread. Game logic talks only to this layer.
// Beside it: forms_backend.h (what runs the loop, hit testing), forms_render.h (drawing),
// forms_sdl.h (the host window), forms_test_backend.h (the test clock).
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "font.h"
#include "picture.h"

namespace forms {

using platform::FontSpec;
using platform::PicturePtr;

constexpr int TwipsPerPixel = 15;

// Key codes as the forms toolkit numbers them (letters are their upper-case codes).
enum KeyCode : int {
    vbKeyBack = 8, vbKeyTab = 9, vbKeyReturn = 13, vbKeyShift = 16, vbKeyControl = 17,
    vbKeyMenu = 18, vbKeyEscape = 27, vbKeySpace = 32, vbKeyPageUp = 33, vbKeyPageDown = 34,
    vbKeyEnd = 35, vbKeyHome = 36, vbKeyLeft = 37, vbKeyUp = 38, vbKeyRight = 39,
    vbKeyDown = 40, vbKeyDelete = 46, vbKeyF1 = 112, vbKeyF2 = 113, vbKeyF12 = 123,
};
enum ShiftMask : int { vbShiftMask = 1, vbCtrlMask = 2, vbAltMask = 4 };
enum MouseButton : int { vbLeftButton = 1, vbRightButton = 2, vbMiddleButton = 4 };
enum MsgBoxStyle : int {
    vbOKOnly = 0, vbOKCancel = 1, vbYesNo = 4,
    vbCritical = 16, vbQuestion = 32, vbExclamation = 48, vbInformation = 64,
};
enum MsgBoxResult : int { vbOK = 1, vbCancel = 2, vbYes = 6, vbNo = 7 };
enum UnloadMode : int { vbFormControlMenu = 0, vbFormCode = 1 };

class Form;
class Application;

// A value that tells its owner when it is set (timer Enabled/Interval, form Visible).
template <class T>
class Prop {
public:
    Prop(T v, std::function<void(const T& old)> changed) : v_(v), changed_(std::move(changed)) {}
    Prop(const Prop&) = delete;
    Prop& operator=(const Prop&) = delete;
    operator T() const { return v_; }
    T get() const { return v_; }
    Prop& operator=(T v) {
        T old = v_;
        v_ = v;
        if (changed_) changed_(old);
        return *this;
    }

private:
    // Unloading hides a form without the events of a hide.
    friend class Application;
    void setQuietly(T v) { v_ = v; }
    T v_;
    std::function<void(const T&)> changed_;
};

using MouseHandler = std::function<void(int Button, int Shift, float X, float Y)>;

enum class ControlKind { Label, Image, PictureBox, ListBox, TextBox, Frame, Line, CommandButton };

class Control {
public:
    Control(Form& owner, std::string name, int index = -1);
    virtual ~Control();
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;

    virtual ControlKind kind() const = 0;

    std::string Name;
    int Index;  // -1 when not part of a control array
    int Left = 0, Top = 0, Width = 0, Height = 0;  // twips, relative to the container
    bool Visible = true;
    bool Enabled = true;
    std::string Tag;
    Control* Container = nullptr;  // a picture box or frame; nullptr = the form
    PicturePtr MouseIcon;          // cursor picture while the mouse is over it

    std::function<void()> Click, DblClick;
    MouseHandler MouseDown, MouseMove, MouseUp;
    std::function<void(int& KeyCode, int Shift)> KeyDown, KeyUp;
    std::function<void(int& KeyAscii)> KeyPress;

    Form& parent() const { return *owner_; }
    void ZOrder(int position = 0);  // 0 = front, 1 = back (among the form's controls)
    void SetFocus();
    void Move(int left, int top) { Left = left; Top = top; }
    void Move(int left, int top, int width, int height) { Left = left; Top = top; Width = width; Height = height; }
    // Its own flag and every container's, and the form's.
    bool shownOnScreen() const;
    // Top-left in twips relative to the form.
    int formLeft() const;
    int formTop() const;

private:
    Form* owner_;
};

class Label : public Control {
public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Label; }
    std::string Caption;
    FontSpec Font;
    std::uint32_t ForeColor = 0x000000;  // &HBBGGRR
    std::uint32_t BackColor = 0xC0C0C0;
    int BackStyle = 1;   // 0 transparent, 1 opaque
    int Alignment = 0;   // 0 left, 1 right, 2 centre
    int BorderStyle = 0;
    bool WordWrap = false;
};

class Image : public Control {
public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Image; }
    PicturePtr Picture;
    bool Stretch = false;
    int BorderStyle = 0;
};

class PictureBox : public Control {
public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::PictureBox; }
    PicturePtr Picture;
    std::uint32_t BackColor = 0xC0C0C0;
    int BorderStyle = 1;
};

class Frame : public Control {
public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Frame; }
    std::string Caption;
    FontSpec Font;
    std::uint32_t ForeColor = 0x000000;
    std::uint32_t BackColor = 0xC0C0C0;
    int BorderStyle = 1;
};

class ListBox : public Control {
public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::ListBox; }
    FontSpec Font;
    std::uint32_t ForeColor = 0x000000;
    std::uint32_t BackColor = 0xFFFFFF;
    int ListIndex = -1;

    // An index of -1 appends.
    void AddItem(std::string item, int index = -1);
    void Clear() { items_.clear(); ListIndex = -1; }
    int ListCount() const { return static_cast<int>(items_.size()); }
    // Reading past the end gives "", as the toolkit did.
    std::string List(int index) const;
    void SetList(int index, std::string item);  // throws std::out_of_range outside the list
    const std::vector<std::string>& items() const { return items_; }

private:
    std::vector<std::string> items_;
};

enum ScrollBarKind : int { vbSBNone = 0, vbVertical = 2 };

class TextBox : public Control {
public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::TextBox; }
    std::string Text;  // UTF-8
    FontSpec Font;
    std::uint32_t ForeColor = 0x000000;
    std::uint32_t BackColor = 0xFFFFFF;
    int MaxLength = 0;  // characters; 0 = no limit
    bool MultiLine = false;  // wraps its text at the box's width
    // vbVertical: a multi-line text taller than the box scrolls by the wheel, the arrow and page
    // keys and presses on a bar at its right edge, which shows only while there is more to see.
    int ScrollBars = vbSBNone;
    std::function<void()> Change;

    // The text as drawn: wrapped at the box's width (less the bar when it shows).
    std::vector<std::string> Lines() const;
    int VisibleLines() const;
    bool ScrollBarShown() const;
    // First line shown; a new text starts again at its top.
    int TopLine() const;
    void ScrollTo(int line);
    void ScrollBy(int lines) { ScrollTo(TopLine() + lines); }
    // Up, Down, Page Up, Page Down, Home and End move a scrolling text; false for other keys
    // and when there is nothing to scroll.
    bool ScrollKey(int keyCode);

private:
    int topLine_ = 0;
    std::string scrolledText_;  // the text topLine_ belongs to
};

// Height in twips of a text drawn word-wrapped at a width in twips, as a label draws it.
int TextHeight(const FontSpec& font, std::string_view text, int widthTwips);

class Line : public Control {
public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::Line; }
    int X1 = 0, Y1 = 0, X2 = 0, Y2 = 0;  // twips, relative to the container
    std::uint32_t BorderColor = 0x000000;
    int BorderWidth = 1;  // pixels
};

class CommandButton : public Control {
public:
    using Control::Control;
    ControlKind kind() const override { return ControlKind::CommandButton; }
    std::string Caption;
    FontSpec Font;
    std::uint32_t ForeColor = 0x000000;
    std::uint32_t BackColor = 0xC0C0C0;
};

class Timer {
public:
    Timer(Form& owner, std::string name, int interval = 0, bool enabled = true);
    ~Timer();
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    std::string Name;
    // Enabling (false -> true) or setting the interval restarts the count; 0 never ticks.
    Prop<bool> Enabled;
    Prop<int> Interval;
    std::function<void()> OnTimer;

    Form& parent() const { return *owner_; }
    long long dueAt() const { return dueAt_; }  // ms on the application clock; -1 = not armed

private:
    friend class Application;
    void rearm();
    Form* owner_;
    long long dueAt_ = -1;
};

class Form {
public:
    explicit Form(std::string name);
    virtual ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    std::string Name;
    std::string Caption;
    std::string Tag;
    int Left = 0, Top = 0, Width = 4800, Height = 3600;  // twips
    PicturePtr Picture;  // drawn at the top left, unscaled
    std::uint32_t BackColor = 0xC0C0C0;
    bool KeyPreview = false;
    PicturePtr MouseIcon;
    Prop<bool> Visible;

    void Show();  // not modal: visible, to the front, activated
    void Hide();
    void ZOrder(int position = 0);  // 0 = front, 1 = back

    // Events, named as the toolkit names them.
    virtual void Form_Load() {}
    virtual void Form_Activate() {}
    virtual void Form_QueryUnload(int& Cancel, int UnloadMode) { (void)Cancel; (void)UnloadMode; }
    virtual void Form_Unload(int& Cancel) { (void)Cancel; }
    virtual void Form_Terminate() {}
    virtual void Form_KeyPress(int& KeyAscii) { (void)KeyAscii; }
    virtual void Form_KeyDown(int& KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    virtual void Form_KeyUp(int& KeyCode, int Shift) { (void)KeyCode; (void)Shift; }
    virtual void Form_MouseDown(int Button, int Shift, float X, float Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_MouseMove(int Button, int Shift, float X, float Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_MouseUp(int Button, int Shift, float X, float Y) { (void)Button; (void)Shift; (void)X; (void)Y; }
    virtual void Form_Click() {}
    virtual void Form_DblClick() {}

    // Back to front.
    const std::vector<Control*>& controls() const { return controls_; }
    Control* findControl(std::string_view name, int index = -1) const;
    // When the focused control is hidden or disabled, the focus passes on in tab order
    // (creation order) to the next shown, enabled text box or button, as each event ends.
    Control* focused() const { return focused_; }

private:
    friend class Control;
    friend class Timer;
    friend class Application;
    std::vector<Control*> controls_;
    std::vector<Control*> tabOrder_;
    std::vector<Timer*> timers_;
    Control* focused_ = nullptr;
    void settleFocus();
};

// A run-time error that the game does not trap: the program shows it and ends.
struct RuntimeError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Thrown by End(): unwinds the running handler; the program ends with no closing step.
struct EndProgram {};

struct MsgBoxInfo;
class Backend;
struct ScreenState;

class Application {
public:
    static Application& instance();

    // Tests and programs start from here: drops every form (no events), timers and records,
    // gives every field its first value (the title and the screen's size too, so a program
    // that wants another sets it after), and installs a backend (the host window,
    // forms_sdl.h); without one, the headless test clock (forms_test_backend.h).
    void reset();
    void reset(std::unique_ptr<Backend> backend);

    static constexpr const char* kTitle = "Tuvolk";
    static constexpr int kScreenWidth = 800 * TwipsPerPixel, kScreenHeight = 600 * TwipsPerPixel;
    std::string Title = kTitle;
    int screenWidth = kScreenWidth;    // twips
    int screenHeight = kScreenHeight;  // twips

    // Forms: one instance each, created and loaded on first touch.
    template <class F>
    F& form() {
        if (Form* f = find(typeid(F))) return static_cast<F&>(*f);
        auto owned = std::make_unique<F>();
        F& ref = *owned;
        adopt(typeid(F), std::move(owned));
        ref.Form_Load();
        return ref;
    }
    template <class F>
    bool isLoaded() const { return findConst(typeid(F)) != nullptr; }
    // The instance when it is loaded, else nullptr: a read that never creates the form.
    template <class F>
    F* loaded() {
        Form* f = find(typeid(F));
        return f ? static_cast<F*>(f) : nullptr;
    }
    // Runs the closing events; false when a handler cancelled. The instance is freed once the
    // running event completes, and the next touch creates the form afresh.
    bool unload(Form& form, int mode = vbFormCode);
    template <class F>
    bool unload(int mode = vbFormCode) {
        if (Form* f = find(typeid(F))) return unload(*f, mode);
        return true;
    }
    const std::vector<Form*>& zOrder() const { return zorder_; }  // back to front
    Form* activeForm() const { return active_; }

    // Time: ms on the application clock.
    long long now();

    // Input at screen twips, as a player gives it; each is one event, run to completion.
    void mouseDown(int button, int x, int y, int shift = 0);
    void mouseMove(int button, int x, int y, int shift = 0);
    void mouseUp(int button, int x, int y, int shift = 0);
    void click(int button, int x, int y, int shift = 0) { mouseDown(button, x, y, shift); mouseUp(button, x, y, shift); }
    void keyDown(int keyCode, int shift = 0);
    void keyUp(int keyCode, int shift = 0);
    // A typed character: its code, which past 127 is the Unicode letter (257 for "ā").
    void keyPress(int keyAscii);
    // Typed text as it comes from the platform (UTF-8): one press per character; controls
    // and broken bytes are left out.
    void textInput(std::string_view utf8);
    // The mouse wheel turned by notches (positive away from the player) at screen twips.
    void mouseWheel(int notches, int x, int y);
    // The player closes the host window.
    void requestClose();
    // A close request came while the running handler works: it is delivered as the next event.
    // Work that may run long (the script runner) looks at each step and stops early.
    bool closeRequested();

    // Modal message box: returns the button answered (vbOK, vbYes, ...).
    int MsgBox(std::string_view prompt, int buttons = vbOKOnly, std::string_view title = "");

    // Immediate end: no closing step runs. Throws EndProgram to unwind the running handler.
    [[noreturn]] void End();
    // Normal end: the loop stops after the running event.
    void quit() { quitting_ = true; }
    bool ended() const { return ended_ || quitting_; }
    bool endedAtOnce() const { return ended_; }
    bool endedByError() const { return failed_; }
    // What the host window close does; default: unload every form, front to back, then quit.
    std::function<void()> onCloseRequest;
    // The program's own frame around every event (input, a timer tick, a close): it runs the
    // event it is given. And its step before a wait for the player inside an event (a message
    // box). Both optional; reset() drops them.
    std::function<void(const std::function<void()>& event)> aroundEvent;
    std::function<void()> beforePlayerWait;

    // Runs one piece of work as an event: catches End and untrapped errors (shown, then the
    // program ends), frees unloaded forms afterwards.
    void dispatch(const std::function<void()>& work);

    // The loop: waits for events and timers until the program ends. Returns the exit code:
    // 1 when an untrapped error ended it, else 0.
    int run();

private:
    // Forms and timers tell the application of their changes.
    friend class Form;
    friend class Timer;
    void formVisibleChanged(Form& f, bool wasVisible);
    void activate(Form& f);
    void toFront(Form& f);
    void toBack(Form& f);
    // How often a timer of this interval ticks on the running clock.
    int timerPeriod(int interval) const;

    // The loop's own parts, reached by backends and the drawing (forms_backend.h).
    friend struct BackendAccess;
    long long refresh();
    void captureScreen(ScreenState& out) const;
    void fireDueTimers();
    long long nextDeadline() const;
    Form* formAt(int x, int y) const;
    Form* frontShown() const;  // the front-most visible form, or nullptr

    Application();
    ~Application();
    Form* find(std::type_index t);
    const Form* findConst(std::type_index t) const;
    void adopt(std::type_index t, std::unique_ptr<Form> f);
    void forget(Form& f);
    void freeUnloaded();
    void routeMouse(int kind, int button, int x, int y, int shift);
    void routeKey(int kind, int& code, int shift);
    void handleError(const std::string& message);

    struct Entry { std::type_index type; std::unique_ptr<Form> form; };
    std::vector<Entry> forms_;
    std::vector<std::unique_ptr<Form>> unloaded_;
    std::vector<Form*> zorder_;
    Form* active_ = nullptr;
    std::unique_ptr<Backend> backend_;
    std::unique_ptr<MsgBoxInfo> openBox_;
    bool live(const Form* f) const;  // still loaded, this very instance

    // The pointer, one value: the press being handled and the target it holds until its
    // release, and the last press, which the next may make a double click.
    struct Pointer {
        static constexpr long long kNoPress = -1000000;
        // The target of the press until the release.
        Form* captureForm = nullptr;
        Control* captureControl = nullptr;
        bool captureDouble = false;  // the press was a double click's second: no Click at release
        bool pressTaken = false;     // the press's form went, or its scroll bar took it: no release
        long long pressMadeAt = -1;  // when the press being handled was made (-1: now)
        // The last press, for the double click.
        Form* lastForm = nullptr;
        Control* lastControl = nullptr;
        long long lastAt = kNoPress;
        int lastButton = 0, lastX = 0, lastY = 0;

        // A form that goes takes its press and its last click with it.
        void forget(const Form& f);
        // Notes a press made at t; true when it is a double click's second (it then starts no
        // third).
        bool press(Form* form, Control* ctl, int button, int x, int y, long long t, int doubleClickMs);
        // The press's target, given up at its release or when something else took the press.
        void release() { captureForm = nullptr; captureControl = nullptr; captureDouble = false; }
    };
    Pointer pointer_;
    void mousePress(Form* form, Control* ctl, int button, int x, int y, int shift);
    void mouseRelease(Form* form, Control* ctl, int button, int x, int y, int shift);
    int dispatchDepth_ = 0;
    bool needsRedraw_ = true;
    std::unique_ptr<ScreenState> shown_;    // as last presented
    std::unique_ptr<ScreenState> current_;  // scratch for the comparison
    long long presentedAt_ = -1;
    bool ended_ = false;
    bool failed_ = false;  // an untrapped error ended the program
    bool quitting_ = false;
};

// The one instance of a form class, created (and loaded) on first touch.
template <class F>
F& the() { return Application::instance().form<F>(); }

// The instance when it is loaded, else nullptr; for reads that must not create the form.
template <class F>
F* loaded() { return Application::instance().loaded<F>(); }

template <class F>
bool Unload(int mode = vbFormCode) { return Application::instance().unload<F>(mode); }

inline int MsgBox(std::string_view prompt, int buttons = vbOKOnly, std::string_view title = "") {
    return Application::instance().MsgBox(prompt, buttons, title);
}

[[noreturn]] inline void End() { Application::instance().End(); }

}  // namespace forms
