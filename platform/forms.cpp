/*
 * Implements the forms runtime: controls and timers add themselves to their owning form's lists
 * when built and remove themselves when destroyed, while the single Application owns every form
 * and keeps the back-to-front z-order and the active form. Mouse, key, wheel and close input is
 * turned into form and control events, and every input, timer tick or close request runs through
 * dispatch. Dispatch counts nesting depth, so forms unloaded during an event are freed, and focus
 * is resettled, only when the outermost event ends. run() takes the earliest of the timer
 * deadline, the frame deadline and the sound-release time, lets the backend wait until then, and
 * fires due timers one at a time. Text boxes do their own UTF-8 editing, wrapping and scrolling,
 * and TestBackend is a headless clock that jumps to deadlines, logs message boxes and types keys
 * for tests.
 */
#include "forms.h"
#include "forms_test_backend.h"
#include "sound.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstdio>

namespace forms {

namespace {
constexpr int kDoubleClickSlop = 2 * TwipsPerPixel;  // how far the second press may lie off the first

// Removes only the first match and does nothing when the control is absent, so a destructor can
// call it on any of the form's lists.
void eraseOne(std::vector<Control*>& v, Control* c) {
    auto it = std::find(v.begin(), v.end(), c);
    if (it != v.end()) v.erase(it);
}
}  // namespace

// ---------------------------------------------------------------- controls

Control::Control(Form& owner, std::string name, int index)
    : Name(std::move(name)), Index(index), owner_(&owner) {
    // controls_ runs back to front, so a new control starts in front of earlier ones; tabOrder_
    // keeps creation order for settleFocus.
    owner.controls_.push_back(this);
    owner.tabOrder_.push_back(this);
}

Control::~Control() {
    eraseOne(owner_->controls_, this);
    eraseOne(owner_->tabOrder_, this);
    // Clearing focus here means settleFocus and routeKey never reach a destroyed control through
    // focused_.
    if (owner_->focused_ == this) owner_->focused_ = nullptr;
}

// Position 0 appends, which is the front because controls_ runs back to front; any other value
// inserts at the start. From [A,B,C], B.ZOrder(0) gives [A,C,B] and B.ZOrder(1) gives [B,A,C].
void Control::ZOrder(int position) {
    auto& v = owner_->controls_;
    eraseOne(v, this);
    if (position == 0) v.push_back(this);
    else v.insert(v.begin(), this);
}

void Control::SetFocus() { owner_->focused_ = this; }

bool Control::shownOnScreen() const {
    // Each container up the chain must be visible, then the form itself; a control inside a hidden
    // frame is not shown.
    for (const Control* c = this; c; c = c->Container)
        if (!c->Visible) return false;
    return owner_->Visible;
}

int Control::formLeft() const {
    int x = 0;
    // Each Left is relative to its container, so the offsets add up: a control at Left 150 inside
    // a frame at Left 300 sits at 450 on the form.
    for (const Control* c = this; c; c = c->Container) x += c->Left;
    return x;
}

int Control::formTop() const {
    int y = 0;
    for (const Control* c = this; c; c = c->Container) y += c->Top;
    return y;
}

void ListBox::AddItem(std::string item, int index) {
    // An index at or past the end appends, so with 3 items both index 3 and index 9 add the item
    // at position 3.
    if (index < 0 || index >= ListCount()) items_.push_back(std::move(item));
    else items_.insert(items_.begin() + index, std::move(item));
}

std::string ListBox::List(int index) const {
    if (index < 0 || index >= ListCount()) return "";
    return items_[static_cast<std::size_t>(index)];
}

void ListBox::SetList(int index, std::string item) {
    // Reading out of range gives an empty string, but writing out of range throws.
    if (index < 0 || index >= ListCount()) throw std::out_of_range("Invalid list index");
    items_[static_cast<std::size_t>(index)] = std::move(item);
}

// ---------------------------------------------------------------- text boxes

namespace {

// UTF-8: the encoding of one character, the character count of a text, and the text without
// its last character.
std::string Utf8Encode(char32_t c) {
    std::string out;
    // Picks 1 to 4 bytes by code point range; 257 ("ā") is 0x101 and becomes 0xC0|4 = 0xC4, then
    // 0x80|1 = 0x81.
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
    return out;
}

std::size_t Utf8Length(std::string_view s) {
    std::size_t n = 0;
    // Counts every byte that is not a continuation byte (10xxxxxx), so "aā" (3 bytes) has length
    // 2.
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

void Utf8PopBack(std::string& s) {
    while (!s.empty() && (static_cast<unsigned char>(s.back()) & 0xC0) == 0x80) s.pop_back();
    if (!s.empty()) s.pop_back();
}

// The characters of UTF-8 text; a broken sequence gives 0xFFFD for its first byte.
std::vector<char32_t> utf8Decode(std::string_view s) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < s.size();) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        // extra is the number of continuation bytes the lead byte announces; a stray continuation
        // byte or a byte of 0xF8 and above gives -1.
        int extra = b0 < 0x80 ? 0 : (b0 & 0xE0) == 0xC0 ? 1 : (b0 & 0xF0) == 0xE0 ? 2 : (b0 & 0xF8) == 0xF0 ? 3 : -1;
        // Keeps the payload bits of the lead byte; each continuation byte then shifts in 6 more
        // bits.
        char32_t c = extra == 0 ? b0 : extra == 1 ? (b0 & 0x1F) : extra == 2 ? (b0 & 0x0F) : (b0 & 0x07);
        // The sequence must fit in the rest of the string: i + extra must still be an index.
        bool ok = extra >= 0 && i + static_cast<std::size_t>(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]);
            ok = (b & 0xC0) == 0x80;
            c = (c << 6) | (b & 0x3F);
        }
        // On failure only one byte is consumed, so decoding picks up again at the next byte:
        // "\xC4A" gives 0xFFFD then 'A'.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// A character a text box takes: no control character, no surrogate, no broken byte.
