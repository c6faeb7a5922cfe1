#include "forms.h"
#include "forms_test_backend.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace forms;

namespace {

std::vector<std::string> journal;

struct Second;

struct First : Form {
    Label caption{*this, "caption"};
    Timer tick{*this, "tick", 0, false};
    int ticks = 0;
    First() : Form("First") {
        caption.Caption = "design";
        tick.OnTimer = [this] { ++ticks; journal.push_back("tick"); };
    }
    void Form_Load() override { journal.push_back("First.Load"); }
    void Form_Activate() override { journal.push_back("First.Activate"); }
    void Form_Unload(int&) override { journal.push_back("First.Unload"); }
};

struct Second : Form {
    Second() : Form("Second") {}
    void Form_Load() override {
        journal.push_back("Second.Load");
        the<First>().caption.Caption = "touched by Second";
    }
};

// Two overlapping controls and the form below them, to see who gets a click.
struct Board : Form {
    Image back{*this, "back"};
    Label front{*this, "front"};
    PictureBox box{*this, "box"};
    Label inBox{*this, "inBox"};
    Line rule{*this, "rule"};
    std::vector<std::string> got;
    Board() : Form("Board") {
        Left = 1500; Top = 1500; Width = 6000; Height = 4500;
        back.Move(0, 0, 3000, 3000);
        front.Move(1500, 1500, 3000, 1500);
        box.Move(4500, 0, 1500, 1500);
        inBox.Container = &box;
        inBox.Move(750, 750, 3000, 3000);  // reaches past the box: clipped by it
        rule.X1 = 0; rule.X2 = 6000; rule.Y1 = rule.Y2 = 4000;
        for (Control* c : {static_cast<Control*>(&back), static_cast<Control*>(&front), static_cast<Control*>(&inBox)}) {
            c->MouseDown = [this, c](int b, int, float x, float y) {
                got.push_back(c->Name + ".down " + std::to_string(b) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
            };
            c->Click = [this, c] { got.push_back(c->Name + ".click"); };
        }
    }
    void Form_MouseDown(int b, int, float x, float y) override {
        got.push_back("form.down " + std::to_string(b) + " " + std::to_string(int(x)) + "," + std::to_string(int(y)));
    }
    void Form_MouseUp(int, int, float, float) override { got.push_back("form.up"); }
};

struct Keys : Form {
    TextBox name{*this, "name"};
    std::vector<std::string> got;
    Keys() : Form("Keys") { Width = 6000; Height = 3000; name.Move(0, 0, 3000, 400); }
    void Form_KeyPress(int& k) override {
        got.push_back("press " + std::to_string(k));
        if (k == 'x') k = 0;  // swallowed by the form
    }
    void Form_KeyUp(int& k, int) override { got.push_back("up " + std::to_string(k)); }
};

struct Ender : Form {
    bool afterEnd = false;
    Ender() : Form("Ender") { Width = 3000; Height = 3000; }
    void Form_MouseUp(int, int, float, float) override {
        End();
        afterEnd = true;  // never reached
    }
    void Form_Unload(int&) override { journal.push_back("Ender.Unload"); }
};

class FormsTest : public ::testing::Test {
protected:
    void SetUp() override {
        Application::instance().reset();
        journal.clear();
    }
    Application& app = Application::instance();
};

TEST_F(FormsTest, CreatedOnFirstTouchWithItsLoadStep) {
    EXPECT_FALSE(app.isLoaded<First>());
    EXPECT_EQ(the<First>().caption.Caption, "design");
    EXPECT_EQ(journal, (std::vector<std::string>{"First.Load"}));
    the<First>();  // a second touch creates nothing
    EXPECT_EQ(journal.size(), 1u);
    // A load step that touches another form creates that one inside it.
    journal.clear();
    Unload<First>();
    journal.clear();
    the<Second>();
    EXPECT_EQ(journal, (std::vector<std::string>{"Second.Load", "First.Load"}));
    EXPECT_EQ(the<First>().caption.Caption, "touched by Second");
}

TEST_F(FormsTest, UnloadedFormComesBackInItsDesignState) {
    the<First>().caption.Caption = "changed";
    EXPECT_TRUE(Unload<First>());
    EXPECT_FALSE(app.isLoaded<First>());
    EXPECT_EQ(the<First>().caption.Caption, "design");
    EXPECT_EQ(journal, (std::vector<std::string>{"First.Load", "First.Unload", "First.Load"}));
}

TEST_F(FormsTest, ShowActivatesAndPutsInFront) {
    the<Board>().Show();
    the<First>().Show();
    EXPECT_EQ(app.activeForm(), &the<First>());
    EXPECT_EQ(app.zOrder().back(), &the<First>());
    the<First>().ZOrder(1);
    EXPECT_EQ(app.zOrder().front(), &the<First>());
    // Showing an already active form does not activate it again.
    journal.clear();
    the<First>().Show();
    EXPECT_TRUE(journal.empty());
}

TEST_F(FormsTest, TimersOnTheTestClock) {
    auto& f = the<First>();
    struct Case { const char* what; int interval; bool enable; long long advance; int ticks; };
    const Case cases[] = {
        {"interval 0 never ticks", 0, true, 5000, 0},
        {"ticks once per interval", 1000, true, 3500, 3},
        {"disabled does not tick", 1000, false, 3500, 0},
    };
    for (const auto& c : cases) {
        f.tick.Enabled = false;
        f.ticks = 0;
        f.tick.Interval = c.interval;
        f.tick.Enabled = c.enable;
        testBackend().advance(c.advance);
        EXPECT_EQ(f.ticks, c.ticks) << c.what;
    }
    // Enabling restarts the count.
    f.tick.Enabled = false;
    f.ticks = 0;
    f.tick.Interval = 1000;
    f.tick.Enabled = true;
    testBackend().advance(900);
    f.tick.Enabled = false;
    f.tick.Enabled = true;
    testBackend().advance(900);
    EXPECT_EQ(f.ticks, 0);
    testBackend().advance(100);
    EXPECT_EQ(f.ticks, 1);
    // A timer of an unloaded form is gone with it.
    Unload<First>();
    testBackend().advance(5000);
    EXPECT_EQ(BackendAccess::nextDeadline(app), -1);
}

TEST_F(FormsTest, ClicksGoToTheFrontMostControlInTwips) {
    auto& b = the<Board>();
    b.Show();
    struct Case { int x, y; std::vector<std::string> got; };
    const Case cases[] = {
        {1500 + 100, 1500 + 100, {"back.down 1 100,100", "back.click"}},
        {1500 + 2000, 1500 + 2000, {"front.down 1 500,500", "front.click"}},  // front lies over back
        {1500 + 5400, 1500 + 900, {"inBox.down 1 150,150", "inBox.click"}},
        {1500 + 5400, 1500 + 2000, {"form.down 1 5400,2000", "form.up"}},     // inBox clipped by box
        {1500 + 100, 1500 + 4000, {"form.down 1 100,4000", "form.up"}},       // lines are not hit
    };
    for (const auto& c : cases) {
        b.got.clear();
        app.click(vbLeftButton, c.x, c.y);
        EXPECT_EQ(b.got, c.got) << c.x << "," << c.y;
    }
    // A hidden control lets the click through; outside every form nothing happens.
    b.front.Visible = false;
    b.got.clear();
    app.click(vbRightButton, 1500 + 2000, 1500 + 2000);
    EXPECT_EQ(b.got, (std::vector<std::string>{"back.down 2 2000,2000", "back.click"}));
    b.got.clear();
    app.click(vbLeftButton, 100, 100);
    EXPECT_TRUE(b.got.empty());
}

TEST_F(FormsTest, AContainerBroughtToTheFrontKeepsItsOwnControlsOverIt) {
    auto& b = the<Board>();
    b.Show();
    b.box.ZOrder(0);  // now after inBox in the list, yet inBox is drawn over it
    b.got.clear();
    app.click(vbLeftButton, 1500 + 5400, 1500 + 900);
    EXPECT_EQ(b.got, (std::vector<std::string>{"inBox.down 1 150,150", "inBox.click"}));
}

TEST_F(FormsTest, ReleaseGoesToThePressedTargetAndClickOnlyWhenStillOnIt) {
    auto& b = the<Board>();
    b.Show();
    app.mouseDown(vbLeftButton, 1500 + 100, 1500 + 100);
    app.mouseUp(vbLeftButton, 1500 + 5900, 1500 + 4400);
    EXPECT_EQ(b.got, (std::vector<std::string>{"back.down 1 100,100"}));
}

TEST_F(FormsTest, KeyPreviewAndTextBox) {
    auto& k = the<Keys>();
    k.Show();
    app.click(vbLeftButton, 100, 100);  // focus the text box
    testBackend().typeText("ab");
    EXPECT_EQ(k.name.Text, "ab");
    EXPECT_TRUE(k.got.empty());  // no key preview: the focused box takes the keys
    k.KeyPreview = true;
    testBackend().typeText("cx");
    app.keyPress(vbKeyBack);
    EXPECT_EQ(k.name.Text, "ab");  // "c" typed, "x" swallowed, one erased
    EXPECT_EQ(k.got, (std::vector<std::string>{"press 99", "up 67", "press 120", "up 88", "press 8"}));
    // Without a focused control the form gets the keys.
    k.name.Visible = false;
    k.KeyPreview = false;
    k.got.clear();
    testBackend().typeKey(vbKeyF1, 0);
    EXPECT_EQ(k.got, (std::vector<std::string>{"up 112"}));
}

// Latvian letters come as UTF-8; each is one character for Backspace and for MaxLength.
TEST_F(FormsTest, TextBoxTakesLatvianLettersWholeAndBackspaceErasesOneLetter) {
    const std::string lower = "\u0101\u0113\u012b\u016b\u010d\u0123\u0137\u013c\u0146\u0161\u017e";
    const std::string upper = "\u0100\u0112\u012a\u016a\u010c\u0122\u0136\u013b\u0145\u0160\u017d";
    auto& k = the<Keys>();
    k.Show();
    app.click(vbLeftButton, 100, 100);
    const struct {
        std::string typed;
        int backspaces;
        int maxLength;
        std::string want;
    } cases[] = {
        {"J\u0101nis B\u0113rzi\u0146\u0161", 0, 0, "J\u0101nis B\u0113rzi\u0146\u0161"},
        {lower + upper, 0, 0, lower + upper},
        {"B\u0113rzi\u0146\u0161", 2, 0, "B\u0113rzi"},
        {"\u017e", 1, 0, ""},
        {"\u0101\u0101\u0101\u0101", 0, 3, "\u0101\u0101\u0101"},
        {"a\u00ad\u0085\u007f\u0007b", 0, 0, "a\u00adb"},  // control characters are not typed
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        k.name.Text.clear();
        k.name.MaxLength = c.maxLength;
        testBackend().typeText(c.typed);
        for (int i = 0; i < c.backspaces; ++i) app.keyPress(vbKeyBack);
        EXPECT_EQ(k.name.Text, c.want);
    }
    // A letter arrives as one press with its Unicode number, after the form's preview.
    k.KeyPreview = true;
    k.got.clear();
    app.textInput("\u0146");
    EXPECT_EQ(k.got, (std::vector<std::string>{"press 326"}));
}

struct Notes : Form {
    TextBox info{*this, "info"};
    Notes() : Form("Notes") {
        Width = 6000;
        Height = 4000;
        info.Move(1500, 1500, 1890, 1515);
        info.MultiLine = true;
        info.ScrollBars = vbVertical;
        info.Font.size = 7;
    }
};

// A text taller than its box scrolls by wheel, keys and presses on the bar, never past its
// last line; a new text starts at its top; a text that fits has no bar and does not move.
TEST_F(FormsTest, ATallTextScrollsToItsLastLineAndANewTextStartsAtTheTop) {
    auto& n = the<Notes>();
    n.Show();
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "vaards" + std::to_string(i) + " ";
    n.info.Text = text;
    ASSERT_TRUE(n.info.ScrollBarShown());
    const int lines = static_cast<int>(n.info.Lines().size()), shown = n.info.VisibleLines();
    const int last = lines - shown;
    ASSERT_GT(last, 2);
    EXPECT_EQ(n.info.TopLine(), 0);

    const int x = 1500 + 600, y = 1500 + 600;  // over the box
    app.mouseWheel(-1, x, y);
    EXPECT_EQ(n.info.TopLine(), 3);
    app.mouseWheel(1, x, y);
    EXPECT_EQ(n.info.TopLine(), 0);
    app.mouseWheel(-100, x, y);
    EXPECT_EQ(n.info.TopLine(), last) << "the last line shows at the bottom";
    app.mouseWheel(-1, 100, 100);  // not over the box
    EXPECT_EQ(n.info.TopLine(), last);

    app.click(vbLeftButton, x, y);  // the focus, for its keys
    const struct { int key; int want; } keys[] = {
        {vbKeyHome, 0}, {vbKeyDown, 1}, {vbKeyDown, 2}, {vbKeyUp, 1}, {vbKeyPageDown, shown},
        {vbKeyEnd, last}, {vbKeyDown, last}, {vbKeyPageUp, last - shown + 1},
    };
    for (const auto& k : keys) {
        app.keyDown(k.key);
        EXPECT_EQ(n.info.TopLine(), k.want) << "key " << k.key;
    }
    // A press on the bar below its thumb pages down, above it pages up.
    app.keyDown(vbKeyHome);
    const int barX = 1500 + 1890 - 4 * TwipsPerPixel;
    app.click(vbLeftButton, barX, 1500 + 1400);
    EXPECT_EQ(n.info.TopLine(), shown - 1);
    app.click(vbLeftButton, barX, 1500 + 30);
    EXPECT_EQ(n.info.TopLine(), 0);

    app.mouseWheel(-1, x, y);
    n.info.Text = text + "!";
    EXPECT_EQ(n.info.TopLine(), 0) << "a new text";
    n.info.Text = "iiss";
    EXPECT_FALSE(n.info.ScrollBarShown());
    app.mouseWheel(-1, x, y);
    EXPECT_EQ(n.info.TopLine(), 0);
}

TEST_F(FormsTest, EndStopsTheHandlerAndRunsNoClosingStep) {
    auto& e = the<Ender>();
    e.Show();
    app.click(vbLeftButton, 10, 10);
    EXPECT_TRUE(app.endedAtOnce());
    EXPECT_FALSE(e.afterEnd);
    EXPECT_TRUE(journal.empty());
    // After the end, nothing more is delivered.
    app.click(vbLeftButton, 10, 10);
    EXPECT_TRUE(journal.empty());
}

TEST_F(FormsTest, UntrappedErrorIsShownAndEndsTheProgram) {
    app.dispatch([] { throw RuntimeError("File not found: x.jpg"); });
    ASSERT_EQ(testBackend().msgBoxLog.size(), 1u);
    EXPECT_EQ(testBackend().msgBoxLog[0].prompt, "File not found: x.jpg");
    EXPECT_TRUE(app.endedAtOnce());
    EXPECT_TRUE(app.endedByError());
    EXPECT_EQ(app.run(), 1);  // the program's exit code tells of the error
}

TEST_F(FormsTest, MessageBoxAnsweredByTheTest) {
    testBackend().msgBoxResponder = [](const MsgBoxInfo& b) { return b.title == "Q" ? vbNo : vbOK; };
    EXPECT_EQ(MsgBox("Beigt?", vbYesNo | vbQuestion, "Q"), vbNo);
    EXPECT_EQ(MsgBox("Labi"), vbOK);
    ASSERT_EQ(testBackend().msgBoxLog.size(), 2u);
    EXPECT_EQ(testBackend().msgBoxLog[1].title, "Tuvolk");
}

TEST_F(FormsTest, CloseRequestUnloadsFormsAndQuits) {
    the<First>().Show();
    the<Ender>().Show();
    app.requestClose();
    EXPECT_EQ(journal, (std::vector<std::string>{"First.Load", "First.Activate", "Ender.Unload", "First.Unload"}));
    EXPECT_TRUE(app.ended());
    EXPECT_FALSE(app.endedAtOnce());
}

TEST_F(FormsTest, SelfUnloadInsideItsOwnHandlerIsSafe) {
    struct SelfCloser : Form {
        int after = 0;
        SelfCloser() : Form("SelfCloser") { Width = 3000; Height = 3000; }
        void Form_MouseUp(int, int, float, float) override {
            Application::instance().unload(*this);
            after = Width;  // the instance lives until the event ends
        }
    };
    the<SelfCloser>().Show();
    app.click(vbLeftButton, 10, 10);
    EXPECT_FALSE(app.isLoaded<SelfCloser>());
}

}  // namespace

namespace {
struct Back : Form {
    std::vector<int> keys;
    Back() : Form("Back") { Width = 6000; Height = 6000; }
    void Form_Activate() override;
    void Form_KeyPress(int& k) override { keys.push_back(k); }
};
struct Front : Form {
    std::vector<int> keys;
    Front() : Form("Front") { Top = 300; Width = 6000; Height = 3000; }
    void Form_KeyPress(int& k) override { keys.push_back(k); }
};
// Like the game's background: activated last, it puts the other form in front of itself.
void Back::Form_Activate() { the<Front>().ZOrder(0); ZOrder(1); }

TEST_F(FormsTest, KeysGoToTheFormInFrontEvenWhenAnotherWasActivatedLast) {
    the<Front>().Show();
    the<Back>().Show();
    ASSERT_EQ(app.activeForm(), &the<Back>());
    app.keyPress('s');
    EXPECT_EQ(the<Front>().keys, (std::vector<int>{'s'}));
    EXPECT_TRUE(the<Back>().keys.empty());
}
}  // namespace

namespace {

// A press on the active form that was put behind another runs its activation again: here, as
// with the game's background, that puts the other form back in front, click after click.
TEST_F(FormsTest, EveryPressOnAnActiveFormBehindAnotherActivatesItAgain) {
    int activations = 0;
    struct Counting : Back {
        int* count = nullptr;
        void Form_Activate() override { ++*count; Back::Form_Activate(); }
    };
    the<Front>().Show();
    Counting& back = the<Counting>();
    back.count = &activations;
    back.Show();
    ASSERT_EQ(activations, 1);
    ASSERT_EQ(app.activeForm(), &back);
    for (int i = 1; i <= 3; ++i) {
        testBackend().advance(1000);  // clicks of their own
        app.click(vbLeftButton, 3000, 100);  // the strip of the back form above the front one
        EXPECT_EQ(activations, 1 + i);
        EXPECT_EQ(app.zOrder().back(), &the<Front>());
    }
    // Showing it again is no activation: only a press brings it forward as one.
    back.Show();
    EXPECT_EQ(activations, 4);
}

// A double click is one Click and then DblClick, on controls and forms alike; the second press
// is no press and its release no click. A button takes every press as a press.
struct Clicks : Form {
    Label line{*this, "line"};
    Label plain{*this, "plain"};
    CommandButton button{*this, "button"};
    std::vector<std::string> got;
    Clicks() : Form("Clicks") {
        Width = 9000; Height = 3000;
        line.Move(0, 0, 3000, 1000);
        plain.Move(3000, 0, 3000, 1000);
        button.Move(6000, 0, 3000, 1000);
        for (Control* c : {static_cast<Control*>(&line), static_cast<Control*>(&plain), static_cast<Control*>(&button)}) {
            c->MouseDown = [this, c](int, int, float, float) { got.push_back(c->Name + ".down"); };
            c->MouseUp = [this, c](int, int, float, float) { got.push_back(c->Name + ".up"); };
            c->Click = [this, c] { got.push_back(c->Name + ".click"); };
        }
        line.DblClick = [this] { got.push_back("line.dbl"); };
    }
    void Form_MouseDown(int, int, float, float) override { got.push_back("form.down"); }
    void Form_MouseUp(int, int, float, float) override { got.push_back("form.up"); }
    void Form_Click() override { got.push_back("form.click"); }
    void Form_DblClick() override { got.push_back("form.dbl"); }
};

TEST_F(FormsTest, ADoubleClickGivesOneClickThenDblClick) {
    struct Press { int button; int x, y; long long after; };
    struct Case { const char* what; std::vector<Press> presses; std::vector<std::string> want; };
    const Case cases[] = {
        {"on a label", {{vbLeftButton, 500, 500, 0}, {vbLeftButton, 500, 500, 100}},
         {"line.down", "line.up", "line.click", "line.dbl", "line.up"}},
        {"on a label without DblClick", {{vbLeftButton, 3500, 500, 0}, {vbLeftButton, 3500, 500, 499}},
         {"plain.down", "plain.up", "plain.click", "plain.up"}},
        {"on the form", {{vbRightButton, 500, 2000, 0}, {vbRightButton, 510, 2010, 0}},
         {"form.down", "form.up", "form.click", "form.dbl", "form.up"}},
        {"three quick presses: the third is a click again",
         {{vbLeftButton, 500, 500, 0}, {vbLeftButton, 500, 500, 0}, {vbLeftButton, 500, 500, 0}},
         {"line.down", "line.up", "line.click", "line.dbl", "line.up", "line.down", "line.up", "line.click"}},
        {"a button takes each press", {{vbLeftButton, 6500, 500, 0}, {vbLeftButton, 6500, 500, 0}},
         {"button.down", "button.up", "button.click", "button.down", "button.up", "button.click"}},
        {"too slow", {{vbLeftButton, 500, 500, 0}, {vbLeftButton, 500, 500, 500}},
         {"line.down", "line.up", "line.click", "line.down", "line.up", "line.click"}},
        {"another button", {{vbLeftButton, 500, 500, 0}, {vbRightButton, 500, 500, 0}},
         {"line.down", "line.up", "line.click", "line.down", "line.up", "line.click"}},
        {"too far off", {{vbLeftButton, 500, 2000, 0}, {vbLeftButton, 500 + 3 * TwipsPerPixel, 2000, 0}},
         {"form.down", "form.up", "form.click", "form.down", "form.up", "form.click"}},
        {"another control", {{vbLeftButton, 500, 500, 0}, {vbLeftButton, 3500, 500, 0}},
         {"line.down", "line.up", "line.click", "plain.down", "plain.up", "plain.click"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        Clicks& f = the<Clicks>();
        f.Show();
        for (const Press& p : c.presses) {
            testBackend().advance(p.after);
            app.click(p.button, p.x, p.y);
        }
        EXPECT_EQ(f.got, c.want);
    }
}

// Hiding or disabling the focused control passes the focus on in tab order to the next shown,
// enabled text box or button; with none left the form has the keys again.
struct Panel : Form {
    TextBox name{*this, "name"};
    Frame frame{*this, "frame"};
    CommandButton save{*this, "save"};
    Label note{*this, "note"};
    CommandButton yes{*this, "yes"};
    CommandButton no{*this, "no"};
    std::vector<int> keys;
    Panel() : Form("Panel") {
        Width = 9000; Height = 3000;
        for (Control* c : {static_cast<Control*>(&save), static_cast<Control*>(&note), static_cast<Control*>(&yes)})
            c->Container = &frame;
        frame.Move(0, 1000, 9000, 2000);
        name.Move(0, 0, 3000, 400);
        save.Move(0, 0, 3000, 400);
        note.Move(3000, 0, 3000, 400);
        yes.Move(6000, 0, 3000, 400);
        no.Move(0, 600, 3000, 400);
    }
    void Form_KeyPress(int& k) override { keys.push_back(k); }
};

TEST_F(FormsTest, TheFocusPassesOnWhenTheFocusedControlGoes) {
    struct Case { const char* what; std::function<void(Panel&)> from, change; const char* focus; };
    const Case cases[] = {
        {"hidden: the next in tab order", [](Panel& p) { p.save.SetFocus(); }, [](Panel& p) { p.save.Visible = false; }, "yes"},
        {"disabled", [](Panel& p) { p.save.SetFocus(); }, [](Panel& p) { p.save.Enabled = false; }, "yes"},
        {"hidden ones are passed over", [](Panel& p) { p.save.SetFocus(); },
         [](Panel& p) { p.save.Visible = false; p.yes.Visible = false; }, "no"},
        {"round to the first", [](Panel& p) { p.no.SetFocus(); }, [](Panel& p) { p.no.Visible = false; }, "name"},
        {"its container hidden", [](Panel& p) { p.yes.SetFocus(); }, [](Panel& p) { p.frame.Visible = false; }, "no"},
        {"none left", [](Panel& p) { p.name.SetFocus(); },
         [](Panel& p) { p.name.Visible = false; p.frame.Visible = false; p.no.Enabled = false; }, ""},
        {"the form hidden keeps it", [](Panel& p) { p.save.SetFocus(); }, [](Panel& p) { p.Hide(); }, "save"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        Panel& p = the<Panel>();
        p.Show();
        c.from(p);
        app.dispatch([&] { c.change(p); });  // as a handler does it
        EXPECT_EQ(p.focused() ? p.focused()->Name : "", c.focus);
    }
    // With a control holding the focus and no key preview, the form's keys do not act.
    app.reset();
    Panel& p = the<Panel>();
    p.Show();
    p.save.SetFocus();
    p.save.Visible = false;  // outside any handler: settled when the key comes
    app.keyPress('s');
    EXPECT_TRUE(p.keys.empty());
    EXPECT_EQ(p.focused(), &p.yes);
    p.frame.Visible = false;
    p.name.Visible = false;
    p.no.Visible = false;
    app.keyPress('s');
    EXPECT_EQ(p.keys, (std::vector<int>{'s'}));
}

// A reset leaves nothing of the test before: the screen, the title, a press still held and the
// last click are as in a fresh process.
TEST_F(FormsTest, ResetLeavesNothingOfTheTestBefore) {
    const std::string title = app.Title;
    const int width = app.screenWidth, height = app.screenHeight;
    Clicks& before = the<Clicks>();
    before.Show();
    app.click(vbLeftButton, 500, 500);
    app.mouseDown(vbLeftButton, 500, 500);  // the double click's press, never released
    app.Title = "other";
    app.screenWidth = 640 * TwipsPerPixel;
    app.screenHeight = 480 * TwipsPerPixel;

    app.reset();
    EXPECT_EQ(app.Title, title);
    EXPECT_EQ(app.screenWidth, width);
    EXPECT_EQ(app.screenHeight, height);
    Clicks& after = the<Clicks>();
    after.Show();
    app.mouseUp(vbLeftButton, 500, 500);  // the held press went with its form: a plain release here
    app.click(vbLeftButton, 500, 500);    // a first click, no double click's second
    EXPECT_EQ(after.got, (std::vector<std::string>{"line.up", "line.click", "line.down", "line.up", "line.click"}));
}

TEST_F(FormsTest, ReadingALoadedFormNeverCreatesIt) {
    EXPECT_EQ(loaded<First>(), nullptr);
    EXPECT_FALSE(app.isLoaded<First>());
    EXPECT_TRUE(journal.empty());
    First& f = the<First>();
    EXPECT_EQ(loaded<First>(), &f);
    Unload<First>();
    EXPECT_EQ(loaded<First>(), nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"First.Load", "First.Unload"}));
}

// ---------------------------------------------------------------- a handler that unloads its form

// A form under another one, to see where a stray release lands.
struct Below : Form {
    Below() : Form("Below") { Width = 6000; Height = 6000; }
    void Form_MouseDown(int, int, float, float) override { journal.push_back("under.down"); }
    void Form_MouseUp(int, int, float, float) override { journal.push_back("under.up"); }
    void Form_Click() override { journal.push_back("under.click"); }
};

// What unloads the form, and from which handler.
enum class When { LabelMouseDown, LabelMouseUp, FormMouseDown, FormDblClick, BoxKeyPress, PreviewKeyPress, ButtonKeyPress };

struct Victim : Form {
    Label label{*this, "label"};
    TextBox box{*this, "box"};
    CommandButton button{*this, "button"};
    When when = When::LabelMouseUp;
    void bye() { Application::instance().unload(*this); }
    Victim() : Form("Victim") {
        Width = 3000; Height = 3000;
        label.Move(0, 0, 1000, 1000);
        box.Move(0, 2000, 1000, 400);
        button.Move(2000, 2000, 900, 400);
        label.MouseDown = [this](int, int, float, float) { journal.push_back("label.down"); if (when == When::LabelMouseDown) bye(); };
        label.MouseUp = [this](int, int, float, float) { journal.push_back("label.up"); if (when == When::LabelMouseUp) bye(); };
        label.Click = [] { journal.push_back("label.click"); };
        box.KeyPress = [this](int&) { journal.push_back("box.press"); if (when == When::BoxKeyPress) bye(); };
        box.Change = [] { journal.push_back("box.change"); };
        button.KeyPress = [this](int&) { journal.push_back("button.press"); if (when == When::ButtonKeyPress) bye(); };
        button.Click = [] { journal.push_back("button.click"); };
    }
    void Form_MouseDown(int, int, float, float) override { journal.push_back("victim.down"); if (when == When::FormMouseDown) bye(); }
    void Form_MouseUp(int, int, float, float) override { journal.push_back("victim.up"); }
    void Form_Click() override { journal.push_back("victim.click"); }
    void Form_DblClick() override { journal.push_back("victim.dbl"); if (when == When::FormDblClick) bye(); }
    void Form_KeyPress(int&) override { journal.push_back("victim.press"); if (when == When::PreviewKeyPress) bye(); }
};

class FormsReviewTest : public ::testing::Test {
protected:
    void SetUp() override { Application::instance().reset(); journal.clear(); }
    Application& app = Application::instance();
};

// Once a handler unloads the form, nothing more of that input reaches it or any other form.
TEST_F(FormsTest, NoEventAfterAHandlerUnloadsItsForm) {
    struct Case { const char* what; When when; std::function<void(Application&, Victim&)> input; std::vector<std::string> want; };
    const Case cases[] = {
        {"label MouseUp unloads: no Click", When::LabelMouseUp,
         [](Application& a, Victim&) { a.click(vbLeftButton, 500, 500); }, {"label.down", "label.up"}},
        {"label MouseDown unloads: the release reaches no form", When::LabelMouseDown,
         [](Application& a, Victim&) { a.click(vbLeftButton, 500, 500); }, {"label.down"}},
        {"form MouseDown unloads: the release reaches no form", When::FormMouseDown,
         [](Application& a, Victim&) { a.click(vbLeftButton, 1500, 1500); }, {"victim.down"}},
        {"form DblClick unloads: its release reaches no form", When::FormDblClick,
         [](Application& a, Victim&) { a.click(vbLeftButton, 1500, 1500); a.click(vbLeftButton, 1500, 1500); },
         {"victim.down", "victim.up", "victim.click", "victim.dbl"}},
        {"text box KeyPress unloads: no Change", When::BoxKeyPress,
         [](Application& a, Victim& v) { v.box.SetFocus(); a.keyPress('a'); }, {"box.press"}},
        {"button KeyPress unloads: no Click", When::ButtonKeyPress,
         [](Application& a, Victim& v) { v.button.SetFocus(); a.keyPress(vbKeyReturn); }, {"button.press"}},
        {"previewing form unloads: the control gets no key", When::PreviewKeyPress,
         [](Application& a, Victim& v) { v.KeyPreview = true; v.box.SetFocus(); a.keyPress('a'); }, {"victim.press"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        journal.clear();
        the<Below>().Show();
        Victim& v = the<Victim>();
        v.when = c.when;
        v.Show();
        c.input(app, v);
        EXPECT_FALSE(app.isLoaded<Victim>());
        EXPECT_EQ(journal, c.want);
    }
}

// The form's own release: unloaded and loaded afresh by its MouseUp, the old one gets no Click.
struct Reborn : Form {
    int clicks = 0;
    Reborn() : Form("Reborn") { Width = 3000; Height = 3000; }
    void Form_MouseUp(int, int, float, float) override {
        Application::instance().unload(*this);
        the<Reborn>().Show();
    }
    void Form_Click() override { ++clicks; journal.push_back("reborn.click"); }
};

TEST_F(FormsTest, AFormUnloadedAndLoadedAgainByItsMouseUpGetsNoClick) {
    the<Reborn>().Show();
    app.click(vbLeftButton, 100, 100);
    EXPECT_TRUE(journal.empty()) << journal.size();
}

// A press on a text box's scroll bar pages it; it is no click on the box.
struct Scroller : Form {
    TextBox box{*this, "box"};
    int clicks = 0;
    Scroller() : Form("Scroller") {
        Width = 6000; Height = 6000;
        box.Move(0, 0, 3000, 900);
        box.MultiLine = true;
        box.ScrollBars = vbVertical;
        for (int i = 0; i < 30; ++i) box.Text += "word ";
        box.Click = [this] { ++clicks; };
    }
};

TEST_F(FormsTest, APressOnTheScrollBarIsNoClickOnTheBox) {
    Scroller& s = the<Scroller>();
    s.Show();
    ASSERT_TRUE(s.box.ScrollBarShown());
    app.click(vbLeftButton, 3000 - 3 * TwipsPerPixel, 800);
    EXPECT_GT(s.box.TopLine(), 0);
    EXPECT_EQ(s.clicks, 0);
}

}  // namespace
