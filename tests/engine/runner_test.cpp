// The script runner: stop lines, jumps, conditions, blocks, button conditions, the separator,
// the end of the program, and the task lines of a clicked field.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "started_game.h"

namespace {

// One parameterised run: `lines` are loaded as the script, `trace` is what the m() lines that ran
// must have appended to [T] in order, `what` labels the failure message, and `button` goes into
// activeButton before the run; only the :kpoga:/:lpoga:/:2poga: cases set it to anything but 1.
struct RunCase {
    const char* what;
    std::vector<std::string> lines;
    std::string trace;
    int button = 1;
};

// Builds a script line that appends x to the variable [T]; a case's trace is the concatenation of
// the x of every such line that ran, e.g. {m("a"), "stop", m("b")} gives "a".
std::string m(const std::string& x) { return "[T]=[T]+" + x; }

class Runner : public StartedGame, public ::testing::WithParamInterface<RunCase> {};

// Besides the trace, every case must leave the runner idle: no command list still loaded, block
// depth back at 0 and the program not ended, including cases that end the run on a malformed line.
TEST_P(Runner, RunsTheLinesInOrder) {
    const RunCase& c = GetParam();
    start().activeButton = c.button;
    EXPECT_EQ(run(c.lines), c.trace) << c.what;
    EXPECT_FALSE(forms::the<SKATS>().run.commandListLoaded());
    EXPECT_FALSE(app.ended()) << c.what;
    EXPECT_EQ(forms::the<SKATS>().run.blockDepth, 0);
}

const RunCase runCases[] = {
    {"stop ends the run", {m("a"), "stop", m("b")}, "a"},
    {"an empty line ends the run", {m("a"), "", m("b")}, "a"},
    {"a line of blanks is no stop", {m("a"), "  ", m("b")}, "ab"},
    {"jump and return", {"uz 3", m("a"), "stop", m("b"), "atpakal"}, "ba"},
    {"atpakalj returns too", {"uz 3", m("a"), "stop", m("b"), "atpakalj"}, "ba"},
    {"ejuz jumps", {"ejuz 2", m("a"), m("b")}, "b"},
    {"ej jumps", {"ej 2", m("a"), m("b")}, "b"},
    {"ej without blank is no command", {"ej2", m("a")}, "a"},
    {"jump target ends at a blank", {"uz 2 x", m("a"), m("b")}, "b"},
    {"jump target from a variable", {"[J]=3", "uz [J]", m("a"), m("b")}, "b"},
    {"return before any jump goes to line 0", {m("a"), "ja ([T]=a)3 4", "stop", "atpakal", "stop"}, "aa"},
    {"jump past the end ends the run", {"uz 7", m("a")}, ""},
    {"jump to 1024 ends the run", {"uz 1024", m("a")}, ""},
    {"negative jump ends the run", {"uz -1", m("a")}, ""},
    {"jump far out of range ends the run", {"uz 40000", m("a")}, ""},
    {"jump far below the range ends the run", {"uz -40000", m("a")}, ""},
    {"a counting loop runs to its end",
     {"[N]=[N]+1", "ja ([N]<255)0 2", m("n"), "ja ([N]=255);", m("e"), "+++"}, "ne"},

    {"true block", {"ja (1=1);", m("x"), "ne", m("y"), "+++", m("z")}, "xz"},
    {"false block runs the alternative", {"ja (1=2);", m("x"), "ne", m("y"), "+++", m("z")}, "yz"},
    {"false block without alternative", {"ja (1=2);", m("x"), "+++", m("z")}, "z"},
    {"skip passes a --- block whole", {"ja (1=2);", "---", m("a"), "+++", "ne", m("b"), "+++"}, "b"},
    {"nested condition is skipped whole",
     {"ja (1=2);", "ja (1=1);", m("a"), "ne", m("b"), "+++", "ne", m("c"), "+++", m("d")}, "cd"},
    {"a line beginning with ja opens a block in a skip",
     {"ja (1=2);", "jaunais", "ne", m("a"), "+++", m("b"), "+++", m("c")}, "c"},
    {"jaunais is no command while running", {"jaunais", m("a")}, "a"},
    {"a line beginning with ne skips", {"nekas", m("a"), "+++", m("b")}, "b"},
    {"--- blocks nest", {"---", "---", m("a"), "+++", m("b"), "+++", m("c")}, "c"},
    {"+++ alone does nothing", {"+++", m("a")}, "a"},

    {"number form, false", {"ja (1=2)4 7", "stop", "stop", "stop", m("f"), "stop", "stop", m("s")}, "s"},
    {"number form, true", {"ja (1=1)4 7", "stop", "stop", "stop", m("f"), "stop", "stop", m("s")}, "f"},
    {"number form, empty T goes to line 0", {m("s"), "ja ([T]=s) 5 4", "stop", "stop", "stop", m("e")}, "sse"},
    {"number form, negative target ends", {"ja (1=1)-5 2", m("a"), m("b")}, ""},

    {"condition without operator ends the run", {"ja (11);", m("a")}, ""},
    {"condition without ) ends the run", {"ja (1=1;", m("a")}, ""},
    {"condition without ; or blank ends the run", {"ja (1=1)", m("a")}, ""},
    {"operator right after the keyword ends the run", {"ja =1);", m("a")}, ""},
    {"skip without +++ ends the run", {"ne", m("a")}, ""},
    {"--- without +++ ends the run", {"---", m("a"), "---", m("b")}, ""},
    {"false condition without +++ ends the run", {"ja (1=2);", m("a"), "ja (1=1);"}, ""},

    {"left button runs :kpoga:", {":kpoga:", m("r"), "+++", m("e")}, "re", 1},
    {"right button skips :kpoga:", {":kpoga:", m("r"), "+++", m("e")}, "e", 2},
    {"left button skips :lpoga:", {":lpoga:", m("r"), "+++", m("e")}, "e", 1},
    {"right button runs :lpoga:", {":lpoga:", m("r"), "+++", m("e")}, "re", 2},
    {":2poga: never runs", {":2poga:", m("r"), "+++", m("e")}, "e", 2},

    {"separator runs the rest", {"|" + m("a"), m("b")}, "ab"},
    {"separator alone does nothing", {"|", m("b")}, "b"},
    {"assignment does not run after its |", {"[X]=abc|" + m("a"), m("b")}, "b"},
};

INSTANTIATE_TEST_SUITE_P(Lines, Runner, ::testing::ValuesIn(runCases));

// `condition` is pasted between "ja (" and ");"; `holds` says whether the first block rather than
// the "ne" alternative must run.
struct ConditionCase {
    const char* condition;
    bool holds;
};

class Condition : public StartedGame, public ::testing::WithParamInterface<ConditionCase> {};

TEST_P(Condition, ChoosesTheBlock) {
    start();
    const std::string expected = GetParam().holds ? "y" : "n";
    // The script is "ja (cond);", m("y"), "ne", m("n"), "+++", so exactly one of y or n lands in
    // the trace.
    EXPECT_EQ(run({std::string("ja (") + GetParam().condition + ");", m("y"), "ne", m("n"), "+++"}), expected)
        << GetParam().condition;
}

// Comparisons are case sensitive (abc=ABC fails), both ">=" and "=>" are accepted, and doubled or
// mixed operators such as "==", "<<" and "><" never hold; "9<10" holding shows numbers are not
// compared as plain text.
const ConditionCase conditionCases[] = {
    {"5>=3", true},     {"5=>3", true},      {"3>=5", false},   {"abc<>abc", false}, {"abc<>abd", true},
    {"abc=ABC", false}, {"abc=abc", true},   {"10>9", true},    {"9<10", true},      {"2<=2", true},
    {"3=<2", false},    {"a==a", false},     {"1<<2", false},   {"2>>1", false},     {"1><2", false},
    {"[NAV]=", true},   {"80abc>79", true},  {"abc<1", true},   {";5=5", true},      {"[S]=5", true},
};

INSTANTIATE_TEST_SUITE_P(Operators, Condition, ::testing::ValuesIn(conditionCases));

class RunnerState : public StartedGame {};

TEST_F(RunnerState, AListLongerThan1024LinesRunsUpToLine1023) {
    start();
    std::vector<std::string> lines(1030, "[N]=[N]+1");
    run(lines);
    EXPECT_EQ(var("N"), "1024");
}

TEST_F(RunnerState, EndingTheProgramStopsAtOnce) {
    start();
    // "-beigt-" ends the program before the next line, so m("b") never appends, and endedAtOnce
    // tells this apart from a normal close.
    EXPECT_EQ(run({m("a"), "-beigt-", m("b")}), "a");
    EXPECT_TRUE(app.endedAtOnce());
}

TEST_F(RunnerState, ResumptionStartsAfterTheInterruptedLine) {
    SKATS& s = start();
    // [T] is cleared by hand because the script is loaded and dispatched directly rather than
    // through run().
    WriteIni(pamati::saveFilePath, "mainigie", "T", "");
    testing_support::loadScript(s, {m("a"), m("b"), m("c")});
    // As a view switch at line 1 leaves it, once the entered view's entry script has run.
    s.run.commandIndex = 1;
    s.run.viewSwitch(false);
    ASSERT_EQ(s.run.resumeWaiting(), Continuation::Waiting::Field);
    app.dispatch([&s] { s.Hvaloda(); });
    EXPECT_EQ(trace(), "c");
    // The resumption is used once: after the dispatch the next run is no longer marked as resumed.
    EXPECT_NE(s.run.next.lines, Continuation::Lines::Resumed);
}

TEST_F(RunnerState, FieldLinesAreReloadedOverOlderOnes) {
    extraMainData = "[tur]\nbilde=skats.bmp\n"
                    "garskom0=[T]=[T]+a\ngarskom1=[T]=[T]+b\ngarskom2=[T]=[T]+c\ngarskom3=[T]=[T]+d\n"
                    "iiskom0=[T]=[T]+x\niiskom1=[T]=[T]+y\n"
                    "tukshskom0=[T]=[T]+p\ntukshskom1=\ntukshskom2=[T]=[T]+q\n";
    SKATS& s = start();
    s.Komandu_liste.Clear();
    pamati::activeView = "tur";
    // Each click clears [T], sets the clicked field and checks that the previous run released its
    // list before dispatching the field script.
    auto click = [&](const char* field) {
        WriteIni(pamati::saveFilePath, "mainigie", "T", "");
        pamati::fieldId = field;
        EXPECT_FALSE(s.run.commandListLoaded());
        app.dispatch([&s] { s.Hvaloda(); });
        return trace();
    };
    EXPECT_EQ(click("gars"), "abcd");
    EXPECT_EQ(click("iis"), "xycd");
    // A stored empty line is loaded and stops the run there.
    EXPECT_EQ(click("tukshs"), "p");
    EXPECT_EQ(s.Komandu_liste.List(1), "");
    // A field with no lines loads one empty line 0.
    EXPECT_EQ(click("nav"), "");
    EXPECT_EQ(s.Komandu_liste.List(0), "");
}

struct NestingCase {
    const char* what;
    int views;     // views v0 .. v(n-1); each entry script enters the next one
    bool circle;   // the last view enters v0 again
    // When set, the run must end the program by an error; the trace and active view are then not
    // checked.
    bool endsByError;
    const char* trace;
};

class NestedRuns : public StartedGame, public ::testing::WithParamInterface<NestingCase> {};

TEST_P(NestedRuns, DeepEntriesRunAndACircleEndsWithAnError) {
    const NestingCase& c = GetParam();
    for (int i = 0; i < c.views; ++i) {
        const std::string v = "v" + std::to_string(i);
        const std::string next = i + 1 < c.views ? "->v" + std::to_string(i + 1) : c.circle ? "->v0" : m("e");
        extraMainData += "[" + v + "]\nbilde=skats.bmp\n" + v + "kom0=" + next + "\n";
    }
    start();
    // The error box is answered with OK so an ending by error does not block the test.
    forms::testBackend().msgBoxResponder = [](const forms::MsgBoxInfo&) { return forms::vbOK; };
    const std::string t = run({"->v0"});
    EXPECT_EQ(app.endedByError(), c.endsByError) << c.what;
    if (!c.endsByError) {
        EXPECT_EQ(t, c.trace) << c.what;
        EXPECT_EQ(pamati::activeView, "v" + std::to_string(c.views - 1)) << c.what;
    }
}

// A chain of 30 entries must reach v29 and append e once; v0 and v1 entering each other end with
// an error; a single view whose entry script enters itself ends quietly with nothing appended.
const NestingCase nestingCases[] = {
    {"a chain of views entered from entry scripts", 30, false, false, "e"},
    {"two views entering each other", 2, true, true, ""},
    {"a view entering itself runs no script again", 1, true, false, ""},
};

INSTANTIATE_TEST_SUITE_P(Views, NestedRuns, ::testing::ValuesIn(nestingCases));

// ---------------------------------------------------------------- one change on the disk

// Looks at the save file on the disk whenever the script plays a sound.
class PeekingSound : public platform::RecordingSound {
public:
    explicit PeekingSound(std::function<void()> peek) : peek_(std::move(peek)) {}
    bool playWave(std::string_view f, bool loop) override {
        peek_();
        return RecordingSound::playWave(f, loop);
    }

private:
    std::function<void()> peek_;
};

struct DiskCase {
    const char* what;
    std::vector<std::string> lines;
    bool endsTheProgram;
};

class RunOnDisk : public StartedGame, public ::testing::WithParamInterface<DiskCase> {};

// A run's writes stay off the disk until it ends, and are all there after it, however it ends.
TEST_P(RunOnDisk, WritesReachTheDiskTogetherWhenTheRunEnds) {
    const DiskCase& c = GetParam();
    std::vector<std::string> seen;
    // Each sound samples the stored [T] from spele.sag; every case plays at least one sound, which
    // the ASSERT below relies on.
    platform::setSound(std::make_unique<PeekingSound>([&] { seen.push_back(raw("spele.sag", "T")); }));
    // The entry script of mezs2 writes [U] and plays the sound, so the second case touches the
    // disk only from inside the entered view.
    extraMainData = "[mezs2]\nbilde=skats.bmp\ndaudzums=2\nmezs2kom0=[U]=7\nmezs2kom1=skana(x.wav)\n";
    start();
    run(c.lines);
    EXPECT_EQ(app.ended(), c.endsTheProgram) << c.what;
    ASSERT_FALSE(seen.empty()) << c.what;
    // Every sample must still be empty, and after the run both "ab" and [U]=7 must be stored, even
    // when "-beigt-" ends the program.
    for (const std::string& s : seen) EXPECT_EQ(s, "") << c.what << ": the disk changed during the run";
    EXPECT_EQ(raw("spele.sag", "T"), "ab") << c.what;
    EXPECT_EQ(raw("spele.sag", "U"), "7") << c.what;
}

const DiskCase diskCases[] = {
    {"a plain run", {m("a"), "[U]=7", "skana(x.wav)", m("b")}, false},
    {"a run that enters a view, whose entry script writes and plays", {m("a"), m("b"), "->mezs2"}, false},
    {"a run that ends the program", {m("a"), "[U]=7", m("b"), "skana(x.wav)", "-beigt-"}, true},
};

INSTANTIATE_TEST_SUITE_P(Lines, RunOnDisk, ::testing::ValuesIn(diskCases));

// ---------------------------------------------------------------- runaway runs

struct RunawayCase {
    const char* what;
    std::vector<std::string> lines;
    const char* trace;
};

class Runaway : public StartedGame, public ::testing::WithParamInterface<RunawayCase> {};

TEST_P(Runaway, EndsAsAnUntrappedRunTimeError) {
    const RunawayCase& c = GetParam();
    // The view cilpa's entry script loops forever between its two lines, for the case that enters
    // it.
    extraMainData = "[cilpa]\nbilde=skats.bmp\ndaudzums=1\ncilpakom0=zin-x\ncilpakom1=uz 0\n";
    start();
    forms::testBackend().msgBoxLog.clear();
    EXPECT_EQ(run(c.lines), c.trace) << c.what;
    EXPECT_TRUE(app.endedByError()) << c.what;
    // Exactly one critical box is shown for a runaway run, with the 100000-line bound in its text.
    ASSERT_EQ(forms::testBackend().msgBoxLog.size(), 1u) << c.what;
    EXPECT_EQ(forms::testBackend().msgBoxLog[0].prompt, "Script runs without end: more than 100000 lines in one run");
    EXPECT_EQ(forms::testBackend().msgBoxLog[0].buttons, forms::vbCritical);
}

const RunawayCase runawayCases[] = {
    {"a jump to its own line", {"uz 0"}, ""},
    {"a return before any jump", {"atpakal"}, ""},
    {"a jump whose target reads 0", {"ej [x]"}, ""},
    {"a jump back into a loop", {m("a"), "zin-b", "uz 1"}, "a"},
    {"a condition that jumps to itself", {"ja (1=1)0 0"}, ""},
    {"a loop in a view's entry script", {"->cilpa"}, ""},
};

INSTANTIATE_TEST_SUITE_P(Lines, Runaway, ::testing::ValuesIn(runawayCases));

// A run that goes on for seconds without waiting for the player ends too, however few lines
// it has run. A slow line's stand-in is the sound device, which moves the test clock by a
// second for every sound the script plays.
class SlowSound : public platform::RecordingSound {
public:
    bool playWave(std::string_view f, bool loop) override {
        forms::testBackend().setNow(forms::testBackend().nowMs() + 1000);
        return RecordingSound::playWave(f, loop);
    }
};

struct SlowCase {
    const char* what;
    std::vector<std::vector<std::string>> runs;  // one event each
    const char* trace;
    bool ends;  // as the run-time error
};

class SlowRun : public StartedGame, public ::testing::WithParamInterface<SlowCase> {
protected:
    void SetUp() override {
        StartedGame::SetUp();
        platform::setSound(std::make_unique<SlowSound>());
        // The entry script of mezs plays three sounds before appending e, adding three seconds to
        // the run that enters it.
        extraMainData = "[mezs]\nbilde=skats.bmp\ndaudzums=3\nmezskom0=skana(x.wav)\nmezskom1=skana(x.wav)\n"
                        "mezskom2=skana(x.wav)\nmezskom3=[T]=[T]+e\n";
    }
};

TEST_P(SlowRun, EndsAsTheRunTimeErrorAfterFiveSecondsWithoutAWait) {
    const SlowCase& c = GetParam();
    start();
    forms::testBackend().msgBoxLog.clear();
    WriteIni(pamati::saveFilePath, "mainigie", "T", "");
    SKATS& s = forms::the<SKATS>();
    // Each inner list is loaded and run as a separate event; once the program has ended by the
    // error, later events are not dispatched.
    for (const auto& lines : c.runs) {
        if (app.ended()) break;
        testing_support::loadScript(s, lines);
        app.dispatch([&s] { s.Hvaloda(); });
    }
    EXPECT_EQ(trace(), c.trace) << c.what;
    EXPECT_EQ(app.endedByError(), c.ends) << c.what;
    if (!c.ends) return;
    ASSERT_EQ(forms::testBackend().msgBoxLog.size(), 1u) << c.what;
    EXPECT_EQ(forms::testBackend().msgBoxLog[0].prompt, "Script runs without end: more than 5 seconds in one run");
    EXPECT_EQ(forms::testBackend().msgBoxLog[0].buttons, forms::vbCritical);
}

const std::string slow = "skana(x.wav)";
// The bound is strictly more than 5 seconds: five sounds (clock +5000 ms) still let m("b") run,
// six do not. Entering mezs after three sounds adds three more, so the run ends before b or e,
// while two events of four sounds each stay under their own bounds and give "bc".
const SlowCase slowCases[] = {
    {"a loop of slow lines", {{m("a"), slow, "uz 1"}}, "a", true},
    {"five seconds is not yet past the bound", {{slow, slow, slow, slow, slow, m("b")}}, "b", false},
    {"six seconds is", {{slow, slow, slow, slow, slow, slow, m("b")}}, "", true},
    {"nested runs count with the outer run", {{slow, slow, slow, "->mezs", m("b")}}, "", true},
    {"each event has a bound of its own", {{slow, slow, slow, slow, m("b")}, {slow, slow, slow, slow, m("c")}},
     "bc", false},
};

INSTANTIATE_TEST_SUITE_P(Lines, SlowRun, ::testing::ValuesIn(slowCases));

// A close request from outside that arrives while a script runs: its stand-in is the sound
// device, which posts the request when the script plays a sound.
class ClosingSound : public platform::RecordingSound {
public:
    bool playWave(std::string_view f, bool loop) override {
        forms::testBackend().postCloseRequest();
        return RecordingSound::playWave(f, loop);
    }
};

struct CloseCase {
    const char* what;
    std::vector<std::string> lines;
    const char* trace;
};

class CloseDuringARun : public StartedGame, public ::testing::WithParamInterface<CloseCase> {
protected:
    void SetUp() override {
        StartedGame::SetUp();
        platform::setSound(std::make_unique<ClosingSound>());
        extraMainData = "[mezs]\nbilde=skats.bmp\ndaudzums=2\nmezskom0=skana(x.wav)\n"
                        "mezskom1=[T]=[T]+c\nmezskom2=uz 0\n";
    }
};

TEST_P(CloseDuringARun, EndsTheRunAtTheNextLineAndClosesWithTheSaves) {
    const CloseCase& c = GetParam();
    start();
    // The run stops at the line after the sound, so only a is appended, and the program is still
    // open until the queued close request is dispatched.
    EXPECT_EQ(run(c.lines), c.trace) << c.what;
    EXPECT_FALSE(app.ended()) << c.what;
    // The close request is the next event: the windows close with their saves.
    forms::testBackend().waitAndDispatch(app, -1);
    EXPECT_TRUE(app.ended()) << c.what;
    EXPECT_FALSE(app.endedByError()) << c.what;
    EXPECT_FALSE(app.endedAtOnce()) << c.what;
    // The close must end normally, not by error or at once, and the saves written while closing
    // must be on the disk.
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "Stringi", "rokapalabi", "<none>"), "nekas") << c.what;
    EXPECT_EQ(trace(), c.trace) << c.what;
}

// In the second case the sound inside mezs's entry script ends both that script and the outer run,
// so neither c nor b is appended.
const CloseCase closeCases[] = {
    {"in a loop", {m("a"), "skana(x.wav)", m("b"), "uz 0"}, "a"},
    {"in an entered view's entry script, which the outer run does not outlive",
     {m("a"), "->mezs", m("b"), "uz 0"}, "a"},
};

INSTANTIATE_TEST_SUITE_P(Lines, CloseDuringARun, ::testing::ValuesIn(closeCases));

}  // namespace
