// When the screen is drawn again, and how fast timers tick: only a change that shows draws,
// a burst of changes inside one display refresh draws once, and on a wall clock a timer ticks
// no faster than the clock's floor, while the test clock keeps every 1 ms step.
#include "forms.h"
#include "forms_render.h"
#include "forms_test_backend.h"
#include "sound.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace forms;

namespace {

// Makes a 4×4 ARGB8888 surface filled with one colour and wraps it in a new shared Picture. Each
// call gives a separate Picture, so two calls with the same colour are still two pictures.
PicturePtr solid(std::uint32_t argb) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, argb);
    return std::make_shared<platform::Picture>(s);
}

// One of every kind of control, a frame holding a label, and a hidden frame holding another.
struct Scene : Form {
    Label title{*this, "title"};
    Image photo{*this, "photo"};
    PictureBox canvas{*this, "canvas"};
    ListBox list{*this, "list"};
    TextBox name{*this, "name"};
    TextBox notes{*this, "notes"};
    Line rule{*this, "rule"};
    CommandButton ok{*this, "ok"};
    Frame panel{*this, "panel"};
    Label inPanel{*this, "inPanel"};
    Frame hidden{*this, "hidden"};
    Label inHidden{*this, "inHidden"};
    // Interval 0 and not enabled, so nothing ticks until a test sets Interval and Enabled. The
    // handler counts ticks and, when a test has set onTick, passes it the count.
    Timer tick{*this, "tick", 0, false};
    std::function<void(int)> onTick;
    int ticks = 0;

    // Lays out the controls in twips. notes is given a multiline text long enough to scroll, with
    // a vertical bar, and inHidden sits in a frame that starts hidden. This gives the scroll,
    // focus and visibility cases something to change.
    Scene() : Form("Scene") {
        Width = 9000;
        Height = 6000;
        title.Move(0, 0, 3000, 300);
        title.Caption = "Sveiki";
        photo.Move(0, 600, 600, 600);
        photo.Picture = solid(0xFFFF0000);
        canvas.Move(900, 600, 600, 600);
        list.Move(0, 1500, 3000, 1500);
        list.AddItem("viens");
        list.AddItem("divi");
        name.Move(0, 3300, 3000, 300);
        notes.Move(3000, 3300, 1500, 600);
        notes.MultiLine = true;
        notes.ScrollBars = vbVertical;
        notes.Text = "Viens divi triis chetri pieci seshi septinji astonji devinji desmit vienpadsmit";
        rule.X2 = 9000;
        rule.Y1 = rule.Y2 = 4000;
        ok.Move(6000, 4500, 1200, 450);
        ok.Caption = "Labi";
        panel.Move(4500, 0, 3000, 3000);
        inPanel.Container = &panel;
        inPanel.Move(300, 300, 2000, 300);
        hidden.Move(4500, 3300, 1500, 600);
        hidden.Visible = false;
        inHidden.Container = &hidden;
        inHidden.Move(0, 0, 1500, 300);
        tick.OnTimer = [this] {
            ++ticks;
            if (onTick) onTick(ticks);
        };
    }
};

// A second form, used to stand over Scene or to take the activation from it.
struct Cover : Form {
    Cover() : Form("Cover") { Width = 3000; Height = 3000; }
};

// The test clock with a record of when each present came.
struct Clock : TestBackend {
    // The test clock's time at each present, in order, so tests can check when draws happened and
    // not only how many.
    std::vector<long long> presentedAt;
    void present(Application& app) override {
        // Calls the base first, so the test backend's own handling of the present still happens.
        TestBackend::present(app);
        presentedAt.push_back(nowMs());
    }
};

class RedrawTest : public ::testing::Test {
protected:
    // Keeps a non-owning pointer to the Clock before ownership moves into the application
    // singleton. TearDown calls reset with no backend, so nothing carries over into the next test.
    void SetUp() override {
        auto c = std::make_unique<Clock>();
        clock = c.get();
        app.reset(std::move(c));
    }
    void TearDown() override { app.reset(); }
    // One event of the program, then the loop's look at the screen.
    int drawsAfter(const std::function<void()>& work) {
        const int before = clock->presents;
        app.dispatch(work);
        BackendAccess::refresh(app);
        return clock->presents - before;
    }
    Application& app = Application::instance();
    Clock* clock = nullptr;
};