bool typable(int c) {
    // Rejects C0 controls, DEL, the C1 range 0x80 to 0x9F, surrogates, the replacement character
    // and anything past Unicode's range; backspace (8) is therefore handled apart in routeKey.
    return c >= 32 && c != 127 && !(c >= 0x80 && c < 0xA0) && !(c >= 0xD800 && c < 0xE000) && c != 0xFFFD &&
           c <= 0x10FFFF;
}

// The drawing area of a text box in pixels, inside its sunken edge and margin.
int textAreaWidth(const TextBox& t) { return t.Width / TwipsPerPixel - 6; }
int textAreaHeight(const TextBox& t) { return t.Height / TwipsPerPixel - 5; }

}  // namespace

int TextHeight(const FontSpec& font, std::string_view text, int widthTwips) {
    // The width is turned into pixels and kept at least 1, so a zero or negative width still
    // wraps; 3 lines of a 13-pixel font give 3 × 13 × 15 = 585 twips.
    const auto lines = platform::wrapText(font, text, std::max(1, widthTwips / TwipsPerPixel));
    return static_cast<int>(lines.size()) * platform::lineHeight(font) * TwipsPerPixel;
}

int TextBox::VisibleLines() const {
    // Never less than 1, even for a box shorter than one line: Height 1500 twips is 100 px, less 5
    // is 95, which at 13 px a line is 7 lines.
    return std::max(1, textAreaHeight(*this) / std::max(1, platform::lineHeight(Font)));
}

bool TextBox::ScrollBarShown() const {
    if (!MultiLine || ScrollBars != vbVertical) return false;
    // Measured by wrapping at the full width, without the bar, so the answer does not depend on
    // itself; Lines() then narrows the width when the bar shows.
    return static_cast<int>(platform::wrapText(Font, Text, textAreaWidth(*this)).size()) > VisibleLines();
}

std::vector<std::string> TextBox::Lines() const {
    // A single-line box is one unwrapped line, however wide its text.
    if (!MultiLine) return {Text};
    return platform::wrapText(Font, Text, textAreaWidth(*this) - (ScrollBarShown() ? ScrollBarPixels : 0));
}

int TextBox::TopLine() const {
    // topLine_ counts only for the text it was set on; it is also clamped because resizing or
    // refonting the box can leave fewer lines.
    if (scrolledText_ != Text || topLine_ == 0 || !ScrollBarShown()) return 0;
    const int last = std::max(0, static_cast<int>(Lines().size()) - VisibleLines());
    return std::clamp(topLine_, 0, last);
}

void TextBox::ScrollTo(int line) {
    // The previous top line is kept so that only a real change is reported.
    const int before = TopLine();
    scrolledText_ = Text;
    // Without a bar the position falls back to 0; with one, ScrollTo(INT_MAX) clamps to the last
    // top line, e.g. 20 lines with 7 visible gives 13.
    topLine_ = 0;
    if (ScrollBarShown()) {
        const int last = std::max(0, static_cast<int>(Lines().size()) - VisibleLines());
        topLine_ = std::clamp(line, 0, last);
    }
    if (topLine_ != before) BackendAccess::invalidate(Application::instance());
}

bool TextBox::ScrollKey(int keyCode) {
    if (!ScrollBarShown()) return false;
    // With 7 visible lines a page moves 6.
    const int page = std::max(1, VisibleLines() - 1);  // a page keeps one line in sight
    switch (keyCode) {
        case vbKeyUp: ScrollBy(-1); return true;
        case vbKeyDown: ScrollBy(1); return true;
        case vbKeyPageUp: ScrollBy(-page); return true;
        case vbKeyPageDown: ScrollBy(page); return true;
        case vbKeyHome: ScrollTo(0); return true;
        case vbKeyEnd: ScrollTo(INT_MAX); return true;
        default: return false;
    }
}

