// When the screen is drawn again, and how fast timers tick: only a change that shows draws,
// a burst of changes inside one display refresh draws once, and on a wall clock a timer ticks
// no faster than the clock's floor, while the test clock keeps every 1 ms step.
#include "forms.h"
#include "forms_test_backend.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace forms;

namespace {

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
    Timer tick{*this, "tick", 0, false};
    std::function<void(int)> onTick;
    int ticks = 0;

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

struct Cover : Form {
    Cover() : Form("Cover") { Width = 3000; Height = 3000; }
};

// The test clock with a record of when each present came.
struct Clock : TestBackend {
    std::vector<long long> presentedAt;
    void present(Application& app) override {
        TestBackend::present(app);
        presentedAt.push_back(nowMs());
    }
};

class RedrawTest : public ::testing::Test {
protected:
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
        auto fresh = std::make_unique<Clock>();
        clock = fresh.get();
        app.reset(std::move(fresh));
        Scene& s = the<Scene>();
        s.Show();
        BackendAccess::refresh(app);
        ASSERT_EQ(clock->presents, 1);
        EXPECT_EQ(drawsAfter([&] { c.change(s); }), c.draws);
        EXPECT_EQ(drawsAfter([] {}), 0) << "drawn once, not again";
    }
}

TEST_F(RedrawTest, TheHostWindowAskingForPaintDrawsAnUnchangedScreen) {
    the<Scene>().Show();
    BackendAccess::refresh(app);
    BackendAccess::invalidate(app);  // exposed or resized
    EXPECT_EQ(drawsAfter([] {}), 1);
    EXPECT_EQ(drawsAfter([] {}), 0);
}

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
        for (int i = 0; i < 50; ++i) testBackend().advance(1);
        std::vector<long long> want;
        for (long long t = c.period; t <= 50; t += c.period) want.push_back(t);
        EXPECT_EQ(at, want);
    }
}

// Two timers due together tick in the order they always did, on either clock.
TEST_F(RedrawTest, TimersKeepTheirOrder) {
    for (int floor : {0, 16}) {
        SCOPED_TRACE(floor);
        auto fresh = std::make_unique<Clock>();
        fresh->timerFloor = floor;
        app.reset(std::move(fresh));
        Scene& s = the<Scene>();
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
        got.resize(std::min(got.size(), want.size()));
        EXPECT_EQ(got, want);
    }
}

}  // namespace
