#pragma once
// One window's part of the save file (the bag's, the character's) as it was last written or
// read, so that the end of every action can write it again with that action when, and only
// when, something in it changed: what an action moved is on the disk with the rest of it.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

class SavedRecord {
public:
    // One value of the record: its section, its key (`key` followed by `index` when that is not
    // negative: "kabata " 3 is "kabata 3"), its text, and whether a change of it alone is worth a
    // write (a page or drawer number the screen moves on a hover is not: it goes with the rest).
    using Visit = std::function<void(std::string_view section, std::string_view key, int index, std::string_view value,
                                     bool watched)>;
    // Calls the visitor for every value of the record, always in the same order.
    using Walk = std::function<void(const Visit&)>;

    // Writes every value, in the walk's order, and remembers them as written.
    void write(const std::string& file, const Walk& walk);
    // The values as the file holds them now (just read back): nothing is written.
    void remember(const Walk& walk);
    // Writes the whole record when a watched value differs from what was written or remembered
    // last; nothing before the record is known. Whether it wrote.
    bool writeIfChanged(const std::string& file, const Walk& walk);

private:
    std::vector<std::string> values_;
    bool known_ = false;
};
