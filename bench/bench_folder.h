#pragma once
// A program folder of its own for one benchmark, removed afterwards.
#include "files.h"
#include "test_files.h"

#include <cstdlib>
#include <filesystem>
#include <string>

class BenchFolder {
public:
    // In `parent` (the temp folder unless told), named after `name`; the game's program folder.
    explicit BenchFolder(const std::string& name,
                         const std::filesystem::path& parent = std::filesystem::temp_directory_path())
        : folder_(name + "-", parent) {
        if (path().empty()) std::abort();
        platform::setProgramFolder(path());
    }

    const std::filesystem::path& path() const { return folder_.path(); }
    // Writes a file into the folder; gives its data path.
    std::string put(const std::string& name, const std::string& text) const {
        testing_support::writeFile(path() / name, text);
        return platform::programPath(name);
    }

private:
    testing_support::TempDir folder_;
};
