/*
 * Checks the SDL backend: first the pure functions that turn SDL key codes, modifier bits and
 * mouse buttons into toolkit numbers, then the real backend on SDL's dummy video driver. The
 * fixture installs that backend, synthetic events are put into SDL's queue, and one
 * waitAndDispatch call hands them to the forms, whose handlers log what they saw as strings. The
 * cases cover double-click timing from event time stamps, UTF-8 text input, closing the window, a
 * modal message box that drains its own input, and timers on the real clock.
 */
#include "forms.h"
#include "forms_render.h"
#include "forms_sdl.h"
#include "forms_test_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace forms;

namespace {

// Letters map to their upper-case ASCII code (a to 65) and keypad digits to 96 through 105. Return
// and keypad Enter both give 13, and left and right modifier keys give the same code. Unknown keys
// and keys with no mapping, such as audio play, give 0.
TEST(ToolkitInput, KeyCodes) {
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_a, 65}, {SDLK_z, 90}, {SDLK_0, 48}, {SDLK_9, 57}, {SDLK_F1, 112}, {SDLK_F2, 113},
        {SDLK_F12, 123}, {SDLK_ESCAPE, 27}, {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_SPACE, 32},
        {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9}, {SDLK_LEFT, 37}, {SDLK_UP, 38}, {SDLK_RIGHT, 39},
        {SDLK_DOWN, 40}, {SDLK_LSHIFT, 16}, {SDLK_RCTRL, 17}, {SDLK_LALT, 18}, {SDLK_DELETE, 46},
        {SDLK_KP_0, 96}, {SDLK_KP_1, 97}, {SDLK_KP_9, 105}, {SDLK_PAGEDOWN, 34}, {SDLK_HOME, 36},
        {SDLK_UNKNOWN, 0}, {SDLK_AUDIOPLAY, 0},
    };
    // The key name goes into the failure message, so a broken row names its key.
    for (auto [key, code] : cases) EXPECT_EQ(toolkitKeyCode(key), code) << SDL_GetKeyName(key);
}

// Only keys whose character never arrives as SDL text input give a press on key down. Letters and
// space give 0 because their press comes from the SDL_TEXTINPUT event that follows; the
// mouse-and-keys test shows one keydown plus text producing exactly one press.
TEST(ToolkitInput, CharactersThatComeWithTheKeyDown) {
    const std::pair<SDL_Keycode, int> cases[] = {
        {SDLK_RETURN, 13}, {SDLK_KP_ENTER, 13}, {SDLK_ESCAPE, 27}, {SDLK_BACKSPACE, 8}, {SDLK_TAB, 9},
        {SDLK_a, 0}, {SDLK_SPACE, 0}, {SDLK_F1, 0}, {SDLK_LEFT, 0},  // these come as text input or not at all
    };
    for (auto [key, ascii] : cases) EXPECT_EQ(keyPressFromKeyDown(key), ascii) << SDL_GetKeyName(key);
}

TEST(ToolkitInput, ShiftStateAndButtons) {
    EXPECT_EQ(toolkitShift(KMOD_NONE), 0);
    EXPECT_EQ(toolkitShift(KMOD_LSHIFT), vbShiftMask);
    EXPECT_EQ(toolkitShift(KMOD_RCTRL | KMOD_RSHIFT), vbShiftMask | vbCtrlMask);
    // Num and Caps lock bits are dropped, so only the Alt mask is left.
    EXPECT_EQ(toolkitShift(KMOD_LALT | KMOD_NUM | KMOD_CAPS), vbAltMask);
    EXPECT_EQ(toolkitButton(SDL_BUTTON_LEFT), 1);
    EXPECT_EQ(toolkitButton(SDL_BUTTON_RIGHT), 2);
    EXPECT_EQ(toolkitButton(SDL_BUTTON_MIDDLE), 4);
    // X1 has no toolkit number, so it maps to 0; the masks below add up the mapped numbers, so
    // left plus right gives 1 + 2 = 3.
    EXPECT_EQ(toolkitButton(SDL_BUTTON_X1), 0);
    EXPECT_EQ(toolkitButtons(SDL_BUTTON_LMASK | SDL_BUTTON_RMASK), 3);
    EXPECT_EQ(toolkitButtons(SDL_BUTTON_MMASK), 4);
}

