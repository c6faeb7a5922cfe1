#include "SavedRecord.h"

#include "INISprt.h"

void SavedRecord::write(const std::string& file, const Walk& walk) {
    IniBatch oneReplacement;
    std::string key;
    walk([&](std::string_view section, std::string_view name, int index, std::string_view value, bool) {
        key.assign(name);
        if (index >= 0) key += std::to_string(index);
        WriteIni(file, section, key, value);
    });
    remember(walk);
}

void SavedRecord::remember(const Walk& walk) {
    values_.clear();
    walk([this](std::string_view, std::string_view, int, std::string_view value, bool watched) {
        if (watched) values_.emplace_back(value);
    });
    known_ = true;
}

bool SavedRecord::writeIfChanged(const std::string& file, const Walk& walk) {
    if (!known_) return false;
    std::size_t i = 0;
    bool changed = false;
    // Compared in place: an action that changed nothing costs no copy and no write.
    walk([&](std::string_view, std::string_view, int, std::string_view value, bool watched) {
        if (!watched) return;
        changed = changed || i >= values_.size() || values_[i] != value;
        ++i;
    });
    if (!changed && i == values_.size()) return false;
    write(file, walk);
    return true;
}
