/*
 * Keeps one window's record in the save file in step with what it last wrote or read, using three
 * visitors that all take the same walk. Writer writes each value to the file, Rememberer copies
 * only the watched values in walk order, and Comparer checks the watched values it now sees
 * against those copies position by position. write writes the record and then remembers it.
 * writeIfChanged does nothing until write or remember has run once; after that it rewrites the
 * whole record only when the comparison finds a difference.
 */
#include "SavedRecord.h"

#include "INISprt.h"
#include "pamati.h"

namespace {

class Writer final : public SavedRecord::Visitor {
public:
    explicit Writer(const std::string& file) : file_(file) {}
    void text(std::string_view section, std::string_view key, int index, std::string_view value, bool) override {
        WriteIni(file_, section, keyOf(key, index), value);
    }
    void number(std::string_view section, std::string_view key, std::int16_t value, bool) override {
        WriteIni(file_, section, key, pamati::BlankNumberText(value));
    }

private:
    // A negative index leaves the key unchanged; otherwise "kabata " and 3 build "kabata 3" in
    // key_, which the returned view points into until the next call.
    std::string_view keyOf(std::string_view key, int index) {
        if (index < 0) return key;
        key_.assign(key);
        key_ += std::to_string(index);
        return key_;
    }
    // Held by reference; the writer exists only within write, whose own argument outlives it.
    const std::string& file_;
    std::string key_;
};

class Rememberer final : public SavedRecord::Visitor {
public:
    Rememberer(std::vector<std::string>& texts, std::vector<std::int16_t>& numbers) : texts_(texts), numbers_(numbers) {}
    void text(std::string_view, std::string_view, int, std::string_view value, bool watched) override {
        if (watched) texts_.emplace_back(value);
    }
    void number(std::string_view, std::string_view, std::int16_t value, bool watched) override {
        if (watched) numbers_.push_back(value);
    }

private:
    std::vector<std::string>& texts_;
    std::vector<std::int16_t>& numbers_;
};

// Compared in place: an action that changed nothing costs no copy, no text and no write.
class Comparer final : public SavedRecord::Visitor {
public:
    Comparer(const std::vector<std::string>& texts, const std::vector<std::int16_t>& numbers)
        : texts_(texts), numbers_(numbers) {}
    void text(std::string_view, std::string_view, int, std::string_view value, bool watched) override {
        if (!watched) return;
        // Once set, changed stays set; a value past the end of the remembered ones counts as a
        // change.
        changed = changed || t_ >= texts_.size() || texts_[t_] != value;
        ++t_;
    }
    void number(std::string_view, std::string_view, std::int16_t value, bool watched) override {
        if (!watched) return;
        changed = changed || n_ >= numbers_.size() || numbers_[n_] != value;
        ++n_;
    }
    // A walk that now yields fewer watched values also differs: two texts against three remembered
    // leaves t_ at 2, not 3.
    bool differs() const { return changed || t_ != texts_.size() || n_ != numbers_.size(); }

private:
    const std::vector<std::string>& texts_;
    const std::vector<std::int16_t>& numbers_;
    std::size_t t_ = 0, n_ = 0;
    bool changed = false;
};

}  // namespace

void SavedRecord::write(const std::string& file, const Walk& walk) {
    // Every WriteIni of this record reaches the disk as a single replacement when the batch ends.
    IniBatch oneReplacement;
    Writer writer(file);
    walk(writer);
    // The walk runs a second time, so what is remembered is exactly what was just written.
    remember(walk);
}

void SavedRecord::remember(const Walk& walk) {
    texts_.clear();
    numbers_.clear();
    Rememberer rememberer(texts_, numbers_);
    walk(rememberer);
    known_ = true;
}

bool SavedRecord::writeIfChanged(const std::string& file, const Walk& walk) {
    // Before the first write or remember there is nothing to compare with, so nothing is written.
    if (!known_) return false;
    Comparer comparer(texts_, numbers_);
    walk(comparer);
    if (!comparer.differs()) return false;
    write(file, walk);
    return true;
}
