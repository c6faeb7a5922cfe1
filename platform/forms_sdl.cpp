/*
 * Connects the forms layer to SDL. Free functions translate SDL keys, modifiers and mouse buttons
 * into the toolkit's codes. SdlBackend owns one resizable window and renderer whose logical size
 * follows the application's screen, converted from twips to pixels. waitAndDispatch blocks until
 * an event arrives or the next timer deadline passes, and handle passes each event to the
 * Application in twips; present syncs the title and size, draws, then picks the cursor.
 * modalMsgBox runs its own event loop on the same layout the drawing uses, until a click, key or
 * quit gives an answer. The last mouse position, in logical pixels, is shared by wheel handling
 * and cursor choice, and cursors_ keeps one SDL cursor per icon picture while that picture lives.
 */
#include "forms_sdl.h"

#include "display_lost.h"
#include "forms_render.h"
#include "render_device.h"
#include "video_start.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <stdexcept>
#include <string>
#include <unordered_map>

namespace forms {

// ---------------------------------------------------------------- input translation

int toolkitKeyCode(SDL_Keycode key) {
    // SDL's keycodes are consecutive within each of these ranges, so the offset from the first key
    // gives the code. Letters give the upper-case code whether or not Shift is held.
    if (key >= SDLK_a && key <= SDLK_z) return 'A' + (key - SDLK_a);
    if (key >= SDLK_0 && key <= SDLK_9) return '0' + (key - SDLK_0);
    if (key >= SDLK_F1 && key <= SDLK_F12) return vbKeyF1 + (key - SDLK_F1);
    // Keypad 1 to 9 take consecutive codes from 97; keypad 0 is listed below at 96.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 97 + (key - SDLK_KP_1);
    switch (key) {
        case SDLK_BACKSPACE: return vbKeyBack;
        case SDLK_TAB: return vbKeyTab;
        case SDLK_RETURN: case SDLK_KP_ENTER: return vbKeyReturn;
        case SDLK_LSHIFT: case SDLK_RSHIFT: return vbKeyShift;
        case SDLK_LCTRL: case SDLK_RCTRL: return vbKeyControl;
        case SDLK_LALT: case SDLK_RALT: return vbKeyMenu;
        case SDLK_PAUSE: return 19;
        case SDLK_CAPSLOCK: return 20;
        case SDLK_ESCAPE: return vbKeyEscape;
        case SDLK_SPACE: return vbKeySpace;
        case SDLK_PAGEUP: return vbKeyPageUp;
        case SDLK_PAGEDOWN: return vbKeyPageDown;
        case SDLK_END: return vbKeyEnd;
        case SDLK_HOME: return vbKeyHome;
        case SDLK_LEFT: return vbKeyLeft;
        case SDLK_UP: return vbKeyUp;
        case SDLK_RIGHT: return vbKeyRight;
        case SDLK_DOWN: return vbKeyDown;
        case SDLK_INSERT: return 45;
        case SDLK_DELETE: return vbKeyDelete;
        case SDLK_KP_0: return 96;
        case SDLK_KP_MULTIPLY: return 106;
        case SDLK_KP_PLUS: return 107;
        case SDLK_KP_MINUS: return 109;
        case SDLK_KP_PERIOD: return 110;
        case SDLK_KP_DIVIDE: return 111;
        case SDLK_NUMLOCKCLEAR: return 144;
        case SDLK_SCROLLLOCK: return 145;
        case SDLK_SEMICOLON: return 186;
        case SDLK_EQUALS: return 187;
        case SDLK_COMMA: return 188;
        case SDLK_MINUS: return 189;
        case SDLK_PERIOD: return 190;
        case SDLK_SLASH: return 191;
        case SDLK_BACKQUOTE: return 192;
        case SDLK_LEFTBRACKET: return 219;
        case SDLK_BACKSLASH: return 220;
        case SDLK_RIGHTBRACKET: return 221;
        case SDLK_QUOTE: return 222;
        // Unlisted keys give 0, and handle sends no key event for them.
        default: return 0;
    }
}

// KMOD_SHIFT, KMOD_CTRL and KMOD_ALT each cover both sides, so right Shift with left Ctrl gives
// vbShiftMask | vbCtrlMask.
int toolkitShift(Uint16 mod) {
    int s = 0;
    if (mod & KMOD_SHIFT) s |= vbShiftMask;
    if (mod & KMOD_CTRL) s |= vbCtrlMask;
    if (mod & KMOD_ALT) s |= vbAltMask;
    return s;
}

// Buttons beyond these three give 0, and handle then drops the whole event.
int toolkitButton(Uint8 b) {
    switch (b) {
        case SDL_BUTTON_LEFT: return vbLeftButton;
        case SDL_BUTTON_RIGHT: return vbRightButton;
        case SDL_BUTTON_MIDDLE: return vbMiddleButton;
        default: return 0;
    }
}

// Gives every button held during a motion, unlike toolkitButton, which maps the single button of a
// press or release.
int toolkitButtons(Uint32 state) {
    int m = 0;
    if (state & SDL_BUTTON_LMASK) m |= vbLeftButton;
    if (state & SDL_BUTTON_RMASK) m |= vbRightButton;
    if (state & SDL_BUTTON_MMASK) m |= vbMiddleButton;
    return m;
}

// Only these keys make a key press straight from the key-down. Other characters reach the
// application as SDL_TEXTINPUT in handle.
int keyPressFromKeyDown(SDL_Keycode key) {
    switch (key) {
        case SDLK_RETURN: case SDLK_KP_ENTER: return vbKeyReturn;
        case SDLK_ESCAPE: return vbKeyEscape;
        case SDLK_BACKSPACE: return vbKeyBack;
        case SDLK_TAB: return vbKeyTab;
        default: return 0;
    }
}

// ---------------------------------------------------------------- the backend

namespace {

// Truncating division with a floor of 1, so a zero or tiny screen size still gives a size of at
// least one pixel.
int pixels(int twips) { return std::max(1, twips / TwipsPerPixel); }

class SdlBackend : public Backend {
public:
    // Video starts first, then the window, then the renderer. Each failure undoes what was already
    // made and throws with SDL's error text.
    explicit SdlBackend(Application& app) {
        if (std::string why; !platform::StartVideo(why)) throw std::runtime_error(why);
        platform::EndAtOnceWhenDisplayLost();
        logicalW_ = pixels(app.screenWidth);
        logicalH_ = pixels(app.screenHeight);
        title_ = app.Title;
        window_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, logicalW_,
                                   logicalH_, SDL_WINDOW_RESIZABLE);
        if (!window_) {
            std::string why = SDL_GetError();
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("cannot open the window: " + why);
        }
        // Vsync off: presenting must not block the one thread that also runs the timers.
        SDL_SetHint(SDL_HINT_RENDER_VSYNC, "0");
        renderer_ = platform::CreateWindowRenderer(window_, SDL_RENDERER_ACCELERATED);
        if (!renderer_) {
            std::string why = SDL_GetError();
            SDL_DestroyWindow(window_);
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            throw std::runtime_error("cannot draw in the window: " + why);
        }
        // With a logical size, SDL scales the drawing to the resized window, and mouse positions
        // arrive in screen pixels.
        SDL_RenderSetLogicalSize(renderer_, logicalW_, logicalH_);
        arrow_ = SDL_CreateSystemCursor(SDL_SYSTEM_CURSOR_ARROW);
        // Keeps text input on for the backend's whole life, so typed characters come as
        // SDL_TEXTINPUT events.
        SDL_StartTextInput();
    }