namespace {

// A press on the bar of a scrolling text box (y in twips from its top) pages towards it.
bool scrollBarPress(TextBox& t, float x, float y) {
    // Only the rightmost ScrollBarPixels + 2 pixels, in twips from the box's left, count as the
    // bar; lines is larger than the visible count here, so never 0.
    if (!t.ScrollBarShown() || x < t.Width - (ScrollBarPixels + 2) * TwipsPerPixel) return false;
    const int lines = static_cast<int>(t.Lines().size()), shown = t.VisibleLines();
    const int page = std::max(1, shown - 1);
    const float track = static_cast<float>(t.Height);
    // The thumb spans the shown lines' share of the box height: Height 1500, 20 lines, 7 shown and
    // top 0 put it over 0 to 525, so a press at 900 pages down 6.
    const float thumbTop = track * static_cast<float>(t.TopLine()) / static_cast<float>(lines);
    const float thumbEnd = track * static_cast<float>(t.TopLine() + shown) / static_cast<float>(lines);
    if (y < thumbTop) t.ScrollBy(-page);
    else if (y >= thumbEnd) t.ScrollBy(page);
    // A press on the thumb itself moves nothing but is still taken, so it becomes no ordinary
    // press.
    return true;
}

}  // namespace

// ---------------------------------------------------------------- timers

Timer::Timer(Form& owner, std::string name, int interval, bool enabled)
    : Name(std::move(name)),
      Enabled(enabled, [this](const bool& old) { if (old != Enabled.get()) rearm(); }),
      Interval(interval, [this](const int&) { rearm(); }),
      owner_(&owner) {
    // The timer arms at construction, so an enabled timer with an interval counts from when it is
    // built.
    owner.timers_.push_back(this);
    rearm();
}

Timer::~Timer() {
    auto& v = owner_->timers_;
    // Removes every entry for this timer, leaving the form's other timers in order.
    v.erase(std::remove(v.begin(), v.end(), this), v.end());
}

// Arms for now plus the period, which is never below the backend's floor; a disabled timer or an
// interval of 0 or less gets -1 and never fires. Setting Enabled rearms only when its value
// changes, but every Interval assignment rearms, even to the same value.
void Timer::rearm() {
    Application& app = Application::instance();
    if (Enabled.get() && Interval.get() > 0)
        dueAt_ = app.now() + app.timerPeriod(Interval.get());
    else
        dueAt_ = -1;
}

// ---------------------------------------------------------------- forms

Form::Form(std::string name)
    : Name(std::move(name)),
      Visible(false, [this](const bool& old) { Application::instance().formVisibleChanged(*this, old); }) {}

Form::~Form() = default;

void Form::Show() {
    // Assigning Visible brings a hidden form forward through formVisibleChanged; activate then
    // raises it again and runs Form_Activate only when it was not already the active form.
    Visible = true;
    Application::instance().activate(*this);
}

// When this was the active form, formVisibleChanged hands activation to the front-most visible
// form.
void Form::Hide() { Visible = false; }

void Form::ZOrder(int position) {
    // 0 means front; any other value means back, as for controls.
    if (position == 0) Application::instance().toFront(*this);
    else Application::instance().toBack(*this);
}

Control* Form::findControl(std::string_view name, int index) const {
    // Searches back to front and returns the first match; the default index of -1 matches controls
    // outside a control array.
    for (Control* c : controls_)
        if (c->Name == name && c->Index == index) return c;
    return nullptr;
}

namespace {

// Only text boxes and command buttons can take focus when settleFocus moves it on.
bool takesFocus(const Control& c) { return c.kind() == ControlKind::TextBox || c.kind() == ControlKind::CommandButton; }

// Shown and enabled within its form; a hidden form keeps its focus for when it shows again.
bool canKeepFocus(const Control& c) {
    // Unlike shownOnScreen this ignores the form's own Visible, so hiding a form does not move its
    // focus.
    if (!c.Enabled) return false;
    for (const Control* k = &c; k; k = k->Container)
        if (!k->Visible) return false;
    return true;
}

}  // namespace

void Form::settleFocus() {
    // Nothing to do with no focus, or when the focused control can still hold it.
    if (!focused_ || canKeepFocus(*focused_)) return;
    // Nothing may hold the keyboard unseen: the next control in tab order that can take it
    // does, as in the toolkit, and the form's own key handlers stay out while a control has it.
    const std::size_t n = tabOrder_.size();
    // Focus is always in tabOrder_, because a destroyed control clears it. The search starts after
    // it and wraps: with [T1,B1,T2] and T2 hidden it tries T1, B1 and then T2 itself.
    const std::size_t at = static_cast<std::size_t>(std::find(tabOrder_.begin(), tabOrder_.end(), focused_) - tabOrder_.begin());
    // When no control qualifies, the form is left with no focus, and its own key handlers take the
    // keys.
    focused_ = nullptr;
    for (std::size_t i = 1; i <= n; ++i) {
        Control* c = tabOrder_[(at + i) % n];
        if (takesFocus(*c) && canKeepFocus(*c)) {
            focused_ = c;
            return;
        }
    }
}

// Starts at the controls placed directly on the form; x and y are twips from the form's top left.
Control* controlAt(const Form& form, int x, int y) { return controlAt(form, nullptr, x, y); }

