#pragma once
// Items counted where they are kept, for checks that every item exists exactly once.
#include <map>
#include <string>

#include "soma.h"

namespace testing_support {

// Item id -> how many there are.
using Items = std::map<std::string, int>;

// Whether a slot's text is an item: not empty, not the empty hand, not a trader's kind.
inline bool isItem(const std::string& id) {
    return !id.empty() && id != "nekas" && id != "pavahrs" && id != "meistars" && id != "zaglis";
}

// Adds the items a save holds: the bag's list, both hands, the hidden pockets and the armour.
// `value(section, key, default)` reads the save.
template <class Read>
void addSavedItems(Items& count, Read value) {
    auto add = [&count](const std::string& id) {
        if (isItem(id)) ++count[id];
    };
    for (int i = 0; i < soma::kListEntries; ++i) add(value("Somas_saturs", "kabata " + std::to_string(i), "nekas"));
    add(value("Stringi", "rokapakreisi", "nekas"));
    add(value("Stringi", "rokapalabi", "nekas"));
    for (int k = 1; k <= 7; ++k) add(value("Stringi", "slp" + std::to_string(k), ""));
    add(value("Stringi", "bruna", "nekas"));
}

// "id xN, " for each item, in order of id.
inline std::string describe(const Items& items) {
    std::string s;
    for (const auto& [id, n] : items) s += id + " x" + std::to_string(n) + ", ";
    return s;
}

}  // namespace testing_support
