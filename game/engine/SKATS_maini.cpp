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

// Names that only read: an assignment to them stores a script variable instead.
bool readOnlyName(std::string_view n) {
    for (std::string_view r : {"BRUNA", "S", "V", "M", "I", "P", "ZAG", "AKT", "SPO", "PAV", "MEI",
                               "CEL", "JUH", "AHR", "SKATS", "MET"})
        if (n == r) return true;
    return false;
}

bool clockName(std::string_view n) {
    return n == "STUNDAS" || n == "MINUHTES" || n == "DIENAS" || n == "GADI" || n == "MEHNESHI";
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
    scriptValue = ScriptValue::Text(argument);
    maini();
    return scriptValue.asText();
}

void SKATS::maini() {
    numericValue = false;
    iniReference = false;
    commandDone = true;
    std::string text = scriptValue.asText();
    std::size_t semis = 0;
    while (semis < text.size() && text[semis] == ';') ++semis;
    if (semis > 0) {
        numericValue = true;
        text.erase(0, semis);
    }

    if (!text.empty() && text[0] == '[') {
        const std::size_t close = text.find(']', 1);
        scriptValue = readName(text.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    } else if (!text.empty() && text[0] == '#') {
        iniReference = true;
        const IniParts p = parseReference(std::string_view(text).substr(1), false);
        iniFile = p.file;
        iniSection = p.section;
        iniKey = p.key;
        scriptValue = ScriptValue::Text(text);
    } else {
        scriptValue = ScriptValue::Text(text);
    }

    if (iniReference) {
        iniReference = false;
        const std::string file = evaluateText(iniFile);
        const std::string section = evaluateText(iniSection);
        const std::string key = evaluateText(iniKey);
        scriptValue = ScriptValue::Text(ReadIni(platform::programPath(file), section, key, ""));
    }
    if (numericValue) scriptValue = ScriptValue::Number(pamati::LenientNumber(scriptValue.asText()));
}

ScriptValue SKATS::readName(const std::string& n) {
    if (n == "LROKA") return ScriptValue::Text(the<soma>().rokaLabah.Caption);
    if (n == "KROKA") return ScriptValue::Text(the<soma>().rokaKreisah.Caption);
    if (n == "ROKA") return ScriptValue::Text(pamati::actingItem);
    if (n == "OTROKA") return ScriptValue::Text(pamati::targetItem);
    if (n == "BRUNA") return ScriptValue::Text(the<soma>().bruna.Caption);
    if (n == "BRIND") return labelNumber(the<soma>().brunu_indikahtors);
    if (n == "DZ") return labelNumber(the<PT>().Veselums);
    if (n == "IZS") return labelNumber(the<PT>().Izsalkums);
    if (n == "PIER" || n == "EXPA") return labelNumber(the<PT>().Pieredze);
    if (n == "S") return labelNumber(the<PT>().Spehks);
    if (n == "V") return labelNumber(the<PT>().Veiklihba);
    if (n == "M") return labelNumber(the<PT>().Manjas);
    if (n == "I") return labelNumber(the<PT>().Iespaidihgums);
    if (n == "P") return labelNumber(the<PT>().Prasmihgums);
    if (n == "ZAG") return labelNumber(the<PT>().Zaglis);
    if (n == "AKT") return labelNumber(the<PT>().Aktieris);
    if (n == "SPO") return labelNumber(the<PT>().Sportists);
    if (n == "PAV") return labelNumber(the<PT>().Pavahrs);
    if (n == "MEI") return labelNumber(the<PT>().Meistars);
    if (n == "CEL") return labelNumber(the<PT>().Celjotahjs);
    if (n == "JUH") return labelNumber(the<PT>().Juhrnieks);
    if (n == "AHR") return labelNumber(the<PT>().Ahrsts);
    if (n == "SKATS") return ScriptValue::Text(pamati::activeView);
    if (n == "RNA_SKATS") return ScriptValue::Text(conversationView);
    if (n == "TEICA") return ScriptValue::Text(teic1.Caption);
    if (n == "TEICB") return ScriptValue::Text(teic2.Caption);
    if (n == "TEICC") return ScriptValue::Text(teic3.Caption);
    if (n == "IZVA") return ScriptValue::Text(nextNode1);
    if (n == "IZVB") return ScriptValue::Text(nextNode2);
    if (n == "IZVC") return ScriptValue::Text(nextNode3);
    if (n == "AG") return ScriptValue::Text(ReadIni(pamati::saveFilePath, "vispar", "nauda", "0"));
    if (n == "MET") {
        platform::Randomize();
        return ScriptValue::Number(std::floor(platform::Rnd() * 7));
    }
    if (clockName(n)) return ScriptValue{};
    // Without the section's name the variables are looked for in a section with no name.
    const std::string section = variablesSection("");
    if (section.empty()) return ScriptValue::Text("");
    return ScriptValue::Text(ReadIni(pamati::saveCopyFilePath, section, n, ""));
}

void SKATS::writeName(const std::string& n, const std::string& v, bool toIni) {
    // The acting hand is the left one after a left press, else the right one.
    auto setHand = [](bool left, const std::string& item) {
        if (left) {
            the<FONS>().rokaKreisah.Caption = item;
            the<soma>().rokaKreisah.Caption = item;
        } else {
            the<FONS>().rokaLabah.Caption = item;
            the<soma>().rokaLabah.Caption = item;
        }
    };
    if (n == "LROKA") { the<FONS>().rokaLabah.Caption = v; return; }
    if (n == "KROKA") { the<FONS>().rokaKreisah.Caption = v; return; }
    if (n == "ROKA") {
        pamati::actingItem = v;
        setHand(activeButton == 1, v);
        return;
    }
    if (n == "OTROKA") { setHand(activeButton != 1, v); return; }
    if (n == "BRIND") { the<soma>().brunu_indikahtors.Caption = numberText(v); return; }
    if (n == "DZ") { the<PT>().Veselums.Caption = numberText(v); return; }
    if (n == "IZS") { the<PT>().Izsalkums.Caption = numberText(v); return; }
    if (n == "PIER" || n == "EXPA") { the<PT>().Pieredze.Caption = numberText(v); return; }
    if (n == "RNA_SKATS") { conversationView = v; return; }
    if (n == "TEICA") { teic1.Caption = pamati::ConvertDigraphs(v); fitReplies(); return; }
    if (n == "TEICB") { teic2.Caption = pamati::ConvertDigraphs(v); fitReplies(); return; }
    if (n == "TEICC") { teic3.Caption = pamati::ConvertDigraphs(v); fitReplies(); return; }
    if (n == "IZVA") { nextNode1 = v; return; }
    if (n == "IZVB") { nextNode2 = v; return; }
    if (n == "IZVC") { nextNode3 = v; return; }
    if (n == "AG") {
        // Money that is no number text is read leniently rather than ending the game. The bag's
        // money label follows at once: the market counts and pays from it.
        const std::string money = pamati::BlankNumberText(pamati::LenientNumber(v));
        WriteIni(pamati::saveFilePath, "vispar", "nauda", money);
        the<soma>().Nauda.Caption = money;
        return;
    }
    if (clockName(n)) return;

    if (toIni && !readOnlyName(n)) {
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

}  // namespace

void SKATS::assignment() {
    commandDone = true;
    const std::string line = commandLine;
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
            value = beginsWithDigit(first) && beginsWithDigit(second) ? wholeResult(x + y) : first + second;
            break;
        }
    }
    writeName(name, value, toIni);
}
