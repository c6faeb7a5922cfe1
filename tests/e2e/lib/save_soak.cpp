// The game's own code on a world folder, headless, for the kill test (save_kill.sh).
//
//   save_soak start <dir>         starts the game once and closes its window: the world as the
//                                 first start leaves it (its entry script gives the first items).
//   save_soak play <dir> <seed>   plays the world at random without end: bag drawers, pages,
//                                 pockets and armour, leaving the bag, Esc saves, chests and a
//                                 creature's belongings, buying and selling, closing the window
//                                 and starting again. Prints "saved" after every save step (a
//                                 press that moves an item in the open bag is one),
//                                 "saved several" after one that replaces several files as one
//                                 change (a container's or the market's Back, a deal).
//   save_soak check <dir> <pristine dir>
//                                 the start-up's tidying of the folder (as the program's own
//                                 start does it), then: every INI file reads as lines of
//                                 sections, keys and comments; every key of the pristine files is
//                                 still there and a save holds all the bag's keys; every item is
//                                 where it was, exactly once; the money adds up; no temporary
//                                 file is left. Prints what the tidying found; exit 1 on a fault.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "FONS.h"
#include "Kaste.h"
#include "PT.h"
#include "SKATS.h"
#include "Tirgus.h"
#include "files.h"
#include "forms.h"
#include "forms_test_backend.h"
#include "game_start.h"
#include "item_count.h"
#include "pamati.h"
#include "soma.h"
#include "sound.h"
#include "test_files.h"

namespace fs = std::filesystem;
using forms::the;
using testing_support::addSavedItems;
using testing_support::describe;
using testing_support::isItem;
using testing_support::Items;

namespace {

// ---------------------------------------------------------------- playing

class Player {
public:
    Player(const fs::path& dir, unsigned seed) : rng_(seed) {
        platform::setProgramFolder(dir);
        platform::removeStaleTemporaries(dir);  // as the program's start does
    }

    void start() {
        forms::Application& app = forms::Application::instance();
        testing_support::freshGame(app);
        forms::testBackend().msgBoxResponder = [](const forms::MsgBoxInfo&) { return forms::vbOK; };
        app.onCloseRequest = FONS::hostWindowClosed;
        app.dispatch([] { the<FONS>(); });
        app.dispatch([] { the<FONS>().Show(); });
        the<PT>().Veiklihba.Caption = "5";  // five hidden pockets
    }

    void startAndClose() {
        start();
        app().requestClose();
    }

    [[noreturn]] void play() {
        start();
        for (;;) step();
    }

private:
    forms::Application& app() { return forms::Application::instance(); }
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
    int button() { return pick(2) ? forms::vbLeftButton : forms::vbRightButton; }
    void press(const forms::Control& c, int b = forms::vbLeftButton) {
        app().click(b, c.parent().Left + c.formLeft() + c.Width / 2, c.parent().Top + c.formTop() + c.Height / 2);
    }
    static void saved(bool several = false) {
        std::fputs(several ? "saved several\n" : "saved\n", stdout);
        std::fflush(stdout);
    }
    void step() {
        forms::Application& a = app();
        if (a.ended()) {
            start();
            return;
        }
        if (Tirgus* t = forms::loaded<Tirgus>(); t && t->Visible) return market(*t);
        if (Kaste* k = forms::loaded<Kaste>(); k && k->Visible) return container(*k);
        soma& bag = the<soma>();
        if (bag.Visible) return inBag(bag);
        switch (pick(8)) {
            case 0: case 1: case 2:
                a.keyPress('s');
                break;
            case 3:
                a.keyPress(forms::vbKeyEscape);
                a.keyPress(forms::vbKeyEscape);
                saved();
                break;
            case 4: {
                static const char* const chests[] = {"lade", "skapis"};
                the<SKATS>().openContainer(chests[pick(2)], "kaste", true);
                break;
            }
            case 5:
                the<SKATS>().openContainer("Vecis", "cilveeks", true);
                break;
            case 6:
                the<SKATS>().openMarket("Vecis");
                break;
            default:
                if (pick(4) == 0) {
                    a.requestClose();
                    saved();
                }
                break;
        }
    }