Control* controlAt(const Form& form, const Control* container, int x, int y) {
    // Walks front to back; a disabled or hidden container is skipped along with everything inside
    // it, and lines are never hit.
    for (auto it = form.controls().rbegin(); it != form.controls().rend(); ++it) {
        Control* c = *it;
        if (c->Container != container || c->kind() == ControlKind::Line || !c->Enabled || !c->shownOnScreen())
            continue;
        const int l = c->formLeft(), t = c->formTop();
        // Right and bottom edges are exclusive: a control at Left 0, Width 300 takes x 0 to 299.
        if (x < l || y < t || x >= l + c->Width || y >= t + c->Height) continue;
        // Recursing into the hit control's children lets the innermost control under the point win
        // over its container.
        if (Control* inner = controlAt(form, c, x, y)) return inner;
        return c;
    }
    return nullptr;
}

// ---------------------------------------------------------------- application

Application& Application::instance() {
    // Created on first use and shared by the whole program.
    static Application app;
    return app;
}

// Starts headless, on the test clock, with two empty screen records for refresh to compare.
Application::Application()
    : backend_(std::make_unique<TestBackend>()),
      shown_(std::make_unique<ScreenState>()),
      current_(std::make_unique<ScreenState>()) {}

Application::~Application() = default;

void Application::reset() { reset(std::make_unique<TestBackend>()); }

void Application::reset(std::unique_ptr<Backend> backend) {
    // Drop forms without their closing events: a fresh process, as far as tests can tell.
    pointer_ = Pointer{};
    // Pointer state and activation are cleared before any form is destroyed, so neither holds a
    // freed form.
    active_ = nullptr;
    zorder_.clear();
    unloaded_.clear();
    // Each form leaves forms_ before it is destroyed, so the lookups see only live forms while its
    // controls and timers unregister.
    while (!forms_.empty()) {
        auto f = std::move(forms_.back().form);
        forms_.pop_back();
        f.reset();
    }
    // A null backend falls back to the test clock.
    backend_ = backend ? std::move(backend) : std::make_unique<TestBackend>();
    openBox_.reset();
    onCloseRequest = nullptr;
    aroundEvent = nullptr;
    beforePlayerWait = nullptr;
    ended_ = false;
    failed_ = false;
    quitting_ = false;
    dispatchDepth_ = 0;
    // A redraw is forced, so the first refresh presents even when the empty screen matches the
    // record.
    needsRedraw_ = true;
    shown_->clear();
    current_->clear();
    presentedAt_ = -1;
    Title = kTitle;
    screenWidth = kScreenWidth;
    screenHeight = kScreenHeight;
}

Form* Application::find(std::type_index t) {
    // forms_ holds at most one entry per type, because form<F>() looks up before it creates.
    for (auto& e : forms_)
        if (e.type == t) return e.form.get();
    return nullptr;
}

const Form* Application::findConst(std::type_index t) const {
    for (auto& e : forms_)
        if (e.type == t) return e.form.get();
    return nullptr;
}

void Application::adopt(std::type_index t, std::unique_ptr<Form> f) {
    // The new form is appended to zorder_, which is its front.
    forms_.push_back(Entry{t, std::move(f)});
    // A newly created form stands in front of the others, hidden until shown.
    zorder_.push_back(forms_.back().form.get());
}

bool Application::live(const Form* f) const {
    // Compares addresses, so a form unloaded and created again is a different instance from the
    // one a handler may still hold.
    return std::any_of(forms_.begin(), forms_.end(), [f](const Entry& e) { return e.form.get() == f; });
}

// The unloaded form moves to unloaded_ rather than being deleted, so it stays valid for the rest
// of the handler that may be running on it.
void Application::forget(Form& f) {
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), &f), zorder_.end());
    if (active_ == &f) active_ = nullptr;
    pointer_.forget(f);
    for (auto it = forms_.begin(); it != forms_.end(); ++it) {
        if (it->form.get() == &f) {
            unloaded_.push_back(std::move(it->form));
            forms_.erase(it);
            break;
        }
    }
}

bool Application::unload(Form& form, int mode) {
    int cancel = 0;
    // Either closing event may cancel by setting a non-zero value, and a cancel leaves the form
    // loaded and shown.
    form.Form_QueryUnload(cancel, mode);
    if (cancel) return false;
    form.Form_Unload(cancel);
    if (cancel) return false;
    // The quiet hide skips formVisibleChanged; forget clears activation instead.
    form.Visible.setQuietly(false);
    forget(form);
    // Form_Terminate runs after forget, so a lookup of its type from inside it finds nothing, and
    // form<F>() there would create a fresh instance.
    form.Form_Terminate();
    // Outside any event the form is freed at once; inside one, dispatch frees it when the
    // outermost event ends.
    if (dispatchDepth_ == 0) freeUnloaded();
    return true;
}

void Application::freeUnloaded() { unloaded_.clear(); }

long long Application::now() { return backend_->nowMs(); }

bool Application::closeRequested() { return backend_->closeRequested(*this); }

long long Application::nextDeadline() const {
    // The earliest armed due time over every loaded form's timers, or -1 when none is armed.
    long long best = -1;
    for (auto& e : forms_)
        for (Timer* t : e.form->timers_)
            if (t->dueAt_ >= 0 && (best < 0 || t->dueAt_ < best)) best = t->dueAt_;
    return best;
}

