#pragma once
// The state of the story script being run: where the runner stands in the command list, the
// line and prefix offered to the interpreter, and what the evaluator hands back. The world view
// holds one; runs nested through view entries and conversations share it, as they share the list.
#include <string>

#include "ScriptValue.h"

struct ScriptRun {
    // The runner (SKATS_valoda.cpp).
    int commandIndex = 0;       // the line run now, or next after a jump
    std::string commandLine;
    std::string commandPrefix;  // the part of commandLine offered as a keyword
    bool commandDone = false;   // the line has been handled; no longer prefix is offered
    bool jumped = false;        // commandIndex is set already; the runner does not step on
    int returnIndex = 0;        // where "atpakal" goes back to
    int blockDepth = 0;
    bool resumeScript = false;  // the next run carries on after resumeIndex
    int resumeIndex = 0;
    int depth = 0;              // runs in progress, nested ones included
    long linesRun = 0;          // lines run since the outermost run began
    long long startedAt = 0;    // the forms clock when the outermost run began

    // The evaluator (SKATS_maini.cpp).
    ScriptValue scriptValue;
    bool numericValue = false;
    bool iniReference = false;
    std::string iniFile, iniSection, iniKey;
};