    // The arrow is set back before the icon cursors are freed, so none of them is still active.
    // The render cache is dropped while its renderer still exists.
    ~SdlBackend() override {
        SDL_StopTextInput();
        if (arrow_) SDL_SetCursor(arrow_);
        for (auto& [p, e] : cursors_) SDL_FreeCursor(e.cursor);
        if (arrow_) SDL_FreeCursor(arrow_);
        dropRenderCache(renderer_);
        SDL_DestroyRenderer(renderer_);
        SDL_DestroyWindow(window_);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }

    long long nowMs() override { return static_cast<long long>(SDL_GetTicks64()); }
    // An event's 32-bit time stamp on the 64-bit clock: the time nearest now with those low bits.
    static long long madeAt(Uint32 stamp) {
        // Example: now = 4294967301 (2^32 + 5) and stamp = 4294967294. Then stamp - 5 as Sint32 is
        // -7, so the result is 4294967294: the stamp taken just before the 32-bit wrap.
        const auto now = static_cast<long long>(SDL_GetTicks64());
        return now + static_cast<Sint32>(stamp - static_cast<Uint32>(now));
    }
    int timerFloorMs() const override { return kTimerFloorMs; }
    int framePeriodMs() const override {
        SDL_DisplayMode mode{};
        const int display = SDL_GetWindowDisplayIndex(window_);
        // A refresh rate of 0 means unknown, and so does a failed query; both fall back to the
        // default.
        int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
        if (hz <= 0) hz = kDefaultRefreshHz;
        // At 60 Hz: (1000 + 59) / 60 = 17 ms, where plain division would give 16.
        return (1000 + hz - 1) / hz;  // rounded up: never two presents in one refresh
    }

