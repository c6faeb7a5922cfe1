// Where the next lines come from and where a script goes on, through the nested cases: a view's
// entry script inside a run, a conversation inside a view switch, a view switch inside a
// conversation, a clock tick while a script waits, and "->" after a conversation.
#include <ostream>
#include <string>
#include <vector>

#include "cases.h"
#include "started_game.h"

void PrintTo(const Continuation& c, std::ostream* os) {
    static const char* const lines[] = {"Field", "Loaded", "Resumed"};
    static const char* const waiting[] = {"None", "Field", "Node"};
    *os << "{" << lines[static_cast<int>(c.lines)] << ", " << waiting[static_cast<int>(c.waiting)] << ", "
        << c.resumeIndex << "}";
}

namespace {

using Lines = Continuation::Lines;
using Waiting = Continuation::Waiting;

struct NestCase : cases::Named {
    // Events, each on its own: "click:<field>" (a click on a field of the view "pagalms"),
    // "hit:<field>" (that field only recorded as the last hit), "tick:<clock>", "talk:<partner>",
    // "end" (the end of a conversation), "enter:<view>".
    std::vector<std::string> events;
    const char* trace;
    Continuation after;
};

class Nesting : public StartedGame, public ::testing::WithParamInterface<NestCase> {
protected:
    void SetUp() override {
        StartedGame::SetUp();
        const auto mk = [](const char* x) { return std::string("[T]=[T]+") + x; };
        extraMainData =
            "[mezs]\nbilde=skats.bmp\ndaudzums=1\nmezskom0=" + mk("o") + "\nmezskom1=" + mk("p") + "\n" +
            "[lauks]\nbilde=skats.bmp\ndaudzums=0\nlaukskom0=" + mk("L") + "\n" +
            "[krogs]\nbilde=skats.bmp\ndaudzums=0\nkrogskom0=runa(Janis)\n" +
            "[pagalms]\nbilde=skats.bmp\n" +
            "durviskom0=" + mk("a") + "\ndurviskom1=->mezs\ndurviskom2=" + mk("c") + "\n" +
            "krodzkom0=" + mk("a") + "\nkrodzkom1=->krogs\nkrodzkom2=" + mk("c") + "\n" +
            "paliekkom0=" + mk("a") + "\npaliekkom1=->pagalms\npaliekkom2=" + mk("c") + "\n" +
            "[pulkstenis0]\nsolis=" + mk("k") + "\nsolis1=->lauks\nsolis2=" + mk("l") + "\n" +
            "[pulkstenis1]\nsolis=" + mk("k") + "\nsolis1=stop\n";
    }
    void writeTalks() {
        write("runas.dat",
              "[Janis]\nsaciitaiskom0=[T]=[T]+x\n"
              "[Zvejnieks]\ndaudzums=2\nsaciitaiskom0=[T]=[T]+x\nsaciitaiskom1=->mezs\nsaciitaiskom2=[T]=[T]+y\n"
              "[Atvadas]\nsaciitaiskom0=beigt-sarunu\n");
    }
};

TEST_P(Nesting, TheNextLinesAndWhereToGoOn) {
    const NestCase& c = GetParam();
    SKATS& s = start();
    writeTalks();
    WriteIni(pamati::saveFilePath, "mainigie", "T", "");
    for (const std::string& event : c.events) {
        SCOPED_TRACE(event);
        const std::string kind = event.substr(0, event.find(':'));
        const std::string arg = event.find(':') == std::string::npos ? "" : event.substr(event.find(':') + 1);
        // Between events no run is going on and no loader has filled the list.
        ASSERT_FALSE(s.run.commandListLoaded());
        app.dispatch([&] {
            if (kind == "click" || kind == "hit") {
                pamati::activeView = "pagalms";
                pamati::fieldId = arg;
                if (kind == "click") s.Hvaloda();
            } else if (kind == "tick") {
                s.pamatlaiks_Timer(std::stoi(arg));
            } else if (kind == "talk") {
                pamati::talkPartner = arg;
                s.saakt_sarunu();
            } else if (kind == "end") {
                s.beigt_sarunu();
            } else {
                pamati::requestedView = arg;
                s.uzskats();
            }
        });
        ASSERT_FALSE(app.ended());
    }
    EXPECT_EQ(trace(), c.trace);
    EXPECT_EQ(s.run.next, c.after);
}

const NestCase nestCases[] = {
    // The entered view's entry script runs inside the field's run, which goes on after the switch.
    {"EntryScriptInsideARun", {"click:durvis"}, "aopc", {Lines::Field, Waiting::None, 1}},
    // The entered view's entry script starts a conversation: that start moves the line the
    // switched script goes on after back to line 0, so the field script runs its own switch
    // again, into the view shown. There it waits, taken for the node's script now that a
    // conversation is on, and the list that entry cleared ends the run before "c".
    {"ConversationInsideAViewSwitch", {"click:krodz"}, "ax", {Lines::Field, Waiting::Node, 1}},
    // A node's switch: its lines are read again from the dialogue file after the entry script.
    {"ViewSwitchInsideAConversation", {"talk:Zvejnieks"}, "xopy", {Lines::Field, Waiting::None, 1}},
    // A clock script's switch resumes the task lines of the field last hit, not the clock's.
    {"ClockTickSwitchesView", {"hit:durvis", "tick:0"}, "kLc", {Lines::Field, Waiting::None, 1}},
    // A switch into the view shown waits; a clock tick runs its own lines meanwhile and leaves
    // it waiting for the next view entered.
    {"ClockTickWhileASwitchWaits", {"click:paliek", "tick:1", "enter:mezs"}, "akopc",
     {Lines::Field, Waiting::None, 1}},
    // After a conversation has ended, a switch resumes the field's lines.
    {"SwitchAfterAConversation", {"talk:Atvadas", "click:durvis"}, "aopc", {Lines::Field, Waiting::None, 1}},
    // An end with no conversation on makes the reply lines count as shown: the node's lines
    // (Atvadas' root, which has none after line 0) are resumed instead of the field's.
    {"SwitchAfterASecondEnd", {"talk:Atvadas", "end", "click:durvis"}, "aop", {Lines::Field, Waiting::None, 1}},
};

INSTANTIATE_TEST_SUITE_P(Scripts, Nesting, ::testing::ValuesIn(nestCases), cases::byName);

}  // namespace