// The real backend on SDL's dummy video driver: events pushed into SDL's queue.
struct Desk : Form {
    std::vector<std::string> got;
    Timer clock{*this, "clock", 0, false};
    // The size is set in twips, scaled from 800 by 600 pixels, the same size the message box
    // layout uses below.
    Desk() : Form("Desk") { Width = 800 * TwipsPerPixel; Height = 600 * TwipsPerPixel; }
    void note(const std::string& s) { got.push_back(s); }
    void Form_MouseDown(int b, int s, float x, float y) override {
        // Coordinates arrive in twips as floats and are cut to whole numbers so the log can be
        // compared exactly.
        note("down " + std::to_string(b) + " " + std::to_string(s) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    }
    void Form_MouseUp(int b, int, float x, float y) override {
        note("up " + std::to_string(b) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    }
    void Form_KeyDown(int& k, int s) override { note("keydown " + std::to_string(k) + " " + std::to_string(s)); }
    void Form_KeyUp(int& k, int) override { note("keyup " + std::to_string(k)); }
    void Form_KeyPress(int& k) override { note("press " + std::to_string(k)); }
    void Form_Unload(int&) override { note("unload"); }
};

// Clicks and double clicks alone, over the desk.
struct Pad : Form {
    std::vector<std::string> got;
    Pad() : Form("Pad") { Width = 800 * TwipsPerPixel; Height = 600 * TwipsPerPixel; }
    void Form_Click() override { got.push_back("click"); }
    void Form_DblClick() override { got.push_back("dbl"); }
};

class SdlBackendTest : public ::testing::Test {
protected:
    // The hint must be set before the backend is made so SDL video starts on the dummy driver. The
    // first reset clears the previous test, the second installs the SDL backend, the flush drops
    // events left over from SDL start-up, and the shown Desk is the form that receives the input.
    void SetUp() override {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
        Application& app = Application::instance();
        app.reset();
        app.reset(makeSdlBackend(app));
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
        the<Desk>().Show();
    }
    void TearDown() override { Application::instance().reset(); }

    // A failed ASSERT here leaves only this helper, not the calling test.
    static void push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1); }
    static void pushButton(Uint32 type, Uint8 button, int x, int y) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.x = x;
        e.button.y = y;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    static void pushKey(Uint32 type, SDL_Keycode key, Uint16 mod = 0) {
        SDL_Event e{};
        e.type = type;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        push(e);
    }
    static void pushText(const char* text) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        // SDL_strlcpy cuts the text to the event's fixed buffer and always ends it with a NUL.
        SDL_strlcpy(e.text.text, text, sizeof e.text.text);
        push(e);
    }
    static void pushQuit() {
        SDL_Event e{};
        e.type = SDL_QUIT;
        push(e);
    }
    // Delivers what is queued (the deadline is now, so it does not wait).
    static void deliver() {
        Application& app = Application::instance();
        // The deadline passed to waitAndDispatch is 100 ms after the application's current time.
        BackendAccess::backend(app).waitAndDispatch(app, app.now() + 100);
    }
};

// The expected log implies 15 twips per pixel: pixel (40,30) becomes (600,450) and x 41 becomes
// 615. Shift on the key down gives shift state 1, the text "A" gives press 65, Return makes its
// own press 13, and F1 makes no press at all.
TEST_F(SdlBackendTest, MouseAndKeysReachTheFormInToolkitTerms) {
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 40, 30);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_RIGHT, 41, 30);
    pushKey(SDL_KEYDOWN, SDLK_a, KMOD_LSHIFT);
    pushText("A");
    pushKey(SDL_KEYUP, SDLK_a);
    pushKey(SDL_KEYDOWN, SDLK_RETURN);
    pushKey(SDL_KEYDOWN, SDLK_F1);
    deliver();
    const std::vector<std::string> want = {
        "down 2 0 600 450", "up 2 615 450", "keydown 65 1", "press 65", "keyup 65",
        "keydown 13 0", "press 13", "keydown 112 0",
    };
    EXPECT_EQ(the<Desk>().got, want);
}

// Two presses are a double click by when the player made them (the events' time stamps), not by
// when the program got to them: after a long handler both may be handled at once.
TEST_F(SdlBackendTest, ADoubleClickIsTimedByWhenThePressesWereMade) {
    struct Case {
        const char* what;
        Uint32 secondPressAfterMs;
        std::vector<std::string> got;
    };
    const Case cases[] = {
        {"quick presses", 100, {"click", "dbl"}},
        {"presses far apart, handled together", 5000, {"click", "click"}},
    };
    Pad& pad = the<Pad>();
    pad.Show();
    // The base is set a minute past SDL's current time, and each case moves it another minute, so
    // no press can pair with one from an earlier case.
    Uint32 base = SDL_GetTicks() + 60000;  // each case far from the one before
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        pad.got.clear();
        const struct { Uint32 type, at; } presses[] = {
            {SDL_MOUSEBUTTONDOWN, base}, {SDL_MOUSEBUTTONUP, base + 20},
            {SDL_MOUSEBUTTONDOWN, base + c.secondPressAfterMs}, {SDL_MOUSEBUTTONUP, base + c.secondPressAfterMs + 20},
        };
        for (const auto& p : presses) {
            SDL_Event e{};
            e.type = p.type;
            e.button.timestamp = p.at;  // SDL_PeepEvents keeps it; SDL_PushEvent would not
            e.button.button = SDL_BUTTON_LEFT;
            e.button.state = p.type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
            e.button.x = e.button.y = 40;
            // With SDL_ADDEVENT, SDL_PeepEvents returns how many events it added, which is 1 for
            // each press or release.
            ASSERT_EQ(SDL_PeepEvents(&e, 1, SDL_ADDEVENT, 0, 0), 1);
        }
        // All four events are handled in one call, so only their time stamps, 100 ms versus 5000
        // ms apart, decide between a double click and two clicks.
        deliver();
        EXPECT_EQ(pad.got, c.got);
        base += 60000;
    }
}

