/*
 * Makes a unique folder under the system temp directory when constructed and removes it, contents
 * included, when destroyed; copies are deleted so only one object ever removes it.
 */
#pragma once
// A fresh temporary folder for one test, removed afterwards.
#include <cstdlib>
#include <filesystem>
#include <string>

namespace testing_support {

class TempDir {
public:
    TempDir() {
        std::string tmpl = (std::filesystem::temp_directory_path() / "tuvolk_test_XXXXXX").string();
        // On failure path_ stays empty and the destructor removes nothing.
        if (::mkdtemp(tmpl.data())) path_ = tmpl;
    }
    ~TempDir() {
        std::error_code ec;
        if (!path_.empty()) std::filesystem::remove_all(path_, ec);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }
    std::string text() const { return path_.string(); }
private:
    std::filesystem::path path_;
};

}  // namespace testing_support
