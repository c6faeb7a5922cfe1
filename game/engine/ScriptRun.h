#pragma once
// The state of the story script being run: where the runner stands in the command list, the
// line and prefix offered to the interpreter, what the evaluator hands back, and where the next
// lines come from and where to go on. The world view holds one; runs nested through view
// entries and conversations share it, as they share the list.
#include <cstdint>
#include <string>

#include "ScriptValue.h"

// Where the next run's lines come from and where a script goes on: one value for every cause
// that interrupts or resumes a run. ScriptRun's members below are the only ones that change it.
struct Continuation {
    enum class Lines : std::uint8_t {
        Field,    // none loaded: the runner loads the clicked field's task lines itself
        Loaded,   // a loader has filled the list (the command list is loaded); run from line 0
        Resumed,  // an interrupted script's lines, reloaded: run from after resumeIndex
    };
    // A script that a view switch ("->") interrupted, resumed after the next view's entry script.
    enum class Waiting : std::uint8_t {
        None,
        Field,  // the field last hit: its task lines, from the view that was left
        Node,   // a conversation was on: the current dialogue node's script
    };
    Lines lines = Lines::Field;
    Waiting waiting = Waiting::None;
    int resumeIndex = 0;  // the line of the last view switch or conversation start

    bool operator==(const Continuation&) const = default;
};

struct ScriptRun {
    // The runner (SKATS_valoda.cpp).
    int commandIndex = 0;       // the line run now, or next after a jump
    std::string commandLine;
    std::string commandPrefix;  // the part of commandLine offered as a keyword
    bool commandDone = false;   // the line has been handled; no longer prefix is offered
    bool jumped = false;        // commandIndex is set already; the runner does not step on
    int returnIndex = 0;        // where "atpakal" goes back to
    int blockDepth = 0;
    int depth = 0;              // runs in progress, nested ones included
    long linesRun = 0;          // lines run since the outermost run began
    long long startedAt = 0;    // the forms clock when the outermost run began

    // The evaluator (SKATS_maini.cpp).
    ScriptValue scriptValue;
    bool numericValue = false;
    bool iniReference = false;
    std::string iniFile, iniSection, iniKey;

    // ---- Where the next lines come from and where to go on: one place per cause.
    Continuation next;

    bool commandListLoaded() const { return next.lines != Continuation::Lines::Field; }
    // A loader (a view's entry lines, a dialogue node, a clock, the bag's comment, a further
    // section's field) has filled the list for the run it starts next.
    void linesLoaded() { next.lines = Continuation::Lines::Loaded; }
    // "->": the running script waits for the entered view's entry script; with a conversation
    // on, it is taken for the node's script, whatever script ran the line.
    void viewSwitch(bool conversationOn) {
        next.waiting = conversationOn ? Continuation::Waiting::Node : Continuation::Waiting::Field;
        next.resumeIndex = commandIndex;
    }
    // "runa(", "rna(", "rnab(": the line is remembered as a view switch's is.
    void conversationStart() { next.resumeIndex = commandIndex; }
    // After a view's entry script: the script that waits, if any, is resumed now; the caller
    // reloads its lines and runs them, from after resumeIndex.
    Continuation::Waiting resumeWaiting() {
        const Continuation::Waiting waiting = next.waiting;
        if (waiting != Continuation::Waiting::None) {
            next.waiting = Continuation::Waiting::None;
            next.lines = Continuation::Lines::Resumed;
        }
        return waiting;
    }
    // The runner, at a run's start: the first line to run. The list stays loaded until the run ends.
    int firstLine() {
        if (next.lines != Continuation::Lines::Resumed) return 0;
        next.lines = Continuation::Lines::Loaded;
        return next.resumeIndex + 1;
    }
    // The runner, as a run ends: the next run without a loader runs the clicked field's lines.
    void runEnded() { next.lines = Continuation::Lines::Field; }
};
