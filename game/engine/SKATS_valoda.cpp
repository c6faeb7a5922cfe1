// The script runner: walks the command list, offers each line to the interpreter as growing
// prefixes, and steers the run (jumps, conditions, blocks, the separator, the end).
#include <string>
#include <string_view>

#include "INISprt.h"
#include "SKATS.h"
#include "pamati.h"

namespace {

constexpr int lastLine = 1024;    // the runner never runs this line or any after it
constexpr std::size_t longestPrefix = 256;
// Runs nest through view entries and conversations; data whose entry scripts enter each other
// in a circle would nest without end and overflow the stack.
constexpr int deepestRun = 100;
// A run that jumps in a circle never ends by itself. No real script comes near this many lines
// in one run (a list holds 1024 and its arithmetic counts within 0..255), so a run that gets
// here, nested runs included, ends as a run-time error instead of holding the game for ever.
constexpr long longestRun = 100000;
// Nor does any come near this long without waiting for the player: a run of slow lines (each
// loading a large sound, say) ends as the same error instead of holding the window deaf.
constexpr long long longestRunMs = 5000;

bool startsWith(std::string_view text, std::string_view head) { return text.substr(0, head.size()) == head; }

// A row of the keyword table (in kastasir): a prefix that names a command, and what runs for it.
struct Keyword {
    std::string_view word;
    void (*run)(SKATS&);
};

}  // namespace

void SKATS::setCommandLine(int index, const std::string& line) {
    if (index < Komandu_liste.ListCount()) Komandu_liste.SetList(index, line);
    else Komandu_liste.AddItem(line);
}

void SKATS::Hvaloda() {
    auto& app = forms::Application::instance();
    struct Nesting {
        Nesting(ScriptRun& r, forms::Application& app) : run(r) {
            if (run.depth >= deepestRun) throw forms::RuntimeError("Out of stack space");
            if (run.depth == 0) {
                run.linesRun = 0;
                run.startedAt = app.now();
            }
            ++run.depth;
        }
        ~Nesting() { --run.depth; }
        ScriptRun& run;
    } nesting{run, app};
    // What one run writes reaches the disk as one change when the outermost run ends (also
    // when it ends the program): a click costs one file replacement, not one per line, and a
    // kill never leaves half a run's writes behind.
    IniBatch oneChange;
    if (!run.commandListLoaded()) ienolase();
    run.commandIndex = run.firstLine();
    for (;;) {
        // A negative index names no line; it ends the run like one past the end.
        if (run.commandIndex < 0 || run.commandIndex >= lastLine) break;
        const std::string line = Komandu_liste.List(run.commandIndex);
        if (line == "stop" || line.empty()) break;
        // The player closing the window, or the system ending the game, is seen at once: the
        // run ends here and the close comes next, with its saves.
        if (app.closeRequested()) break;
        if (++run.linesRun > longestRun)
            throw forms::RuntimeError("Script runs without end: more than " + std::to_string(longestRun) +
                                      " lines in one run");
        if (app.now() - run.startedAt > longestRunMs)
            throw forms::RuntimeError("Script runs without end: more than " + std::to_string(longestRunMs / 1000) +
                                      " seconds in one run");
        run.commandLine = line;
        run.commandDone = false;
        for (std::size_t k = 1; k <= line.size(); ++k) {
            run.commandPrefix = run.commandLine.substr(0, k);
            if (run.commandDone) break;
            kastasir();
            if (run.commandLine == run.commandPrefix || run.commandPrefix.size() == longestPrefix) break;
        }
        if (!run.jumped) ++run.commandIndex;
    }
    run.runEnded();
}