void Application::fireDueTimers() {
    // One tick at a time, earliest first; each tick is a whole event.
    while (!ended()) {
        // The clock is read again on each pass because a tick's handler may take time.
        long long t = now();
        Timer* next = nullptr;
        for (auto& e : forms_)
            for (Timer* tm : e.form->timers_)
                if (tm->dueAt_ >= 0 && tm->dueAt_ <= t && (!next || tm->dueAt_ < next->dueAt_)) next = tm;
        if (!next) return;
        // Rearming from now, not from the due time, means a late tick does not cause a burst:
        // interval 100 due at 1000 and fired at 1250 is next due at 1350. A handler that sets
        // Interval rearms again and overrides this.
        next->dueAt_ = t + timerPeriod(next->Interval.get());
        if (next->OnTimer) {
            auto handler = next->OnTimer;  // the timer may be freed by its own tick
            dispatch(handler);
        }
    }
}

void Application::formVisibleChanged(Form& f, bool wasVisible) {
    // A form that becomes visible moves to the front; showing an already visible form again does
    // not.
    if (f.Visible.get() && !wasVisible) toFront(f);
    if (!f.Visible.get() && active_ == &f) {
        active_ = nullptr;
        // When the active form hides, the front-most visible form becomes active without a
        // Form_Activate.
        for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it)
            if ((*it)->Visible) { active_ = *it; break; }
    }
}

void Application::toFront(Form& f) {
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), &f), zorder_.end());
    // zorder_ runs back to front, so the end is the front.
    zorder_.push_back(&f);
}

void Application::toBack(Form& f) {
    zorder_.erase(std::remove(zorder_.begin(), zorder_.end(), &f), zorder_.end());
    zorder_.insert(zorder_.begin(), &f);
}

void Application::activate(Form& f) {
    // Raising happens even for the active form; Form_Activate runs only when activation changes
    // hands.
    toFront(f);
    if (active_ == &f) return;
    active_ = &f;
    f.Form_Activate();
}

Form* Application::frontShown() const {
    // Searches from the front, skipping hidden forms.
    for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it)
        if ((*it)->Visible) return *it;
    return nullptr;
}

Form* Application::formAt(int x, int y) const {
    for (auto it = zorder_.rbegin(); it != zorder_.rend(); ++it) {
        Form* f = *it;
        // Screen twips; right and bottom edges are exclusive, and the front-most visible form
        // under the point wins.
        if (f->Visible && x >= f->Left && y >= f->Top && x < f->Left + f->Width && y < f->Top + f->Height)
            return f;
    }
    return nullptr;
}

void Application::dispatch(const std::function<void()>& work) {
    // After End, an error or quit(), further events are dropped.
    if (ended()) return;
    // Depth counts nested dispatches, such as a message box's wait delivering input, so only the
    // outermost frees forms.
    ++dispatchDepth_;
    try {
        if (aroundEvent) aroundEvent(work);
        else work();
    } catch (const EndProgram&) {
        // End unwinds to here; the program stops at the next check of ended().
        ended_ = true;
    } catch (const std::exception& e) {
        handleError(e.what());
    }
    --dispatchDepth_;
    // Freeing and focus settling wait for the outermost event, so no handler still on the stack
    // sees its form freed.
    if (dispatchDepth_ == 0) {
        freeUnloaded();
        for (auto& e : forms_) e.form->settleFocus();
    }
}

// The error is printed, then shown in a critical box; an exception from the box is ignored, so the
// program always ends marked as failed.
void Application::handleError(const std::string& message) {
    // An untrapped run-time error: shown, then the program ends at once.
    std::fprintf(stderr, "%s: run-time error: %s\n", Title.c_str(), message.c_str());
    try {
        MsgBox(message, vbCritical, Title);
    } catch (...) {
    }
    ended_ = true;
    failed_ = true;
}

void Application::End() {
    // Set before the throw, so the program ends even if the game's own code catches EndProgram.
    ended_ = true;
    throw EndProgram{};
}

int Application::MsgBox(std::string_view prompt, int buttons, std::string_view title) {
    // An empty title falls back to the application Title.
    MsgBoxInfo box{std::string(prompt), buttons, title.empty() ? Title : std::string(title)};
    if (beforePlayerWait) beforePlayerWait();
    // openBox_ holds a copy of the box for as long as the backend waits for an answer, and is
    // cleared afterwards.
    openBox_ = std::make_unique<MsgBoxInfo>(box);
    int answer = backend_->modalMsgBox(*this, box);
    openBox_.reset();
    return answer;
}

// ---------------------------------------------------------------- input

namespace {
enum { kDown, kMove, kUp };
}

// Removes every pointer reference to a departing form; the capture case also swallows the release
// still to come.
void Application::Pointer::forget(const Form& f) {
    if (captureForm == &f) {
        captureForm = nullptr;
        captureControl = nullptr;
        pressTaken = true;  // its release belongs to no other form
    }
    if (lastForm == &f) { lastForm = nullptr; lastControl = nullptr; }
}

