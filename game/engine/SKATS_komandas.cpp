// The script commands that act on the world. Arguments are cut from the line being run by
// position and evaluated by maini before use.
#include <algorithm>
#include <climits>

#include "FONS.h"
#include "INISprt.h"
#include "SKATS.h"
#include "files.h"
#include "pamati.h"
#include "soma.h"

using pamati::missingValue;

// After the keyword up to the first ")"; a line without one gives the rest of the line.
static std::string bracketed(const SKATS& s) {
    std::size_t from = s.run.commandPrefix.size();
    if (from > s.run.commandLine.size()) return "";
    std::size_t close = s.run.commandLine.find(')', from);
    return s.run.commandLine.substr(from, close == std::string::npos ? std::string::npos : close - from);
}

static std::string restOfLine(const SKATS& s) {
    std::size_t from = s.run.commandPrefix.size();
    return from > s.run.commandLine.size() ? "" : s.run.commandLine.substr(from);
}

// From position `from` (0-based) up to the first "|" or the end, at most up to `limit`.
static std::string upToBar(const std::string& line, std::size_t from, std::size_t limit) {
    if (from > line.size()) return "";
    std::size_t end = std::min({line.find('|', from), line.size(), limit});
    return end > from ? line.substr(from, end - from) : "";
}

void SKATS::kom_zin() {
    run.commandDone = true;
    std::string message = evaluateText(restOfLine(*this));
    std::string shown = pamati::ConvertDigraphs(message);
    Info.Caption = shown;
    showPanel(textCharacters(message));  // measured before conversion
    if (soma* bag = forms::loaded<soma>(); bag && bag->Visible) bag->Tinfo.Caption = shown;
}

void SKATS::kom_skana() {
    run.commandDone = true;
    SKAN(platform::programPath(evaluateText(bracketed(*this))));
}

void SKATS::kom_fskana() {
    run.commandDone = true;
    bgSKAN(platform::programPath(evaluateText(bracketed(*this))));
}

void SKATS::kom_skal() {
    run.commandDone = true;
    int value = pamati::LenientWholeNumber(evaluateText(bracketed(*this)));
    Skal(std::clamp(value, 0, 100));
}

void SKATS::kom_klusumu() { stopSKAN(); }

void SKATS::kom_kars() {
    run.commandDone = true;
    // Named before the fight screen exists: its load reads the opponent.
    pamati::currentOpponent = evaluateText(bracketed(*this));
    openFight(false);
}

void SKATS::kom_tirgus() {
    run.commandDone = true;
    openMarket(evaluateText(bracketed(*this)));
}

void SKATS::kom_kaste() {
    run.commandDone = true;
    openContainer(evaluateText(bracketed(*this)), "", false);
}

void SKATS::kom_runa() {
    run.commandDone = true;
    pamati::talkPartner = evaluateText(bracketed(*this));
    run.conversationStart();
    saakt_sarunu();
}

void SKATS::kom_rnab() {
    run.commandDone = true;
    // Cut before the view's entry script reuses the runner's line.
    std::string partner = evaluateText(bracketed(*this));
    pamati::requestedView = conversationView;
    uzskats();
    pamati::talkPartner = partner;
    run.conversationStart();
    saakt_sarunu();
}

void SKATS::kom_beigtSarunu() { beigt_sarunu(); }

void SKATS::kom_beigtInfo() {
    laiksZin.Interval = 1;
    laiksZin.Enabled = false;
    laiksZin.Enabled = true;
}

void SKATS::kom_skats() {
    run.commandDone = true;
    pamati::requestedView = evaluateText(upToBar(run.commandLine, 2, 254));
    // The first reply line tells whether a conversation is on. An end with none on turns the
    // lines on (unseen, their frames hidden), so the node's lines are resumed then too.
    run.viewSwitch(teic1.Visible);
    uzskats();
}

void SKATS::kom_indekss() {
    run.commandDone = true;
    std::string name = evaluateText(upToBar(run.commandLine, 3, std::string::npos));
    std::string index = platform::programPath(name);
    if (ReadIni(index, "index", "galv_dat", missingValue) == missingValue) {
        pamati::requestedView = "navfaila";
        uzskats();
        return;
    }
    pamati::indexFileName = name;
    pamati::creaturesFilePath = platform::programPath(ReadIni(index, "index", "buut_dat", missingValue));
    pamati::chestsFilePath = platform::programPath(ReadIni(index, "index", "kast_dat", missingValue));
    pamati::dialogueFilePath = platform::programPath(ReadIni(index, "index", "runas_dat", missingValue));
    pamati::mainDataFilePath = platform::programPath(ReadIni(index, "index", "galv_dat", missingValue));
    pamati::itemsFilePath = platform::programPath(ReadIni(index, "index", "prieks", missingValue));
    pamati::requestedView = ReadIni(index, "index", "skats", missingValue);
    uzskats();
}