    void waitAndDispatch(Application& app, long long deadlineMs) override {
        // The last form has gone: the program ends as a normal end.
        if (BackendAccess::loadedForms(app).empty()) {
            app.quit();
            return;
        }
        // A timer may have moved a control under the mouse or changed its icon.
        updateCursor(app);
        int timeout = -1;
        // A timeout of -1 waits forever. Clamping to 0 turns an overdue deadline into a check that
        // does not block, and the INT_MAX cap keeps a distant deadline from overflowing the int.
        if (deadlineMs >= 0) timeout = static_cast<int>(std::clamp(deadlineMs - nowMs(), 0LL, static_cast<long long>(INT_MAX)));
        SDL_Event e;
        // With no event before the timeout, this returns so the caller can run the due timer.
        if (!SDL_WaitEventTimeout(&e, timeout)) return;
        handle(app, e);
        // What else is waiting, as long as no timer is due.
        while (!app.ended() && (deadlineMs < 0 || nowMs() < deadlineMs) && SDL_PollEvent(&e)) handle(app, e);
    }

    // Each pass first lets the application refresh the screen, then lays the box out again with
    // the current logical size, which that refresh may have changed. The loop ends only when some
    // event sets a non-zero answer.
    int modalMsgBox(Application& app, const MsgBoxInfo& box) override {
        int answer = 0, pressed = 0;
        bool closeAfter = false;
        while (answer == 0) {
            // A value of 0 or more is when a held-back present is due; a negative value means none
            // is waiting.
            const long long frameDue = BackendAccess::refresh(app);
            const MsgBoxLayout l = layoutMsgBox(box, logicalW_, logicalH_);
            SDL_Event e;
            if (frameDue >= 0) {
                // A present held back to the next refresh: wake for it.
                if (!SDL_WaitEventTimeout(&e, static_cast<int>(std::clamp(frameDue - nowMs(), 0LL, 1000LL)))) continue;
            } else if (!SDL_WaitEvent(&e)) {
                answer = l.buttons.back().answer;  // no more events can come
                break;
            }
            switch (e.type) {
                case SDL_QUIT:
                    // A close request answers with the last (cancel) button, and the quit is
                    // posted again after the loop so the program still closes.
                    answer = l.buttons.back().answer;
                    closeAfter = true;
                    break;
                case SDL_MOUSEBUTTONDOWN:
                    // Only the button that was pressed counts. Pressing one button and releasing
                    // over another, or outside, answers nothing.
                    if (e.button.button == SDL_BUTTON_LEFT) pressed = msgBoxButtonAt(l, e.button.x, e.button.y);
                    break;
                case SDL_MOUSEBUTTONUP:
                    if (e.button.button == SDL_BUTTON_LEFT) {
                        const int at = msgBoxButtonAt(l, e.button.x, e.button.y);
                        if (at != 0 && at == pressed) answer = at;
                        pressed = 0;
                    }
                    break;
                case SDL_MOUSEMOTION:
                    // Only records the position for the cursor; the forms get no mouse move while
                    // the box is open.
                    noteMouse(e.motion.x, e.motion.y);
                    break;
                case SDL_KEYDOWN:
                    // Keys that keyAnswer does not map give 0, so the loop goes on.
                    answer = keyAnswer(l, e.key.keysym.sym);
                    break;
                default:
                    // Window and reset events are still handled, so the screen behind the box is
                    // drawn again.
                    windowEvent(app, e);
                    break;
            }
        }
        // The letter that answered must not reach the form as typed text afterwards.
        SDL_PumpEvents();
        SDL_FlushEvent(SDL_TEXTINPUT);
        if (closeAfter) {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
        }
        BackendAccess::invalidate(app);
        return answer;
    }

    bool closeRequested(Application&) override {
        // Looking pumps the window system's events, so it is done every few milliseconds only.
        const Uint64 now = SDL_GetTicks64();
        // The check runs at most once every kCloseLookMs; in between, the last result is returned.
        if (now - closeLookedAt_ >= kCloseLookMs) {
            closeLookedAt_ = now;
            SDL_PumpEvents();  // also turns a terminate signal that came into its quit event
            closeWaiting_ = SDL_HasEvent(SDL_QUIT) == SDL_TRUE;
        }
        return closeWaiting_;
    }

