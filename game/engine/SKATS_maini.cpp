// Script values: the evaluator maini, the built-in names both ways, script variables kept in
// the save file, INI references with their file tokens, and the "[" and "#" assignments.
#include <cmath>
#include <limits>
#include <optional>
#include <string_view>

#include "FONS.h"
#include "INISprt.h"
#include "PT.h"
#include "SKATS.h"
#include "files.h"
#include "pamati.h"
#include "random.h"
#include "soma.h"

namespace {

using forms::the;

ScriptValue labelNumber(const forms::Label& label) {
    return ScriptValue::Number(pamati::LenientNumber(label.Caption));
}

std::string numberText(const std::string& v) { return pamati::PlainNumberText(pamati::LenientNumber(v)); }

// The built-in names, one row each, in the shape of the runner's keyword table: what a read
// gives and what an assignment does; a row without an assignment only reads (an assignment to
// it stores a script variable of that name instead). A name in no row is a script variable.
struct BuiltIn {
    std::string_view name;
    ScriptValue (*read)(SKATS&);
    void (*write)(SKATS&, const std::string&);
};

soma& bag() { return the<soma>(); }
PT& sheet() { return the<PT>(); }

// Every write of a hand goes to the kept hand, and to the copy of a container, the market or a
// fight that is up; [ROKA] and [OTROKA] write the bag's hand too, [KROKA] and [LROKA] do not.
void writeHand(bool left, const std::string& item, bool bagToo) {
    FONS& fons = the<FONS>();
    (left ? fons.rokaKreisah : fons.rokaLabah).Caption = item;
    if (bagToo) (left ? bag().rokaKreisah : bag().rokaLabah).Caption = item;
    SKATS::screensTakeTheHand(left, item);
}

// The acting hand is the left one after a left press, else the right one.
void setHand(bool left, const std::string& item) { writeHand(left, item, true); }

// A name of the game clock: reads as nothing, assignments are passed over.
ScriptValue readNothing(SKATS&) { return ScriptValue{}; }
void writeNothing(SKATS&, const std::string&) {}

const BuiltIn builtIns[] = {
    {"LROKA", [](SKATS&) { return ScriptValue::Text(bag().rokaLabah.Caption); },
     [](SKATS&, const std::string& v) { writeHand(false, v, false); }},
    {"KROKA", [](SKATS&) { return ScriptValue::Text(bag().rokaKreisah.Caption); },
     [](SKATS&, const std::string& v) { writeHand(true, v, false); }},
    {"ROKA", [](SKATS&) { return ScriptValue::Text(pamati::actingItem); },
     [](SKATS& s, const std::string& v) {
         pamati::actingItem = v;
         setHand(s.activeButton == 1, v);
     }},
    {"OTROKA", [](SKATS&) { return ScriptValue::Text(pamati::targetItem); },
     [](SKATS& s, const std::string& v) { setHand(s.activeButton != 1, v); }},
    {"BRUNA", [](SKATS&) { return ScriptValue::Text(bag().bruna.Caption); }, nullptr},
    {"BRIND", [](SKATS&) { return labelNumber(bag().brunu_indikahtors); },
     [](SKATS&, const std::string& v) { bag().brunu_indikahtors.Caption = numberText(v); }},
    {"DZ", [](SKATS&) { return labelNumber(sheet().Veselums); },
     [](SKATS&, const std::string& v) { sheet().Veselums.Caption = numberText(v); }},
    {"IZS", [](SKATS&) { return labelNumber(sheet().Izsalkums); },
     [](SKATS&, const std::string& v) { sheet().Izsalkums.Caption = numberText(v); }},
    {"PIER", [](SKATS&) { return labelNumber(sheet().Pieredze); },
     [](SKATS&, const std::string& v) { sheet().Pieredze.Caption = numberText(v); }},
    {"EXPA", [](SKATS&) { return labelNumber(sheet().Pieredze); },
     [](SKATS&, const std::string& v) { sheet().Pieredze.Caption = numberText(v); }},
    {"S", [](SKATS&) { return labelNumber(sheet().Spehks); }, nullptr},
    {"V", [](SKATS&) { return labelNumber(sheet().Veiklihba); }, nullptr},
    {"M", [](SKATS&) { return labelNumber(sheet().Manjas); }, nullptr},
    {"I", [](SKATS&) { return labelNumber(sheet().Iespaidihgums); }, nullptr},
    {"P", [](SKATS&) { return labelNumber(sheet().Prasmihgums); }, nullptr},
    {"ZAG", [](SKATS&) { return labelNumber(sheet().Zaglis); }, nullptr},
    {"AKT", [](SKATS&) { return labelNumber(sheet().Aktieris); }, nullptr},
    {"SPO", [](SKATS&) { return labelNumber(sheet().Sportists); }, nullptr},
    {"PAV", [](SKATS&) { return labelNumber(sheet().Pavahrs); }, nullptr},
    {"MEI", [](SKATS&) { return labelNumber(sheet().Meistars); }, nullptr},
    {"CEL", [](SKATS&) { return labelNumber(sheet().Celjotahjs); }, nullptr},
    {"JUH", [](SKATS&) { return labelNumber(sheet().Juhrnieks); }, nullptr},
    {"AHR", [](SKATS&) { return labelNumber(sheet().Ahrsts); }, nullptr},
    {"SKATS", [](SKATS&) { return ScriptValue::Text(pamati::activeView); }, nullptr},
    {"RNA_SKATS", [](SKATS& s) { return ScriptValue::Text(s.conversationView); },
     [](SKATS& s, const std::string& v) { s.conversationView = v; }},
    {"TEICA", [](SKATS& s) { return ScriptValue::Text(s.teic1.Caption); },
     [](SKATS& s, const std::string& v) { s.teic1.Caption = pamati::ConvertDigraphs(v); s.fitReplies(); }},
    {"TEICB", [](SKATS& s) { return ScriptValue::Text(s.teic2.Caption); },
     [](SKATS& s, const std::string& v) { s.teic2.Caption = pamati::ConvertDigraphs(v); s.fitReplies(); }},
    {"TEICC", [](SKATS& s) { return ScriptValue::Text(s.teic3.Caption); },
     [](SKATS& s, const std::string& v) { s.teic3.Caption = pamati::ConvertDigraphs(v); s.fitReplies(); }},
    {"IZVA", [](SKATS& s) { return ScriptValue::Text(s.nextNode1); },
     [](SKATS& s, const std::string& v) { s.nextNode1 = v; }},
    {"IZVB", [](SKATS& s) { return ScriptValue::Text(s.nextNode2); },
     [](SKATS& s, const std::string& v) { s.nextNode2 = v; }},
    {"IZVC", [](SKATS& s) { return ScriptValue::Text(s.nextNode3); },
     [](SKATS& s, const std::string& v) { s.nextNode3 = v; }},
    {"AG", [](SKATS&) { return ScriptValue::Text(ReadIni(pamati::saveFilePath, "vispar", "nauda", "0")); },
     [](SKATS&, const std::string& v) {
         // Money that is no number text is read leniently rather than ending the game. The bag's
         // money label follows at once: the market counts and pays from it.
         const std::string money = pamati::BlankNumberText(pamati::LenientNumber(v));
         WriteIni(pamati::saveFilePath, "vispar", "nauda", money);
         bag().Nauda.Caption = money;
     }},
    {"MET", [](SKATS&) {
         platform::Randomize();
         return ScriptValue::Number(std::floor(platform::Rnd() * 7));
     }, nullptr},
    {"STUNDAS", readNothing, writeNothing},
    {"MINUHTES", readNothing, writeNothing},
    {"DIENAS", readNothing, writeNothing},
    {"GADI", readNothing, writeNothing},
    {"MEHNESHI", readNothing, writeNothing},
};

const BuiltIn* builtIn(std::string_view name) {
    for (const BuiltIn& b : builtIns)
        if (b.name == name) return &b;
    return nullptr;
}

// The path a file token stands for; nothing when the text is no token.
// "dbt_dat" names a file that no index sets: writes through it store nothing.
std::optional<std::string> tokenPath(std::string_view token, bool writing) {
    if (token == "sINIFile" || token == "sinifile") return pamati::saveFilePath;
    if (token == "prog_dat") return pamati::saveCopyFilePath;
    if (token == "galv_dat") return pamati::mainDataFilePath;
    if (token == "buut_dat") return pamati::creaturesFilePath;
    if (token == "runas_dat") return pamati::dialogueFilePath;
    if (token == "prieks") return pamati::itemsFilePath;
    if (token == "kast_dat") return pamati::chestsFilePath;
    if (writing && token == "dbt_dat") return std::string();
    return std::nullopt;
}

// The file name relative to the program folder, as references hold it.
std::string relativeName(const std::string& path) {
    const std::string folder = platform::programFolderText() + "\\";
    if (path.compare(0, folder.size(), folder) == 0) return path.substr(folder.size());
    return path;
}

struct IniParts {
    std::string file, section, key;
    bool fromToken = false;
    bool nowhere = false;  // a token with no file behind it
};

// file\section\key# after the leading "#"; a missing separator leaves the rest empty.
IniParts parseReference(std::string_view body, bool writing) {
    IniParts p;
    std::size_t a = body.find('\\');
    std::string_view file = body.substr(0, a);
    std::string_view rest = a == std::string_view::npos ? std::string_view() : body.substr(a + 1);
    std::size_t b = rest.find('\\');
    p.section = std::string(rest.substr(0, b));
    std::string_view keyPart = b == std::string_view::npos ? std::string_view() : rest.substr(b + 1);
    p.key = std::string(keyPart.substr(0, keyPart.find('#')));
    if (auto path = tokenPath(file, writing)) {
        p.fromToken = true;
        p.nowhere = path->empty();
        p.file = relativeName(*path);
    } else {
        p.file = std::string(file);
    }
    return p;
}

// The script variables' section, named by the main data file.
std::string variablesSection(const char* deflt) {
    return ReadIni(pamati::mainDataFilePath, "maini", "maini", deflt);
}

}  // namespace