// A double click requires the same form, control and button, a second press within the backend's
// double-click time and at most kDoubleClickSlop (30 twips) off the first; command buttons never
// take one. With 500 ms, presses at 1000 and 1300 pair up.
bool Application::Pointer::press(Form* form, Control* ctl, int button, int x, int y, long long t, int doubleClickMs) {
    // A second press of the same button soon after, at about the same place on the same
    // target, is a double click. A button takes each press as a press.
    const bool dbl = t - lastAt < doubleClickMs && lastForm == form && lastControl == ctl && lastButton == button &&
                     std::abs(x - lastX) <= kDoubleClickSlop && std::abs(y - lastY) <= kDoubleClickSlop &&
                     !(ctl && ctl->kind() == ControlKind::CommandButton);
    lastAt = dbl ? kNoPress : t;  // a third press starts a new click
    lastForm = form;
    lastControl = ctl;
    lastButton = button;
    lastX = x;
    lastY = y;
    // Remembered until the release, which then gives no Click.
    captureDouble = dbl;
    return dbl;
}

void Application::routeMouse(int kind, int button, int x, int y, int shift) {
    // A release whose press was taken is swallowed once, and the flag clears for the next press.
    if (kind == kUp && pointer_.pressTaken) {
        pointer_.pressTaken = false;
        return;
    }
    Form* form = nullptr;
    Control* ctl = nullptr;
    // While a press is held, moves and releases go to the pressed target even when the pointer has
    // left it; presses always hit-test.
    if (kind != kDown && pointer_.captureForm) {
        form = pointer_.captureForm;
        ctl = pointer_.captureControl;
    } else {
        form = formAt(x, y);
        if (!form) return;
        ctl = controlAt(*form, x - form->Left, y - form->Top);
    }
    if (kind == kDown) {
        mousePress(form, ctl, button, x, y, shift);
    } else if (kind == kUp) {
        mouseRelease(form, ctl, button, x, y, shift);
    } else {
        // Coordinates are made local to the control, or to the form when no control is hit; a move
        // over a control without MouseMove goes nowhere.
        const float fx = static_cast<float>(x - form->Left - (ctl ? ctl->formLeft() : 0));
        const float fy = static_cast<float>(y - form->Top - (ctl ? ctl->formTop() : 0));
        if (ctl) { if (ctl->MouseMove) ctl->MouseMove(button, shift, fx, fy); }
        else form->Form_MouseMove(button, shift, fx, fy);
    }
}

void Application::mousePress(Form* form, Control* ctl, int button, int x, int y, int shift) {
    // A press on the active form that was put behind another shown one brings it forward as
    // an activation, with its activation step: the background's puts the world view back.
    pointer_.pressTaken = false;
    // Clearing activation makes activate run Form_Activate again for an active form that had
    // fallen behind another shown one.
    if (active_ == form && frontShown() != form) active_ = nullptr;
    activate(*form);
    // The activation may have unloaded or hidden what was under the point.
    if (!live(form)) {
        pointer_.pressTaken = true;
        return;
    }
    pointer_.captureForm = form;
    pointer_.captureControl = ctl;
    // A press gives focus only to controls that can hold it.
    if (ctl && (ctl->kind() == ControlKind::TextBox || ctl->kind() == ControlKind::CommandButton)) ctl->SetFocus();
    const float fx = static_cast<float>(x - form->Left - (ctl ? ctl->formLeft() : 0));
    const float fy = static_cast<float>(y - form->Top - (ctl ? ctl->formTop() : 0));
    // The bar of a scrolling text box pages at every press, however quick.
    if (ctl && ctl->kind() == ControlKind::TextBox && scrollBarPress(static_cast<TextBox&>(*ctl), fx, fy)) {
        pointer_.lastAt = Pointer::kNoPress;
        pointer_.release();  // the bar's press and release are the bar's alone
        pointer_.pressTaken = true;
        return;
    }
    // A double click gives DblClick in place of the press, and its release no Click.
    const long long t = pointer_.pressMadeAt >= 0 ? pointer_.pressMadeAt : now();
    if (pointer_.press(form, ctl, button, x, y, t, backend_->doubleClickMs())) {
        // A double click's second press sends DblClick and no MouseDown.
        if (ctl) { if (ctl->DblClick) ctl->DblClick(); }
        else form->Form_DblClick();
        return;
    }
    if (ctl) { if (ctl->MouseDown) ctl->MouseDown(button, shift, fx, fy); }
    else form->Form_MouseDown(button, shift, fx, fy);
}

void Application::mouseRelease(Form* form, Control* ctl, int button, int x, int y, int shift) {
    // To the pressed target, then its click when the point is still on it.
    const bool afterDouble = pointer_.captureDouble;
    pointer_.release();
    const int lx = x - form->Left - (ctl ? ctl->formLeft() : 0), ly = y - form->Top - (ctl ? ctl->formTop() : 0);
    const float fx = static_cast<float>(lx), fy = static_cast<float>(ly);
    // A handler that unloads its form ends the input there.
    if (ctl) {
        // Click needs the release inside the pressed control: with Width 1500 a release at lx 1600
        // gives MouseUp but no Click.
        const bool stillOn = lx >= 0 && ly >= 0 && lx < ctl->Width && ly < ctl->Height && !afterDouble;
        if (ctl->MouseUp) ctl->MouseUp(button, shift, fx, fy);
        // MouseUp may unload the form; then no Click follows.
        if (stillOn && live(form) && ctl->Click) ctl->Click();
    } else {
        const bool stillOn = lx >= 0 && ly >= 0 && lx < form->Width && ly < form->Height && !afterDouble;
        form->Form_MouseUp(button, shift, fx, fy);
        if (stillOn && live(form)) form->Form_Click();
    }
}