    // The window is synced first so the logical size matches the screen being drawn.
    void present(Application& app) override {
        syncWindow(app);
        render(app, renderer_);
        SDL_RenderPresent(renderer_);
        updateCursor(app);
    }

private:
    // Enter picks the first button and Escape the last. Y and N count only when the box has that
    // button; for example, Y on an OK-only box gives 0.
    static int keyAnswer(const MsgBoxLayout& l, SDL_Keycode key) {
        auto has = [&](int a) {
            return std::any_of(l.buttons.begin(), l.buttons.end(), [a](const auto& b) { return b.answer == a; });
        };
        switch (key) {
            case SDLK_RETURN: case SDLK_KP_ENTER: return l.buttons.front().answer;
            case SDLK_ESCAPE: return l.buttons.back().answer;
            case SDLK_y: return has(vbYes) ? vbYes : 0;
            case SDLK_n: return has(vbNo) ? vbNo : 0;
            default: return 0;
        }
    }

    void noteMouse(int x, int y) {
        mouseX_ = x;
        mouseY_ = y;
        mouseInside_ = true;
    }

    // Events that only ask for drawing again; true when it was one.
    bool windowEvent(Application& app, const SDL_Event& e) {
        // The renderer's textures are gone, so its cache is dropped and the screen is marked for
        // drawing again.
        if (e.type == SDL_RENDER_TARGETS_RESET || e.type == SDL_RENDER_DEVICE_RESET) {
            dropRenderCache(renderer_);
            BackendAccess::invalidate(app);
            return true;
        }
        if (e.type != SDL_WINDOWEVENT) return false;
        switch (e.window.event) {
            // Enter and leave only track whether the mouse is inside. Any other window event, such
            // as a resize or expose, asks for a redraw.
            case SDL_WINDOWEVENT_LEAVE: mouseInside_ = false; break;
            case SDL_WINDOWEVENT_ENTER: mouseInside_ = true; break;
            default: BackendAccess::invalidate(app); break;
        }
        return true;
    }

    void handle(Application& app, const SDL_Event& e) {
        // SDL gives mouse positions in the logical (screen) pixels already, past any scaling.
        constexpr int T = TwipsPerPixel;
        switch (e.type) {
            case SDL_QUIT:
                // Cleared because this quit has now been delivered; closeRequested reads the queue
                // again at its next check.
                closeWaiting_ = false;
                app.requestClose();
                break;
            case SDL_MOUSEMOTION:
                noteMouse(e.motion.x, e.motion.y);
                // Positions are multiplied by T to give twips. The modifiers are read here because
                // motion events carry none.
                app.mouseMove(toolkitButtons(e.motion.state), e.motion.x * T, e.motion.y * T, toolkitShift(SDL_GetModState()));
                updateCursor(app);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                const int b = toolkitButton(e.button.button);
                if (b == 0) break;
                noteMouse(e.button.x, e.button.y);
                const int shift = toolkitShift(SDL_GetModState());
                // Only the press passes its event time, moved onto the 64-bit clock by madeAt; the
                // release goes without one.
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    BackendAccess::mouseDownAt(app, madeAt(e.button.timestamp), b, e.button.x * T, e.button.y * T, shift);
                else app.mouseUp(b, e.button.x * T, e.button.y * T, shift);
                break;
            }
            case SDL_KEYDOWN: {
                const int shift = toolkitShift(e.key.keysym.mod);
                // One key can give both events: Enter gives keyDown(vbKeyReturn) and then
                // keyPress(vbKeyReturn).
                if (const int code = toolkitKeyCode(e.key.keysym.sym)) app.keyDown(code, shift);
                if (const int ascii = keyPressFromKeyDown(e.key.keysym.sym)) app.keyPress(ascii);
                break;
            }
            case SDL_KEYUP:
                if (const int code = toolkitKeyCode(e.key.keysym.sym)) app.keyUp(code, toolkitShift(e.key.keysym.mod));
                break;
            case SDL_TEXTINPUT:
                app.textInput(e.text.text);  // UTF-8: Latvian letters come only this way
                break;
            case SDL_MOUSEWHEEL: {
                // Flipped scrolling is reversed so a positive count always means the same
                // direction. The wheel is sent at the last position noted, and only while the
                // mouse is inside the window.
                const int notches = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -e.wheel.y : e.wheel.y;
                if (notches != 0 && mouseInside_) app.mouseWheel(notches, mouseX_ * T, mouseY_ * T);
                break;
            }
            default:
                windowEvent(app, e);
                break;
        }
    }