// Each case draws a freshly shown Scene once, then applies one change as one event and expects the
// listed number of draws. Cases expecting 0 set a value to what it already was, touch only what is
// not drawn or not visible, or undo themselves within the event.
TEST_F(RedrawTest, OnlyAChangeThatShowsDraws) {
    struct Case {
        const char* what;
        std::function<void(Scene&)> change;
        int draws;
    };
    const PicturePtr blue = solid(0xFF0000FF);
    const std::vector<Case> cases = {
        {"nothing", [](Scene&) {}, 0},
        {"the same caption again", [](Scene& s) { s.title.Caption = "Sveiki"; }, 0},
        {"the same picture handle again", [](Scene& s) { s.photo.Picture = s.photo.Picture; }, 0},
        {"a list item set to its own text", [](Scene& s) { s.list.SetList(1, "divi"); }, 0},
        {"the form's caption and a tag, which are not drawn", [](Scene& s) { s.Caption = "x"; s.title.Tag = "y"; }, 0},
        {"a control in a hidden frame", [](Scene& s) { s.inHidden.Caption = "neredz"; }, 0},
        {"a hidden control moved", [](Scene& s) { s.hidden.Move(0, 0); }, 0},
        {"the front form brought to the front", [](Scene& s) { s.ZOrder(0); }, 0},
        {"an empty text cleared", [](Scene& s) { s.name.Text = ""; }, 0},
        {"a caption", [](Scene& s) { s.title.Caption = "Ardievu"; }, 1},
        {"a label's colour", [](Scene& s) { s.title.ForeColor = 0xFF; }, 1},
        {"a label's font", [](Scene& s) { s.title.Font.bold = true; }, 1},
        {"another picture", [&](Scene& s) { s.photo.Picture = blue; }, 1},
        {"a picture box's picture", [&](Scene& s) { s.canvas.Picture = blue; }, 1},
        {"a picture taken away", [](Scene& s) { s.photo.Picture = nullptr; }, 1},
        // The new picture may come where the freed one was, unless the drawn one is still held.
        {"a picture freed and another made in its place",
         [](Scene& s) {
             // With null set first, the old picture may be released before the new one is made.
             // One draw is still expected here, so telling pictures apart by address alone would
             // not do.
             s.photo.Picture = nullptr;
             s.photo.Picture = solid(0xFF00FF00);
         },
         1},
        {"a list item added", [](Scene& s) { s.list.AddItem("triis"); }, 1},
        {"a list item changed", [](Scene& s) { s.list.SetList(0, "nulle"); }, 1},
        {"the chosen list entry", [](Scene& s) { s.list.ListIndex = 1; }, 1},
        {"a text typed", [](Scene& s) { s.name.Text = "Janis"; }, 1},
        {"the caret into the text box", [](Scene& s) { s.name.SetFocus(); }, 1},
        {"a long text scrolled down", [](Scene& s) { s.notes.ScrollBy(1); }, 1},
        {"a text at its top scrolled up", [](Scene& s) { s.notes.ScrollBy(-1); }, 0},
        {"a control moved", [](Scene& s) { s.ok.Move(6015, 4500); }, 1},
        {"a control resized", [](Scene& s) { s.ok.Width = 1500; }, 1},
        {"a control hidden", [](Scene& s) { s.ok.Visible = false; }, 1},
        {"a control disabled (greyed)", [](Scene& s) { s.ok.Enabled = false; }, 1},
        {"a control to the back", [](Scene& s) { s.ok.ZOrder(1); }, 1},
        {"a frame moved, with its label", [](Scene& s) { s.panel.Left = 4515; }, 1},
        {"a label in a shown frame", [](Scene& s) { s.inPanel.Caption = "redz"; }, 1},
        {"a hidden frame shown", [](Scene& s) { s.hidden.Visible = true; }, 1},
        {"a line's end", [](Scene& s) { s.rule.Y2 = 4100; }, 1},
        {"the form's colour", [](Scene& s) { s.BackColor = 0; }, 1},
        {"the form moved", [](Scene& s) { s.Left = 15; }, 1},
        {"the form hidden", [](Scene& s) { s.Hide(); }, 1},
        {"another form over it", [](Scene&) { the<Cover>().Show(); }, 1},
        {"the window title", [this](Scene&) { app.Title = "Cits"; }, 1},
        {"many changes in one event", [](Scene& s) { s.title.Caption = "a"; s.title.Caption = "b"; s.ok.Left = 0; }, 1},
        {"a change undone in the same event", [](Scene& s) { s.title.Caption = "a"; s.title.Caption = "Sveiki"; }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh Clock for each case, so the present count starts at zero and no case's drawing
        // state leaks into the next.
        auto fresh = std::make_unique<Clock>();
        clock = fresh.get();
        app.reset(std::move(fresh));
        Scene& s = the<Scene>();
        s.Show();
        BackendAccess::refresh(app);
        // The first refresh after Show must present exactly once. That present is the baseline the
        // case is measured from.
        ASSERT_EQ(clock->presents, 1);
        EXPECT_EQ(drawsAfter([&] { c.change(s); }), c.draws);
        // A second, empty event must draw nothing, so nothing is left marked to draw after its
        // draw.
        EXPECT_EQ(drawsAfter([] {}), 0) << "drawn once, not again";
    }
}

// The screen as the drawing makes it, pixel by pixel.
std::vector<std::uint8_t> drawnPixels() {
    // Renders the screen and flattens it. Two bytes of width come first, high byte then low,
    // followed by each row's w * 4 bytes with the pitch padding left out. The width prefix makes
    // screens of different shapes with equal bytes compare unequal. An empty vector means no
    // surface was rendered.
    SDL_Surface* s = renderScreen(Application::instance());
    if (!s) return {};
    std::vector<std::uint8_t> out;
    out.push_back(static_cast<std::uint8_t>(s->w >> 8));
    out.push_back(static_cast<std::uint8_t>(s->w));
    for (int y = 0; y < s->h; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) + y * s->pitch;
        out.insert(out.end(), row, row + static_cast<std::ptrdiff_t>(s->w) * 4);
    }
    SDL_FreeSurface(s);
    return out;
}