std::string SKATS::evaluateText(const std::string& argument) {
    run.scriptValue = ScriptValue::Text(argument);
    maini();
    return run.scriptValue.asText();
}

void SKATS::maini() {
    run.numericValue = false;
    run.iniReference = false;
    run.commandDone = true;
    std::string text = run.scriptValue.asText();
    std::size_t semis = 0;
    while (semis < text.size() && text[semis] == ';') ++semis;
    if (semis > 0) {
        run.numericValue = true;
        text.erase(0, semis);
    }

    if (!text.empty() && text[0] == '[') {
        const std::size_t close = text.find(']', 1);
        run.scriptValue = readName(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (!text.empty() && text[0] == '#') {
        run.iniReference = true;
        const IniParts p = parseReference(std::string_view(text).substr(1), false);
        run.iniFile = p.file;
        run.iniSection = p.section;
        run.iniKey = p.key;
        run.scriptValue = ScriptValue::Text(text);
    } else {
        run.scriptValue = ScriptValue::Text(text);
    }

    if (run.iniReference) {
        run.iniReference = false;
        const std::string file = evaluateText(run.iniFile);
        const std::string section = evaluateText(run.iniSection);
        const std::string key = evaluateText(run.iniKey);
        run.scriptValue = ScriptValue::Text(ReadIni(platform::programPath(file), section, key, ""));
    }
    if (run.numericValue) run.scriptValue = ScriptValue::Number(pamati::LenientNumber(run.scriptValue.asText()));
}

ScriptValue SKATS::readName(const std::string& n) {
    if (const BuiltIn* b = builtIn(n)) return b->read(*this);
    // Without the section's name the variables are looked for in a section with no name.
    const std::string section = variablesSection("");
    if (section.empty()) return ScriptValue::Text("");
    return ScriptValue::Text(ReadIni(pamati::saveCopyFilePath, section, n, ""));
}

void SKATS::writeName(const std::string& n, const std::string& v, bool toIni) {
    const BuiltIn* b = builtIn(n);
    if (b && b->write) {
        b->write(*this, v);
        return;
    }

    // Past here a built-in name has no assignment: it only reads.
    if (toIni && !b) {
        const IniParts p = parseReference(n, true);
        if (p.nowhere) return;
        const std::string file = evaluateText(p.file);
        const std::string section = evaluateText(p.section);
        const std::string key = evaluateText(p.key);
        // A target short of its section or key names no value: writing it would leave a
        // nameless section or key in the file.
        if (section.empty() || key.empty()) return;
        WriteIni(platform::programPath(file), section, key, v);
        return;
    }
    if (n.empty()) return;
    WriteIni(pamati::saveCopyFilePath, variablesSection("maini"), n, v);
}

namespace {

// The whole number of an arithmetic result in blank number text (" 8", "-3"), any size.
std::string wholeResult(double value) {
    const double r = pamati::RoundHalfEven(value);
    constexpr double top = 9.2e18;
    if (!(r > -top && r < top)) return pamati::BlankNumberText(r);
    const long long whole = static_cast<long long>(r);
    return whole < 0 ? std::to_string(whole) : " " + std::to_string(whole);
}

bool beginsWithDigit(const std::string& s) { return !s.empty() && s[0] >= '0' && s[0] <= '9'; }

// Joining is the one way a script makes a text longer than a line or an INI value. Cut to what
// a text box could hold, a text kept in a label or a field can no longer double line by line.
constexpr std::size_t kLongestJoinedText = 65535;

std::string joined(const std::string& first, const std::string& second) {
    std::string text = first + second;
    text.resize(pamati::CutToBytes(text, kLongestJoinedText).size());
    return text;
}

}  // namespace

void SKATS::assignment() {
    run.commandDone = true;
    const std::string line = run.commandLine;
    const std::size_t eq = line.find('=');
    if (eq == std::string::npos) return;  // no value to assign: the line is passed over
    const std::string target = line.substr(0, eq);
    if (target.size() < 2) return;
    const std::string name = target.substr(1, target.size() - 2);
    const bool toIni = target[0] == '#';

    const std::size_t opAt = line.find_first_of("-+*/|", eq + 1);
    const std::string operand1 = line.substr(eq + 1, opAt == std::string::npos ? std::string::npos : opAt - eq - 1);
    const char op = opAt == std::string::npos ? '\0' : line[opAt];
    const std::string first = evaluateText(operand1);

    std::string value = first;
    if (op != '\0' && op != '|') {
        const std::size_t from = opAt + 1;
        const std::size_t bar = line.find('|', from);
        const std::string second = evaluateText(line.substr(from, bar == std::string::npos ? std::string::npos : bar - from));
        const double x = pamati::LenientNumber(first), y = pamati::LenientNumber(second);
        switch (op) {
        case '-': value = wholeResult(x - y); break;
        case '*': value = wholeResult(x * y); break;
        case '/':
            if (y == 0) return;  // a division by zero stores nothing
            value = wholeResult(x / y);
            break;
        case '+':
            value = beginsWithDigit(first) && beginsWithDigit(second) ? wholeResult(x + y) : joined(first, second);
            break;
        }
    }
    writeName(name, value, toIni);
}