    // SDL is called only when the title or the size has changed since the last present.
    void syncWindow(Application& app) {
        if (app.Title != title_) {
            title_ = app.Title;
            SDL_SetWindowTitle(window_, title_.c_str());
        }
        const int w = pixels(app.screenWidth), h = pixels(app.screenHeight);
        if (w != logicalW_ || h != logicalH_) {
            logicalW_ = w;
            logicalH_ = h;
            SDL_RenderSetLogicalSize(renderer_, w, h);
        }
    }

    // The picture under the mouse: the control's MouseIcon, else the form's; none over a box.
    PicturePtr iconUnderMouse(Application& app) const {
        // Outside the window, or while a box is open, there is no icon, so updateCursor shows the
        // arrow.
        if (!mouseInside_ || BackendAccess::openMsgBox(app)) return nullptr;
        const int x = mouseX_ * TwipsPerPixel, y = mouseY_ * TwipsPerPixel;
        Form* f = BackendAccess::formAt(app, x, y);
        if (!f) return nullptr;
        // controlAt takes coordinates in twips relative to the form.
        Control* c = controlAt(*f, x - f->Left, y - f->Top);
        return c && c->MouseIcon ? c->MouseIcon : f->MouseIcon;
    }

    // Entries are keyed by the picture's address. If an entry's picture has expired, a new picture
    // may now have the same address, so the old cursor is freed and a new one made instead of
    // reusing it.
    SDL_Cursor* cursorFor(const PicturePtr& pic) {
        auto it = cursors_.find(pic.get());
        if (it != cursors_.end() && !it->second.owner.expired()) return it->second.cursor;
        if (it != cursors_.end()) {
            // Clearing current_ makes updateCursor set the new cursor even if it has the same
            // pointer value.
            if (it->second.cursor == current_) current_ = nullptr;
            SDL_FreeCursor(it->second.cursor);
            cursors_.erase(it);
        }
        // A picture with no surface gives nullptr, and updateCursor then shows the arrow.
        if (!pic->surface()) return nullptr;
        // Icons point with their centre.
        SDL_Cursor* c = SDL_CreateColorCursor(pic->surface(), pic->width() / 2, pic->height() / 2);
        // A failed creation is not cached, so it is tried again on the next update.
        if (c) cursors_.emplace(pic.get(), CursorEntry{pic, c});
        return c;
    }

    // SDL_SetCursor is called only when the wanted cursor changes. Afterwards, cursors whose
    // pictures have expired are freed, except the one showing now.
    void updateCursor(Application& app) {
        const PicturePtr icon = iconUnderMouse(app);
        SDL_Cursor* want = icon ? cursorFor(icon) : nullptr;
        if (!want) want = arrow_;
        if (want != current_) {
            SDL_SetCursor(want);
            current_ = want;
        }
        for (auto it = cursors_.begin(); it != cursors_.end();) {
            if (it->second.owner.expired() && it->second.cursor != current_) {
                SDL_FreeCursor(it->second.cursor);
                it = cursors_.erase(it);
            } else {
                ++it;
            }
        }
    }

    // The weak owner lets the cache see when a picture is gone without keeping that picture alive.
    struct CursorEntry {
        std::weak_ptr<const platform::Picture> owner;
        SDL_Cursor* cursor;
    };

    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    std::string title_;
    int logicalW_ = 0, logicalH_ = 0;
    int mouseX_ = 0, mouseY_ = 0;  // logical pixels
    bool mouseInside_ = false;
    // Each entry's owner confirms that the address still belongs to the same picture.
    std::unordered_map<const platform::Picture*, CursorEntry> cursors_;
    SDL_Cursor* arrow_ = nullptr;
    // The cursor last given to SDL_SetCursor; nullptr forces the next update to set one.
    SDL_Cursor* current_ = nullptr;
    static constexpr Uint64 kCloseLookMs = 10;
    Uint64 closeLookedAt_ = 0;
    // The result of the last check in closeRequested, returned until the next check.
    bool closeWaiting_ = false;
};

}  // namespace

// Throws std::runtime_error when video, the window or the renderer cannot be started.
std::unique_ptr<Backend> makeSdlBackend(Application& app) { return std::make_unique<SdlBackend>(app); }

}  // namespace forms