    void inBag(soma& bag) {
        // What a press moves in the open bag goes to the disk with that press.
        if (bag.Slehptuve.Visible) {
            if (pick(3) == 0) {
                press(bag.atp);
            } else {
                press(bag.slp(1 + pick(5)), button());
                saved();
            }
            return;
        }
        switch (pick(10)) {
            case 0: case 1: case 2: {
                const int n = 1 + pick(4);
                press(bag.atvilkne(n), n == 1 ? button() : forms::vbRightButton);
                saved();
                break;
            }
            case 3:
                press(pick(2) ? bag.bultaL : bag.bultaK);
                break;
            case 4:
                press(bag.BRUNAS, button());
                saved();
                break;
            case 5:
                press(bag.cilvc);
                break;
            case 6: case 7:
                app().keyPress(' ');
                saved();
                break;
            case 8:
                if (pick(3) == 0) {
                    app().requestClose();  // with the bag open
                    saved();
                }
                break;
            default:
                press(pick(2) ? bag.KreisahRoka : bag.LabahRoka, button());
                saved();
                break;
        }
    }

    void container(Kaste& k) {
        if (pick(4) == 0) {
            press(k.Atpakalj);  // the slots' file and the save with the hands
            saved(true);
        } else if (pick(12) == 0) {
            app().requestClose();  // with the container open
            saved();
        } else {
            press(k.vieta(1 + pick(8)), button());
        }
    }

    void market(Tirgus& t) {
        if (t.Jah.Visible || t.Neh.Visible) {
            if (t.Jah.Visible && pick(2)) {
                press(t.Jah);
                saved(true);
            } else {
                press(t.Neh);
            }
            return;
        }
        switch (pick(6)) {
            case 0:
                press(t.Atpakalj);
                saved(true);
                break;
            case 1:
                press(t.Pahrdot, button());
                break;
            case 2:
                if (pick(4) == 0) {
                    app().requestClose();
                    saved();
                }
                break;
            default:
                press(t.vieta(1 + pick(8)), button());
                break;
        }
    }

