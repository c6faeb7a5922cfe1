// The fields of a view: the hit-test of a click and the built-in actions of the field kinds.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "INISprt.h"
#include "PT.h"
#include "SKATS.h"
#include "pamati.h"
#include "random.h"
#include "soma.h"

namespace {

using pamati::missingValue;

// The character lives in the sheet's labels.
double sheetValue(const forms::Label& label) { return pamati::LenientNumber(label.Caption); }
void addToSheet(forms::Label& label, double amount) {
    label.Caption = pamati::PlainNumberText(sheetValue(label) + amount);
}

// The field count is converted strictly: anything but a number (blanks around it allowed) is a
// data error.
int strictWholeNumber(const std::string& text) {
    // Only spaces are trimmed, so " 12 " becomes "12", while an all-space text has no non-space
    // position and becomes empty.
    std::size_t b = text.find_first_not_of(' ');
    std::size_t e = text.find_last_not_of(' ');
    std::string t = b == std::string::npos ? "" : text.substr(b, e - b + 1);
    char* end = nullptr;
    // An empty text is rejected without calling strtod, and strtod must consume the whole trimmed
    // text, so "12x" stops at 'x' and raises Type mismatch.
    double v = t.empty() ? 0 : std::strtod(t.c_str(), &end);
    if (t.empty() || *end != '\0' || !std::isfinite(v))
        throw forms::RuntimeError("Type mismatch");
    // A finite number that TryWholeNumber gives no value for raises Overflow rather than Type
    // mismatch.
    auto n = pamati::TryWholeNumber(v);
    if (!n) throw forms::RuntimeError("Overflow");
    return *n;
}

// A theft difficulty lives in 0..255; beyond it, it stays at the bound.
double byteValue(double v) { return std::clamp(pamati::RoundHalfEven(v), 0.0, 255.0); }

// Whole part of a quotient; a zero divisor adds nothing.
double intQuotient(double a, double b) { return b == 0 ? 0 : std::floor(a / b); }

std::string fieldKey(const char* word, int k) { return word + pamati::BlankNumberText(k); }

}  // namespace

// Hit-tests the click against the fields of the active view and of any further sections linked
// from it. On a hit it loads the field's id, kind, command lines and kind-specific data, then runs
// notiek and returns true. It returns false when no searched section holds the click.
bool SKATS::meklee() {
    using pamati::mainDataFilePath;
    // A further section holds more fields of the view shown; it is searched when the view's
    // own fields miss, and the shown view stays the active one (it is what the save records).
    std::string section = pamati::activeView;
    // Each searched section is recorded, so a chain of papildus links that leads back to a section
    // already searched ends the search instead of looping.
    std::set<std::string> searched;
    int hit = 0;
    while (true) {
        searched.insert(section);
        // Fields are tried from lauk_sk down to 1, so where rectangles overlap the highest number
        // wins: if fields 2 and 5 both cover the click, field 5 is chosen. A count of "0" skips
        // the loop.
        run.commandIndex = strictWholeNumber(ReadIni(mainDataFilePath, section, "lauk_sk", "0"));
        while (run.commandIndex >= 1) {
            int k = run.commandIndex;
            int xg = pamati::LenientWholeNumber(ReadIni(mainDataFilePath, section, fieldKey("Xg", k), "0"));
            int yg = pamati::LenientWholeNumber(ReadIni(mainDataFilePath, section, fieldKey("Yg", k), "0"));
            int xp = pamati::LenientWholeNumber(ReadIni(mainDataFilePath, section, fieldKey("Xp", k), "0"));
            int yp = pamati::LenientWholeNumber(ReadIni(mainDataFilePath, section, fieldKey("Yp", k), "0"));
            // The bounds are inclusive, so a click on any edge of the rectangle counts as a hit.
            if (xg <= clickX && clickX <= xp && yg <= clickY && clickY <= yp) {
                hit = k;
                break;
            }
            // run.commandIndex doubles as the loop counter: after a hit it holds the field number,
            // and after a miss it is 0.
            run.commandIndex = k - 1;
        }
        if (hit) break;
        viewToRestore = section;
        papildus();
        // papildus sets restorePending only when the section just searched names a further
        // section. Without one, or when the link points back to a section already searched, the
        // search ends with no hit.
        if (!restorePending || searched.count(viewToRestore)) {
            restorePending = false;
            return false;
        }
        section = viewToRestore;
        restorePending = false;
    }

    const int k = hit;
    // The section the hit came from is kept so that notiek reads the field's item data from the
    // same section.
    fieldSection = section;
    pamati::fieldId = ReadIni(mainDataFilePath, section, fieldKey("Palama", k), "");
    pamati::fieldKind = ReadIni(mainDataFilePath, section, fieldKey("Suga", k), "");
    const std::string& id = pamati::fieldId;
    int n = pamati::LenientWholeNumber(ReadIni(mainDataFilePath, section, id + "uzdevumu_sk", "0"));
    Komandu_liste.Clear();
    // uzdevumu_sk is the index of the last command line, so n=3 loads kom0..kom3. At most 1024
    // lines are loaded, and a negative n loads none.
    for (int i = 0; i <= n && i < 1024; ++i)
        Komandu_liste.AddItem(ReadIni(mainDataFilePath, section, id + "kom" + pamati::PlainNumberText(i), ""));
    // Lines of a further section are not where the runner would reload them from.
    if (section != pamati::activeView) run.linesLoaded();

    const std::string& kind = pamati::fieldKind;
    if (kind == "cilveeks" || kind == "sazaans" || kind == "akapuks") {
        creatureName = ReadIni(mainDataFilePath, section, id + "::vaards", "");
        // The displayed name comes from the view section, but the three stats come from the
        // creatures file, looked up under the field id.
        creatureStrength = pamati::LenientNumber(ReadIni(pamati::creaturesFilePath, id, "speeks", ""));
        creatureAgility = pamati::LenientNumber(ReadIni(pamati::creaturesFilePath, id, "veikliiba", ""));
        creatureSenses = pamati::LenientNumber(ReadIni(pamati::creaturesFilePath, id, "manjas", ""));
    } else if (kind == "kaste") {
        pamati::chestName = ReadIni(mainDataFilePath, section, id + "::kastes_vaards", "");
        lockSkill = ReadIni(pamati::chestsFilePath, pamati::chestName, "kastes_prasme", "");
        lockLevel = pamati::LenientNumber(ReadIni(pamati::chestsFilePath, pamati::chestName, "kastes_liimenis", "0"));
        // "nekas" as the default key means the chest needs no key.
        chestKey = ReadIni(pamati::chestsFilePath, pamati::chestName, "kastes_atsleega", "nekas");
    } else if (kind == "paareja") {
        pamati::passageTarget = ReadIni(mainDataFilePath, section, fieldKey("paareja", k), "");
        pamati::passageKey = ReadIni(mainDataFilePath, section, fieldKey("paarejas_atsleega", k), "nekas");
    } else if (kind == "prieksmets") {
        afterView = ReadIni(mainDataFilePath, section, "peecskats" + id, "");
    }
    notiek();
    return true;
}