void Application::mouseDown(int button, int x, int y, int shift) {
    // The lambda captures by reference, which holds because dispatch runs it before returning.
    dispatch([&] { routeMouse(kDown, button, x, y, shift); });
}
void Application::mouseMove(int button, int x, int y, int shift) {
    dispatch([&] { routeMouse(kMove, button, x, y, shift); });
}
void Application::mouseUp(int button, int x, int y, int shift) {
    dispatch([&] { routeMouse(kUp, button, x, y, shift); });
}

namespace {
enum { kKeyDown, kKeyUp, kKeyPress };
}

// Keys go to the front-most shown form's focused control; focus is settled first, so a control
// hidden during this event does not keep it.
void Application::routeKey(int kind, int& code, int shift) {
    // Keys go to the form the player sees in front. All forms share one host window, so a
    // form that was activated and then put behind another (the background under the world
    // view) must not keep the keyboard.
    Form* form = frontShown();
    if (!form) return;
    form->settleFocus();
    Control* ctl = form->focused_;
    if (ctl && (!ctl->shownOnScreen() || !ctl->Enabled)) ctl = nullptr;
    // With key preview the form sees the key first and may swallow it (code 0).
    if (form->KeyPreview || !ctl) {
        switch (kind) {
            case kKeyDown: form->Form_KeyDown(code, shift); break;
            case kKeyUp: form->Form_KeyUp(code, shift); break;
            default: form->Form_KeyPress(code); break;
        }
        // The control is skipped when there is none, when the form swallowed the key by setting it
        // to 0, or when the form was unloaded.
        if (!ctl || code == 0 || !live(form)) return;  // a handler that unloads its form ends the key
    }
    switch (kind) {
        case kKeyDown:
            if (ctl->KeyDown) ctl->KeyDown(code, shift);
            // Scrolling keys act after the control's own KeyDown, and only when that handler left
            // the code non-zero.
            if (code != 0 && live(form) && ctl->kind() == ControlKind::TextBox) static_cast<TextBox&>(*ctl).ScrollKey(code);
            break;
        case kKeyUp:
            if (ctl->KeyUp) ctl->KeyUp(code, shift);
            break;
        default:
            if (ctl->KeyPress) ctl->KeyPress(code);
            if (code == 0 || !live(form)) break;
            if (ctl->kind() == ControlKind::TextBox) {
                auto* tb = static_cast<TextBox*>(ctl);
                if (code == vbKeyBack) {
                    if (!tb->Text.empty()) Utf8PopBack(tb->Text);  // the whole letter
                } else if (typable(code) &&
                           (tb->MaxLength <= 0 || Utf8Length(tb->Text) < static_cast<std::size_t>(tb->MaxLength))) {
                    tb->Text += Utf8Encode(static_cast<char32_t>(code));
                } else {
                    // An untypable key or a full box changes nothing, so no Change event fires.
                    break;
                }
                if (tb->Change) tb->Change();
            } else if (ctl->kind() == ControlKind::CommandButton && (code == vbKeyReturn || code == vbKeySpace)) {
                if (ctl->Click) ctl->Click();
            }
            break;
    }
}

void Application::keyDown(int keyCode, int shift) {
    // A local copy, because handlers take the code by reference and may change it.
    dispatch([&] { int c = keyCode; routeKey(kKeyDown, c, shift); });
}
void Application::keyUp(int keyCode, int shift) {
    dispatch([&] { int c = keyCode; routeKey(kKeyUp, c, shift); });
}
void Application::keyPress(int keyAscii) {
    dispatch([&] { int c = keyAscii; routeKey(kKeyPress, c, 0); });
}

void Application::textInput(std::string_view utf8) {
    // Each character is its own keyPress and so its own event.
    for (char32_t c : utf8Decode(utf8))
        if (typable(static_cast<int>(c))) keyPress(static_cast<int>(c));
}

void Application::mouseWheel(int notches, int x, int y) {
    dispatch([&] {
        Form* form = formAt(x, y);
        if (!form) return;
        Control* ctl = controlAt(*form, x - form->Left, y - form->Top);
        // Each notch away scrolls up 3 lines (2 notches give ScrollBy(-6)); the wheel does nothing
        // over other controls or a plain form.
        if (ctl && ctl->kind() == ControlKind::TextBox) static_cast<TextBox*>(ctl)->ScrollBy(-3 * notches);
    });
}

void Application::requestClose() {
    dispatch([&] {
        // A program-supplied handler replaces the default entirely.
        if (onCloseRequest) {
            onCloseRequest();
            return;
        }
        // Unloading changes zorder_, so a front-to-back copy is walked.
        std::vector<Form*> order(zorder_.rbegin(), zorder_.rend());
        for (Form* f : order)
            if (!unload(*f, vbFormControlMenu)) return;
        quit();
    });
}

