#pragma once
// A program folder of its own for one benchmark, removed afterwards.
#include "files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

class BenchFolder {
public:
    // In `parent` (the temp folder unless told), named after `name`; the game's program folder.
    explicit BenchFolder(const std::string& name,
                         const std::filesystem::path& parent = std::filesystem::temp_directory_path()) {
        std::string pattern = (parent / (name + "-XXXXXX")).string();
        if (!::mkdtemp(pattern.data())) std::abort();
        path_ = pattern;
        platform::setProgramFolder(path_);
    }
    ~BenchFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path_, ec);
    }
    BenchFolder(const BenchFolder&) = delete;
    BenchFolder& operator=(const BenchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }
    // Writes a file into the folder; gives its data path.
    std::string put(const std::string& name, const std::string& text) const {
        std::ofstream(path_ / name, std::ios::binary) << text;
        return platform::programPath(name);
    }

private:
    std::filesystem::path path_;
};