// viewToRestore holds the section just searched; a further section named there replaces it.
void SKATS::papildus() {
    // The "!-!" default tells a missing papildus key apart from one that is present.
    std::string further = ReadIni(pamati::mainDataFilePath, viewToRestore, "papildus", "!-!");
    if (further == "!-!") return;
    run.commandIndex = 0;
    restorePending = true;
    viewToRestore = further;
}

// Carries out the hit field's action for its kind, using the acting item. Kinds not listed here do
// nothing.
void SKATS::notiek() {
    const std::string& kind = pamati::fieldKind;
    const std::string& acting = pamati::actingItem;

    if (kind == "cilveeks" || kind == "sazaans" || kind == "akapuks") {
        containerName = creatureName;
        // Conversations with creatures are started by the field's own script ("runa(").
        if (acting != "zaglis") {
            prieks_lietot();
            return;
        }
        PT& pt = forms::the<PT>();
        // Example: senses 10 and agility 20 give 30+40=70. Each of the two rounds adds
        // floor(difficulty/senses*r), where r is below 1, and the result is kept within 0..255.
        double difficulty = byteValue(3 * creatureSenses + 2 * creatureAgility);
        for (int i = 0; i < 2; ++i) {
            platform::Randomize();
            double r = platform::Rnd();
            // When senses are 0 the rounds add nothing, which also avoids dividing by zero.
            double extra = creatureSenses == 0 ? 0 : std::floor(difficulty / creatureSenses * r);
            difficulty = byteValue(extra + difficulty);
        }
        if (sheetValue(pt.Zaglis) >= difficulty) {
            kastee();
            addToSheet(pt.Pieredze, difficulty);
        } else {
            // Example: four sheet stats of 6 give 24/3=8 against a creature of 9,9,9 giving 9.
            // Since 8 is not above 9, this leads to a fight.
            double player = (sheetValue(pt.Spehks) + sheetValue(pt.Manjas) + sheetValue(pt.Veiklihba) +
                             sheetValue(pt.Iespaidihgums)) / 3;
            double creature = (creatureAgility + creatureSenses + creatureStrength) / 3;
            if (player <= creature) {
                kauja();
                addToSheet(pt.Pieredze, std::floor(difficulty / 4));
            } else {
                Info.Caption = "Hei! Ko tu dari???";
                raad();
                // Being caught without a fight lowers the honour stored in the save file by 10.
                double gods = pamati::LenientNumber(ReadIni(pamati::saveFilePath, "Cilveeks", "gods", "0"));
                WriteIni(pamati::saveFilePath, "Cilveeks", "gods", pamati::BlankNumberText(gods - 10));
            }
        }
        // Fatigue grows in all three outcomes; a difficulty of 73 adds floor(73/5)=14.
        addToSheet(pt.Nogurums, std::floor(difficulty / 5));
    } else if (kind == "kaste") {
        containerName = pamati::chestName;
        // The member pointer selects which sheet label is tested against the lock level.
        auto picking = [&](forms::Label PT::*skill, const char* message) {
            PT& pt = forms::the<PT>();
            if (sheetValue(pt.*skill) >= lockLevel) {
                kastee();
                addToSheet(pt.Pieredze, lockLevel);
                // Clearing the lock skill means that, once meklee next reads the chest, only the
                // key rules below apply to it.
                WriteIni(pamati::chestsFilePath, pamati::chestName, "kastes_prasme", "");
            } else {
                Info.Caption = message;
                raad();
                addToSheet(pt.Pieredze, std::floor(lockLevel / 4));
            }
            // Example: lock level 30 and Prasmihgums 7 add floor(30/7)=4 fatigue; a Prasmihgums of
            // 0 adds nothing.
            addToSheet(pt.Nogurums, intQuotient(lockLevel, sheetValue(pt.Prasmihgums)));
        };
        // Picking is tried only when the acting item matches the lock's skill; otherwise the key
        // rules decide.
        if (acting == "zaglis" && lockSkill == "Zaglis") {
            picking(&PT::Zaglis, "Shii sleedzene tev par sarezhgjiitu.");
        } else if (acting == "meistars" && lockSkill == "Meistars") {
            picking(&PT::Meistars, "Tavas meistara speejas nav apmierinoshas.");
        } else if (chestKey.empty() || chestKey == "nekas") {
            kastee();
        } else if (acting == chestKey) {
            kastee();
            // A matching key is used up: the chest's key is set to "nekas", so later openings need
            // no key.
            WriteIni(pamati::chestsFilePath, pamati::chestName, "kastes_atsleega", "nekas");
        } else {
            prieks_lietot();
        }
    } else if (kind == "paareja") {
        const std::string& key = pamati::passageKey;
        // A passage with a key that is neither empty nor "nekas" stays shut to any other acting
        // item, with nothing else happening.
        if (key == "nekas" || key.empty() || acting == key) {
            pamati::requestedView = pamati::passageTarget;
            uzskats();
        }
    } else if (kind == "prieksmets") {
        pickedItem = ReadIni(pamati::mainDataFilePath, fieldSection, "prieksmets" + pamati::fieldId, "nekas");
        // The view changes only when the bag accepts the item.
        if (somah()) {
            pamati::requestedView = afterView;
            uzskats();
        }
    }
}