// Typed text comes as UTF-8 text input: Latvian letters reach a text box whole.
TEST_F(SdlBackendTest, TextInputCarriesLatvianLettersIntoATextBox) {
    struct Entry : Form {
        TextBox name{*this, "name"};
        Entry() : Form("Entry") { Width = 800 * TwipsPerPixel; Height = 600 * TwipsPerPixel; name.Move(0, 0, 3000, 400); }
    };
    the<Entry>().Show();
    // Pixel (10,10) is (150,150) in twips, inside the box at (0,0) sized 3000 by 400, so this
    // click gives the box the focus.
    pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 10, 10);
    pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 10, 10);
    pushText("J\u0101nis ");
    pushText("\u0160\u0137\u0113\u017e");
    // Backspace removes the whole last letter, the two-byte UTF-8 ž, not a single byte, so the
    // expected text keeps Šķē and then ģļ.
    pushKey(SDL_KEYDOWN, SDLK_BACKSPACE);
    pushText("\u0123\u013c");
    deliver();
    EXPECT_EQ(the<Entry>().name.Text, "J\u0101nis \u0160\u0137\u0113\u0123\u013c");
}

TEST_F(SdlBackendTest, ClosingTheWindowUnloadsTheFormsAndEnds) {
    pushQuit();
    deliver();
    EXPECT_TRUE(Application::instance().ended());
    EXPECT_FALSE(Application::instance().isLoaded<Desk>());
}

TEST_F(SdlBackendTest, MessageBoxTakesOnlyItsOwnInput) {
    struct Case {
        const char* what;
        int style;
        std::function<void()> input;
        int answer;
    };
    // Uses the same prompt, style and title as the MsgBox call and the 800 by 600 screen to find a
    // button's centre in pixels; index 1 is the second button, No in a Yes/No box.
    auto at = [](int style, int index) {
        const SDL_Rect r = layoutMsgBox({"Vai tu esi pareizs?", style, "Tuvolk"}, 800, 600).buttons.at(index).rect;
        return SDL_Point{r.x + r.w / 2, r.y + r.h / 2};
    };
    const std::vector<Case> cases = {
        {"Enter takes the first button", vbYesNo, [] { pushKey(SDL_KEYDOWN, SDLK_RETURN); }, vbYes},
        {"Esc takes No", vbYesNo, [] { pushKey(SDL_KEYDOWN, SDLK_ESCAPE); }, vbNo},
        {"Esc takes OK alone", vbOKOnly, [] { pushKey(SDL_KEYDOWN, SDLK_ESCAPE); }, vbOK},
        {"N key", vbYesNo, [] { pushKey(SDL_KEYDOWN, SDLK_n); pushText("n"); }, vbNo},
        {"Y key", vbYesNo | vbQuestion, [] { pushKey(SDL_KEYDOWN, SDLK_y); pushText("y"); }, vbYes},
        {"Y key means nothing to an OK box", vbOKOnly, [] { pushKey(SDL_KEYDOWN, SDLK_y); pushKey(SDL_KEYDOWN, SDLK_RETURN); }, vbOK},
        {"a click on No", vbYesNo,
         [&] {
             const SDL_Point p = at(vbYesNo, 1);
             pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, p.x, p.y);
             pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, p.x, p.y);
         },
         vbNo},
        {"a release without its press answers nothing", vbYesNo,
         [&] {
             // The release has no press of its own and the press at (5,5) lands outside the
             // buttons, so only Return answers, choosing the first button, Yes.
             const SDL_Point p = at(vbYesNo, 1);
             pushButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, p.x, p.y);
             pushButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 5, 5);
             pushKey(SDL_KEYDOWN, SDLK_RETURN);
         },
         vbYes},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Desk& desk = the<Desk>();
        desk.got.clear();
        // The input is queued before MsgBox is called, so the box's own loop finds it already
        // waiting.
        c.input();
        EXPECT_EQ(MsgBox("Vai tu esi pareizs?", c.style, "Tuvolk"), c.answer);
        // After returning, no message box is left open.
        EXPECT_EQ(BackendAccess::openMsgBox(Application::instance()), nullptr);
        pushKey(SDL_KEYUP, SDLK_RETURN);  // something for deliver() to find
        deliver();
        // Nothing of the box's input reached the form, not even the letter typed.
        EXPECT_EQ(desk.got, std::vector<std::string>{"keyup 13"});
    }
}