// ---------------------------------------------------------------- the loop

int Application::run() {
    while (!ended()) {
        // Every wake time is -1 when absent; the smallest non-negative one wins, and -1 overall
        // lets the backend wait without a deadline.
        long long wake = nextDeadline();
        const long long frame = refresh();
        if (frame >= 0 && (wake < 0 || frame < wake)) wake = frame;
        // A sound device left silent is released when due (one wake-up then, none after).
        const long long rest = platform::restSound(now());
        if (rest >= 0 && (wake < 0 || rest < wake)) wake = rest;
        backend_->waitAndDispatch(*this, wake);
        // Timers fire after each wait, whatever woke it.
        fireDueTimers();
    }
    // The exit code is 1 only after an untrapped error.
    return failed_ ? 1 : 0;
}

long long Application::refresh() {
    // Events and ticks only change the forms; whether that changed the picture is decided here,
    // once per turn of the loop, by comparing what the screen would show with what it shows.
    captureScreen(*current_);
    // Without a forced redraw and with the same picture as last shown, there is no frame to
    // present and no deadline.
    if (!needsRedraw_ && current_->bytes == shown_->bytes) return -1;
    const long long t = now();
    const int frame = backend_->framePeriodMs();
    // Frames are paced: with a 16 ms period, presented at 1000 and now 1010, this returns 1016 for
    // the loop to wake at.
    if (presentedAt_ >= 0 && frame > 0 && t < presentedAt_ + frame) return presentedAt_ + frame;
    backend_->present(*this);
    needsRedraw_ = false;
    presentedAt_ = t;
    // The swap keeps the presented picture in shown_ and reuses the old record as scratch.
    std::swap(shown_, current_);
    platform::soundFrameShown();  // a sound held for this frame starts now
    return -1;
}

// An interval below the backend's floor ticks at the floor: interval 1 with a floor of 10 ticks
// every 10 ms.
int Application::timerPeriod(int interval) const { return std::max(interval, backend_->timerFloorMs()); }

void TestBackend::waitAndDispatch(Application& app, long long deadlineMs) {
    // A pending close is delivered in place of a wait.
    if (closePending_) {
        closePending_ = false;
        app.requestClose();
        return;
    }
    // Nothing comes from outside: jump to the next deadline, or end when there is none.
    if (deadlineMs < 0) { app.quit(); return; }
    if (deadlineMs > now_) now_ = deadlineMs;
}

TestBackend& testBackend() {
    // Throws when another backend is installed.
    auto* tb = dynamic_cast<TestBackend*>(&BackendAccess::backend(Application::instance()));
    if (!tb) throw std::logic_error("this needs the test clock");
    return *tb;
}

int TestBackend::modalMsgBox(Application&, const MsgBoxInfo& box) {
    msgBoxLog.push_back(box);
    if (msgBoxResponder) return msgBoxResponder(box);
    // The low 3 bits give the button set apart from the icon bits (16 and up); Yes/No answers Yes,
    // and every other set, OK/Cancel included, answers OK.
    int kind = box.buttons & 7;
    if (kind == vbYesNo) return vbYes;
    return vbOK;
}

void TestBackend::advance(long long ms) {
    Application& app = Application::instance();
    // Advancing only makes sense while this clock drives the application.
    if (&BackendAccess::backend(app) != this) throw std::logic_error("advance() needs this clock installed");
    const long long target = now_ + ms;
    while (!app.ended()) {
        const long long due = BackendAccess::nextDeadline(app);
        // Timers due exactly at the target fire; later ones wait.
        if (due < 0 || due > target) break;
        // The clock stands at each due time while its tick runs, so handlers see their own due
        // time: from 0, advance(250) with a 100 ms timer fires at 100 and 200 and ends at 250.
        now_ = std::max(due, now_);
        BackendAccess::fireDueTimers(app);
    }
    now_ = target;
}

void TestBackend::typeKey(int keyCode, int keyAscii, int shift) {
    Application& app = Application::instance();
    app.keyDown(keyCode, shift);
    // Down, press and up are three separate events; no press is sent for a key code of 0 or less.
    if (keyAscii > 0) app.keyPress(keyAscii);
    app.keyUp(keyCode, shift);
}

void TestBackend::typeText(std::string_view utf8) {
    for (char32_t c : utf8Decode(utf8)) {
        // A non-ASCII character is sent as text input alone, with no key down or up.
        if (c >= 128) {
            Application::instance().textInput(Utf8Encode(c));
            continue;
        }
        const char ch = static_cast<char>(c);
        int key = ch;
        int shift = 0;
        // A lower-case letter takes its upper-case key code with no shift; an upper-case one adds
        // the shift mask. 'a' gives key 65, character 97; 'A' gives key 65, character 65, shift 1.
        if (ch >= 'a' && ch <= 'z') key = ch - 'a' + 'A';
        else if (ch >= 'A' && ch <= 'Z') shift = vbShiftMask;
        typeKey(key, ch, shift);
    }
}

}  // namespace forms