    std::mt19937 rng_;
};

// ---------------------------------------------------------------- checking

struct Ini {
    // lower-case section -> lower-case key -> value (blanks trimmed); the first of duplicates
    std::map<std::string, std::map<std::string, std::string>> sections;
};

std::string lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

std::string trim(const std::string& s) {
    const auto a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

int faults = 0;
void fault(const std::string& what) {
    std::fprintf(stderr, "FAULT: %s\n", what.c_str());
    ++faults;
}

// Reads a file as the game writes it; a line that is no section, key or comment is a fault.
Ini parse(const fs::path& file) {
    Ini ini;
    const std::string text = testing_support::readFile(file);
    if (!text.empty() && text.back() != '\n') fault(file.filename().string() + ": ends in the middle of a line");
    std::istringstream lines(text);
    std::string line, section;
    bool inSection = false;
    int number = 0;
    while (std::getline(lines, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        const std::string t = trim(line);
        if (t.empty() || t[0] == ';') continue;
        if (t[0] == '[' && t.find(']') != std::string::npos) {
            section = lower(trim(t.substr(1, t.find(']') - 1)));
            inSection = true;
            ini.sections[section];
            continue;
        }
        if (t.find('=') == std::string::npos || !inSection) {
            fault(file.filename().string() + ":" + std::to_string(number) + ": not an INI line: " + line);
            continue;
        }
        const std::string key = lower(trim(t.substr(0, t.find('='))));
        ini.sections[section].emplace(key, trim(t.substr(t.find('=') + 1)));
    }
    return ini;
}

std::string value(const Ini& ini, const std::string& section, const std::string& key, const std::string& deflt) {
    auto s = ini.sections.find(lower(section));
    if (s == ini.sections.end()) return deflt;
    auto k = s->second.find(lower(key));
    return k == s->second.end() ? deflt : k->second;
}

struct World {
    std::map<std::string, Ini> files;  // by file name
    std::string save, chests, creatures;
};

World read(const fs::path& dir) {
    World w;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string ext = lower(e.path().extension().string());
        if (e.is_regular_file() && (ext == ".dat" || ext == ".sag" || ext == ".tvk" || ext == ".ini"))
            w.files[e.path().filename().string()] = parse(e.path());
    }
    const Ini& boot = w.files["index.tvk"];
    const Ini& index = w.files[value(boot, "index", "index", "")];
    w.save = value(index, "current", "sinifile", "sinifile") + ".sag";
    w.chests = value(index, "index", "kast_dat", "");
    w.creatures = value(index, "index", "buut_dat", "");
    return w;
}

Items items(World& w) {
    Items count;
    if (w.files.count(w.save)) {
        const Ini& s = w.files[w.save];
        addSavedItems(count, [&s](const std::string& section, const std::string& key, const std::string& deflt) {
            return value(s, section, key, deflt);
        });
    }
    for (const auto& [name, key] : {std::pair{w.chests, std::string("veeta")}, std::pair{w.creatures, std::string("vieta")}})
        for (const auto& [section, keys] : w.files[name].sections)
            for (int k = 1; k <= 8; ++k) {
                const std::string id = value(w.files[name], section, key + std::to_string(k), "nekas");
                if (isItem(id)) ++count[id];
            }
    return count;
}

double money(World& w) {
    double total = pamati::LenientNumber(value(w.files[w.save], "vispar", "nauda", "0"));
    for (const auto& [section, keys] : w.files[w.creatures].sections)
        if (keys.count("nauda")) total += pamati::LenientNumber(keys.at("nauda"));
    return total;
}

int check(const fs::path& dir, const fs::path& pristineDir) {
    // What the kill left behind, before the start-up's tidying.
    int temporaries = 0, lists = 0;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        const std::string n = e.path().filename().string();
        if (n.rfind(".tuvolk~", 0) != 0) continue;
        auto endsWith = [&n](std::string_view end) {
            return n.size() > end.size() && n.compare(n.size() - end.size(), end.size(), end) == 0;
        };
        if (endsWith(".renames")) ++lists;
        else if (endsWith(".new")) ++temporaries;
    }
    platform::removeStaleTemporaries(dir);
    std::printf("left by the kill: %d new file(s), %d rename list(s)\n", temporaries, lists);
    for (const auto& e : fs::recursive_directory_iterator(dir))
        if (e.path().filename().string().rfind(".tuvolk~", 0) == 0)
            fault("left after the start-up's tidying: " + e.path().filename().string());

    World now = read(dir);
    World pristine = read(pristineDir);
    for (const auto& [name, ini] : pristine.files) {
        if (!now.files.count(name)) {
            fault(name + " is gone");
            continue;
        }
        for (const auto& [section, keys] : ini.sections)
            for (const auto& [key, v] : keys)
                if (!now.files[name].sections[section].count(key)) fault(name + ": [" + section + "] " + key + " is gone");
    }
    if (now.files.count(now.save)) {
        Ini& s = now.files[now.save];
        if (value(s, "vispar", "nauda", "\n") == "\n") fault("the save has no money");
        if (s.sections.count("somas_saturs")) {
            std::vector<std::pair<std::string, std::string>> bagKeys{{"Stringi", "rokapakreisi"}, {"Stringi", "rokapalabi"},
                                                                     {"Stringi", "bruna"}, {"Integeri", "nu"},
                                                                     {"Cilvehks", "komitejumi"}};
            for (int i = 0; i < soma::kListEntries; ++i) bagKeys.emplace_back("Somas_saturs", "kabata " + std::to_string(i));
            for (int k = 1; k <= 7; ++k) bagKeys.emplace_back("Stringi", "slp" + std::to_string(k));
            for (const auto& [section, key] : bagKeys)
                if (value(s, section, key, "\n") == "\n") fault(now.save + ": [" + section + "] " + key + " is missing");
        }
    }
    const auto want = items(pristine), have = items(now);
    if (want != have) fault("items: expected " + describe(want) + "\n       found    " + describe(have));
    if (money(now) != money(pristine))
        fault("money: expected " + std::to_string(money(pristine)) + ", found " + std::to_string(money(now)));
    return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "play" && argc == 4) Player(argv[2], static_cast<unsigned>(std::strtoul(argv[3], nullptr, 10))).play();
    if (mode == "start" && argc == 3) {
        Player(argv[2], 0).startAndClose();
        return 0;
    }
    if (mode == "check" && argc == 4) return check(argv[2], argv[3]);
    std::fprintf(stderr, "usage: save_soak start <dir> | play <dir> <seed> | check <dir> <pristine dir>\n");
    return 2;
}