bool SKATS::somah() {
    soma& bag = forms::the<soma>();
    int entry = -1;
    // The bag scans slots 1..35, within the list's length, and takes the first "nekas" slot; slot
    // 0 is never used.
    for (int i = 1; i <= 35 && i < bag.saraksts.ListCount(); ++i)
        if (bag.saraksts.List(i) == "nekas") {
            entry = i;
            break;
        }
    // A full bag takes nothing.
    if (entry < 0) return false;
    bag.saraksts.SetList(entry, pickedItem);
    bag.tuksnis.Visible = false;

    // These controls are made visible and the timer enabled only after a successful pickup.
    Info.Visible = true;
    paklaji.Visible = true;
    maakonis.Visible = true;
    laiksZin.Enabled = true;
    return true;
}

void SKATS::kastee() {
    using pamati::chestsFilePath;
    using pamati::creaturesFilePath;
    // missingValue as the default tells an absent key apart from an empty one in both lookups.
    bool isChest = ReadIni(chestsFilePath, containerName, "kastes_vaards", missingValue) != missingValue;
    std::string tag;  // "" leaves the screen's tag as it is
    // A name found in both files is tagged "kaste", one only in the creatures file "sazaans", one
    // only in the chests file "kaste", and one in neither gets "".
    if (ReadIni(creaturesFilePath, containerName, "vaards", missingValue) != missingValue)
        tag = isChest ? "kaste" : "sazaans";
    else if (isChest)
        tag = "kaste";
    openContainer(containerName, tag, true);
}

void SKATS::kauja() {
    // The fight reads its opponent when it is created, so it is named first.
    pamati::currentOpponent = pamati::fieldId;
    openFight(true);
}

// Does nothing: creatures acted on with anything but the thief item, and chests whose key does not
// match, end here with no effect.
void SKATS::prieks_lietot() {}