// Every property the drawing reads, of the form and of each kind of control, changed alone:
// the drawn screen differs, so the change must draw, and once. A property drawn but left out
// of the screen capture draws nothing here.
TEST_F(RedrawTest, EveryDrawnPropertyOfEveryKindDrawsOnceAlone) {
    // before runs ahead of the first draw to set up a state in which change can show. Examples are
    // a frame caption for a font change to act on, a long caption for word wrap, or the Cover
    // shown for the z-order case.
    struct Case {
        std::string what;
        std::function<void(Scene&)> change;
        std::function<void(Scene&)> before = [](Scene&) {};  // drawn first, so the change shows
    };
    const PicturePtr blue = solid(0xFF0000FF);
    const std::string longText = "Viens divi triis chetri pieci seshi septinji astonji devinji desmit";
    std::vector<Case> cases = {
        // The form and the screen.
        {"form: left", [](Scene& s) { s.Left = 150; }},
        {"form: top", [](Scene& s) { s.Top = 150; }},
        {"form: width", [](Scene& s) { s.Width = 9600; }},
        {"form: height", [](Scene& s) { s.Height = 6600; }},
        {"form: colour", [](Scene& s) { s.BackColor = 0xFFFFFF; }},
        {"form: picture", [&](Scene& s) { s.Picture = blue; }, [](Scene& s) { s.title.Visible = false; }},
        {"form: hidden", [](Scene& s) { s.Hide(); }},
        {"form: behind another", [](Scene& s) { s.ZOrder(1); }, [](Scene&) { the<Cover>().Show(); }},
        {"screen: width", [this](Scene&) { app.screenWidth = 700 * TwipsPerPixel; }},
        {"screen: height", [this](Scene&) { app.screenHeight = 500 * TwipsPerPixel; }},
        // Label.
        {"label: caption", [](Scene& s) { s.title.Caption = "Ardievu"; }},
        {"label: font name", [](Scene& s) { s.title.Font.name = "DejaVu Serif"; }},
        {"label: font size", [](Scene& s) { s.title.Font.size = 12; }},
        {"label: bold", [](Scene& s) { s.title.Font.bold = true; }},
        {"label: italic", [](Scene& s) { s.title.Font.italic = true; }},
        {"label: text colour", [](Scene& s) { s.title.ForeColor = 0xFF; }},
        {"label: back colour", [](Scene& s) { s.title.BackColor = 0xFF0000; }},
        {"label: transparent", [](Scene& s) { s.title.BackStyle = 0; }},
        {"label: right aligned", [](Scene& s) { s.title.Alignment = 1; }},
        {"label: centred", [](Scene& s) { s.title.Alignment = 2; }},
        {"label: border", [](Scene& s) { s.title.BorderStyle = 1; }},
        {"label: word wrap", [](Scene& s) { s.title.WordWrap = true; },
         [&](Scene& s) { s.title.Caption = longText; s.title.Height = 900; }},
        {"label: disabled", [](Scene& s) { s.title.Enabled = false; }},
        // Image.
        {"image: picture", [&](Scene& s) { s.photo.Picture = blue; }},
        {"image: no picture", [](Scene& s) { s.photo.Picture = nullptr; }},
        {"image: not stretched", [](Scene& s) { s.photo.Stretch = false; }},
        {"image: border", [](Scene& s) { s.photo.BorderStyle = 1; }},
        // Picture box.
        {"picture box: picture", [&](Scene& s) { s.canvas.Picture = blue; }},
        {"picture box: colour", [](Scene& s) { s.canvas.BackColor = 0xFFFFFF; }},
        {"picture box: no border", [](Scene& s) { s.canvas.BorderStyle = 0; }},
        // Frame.
        {"frame: caption", [](Scene& s) { s.panel.Caption = "Rami"; }},
        {"frame: font", [](Scene& s) { s.panel.Font.bold = true; }, [](Scene& s) { s.panel.Caption = "Rami"; }},
        {"frame: text colour", [](Scene& s) { s.panel.ForeColor = 0xFF; }, [](Scene& s) { s.panel.Caption = "Rami"; }},
        {"frame: disabled", [](Scene& s) { s.panel.Enabled = false; }, [](Scene& s) { s.panel.Caption = "Rami"; }},
        {"frame: colour", [](Scene& s) { s.panel.BackColor = 0xFFFFFF; }},
        {"frame: no border", [](Scene& s) { s.panel.BorderStyle = 0; }},
        // List box.
        {"list: item added", [](Scene& s) { s.list.AddItem("triis"); }},
        {"list: item changed", [](Scene& s) { s.list.SetList(0, "nulle"); }},
        {"list: cleared", [](Scene& s) { s.list.Clear(); }},
        {"list: chosen entry", [](Scene& s) { s.list.ListIndex = 1; }},
        {"list: font", [](Scene& s) { s.list.Font.bold = true; }},
        {"list: text colour", [](Scene& s) { s.list.ForeColor = 0xFF; }},
        {"list: colour", [](Scene& s) { s.list.BackColor = 0xC0C0C0; }},
        // Text box.
        {"text: typed", [](Scene& s) { s.name.Text = "Janis"; }},
        {"text: font", [](Scene& s) { s.name.Font.bold = true; }, [](Scene& s) { s.name.Text = "Janis"; }},
        {"text: text colour", [](Scene& s) { s.name.ForeColor = 0xFF; }, [](Scene& s) { s.name.Text = "Janis"; }},
        {"text: colour", [](Scene& s) { s.name.BackColor = 0xC0C0C0; }},
        {"text: one line", [](Scene& s) { s.notes.MultiLine = false; }},
        {"text: no scroll bar", [](Scene& s) { s.notes.ScrollBars = vbSBNone; }},
        {"text: scrolled", [](Scene& s) { s.notes.ScrollBy(1); }},
        {"text: caret in", [](Scene& s) { s.name.SetFocus(); }},
        {"text: caret out", [](Scene& s) { s.list.SetFocus(); }, [](Scene& s) { s.name.SetFocus(); }},
        {"text: a long line slides with the focus", [](Scene& s) { s.name.SetFocus(); },
         [&](Scene& s) { s.name.Text = longText; }},
        // Another form, out of sight, takes the activation and with it the caret.
        {"text: caret gone with the form's activation",
         [](Scene&) {
             // Placed at 100000 twips, the Cover stands off to the side of Scene, so the visible
             // effect of showing it is the caret leaving the text box.
             Cover& c = the<Cover>();
             c.Left = 100000;
             c.Show();
         },
         [](Scene& s) { s.name.SetFocus(); }},
        // Line: its own ends, not its Left and Top.
        {"line: x1", [](Scene& s) { s.rule.X1 = 150; }},
        {"line: y1", [](Scene& s) { s.rule.Y1 = 4100; }},
        {"line: x2", [](Scene& s) { s.rule.X2 = 6000; }},
        {"line: y2", [](Scene& s) { s.rule.Y2 = 4100; }},
        {"line: colour", [](Scene& s) { s.rule.BorderColor = 0xFFFFFF; }},
        {"line: width", [](Scene& s) { s.rule.BorderWidth = 3; }},
        {"line: hidden", [](Scene& s) { s.rule.Visible = false; }},
        {"line: into a frame", [](Scene& s) { s.rule.Container = &s.panel; }},
        // Command button.
        {"button: caption", [](Scene& s) { s.ok.Caption = "Atcelt"; }},
        {"button: font", [](Scene& s) { s.ok.Font.italic = true; }},
        {"button: text colour", [](Scene& s) { s.ok.ForeColor = 0xFF; }},
        {"button: colour", [](Scene& s) { s.ok.BackColor = 0xFFFFFF; }},
        {"button: disabled", [](Scene& s) { s.ok.Enabled = false; }},
        // Order among controls.
        {"a control behind another", [](Scene& s) { s.ok.ZOrder(1); }, [](Scene& s) { s.ok.Move(0, 0); }},
    };
    // Where and whether each control with a rectangle shows: the same for every kind.
    const std::vector<std::pair<std::string, std::function<Control&(Scene&)>>> kinds = {
        {"label", [](Scene& s) -> Control& { return s.title; }},
        {"image", [](Scene& s) -> Control& { return s.photo; }},
        {"picture box", [](Scene& s) -> Control& { return s.canvas; }},
        {"list", [](Scene& s) -> Control& { return s.list; }},
        {"text", [](Scene& s) -> Control& { return s.name; }},
        {"button", [](Scene& s) -> Control& { return s.ok; }},
        {"frame", [](Scene& s) -> Control& { return s.panel; }},
    };
    // Generates six cases per kind from one accessor: moved right, moved down, widened, made
    // taller, hidden, and put into a container. Adding a kind to the list gives it all six.
    for (const auto& entry : kinds) {
        const std::string& kind = entry.first;
        const auto& of = entry.second;  // not a structured binding: clang 14 lets no lambda capture one
        cases.push_back({kind + ": moved", [of](Scene& s) { of(s).Left += 150; }});
        cases.push_back({kind + ": lower", [of](Scene& s) { of(s).Top += 150; }});
        cases.push_back({kind + ": wider", [of](Scene& s) { of(s).Width += 300; }});
        cases.push_back({kind + ": taller", [of](Scene& s) { of(s).Height += 150; }});
        cases.push_back({kind + ": hidden", [of](Scene& s) { of(s).Visible = false; }});
        cases.push_back({kind + ": into a container", [of](Scene& s) {
                             Control& c = of(s);
                             // Each control goes into panel, except panel itself, which goes into
                             // canvas, so no control is made its own container.
                             c.Container = &c == &s.panel ? static_cast<Control*>(&s.canvas) : &s.panel;
                         }});
    }
    // For each case: a fresh application and Scene, the setup, Show, a refresh and a capture. Then
    // the change alone must give exactly one draw, a different capture, and no draw on the next
    // empty event.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fresh = std::make_unique<Clock>();
        clock = fresh.get();
        app.reset(std::move(fresh));
        Scene& s = the<Scene>();
        // Every control set apart from what lies under it.
        s.title.BackColor = 0xFFFFFF;
        s.photo.Stretch = true;
        c.before(s);
        s.Show();
        BackendAccess::refresh(app);
        const auto was = drawnPixels();
        // An empty capture would mean no surface was rendered, and comparing two empty captures
        // would prove nothing.
        ASSERT_FALSE(was.empty());
        EXPECT_EQ(drawsAfter([&] { c.change(s); }), 1);
        EXPECT_TRUE(drawnPixels() != was) << "the change shows";
        EXPECT_EQ(drawsAfter([] {}), 0) << "drawn once, not again";
    }
}

