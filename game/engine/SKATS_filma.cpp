// Movies (timed steps of pictures, subtitles and waits, ending in a view) and alarm clocks
// (a clock script run once when its timer fires).
#include "SKATS.h"

#include <climits>

#include "INISprt.h"
#include "files.h"
#include "pamati.h"
#include "picture.h"

namespace {

double valueNumber(const ScriptValue& v) {
    return v.kind == ScriptValue::Kind::Number ? v.number : pamati::LenientNumber(v.asText());
}

// The timer counts in 32 bits; a longer or negative wait is held at what it can do.
int movieInterval(double ms) {
    double r = pamati::RoundHalfEven(ms);
    if (!(r > 0)) return 0;
    if (r >= static_cast<double>(INT_MAX)) return INT_MAX;
    return static_cast<int>(r);
}

bool startsWith(const std::string& s, std::string_view token) { return s.compare(0, token.size(), token) == 0; }

// The text between a token of `open` characters and the first ")"; nothing when there is none.
bool bracketed(const std::string& line, std::size_t open, std::string& arg) {
    std::size_t close = line.find(')', open);
    if (close == std::string::npos) return false;
    arg = line.substr(open, close - open);
    return true;
}

}  // namespace

void SKATS::designMovies() { laiks.OnTimer = [this] { laiks_Timer(); }; }

void SKATS::filma() {
    const std::string line = ReadIni(pamati::mainDataFilePath, movieSection,
                                     "solis" + pamati::PlainNumberText(movieStep), pamati::missingValue);
    auto evaluate = [this](std::string text) {
        run.scriptValue = ScriptValue::Text(std::move(text));
        maini();
    };
    std::string arg;

    if (startsWith(line, "laiks(")) {
        // A step without its ")" has no wait to set; it only waits, like an unknown step.
        if (bracketed(line, 6, arg)) {
            evaluate(arg);
            laiks.Interval = movieInterval(valueNumber(run.scriptValue));
            Info.Caption = "";
        }
    } else if (startsWith(line, "bilde(")) {
        // A picture that is missing, or a step without its ")", is passed over: the movie goes on.
        if (bracketed(line, 6, arg)) {
            evaluate(arg);
            try {
                Picture = platform::LoadPicture(platform::programPath(run.scriptValue.asText()));
                Info.Caption = "";
            } catch (const platform::PictureError&) {
            }
        }
    } else if (startsWith(line, "zin-")) {
        evaluate(line.substr(4));
        Info.Caption = run.scriptValue.asText();
        fitMessage();
        paklaji.Visible = true;
        Info.Visible = true;
        maakonis.Visible = true;
        laiksZin.Enabled = true;
    } else if (startsWith(line, "naak")) {
        laiks.Interval = 1;
    } else if (startsWith(line, "viss")) {
        evaluate(line.size() > 5 ? line.substr(5) : "");
        pamati::requestedView = run.scriptValue.asText();
        uzskats();
        return;
    }
    laiks.Enabled = true;
}

void SKATS::laiks_Timer() {
    // The step number is a 16-bit count: a movie still going at its last step stops there
    // rather than overflow.
    if (movieStep >= 32767) {
        laiks.Enabled = false;
        return;
    }
    movieStep = movieStep + 1;
    laiks.Enabled = false;
    filma();
}

void SKATS::pamatlaiks_Timer(int Index) {
    const std::string n = pamati::PlainNumberText(Index);
    WriteIni(pamati::saveCopyFilePath, "laiks", "laiks" + n, "0");

    auto alarm = [this, Index]() -> forms::Timer* {
        auto it = pamatlaiks.find(Index);
        return it != pamatlaiks.end() ? it->second.get() : nullptr;
    };
    // Off for its own run, and off again after it: every arming fires once, and a clock
    // script that arms its own alarm again is disarmed by the tick that ran it.
    if (forms::Timer* t = alarm()) t->Enabled = false;

    // Not cleared first and no end mark: entries past the loaded steps keep their old lines.
    for (int i = 0; i < 32767; ++i) {
        const std::string key = i == 0 ? "solis" : "solis" + pamati::PlainNumberText(i);
        std::string step = ReadIni(pamati::mainDataFilePath, "pulkstenis" + n, key, "");
        if (step.empty()) break;
        if (i < Komandu_liste.ListCount()) Komandu_liste.SetList(i, std::move(step));
        else Komandu_liste.AddItem(std::move(step));
    }
    run.linesLoaded();
    Hvaloda();
    if (forms::Timer* t = alarm()) t->Enabled = false;
}