TEST_F(SdlBackendTest, ClosingTheWindowDuringABoxAnswersItThenCloses) {
    pushQuit();
    // The close request answers the Yes/No box with No, and the end of the program waits for the
    // next delivery.
    EXPECT_EQ(MsgBox("Saglabaat?", vbYesNo, "Tuvolk"), vbNo);
    EXPECT_FALSE(Application::instance().ended());
    deliver();
    EXPECT_TRUE(Application::instance().ended());
    EXPECT_FALSE(Application::instance().isLoaded<Desk>());
}

// The box waits for its answer without running the program's timers meanwhile.
TEST_F(SdlBackendTest, TimersWaitWhileABoxIsOpen) {
    Desk& desk = the<Desk>();
    int ticks = 0;
    desk.clock.OnTimer = [&] { ++ticks; };
    desk.clock.Interval = 5;
    desk.clock.Enabled = true;
    // SDL_PushEvent can be called from another thread, so the answer arrives about 80 ms after the
    // box starts waiting.
    std::thread answerLater([] {
        std::this_thread::sleep_for(std::chrono::milliseconds(80));
        pushKey(SDL_KEYDOWN, SDLK_RETURN);
    });
    const long long start = Application::instance().now();
    EXPECT_EQ(MsgBox("Gaidi.", vbOKOnly, "Tuvolk"), vbOK);
    answerLater.join();
    EXPECT_GE(Application::instance().now() - start, 70);
    // Although the 5 ms interval has passed many times, no tick ran while the box waited.
    EXPECT_EQ(ticks, 0);
    // A single call fires the overdue timer once.
    BackendAccess::fireDueTimers(Application::instance());
    EXPECT_EQ(ticks, 1) << "a late timer ticks once, not once for each missed interval";
}

// On the real clock "1 ms" means as soon as the clock can: the tick is due at the floor.
TEST_F(SdlBackendTest, AShortTimerIsDueAtTheClockFloor) {
    Application& app = Application::instance();
    Timer& clock = the<Desk>().clock;
    // The intervals lie below the floor, just under it, on it and above it.
    for (int interval : {1, kTimerFloorMs - 1, kTimerFloorMs, kTimerFloorMs + 25}) {
        SCOPED_TRACE(interval);
        clock.Enabled = false;
        clock.Interval = interval;
        // The due time is fixed when Enabled is set, so before and after bracket that moment.
        const long long before = app.now();
        clock.Enabled = true;
        const long long after = app.now();
        // For example, interval 1 is raised to kTimerFloorMs, while kTimerFloorMs + 25 stays as it
        // is.
        const long long period = std::max(interval, kTimerFloorMs);
        EXPECT_GE(clock.dueAt(), before + period);
        EXPECT_LE(clock.dueAt(), after + period);
        // The Interval property keeps the value that was set; the floor only moves the due time.
        EXPECT_EQ(clock.Interval.get(), interval);
    }
}

TEST_F(SdlBackendTest, WaitsForTheDeadlineAndTheLoopRunsTimers) {
    Application& app = Application::instance();
    const long long start = app.now();
    BackendAccess::backend(app).waitAndDispatch(app, start + 60);
    // 55 rather than 60 allows for the clock's granularity.
    EXPECT_GE(app.now() - start, 55);

    Desk& desk = the<Desk>();
    int ticks = 0;
    // Unloading Desk on the third tick is what lets run() return in this test.
    desk.clock.OnTimer = [&] { if (++ticks == 3) Unload<Desk>(); };
    desk.clock.Interval = 20;
    desk.clock.Enabled = true;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(ticks, 3);
    // The first wait took at least 55 ms, and three 20 ms ticks add at least 60 ms more.
    EXPECT_GE(app.now() - start, 55 + 60);
}

// A test's clock calls on the real window would move a clock nobody reads.
TEST_F(SdlBackendTest, TheTestClockIsNotThereUnderTheWindow) {
    // testBackend() throws when the installed backend is the SDL one, and a TestBackend that was
    // never installed throws when it is advanced.
    EXPECT_THROW(testBackend(), std::logic_error);
    TestBackend notInstalled;
    EXPECT_THROW(notInstalled.advance(5), std::logic_error);
}

}  // namespace