void SKATS::kastasir() {
    static const Keyword keywords[] = {
        {"zin-", [](SKATS& s) { s.kom_zin(); }},
        {"skana(", [](SKATS& s) { s.kom_skana(); }},
        {"tirgus(", [](SKATS& s) { s.kom_tirgus(); }},
        {"fskana(", [](SKATS& s) { s.kom_fskana(); }},
        {"kars(", [](SKATS& s) { s.kom_kars(); }},
        {"rna(", [](SKATS& s) { s.kom_runa(); }},
        {"runa(", [](SKATS& s) { s.kom_runa(); }},
        {"kaste(", [](SKATS& s) { s.kom_kaste(); }},
        {"skal+(", [](SKATS& s) { s.kom_skal(); }},
        {"rnab(", [](SKATS& s) { s.kom_rnab(); }},
        {"klusumu!", [](SKATS& s) { s.kom_klusumu(); }},
        {"#", [](SKATS& s) { s.assignment(); }},
        {"[", [](SKATS& s) { s.assignment(); }},
        {"|", [](SKATS& s) { s.separator(); }},
        {"->", [](SKATS& s) { s.kom_skats(); }},
        {"-=>", [](SKATS& s) { s.kom_indekss(); }},
        {"uz ", [](SKATS& s) { s.jump(); }},
        {"ej ", [](SKATS& s) { s.jump(); }},
        {"ejuz ", [](SKATS& s) { s.jump(); }},
        {"atpakal", [](SKATS& s) { s.jumpBack(); }},
        {"atpakalj", [](SKATS& s) { s.jumpBack(); }},
        {"-beigt-", [](SKATS&) { forms::End(); }},
        {"beigt-sarunu", [](SKATS& s) { s.kom_beigtSarunu(); }},
        {"beigt-info", [](SKATS& s) { s.kom_beigtInfo(); }},
        {"-nosleept-", [](SKATS& s) { s.kom_nosleept(); }},
        {":laiks:>", [](SKATS& s) { s.kom_laiksSolis(); }},
        {":>", [](SKATS& s) { s.kom_laiksSolis(); }},
        {"laiks:>", [](SKATS& s) { s.kom_laiksSolis(); }},
        {"laiks(", [](SKATS& s) { s.kom_laiks(); }},
        {"aizvieto:", [](SKATS& s) { s.kom_aizvieto(); }},
        {"somah:", [](SKATS& s) { s.kom_somah(); }},
        {"izm(", [](SKATS& s) { s.kom_izm(); }},
        {"filma(", [](SKATS& s) { s.kom_filma(); }},
        {":kpoga:", [](SKATS& s) { s.buttonCondition(1); }},
        {":lpoga:", [](SKATS& s) { s.buttonCondition(2); }},
        {":2poga:", [](SKATS& s) { s.buttonCondition(3); }},
        {"ne", [](SKATS& s) { s.skipBlock(); }},
        {"---", [](SKATS& s) { s.skipBlock(); }},
        {"ja ", [](SKATS& s) { s.condition(); }},
    };
    run.jumped = false;
    for (const Keyword& k : keywords) {
        if (run.commandPrefix == k.word) {
            k.run(*this);
            return;
        }
    }
}

void SKATS::jump() {
    run.returnIndex = run.commandIndex + 1;
    run.commandDone = true;
    std::string rest = run.commandLine.substr(run.commandPrefix.size());
    rest = rest.substr(0, rest.find_first_of(" |"));
    run.commandIndex = pamati::LenientWholeNumber(evaluateText(rest));
    run.jumped = true;
}

void SKATS::jumpBack() {
    run.commandIndex = run.returnIndex;
    run.commandDone = true;
    run.jumped = true;
}

void SKATS::separator() {
    run.commandDone = false;
    run.commandLine = run.commandLine.substr(1);
    const std::size_t length = run.commandLine.size();
    for (std::size_t k = 1; k <= length; ++k) {
        run.commandPrefix = run.commandLine.substr(0, k);
        kastasir();
    }
}

void SKATS::buttonCondition(int buttonCode) {
    run.commandDone = true;
    run.jumped = true;
    if (activeButton == buttonCode) ++run.commandIndex;
    else skipBlock();
}