// A message box draws when it opens, and one that follows it in the same event draws again
// when it differs in anything it shows, though no present came between the two.
TEST_F(RedrawTest, AMessageBoxDrawsOnceForWhatItShows) {
    struct Case {
        const char* what;
        std::string prompt;
        int buttons;
        std::string title;
    };
    // Each case differs from the first box, prompt Teksts with vbOKOnly and title Virsraksts, in
    // exactly one thing: the prompt, the buttons, the icon flag or the title.
    const Case cases[] = {
        {"another prompt", "Cits teksts", vbOKOnly, "Virsraksts"},
        {"other buttons", "Teksts", vbYesNo, "Virsraksts"},
        {"another icon", "Teksts", vbOKOnly | vbExclamation, "Virsraksts"},
        {"another title", "Teksts", vbOKOnly, "Cits"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fresh = std::make_unique<Clock>();
        clock = fresh.get();
        app.reset(std::move(fresh));
        the<Scene>().Show();
        BackendAccess::refresh(app);
        std::vector<int> draws;
        std::vector<std::vector<std::uint8_t>> shown{drawnPixels()};
        // Runs while a box is open. It refreshes twice and records the presents across both, which
        // must total 1: a draw when the box opens and nothing for the repeat. It then captures the
        // screen and answers vbOK.
        clock->msgBoxResponder = [&](const MsgBoxInfo&) {
            const int before = clock->presents;
            BackendAccess::refresh(app);
            BackendAccess::refresh(app);
            draws.push_back(clock->presents - before);
            shown.push_back(drawnPixels());
            return vbOK;
        };
        // Both boxes open inside one dispatched event, with no return to the loop between them.
        app.dispatch([&] {
            MsgBox("Teksts", vbOKOnly, "Virsraksts");
            MsgBox(c.prompt, c.buttons, c.title);
        });
        // One draw per box. shown[0] is the screen before either box, so each box must change what
        // the previous capture held.
        EXPECT_EQ(draws, (std::vector<int>{1, 1}));
        ASSERT_EQ(shown.size(), 3u);
        EXPECT_TRUE(shown[1] != shown[0]) << "the first box shows";
        EXPECT_TRUE(shown[2] != shown[1]) << "the second box shows";
    }
}

TEST_F(RedrawTest, TheHostWindowAskingForPaintDrawsAnUnchangedScreen) {
    the<Scene>().Show();
    BackendAccess::refresh(app);
    // After invalidate, the next empty event must draw once even though nothing in the forms
    // changed, and the event after that must not draw.
    BackendAccess::invalidate(app);  // exposed or resized
    EXPECT_EQ(drawsAfter([] {}), 1);
    EXPECT_EQ(drawsAfter([] {}), 0);
}

// A sound held for a frame starts once that frame is shown, and only a shown frame starts it.
TEST_F(RedrawTest, AHeldSoundStartsAfterTheFrameIsShown) {
    // Records, at each start of the held wave, how many presents the clock had made. A recorded 1
    // means the start came after the first present and not before it.
    struct Device : platform::RecordingSound {
        Clock* clock = nullptr;
        std::vector<int> startedAfterPresents;
        void startHeldWave() override { startedAfterPresents.push_back(clock->presents); }
    };
    auto owned = std::make_unique<Device>();
    Device& device = *owned;
    // The test keeps its own Device pointer on the Clock made in SetUp, and reaches the Device
    // through a reference taken before its ownership moves into setSound.
    device.clock = clock;
    platform::setSound(std::move(owned));
    // Showing Scene in one event must present once and start the held wave after that present. The
    // next empty event draws nothing and starts nothing further.
    EXPECT_EQ(drawsAfter([] { the<Scene>().Show(); }), 1);
    EXPECT_EQ(device.startedAfterPresents, std::vector<int>{1});
    EXPECT_EQ(drawsAfter([] {}), 0);
    EXPECT_EQ(device.startedAfterPresents, std::vector<int>{1});
    platform::setSound(nullptr);
}

// Interval 1 makes the timer due every 1 ms of the test clock, and run returns 0 once Scene is
// unloaded at tick 50. Presents are expected only at 0, at tick 20 when the caption changes, and
// at 50 when the unload empties the screen. The other 48 ticks change nothing and draw nothing.
TEST_F(RedrawTest, TheLoopDrawsOnlyForTicksThatChangeSomething) {
    Scene& s = the<Scene>();
    s.Show();
    s.onTick = [&](int n) {
        if (n == 20) s.title.Caption = "Ardievu";
        if (n == 50) Unload<Scene>();
    };
    s.tick.Interval = 1;
    s.tick.Enabled = true;
    EXPECT_EQ(app.run(), 0);
    // The first screen, the tick that changed the caption, the empty screen after the unload.
    EXPECT_EQ(clock->presentedAt, (std::vector<long long>{0, 20, 50}));
}

TEST_F(RedrawTest, ChangesInsideOneRefreshDrawOnce) {
    // framePeriod 10 gives a 10 ms display refresh. refresh returns -1 when nothing is left
    // waiting, otherwise the time of the refresh at which the waiting draw will come.
    clock->framePeriod = 10;
    Scene& s = the<Scene>();
    s.Show();
    EXPECT_EQ(BackendAccess::refresh(app), -1);
    EXPECT_EQ(clock->presents, 1);
    // Changes 2 and 5 ms later wait for the next refresh, and then draw once.
    clock->setNow(2);
    s.title.Caption = "a";
    EXPECT_EQ(BackendAccess::refresh(app), 10);
    clock->setNow(5);
    s.ok.Left = 0;
    EXPECT_EQ(BackendAccess::refresh(app), 10);
    EXPECT_EQ(clock->presents, 1);
    clock->setNow(10);
    EXPECT_EQ(BackendAccess::refresh(app), -1);
    EXPECT_EQ(clock->presents, 2);
    // A change undone before the refresh came draws nothing.
    clock->setNow(12);
    s.title.Caption = "b";
    EXPECT_EQ(BackendAccess::refresh(app), 20);
    s.title.Caption = "a";
    clock->setNow(20);
    EXPECT_EQ(BackendAccess::refresh(app), -1);
    EXPECT_EQ(clock->presents, 2);
    // After a quiet while, a change draws at once.
    clock->setNow(95);
    s.title.Caption = "c";
    EXPECT_EQ(BackendAccess::refresh(app), -1);
    EXPECT_EQ(clock->presentedAt.back(), 95);
}

// A new caption every 1 ms, but with a 10 ms frame period draws come only every 10 ms. That gives
// presents at 0, 10, …, 100, eleven in all, while the timer still ticks all 100 times.
TEST_F(RedrawTest, TheLoopPacesAChangeEveryTickToTheDisplay) {
    clock->framePeriod = 10;
    Scene& s = the<Scene>();
    s.Show();
    int ticks = 0;
    s.onTick = [&](int n) {
        ticks = n;
        s.title.Caption = std::to_string(n);
        if (n == 100) Unload<Scene>();
    };
    s.tick.Interval = 1;
    s.tick.Enabled = true;
    EXPECT_EQ(app.run(), 0);
    EXPECT_EQ(ticks, 100) << "the timer keeps its own rate";
    std::vector<long long> want;
    for (long long t = 0; t <= 100; t += 10) want.push_back(t);
    EXPECT_EQ(clock->presentedAt, want);
}

// timerFloor is the least period a timer gets: 0 on the test clock, 16 in the wall-clock cases. In
// each case the period is max(interval, floor), so 1 and 15 become 16 while 20 stays 20. dueAt
// gives the first due time counted from 0, and over 50 steps of 1 ms the ticks come at each
// multiple of the period, for example 16, 32 and 48.
TEST_F(RedrawTest, AOneMillisecondTimerTicksAtTheFloorOfAWallClockAndEveryStepOfTheTestClock) {
    struct Case {
        const char* what;
        int floor;
        int interval;
        long long period;  // the timer is due that long after it starts, and ticks at that rate
    };
    const Case cases[] = {
        {"test clock, 1 ms", 0, 1, 1},
        {"test clock, 7 ms", 0, 7, 7},
        {"wall clock, 1 ms", 16, 1, 16},
        {"wall clock, 15 ms", 16, 15, 16},
        {"wall clock, 20 ms: above the floor", 16, 20, 20},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto fresh = std::make_unique<Clock>();
        fresh->timerFloor = c.floor;
        clock = fresh.get();
        app.reset(std::move(fresh));
        Scene& s = the<Scene>();
        std::vector<long long> at;
        s.onTick = [&](int) { at.push_back(app.now()); };
        s.tick.Interval = c.interval;
        s.tick.Enabled = true;
        EXPECT_EQ(s.tick.dueAt(), c.period);
        EXPECT_EQ(s.tick.Interval.get(), c.interval) << "the program reads back what it set";
        // Each call moves the test clock on by 1 ms, so timers fall due one step at a time, not in
        // one jump to 50.
        for (int i = 0; i < 50; ++i) testBackend().advance(1);
        std::vector<long long> want;
        for (long long t = c.period; t <= 50; t += c.period) want.push_back(t);
        EXPECT_EQ(at, want);
    }
}

// Two timers due together tick in the order they always did, on either clock.
TEST_F(RedrawTest, TimersKeepTheirOrder) {
    // With floor 0, the 1 ms and 3 ms timers are both due at 3 and at 6, and tick goes first. With
    // floor 16, both periods become 16, so both are due at 16 and 32, and tick still goes first.
    for (int floor : {0, 16}) {
        SCOPED_TRACE(floor);
        auto fresh = std::make_unique<Clock>();
        fresh->timerFloor = floor;
        app.reset(std::move(fresh));
        Scene& s = the<Scene>();
        // Made on Scene inside the loop body after tick, so it lives only for this pass of the
        // loop.
        Timer slow{s, "slow", 0, false};
        std::vector<std::string> got;
        s.onTick = [&](int) { got.push_back("fast@" + std::to_string(app.now())); };
        slow.OnTimer = [&] { got.push_back("slow@" + std::to_string(app.now())); };
        s.tick.Interval = 1;
        s.tick.Enabled = true;
        slow.Interval = 3;
        slow.Enabled = true;
        for (int i = 0; i < 35; ++i) testBackend().advance(1);
        const std::vector<std::string> want =
            floor == 0 ? std::vector<std::string>{"fast@1", "fast@2", "fast@3", "slow@3", "fast@4", "fast@5", "fast@6",
                                                  "slow@6"}
                       : std::vector<std::string>{"fast@16", "slow@16", "fast@32", "slow@32"};
        // Only the first entries are compared: got is cut to want's length first, so ticks beyond
        // that point do not matter.
        got.resize(std::min(got.size(), want.size()));
        EXPECT_EQ(got, want);
    }
}

}  // namespace
