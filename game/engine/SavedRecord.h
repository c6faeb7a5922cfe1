#pragma once
// One window's part of the save file (the bag's, the character's) as it was last written or
// read, so that the end of every action can write it again with that action when, and only
// when, something in it changed: what an action moved is on the disk with the rest of it.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class SavedRecord {
public:
    // Takes the values of the record, always in the same order. A key is `key` followed by
    // `index` when that is not negative ("kabata " 3 is "kabata 3"). A value not watched is
    // written with the rest but is no reason for a write of its own (a page or drawer number
    // that a hover moves).
    class Visitor {
    public:
        virtual void text(std::string_view section, std::string_view key, int index, std::string_view value,
                          bool watched = true) = 0;
        // Written as blank number text (" 3", "-1"); compared as a number, which costs no text.
        virtual void number(std::string_view section, std::string_view key, std::int16_t value, bool watched = true) = 0;

    protected:
        ~Visitor() = default;
    };
    using Walk = std::function<void(Visitor&)>;

    // Writes every value, in the walk's order, and remembers them as written.
    void write(const std::string& file, const Walk& walk);
    // The values as the file holds them now (just read back): nothing is written.
    void remember(const Walk& walk);
    // Writes the whole record when a watched value differs from what was written or remembered
    // last; nothing before the record is known. Whether it wrote.
    bool writeIfChanged(const std::string& file, const Walk& walk);

private:
    std::vector<std::string> texts_;
    std::vector<std::int16_t> numbers_;
    bool known_ = false;
};