void SKATS::kom_nosleept() {
    run.commandDone = true;
    FONS& fons = forms::the<FONS>();
    handsHidden = !handsHidden;
    fons.rokaKreisah.Visible = !handsHidden;
    fons.rokaLabah.Visible = !handsHidden;
}

// ":laiks:>N S C": clock N, step suffix S (empty for the first step, so two blanks), command
// C to the end of the line. A line without both blanks is passed over.
void SKATS::kom_laiksSolis() {
    run.commandDone = true;
    std::size_t from = run.commandPrefix.size();
    std::size_t blank1 = run.commandLine.find(' ', from);
    if (blank1 == std::string::npos) return;
    std::size_t blank2 = run.commandLine.find(' ', blank1 + 1);
    if (blank2 == std::string::npos) return;
    int n = pamati::LenientWholeNumber(evaluateText(run.commandLine.substr(from, blank1 - from)));
    std::string step = evaluateText(run.commandLine.substr(blank1 + 1, blank2 - blank1 - 1));
    std::string command = evaluateText(run.commandLine.substr(blank2 + 1));
    std::string clock = "pulkstenis" + pamati::PlainNumberText(n);
    WriteIni(pamati::mainDataFilePath, clock, "solis" + step, command);
    int count = pamati::LenientWholeNumber(ReadIni(pamati::mainDataFilePath, clock, "skaits", "0"));
    WriteIni(pamati::mainDataFilePath, clock, "skaits", pamati::BlankNumberText(count + 1));
}

// "laiks(ms)N": alarm N, its number ending at the next blank.
void SKATS::kom_laiks() {
    run.commandDone = true;
    double ms = pamati::RoundHalfEven(pamati::LenientNumber(evaluateText(bracketed(*this))));
    ms = std::clamp(ms, 0.0, static_cast<double>(INT_MAX));
    std::size_t close = run.commandLine.find(')', run.commandPrefix.size());
    std::string number;
    if (close != std::string::npos) {
        std::size_t end = run.commandLine.find(' ', close + 1);
        number = run.commandLine.substr(close + 1, end == std::string::npos ? std::string::npos : end - close - 1);
    }
    int n = pamati::LenientWholeNumber(evaluateText(number));

    auto& timer = pamatlaiks[n];
    if (!timer) {
        timer = std::make_unique<forms::Timer>(*this, "pamatlaiks", 0, false);
        timer->OnTimer = [this, n] { pamatlaiks_Timer(n); };
    }
    timer->Interval = static_cast<int>(ms);
    timer->Enabled = true;
    WriteIni(pamati::saveCopyFilePath, "laiks", "laiks" + pamati::PlainNumberText(n), "1");
}

// "aizvieto:old,new": a line without "," is passed over (an empty new item would break the bag).
void SKATS::kom_aizvieto() {
    run.commandDone = true;
    std::size_t from = run.commandPrefix.size();
    std::size_t comma = run.commandLine.find(',', from);
    if (comma == std::string::npos) return;
    std::size_t end = run.commandLine.find_first_of("; ", comma + 1);
    replaceOld = evaluateText(run.commandLine.substr(from, comma - from));
    replaceNew = evaluateText(run.commandLine.substr(comma + 1, end == std::string::npos ? std::string::npos
                                                                                         : end - comma - 1));
    forms::ListBox& list = forms::the<soma>().saraksts;
    for (int i = 0; i < 50 && i < list.ListCount(); ++i) {
        if (list.List(i) != replaceOld) continue;
        list.SetList(i, replaceNew);
        if (replaceNew == replaceOld) WriteIni(pamati::saveCopyFilePath, "maini", "pag1", "1");
        return;
    }
}

void SKATS::kom_somah() {
    run.commandDone = true;
    pickedItem = evaluateText(restOfLine(*this));
    somah();
}

void SKATS::kom_izm() {
    run.commandDone = true;
    std::string item = evaluateText(bracketed(*this));
    const std::string& file = pamati::mainDataFilePath;
    const std::string& view = pamati::activeView;
    setCommandLine(0, ReadIni(file, view, item + "kom0", ""));
    for (int i = 1; i < 1024; ++i) {
        std::string line = ReadIni(file, view, item + "kom" + pamati::PlainNumberText(i), "stop");
        if (line == "stop" || line == " ") break;
        setCommandLine(i, line);
    }
}

void SKATS::kom_filma() {
    run.commandDone = true;
    movieSection = evaluateText(bracketed(*this));
    movieStep = 0;
    filma();
}