void SKATS::skipBlock() {
    run.commandDone = true;
    run.blockDepth = 1;
    ++run.commandIndex;
    // The list has an end: a block left open ends the run there instead of scanning forever.
    const int end = Komandu_liste.ListCount();
    while (run.blockDepth >= 1 && run.commandIndex < end) {
        const std::string line = Komandu_liste.List(run.commandIndex);
        if (startsWith(line, "+++")) --run.blockDepth;
        else if (startsWith(line, "---")) ++run.blockDepth;
        ++run.commandIndex;
    }
    run.blockDepth = 0;
    run.jumped = true;
}

void SKATS::condition() {
    run.commandDone = true;
    run.jumped = true;
    // A condition that cannot be read to its end ends the run: its block must not run unguarded.
    auto broken = [this] { run.commandIndex = lastLine; };
    const std::string& line = run.commandLine;

    const std::size_t op = line.find_first_of("<>=", 3);
    if (op == std::string::npos || op < 4) return broken();
    std::size_t opLength = 1;
    if (op + 1 < line.size() && std::string_view("<>=").find(line[op + 1]) != std::string_view::npos) opLength = 2;
    const std::string oper = line.substr(op, opLength);
    const std::size_t close = line.find(')', op + opLength);
    if (close == std::string::npos) return broken();
    const std::size_t formAt = line.find_first_of("; ", close + 1);
    if (formAt == std::string::npos) return broken();

    const std::string a = evaluateText(line.substr(4, op - 4));
    const std::string b = evaluateText(line.substr(op + opLength, close - op - opLength));
    bool holds = false;
    if (oper == "=") holds = a == b;
    else if (oper == "<>") holds = a != b;
    else {
        const double x = pamati::LenientNumber(a), y = pamati::LenientNumber(b);
        if (oper == ">") holds = x > y;
        else if (oper == "<") holds = x < y;
        else if (oper == ">=" || oper == "=>") holds = x >= y;
        else if (oper == "<=" || oper == "=<") holds = x <= y;
    }

    if (line[formAt] == ';') {
        if (holds) ++run.commandIndex;
        else mekleene();
        return;
    }
    if (holds) {
        run.commandIndex = pamati::LenientWholeNumber(evaluateText(line.substr(close + 1, formAt - close - 1)));
    } else {
        std::string f = line.substr(formAt + 1);
        f = f.substr(0, f.find(' '));
        run.commandIndex = pamati::LenientWholeNumber(evaluateText(f));
    }
    run.jumped = true;
}

void SKATS::mekleene() {
    run.blockDepth = 1;
    ++run.commandIndex;
    bool elseMark = false;
    const int end = Komandu_liste.ListCount();
    while (run.blockDepth > 0 && run.commandIndex < end) {
        const std::string line = Komandu_liste.List(run.commandIndex);
        if (startsWith(line, "ne")) {
            elseMark = true;
            --run.blockDepth;
            ++run.commandIndex;
        } else if (startsWith(line, "+++")) {
            if (elseMark) elseMark = false;
            else --run.blockDepth;
            ++run.commandIndex;
        } else if (startsWith(line, "ja")) {
            ++run.blockDepth;
            ++run.commandIndex;
        } else if (startsWith(line, "---")) {
            int inner = 1;
            ++run.commandIndex;
            while (inner > 0 && run.commandIndex < end) {
                const std::string innerLine = Komandu_liste.List(run.commandIndex);
                if (startsWith(innerLine, "+++")) --inner;
                else if (startsWith(innerLine, "---")) ++inner;
                ++run.commandIndex;
            }
        } else {
            ++run.commandIndex;
        }
    }
    run.blockDepth = 0;
    run.jumped = true;
}

void SKATS::ienolase() {
    using pamati::PlainNumberText;
    const std::string key = pamati::fieldId + "kom";
    for (int i = 0;; ++i) {
        setCommandLine(i, ReadIni(pamati::mainDataFilePath, pamati::activeView, key + PlainNumberText(i), ""));
        const std::string next =
            ReadIni(pamati::mainDataFilePath, pamati::activeView, key + PlainNumberText(i + 1), "stop");
        if (next == "stop" || next == " ") break;
    }
}
