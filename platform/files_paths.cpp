// Data paths: the program folder, names the data gives ("\" separators, any letter case) and
// what they resolve to by the walk that keeps them in their folder (files_walk.cpp): a path in
// the program folder (or, relative, in the current directory) that really leads out of it
// through a symbolic link names no file. Resolved paths are remembered while the same file is
// there; that memory only spares a lookup, every open walks again.
#include "files_internal.h"

#include <cstdio>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <sys/stat.h>

namespace fs = std::filesystem;

namespace platform {

using namespace detail;

namespace detail {

std::mutex& folderMutex() {
    static std::mutex m;
    return m;
}
std::filesystem::path& folderStorage() {
    static std::filesystem::path p;
    return p;
}
bool& folderSet() {
    static bool set = false;
    return set;
}

fs::path exeFolder() {
    std::error_code ec;
    fs::path exe = fs::read_symlink("/proc/self/exe", ec);
    if (ec || exe.empty()) return fs::current_path(ec);
    return exe.parent_path();
}

char lowerAscii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

std::string lowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = lowerAscii(c);
    return out;
}


}  // namespace detail

const std::filesystem::path& programFolder() {
    std::lock_guard lock(folderMutex());
    if (!folderSet()) {
        folderStorage() = exeFolder();
        folderSet() = true;
    }
    return folderStorage();
}

void setProgramFolder(std::filesystem::path folder) {
    std::lock_guard lock(folderMutex());
    folderStorage() = std::move(folder);
    folderSet() = true;
}

std::string programFolderText() { return programFolder().string(); }

namespace detail {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// An absolute path on this system or on the one the data was written for, or a ".." part.
bool leavesFolder(std::string_view name) {
    if (!name.empty() && name.front() == '/') return true;
    if (name.size() >= 2 && isSeparator(name[0]) && isSeparator(name[1])) return true;
    if (name.size() >= 2 && name[1] == ':' &&
        ((name[0] >= 'A' && name[0] <= 'Z') || (name[0] >= 'a' && name[0] <= 'z')))
        return true;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= name.size(); ++i) {
        if (i == name.size() || isSeparator(name[i])) {
            if (name.substr(start, i - start) == "..") return true;
            start = i + 1;
        }
    }
    return false;
}

}  // namespace detail

std::string programPath(std::string_view name) {
    if (leavesFolder(name)) return {};
    std::string path = programFolderText();
    path += '\\';
    path += name;
    return path;
}

std::string programPathAppended(std::string_view name) {
    if (name.empty() || !isSeparator(name.front())) return {};
    return programPath(name.substr(1));
}

namespace detail {

// Absolute paths already resolved to an existing file: one lstat confirms them again while the
// name is still the same file. Another file in its place (a replacement, or a link or a folder
// link put there since) is looked up afresh, so a link swapped in cannot lead out of the folder.
class ResolvedMemo {
public:
    bool find(std::string_view dataPath, std::string& out) {
        std::lock_guard lock(mutex_);
        auto it = map_.find(std::string(dataPath));
        if (it == map_.end()) return false;
        struct stat st {};
        if (::lstat(it->second.path.c_str(), &st) != 0 || !it->second.same(st)) {
            map_.erase(it);
            return false;
        }
        out = it->second.path;
        return true;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        std::unordered_map<std::string, Known>().swap(map_);
    }
    // st: the name's lstat, taken before the path was found to stay inside.
    void put(std::string_view dataPath, const std::string& result, const struct stat& st) {
        std::lock_guard lock(mutex_);
        if (map_.size() > 20000) map_.clear();
        map_.insert_or_assign(std::string(dataPath), Known{result, st.st_dev, st.st_ino, st.st_mode & S_IFMT, st.st_ctim});
    }
private:
    // A freed inode number is soon given again (a link made where a file was may get the
    // file's): its kind and change time tell the two apart.
    struct Known {
        std::string path;
        dev_t dev;
        ino_t ino;
        mode_t kind;
        timespec changed;
        bool same(const struct stat& st) const {
            return st.st_dev == dev && st.st_ino == ino && (st.st_mode & S_IFMT) == kind &&
                   st.st_ctim.tv_sec == changed.tv_sec && st.st_ctim.tv_nsec == changed.tv_nsec;
        }
    };
    std::mutex mutex_;
    std::unordered_map<std::string, Known> map_;
};

ResolvedMemo& memo() {
    static ResolvedMemo m;
    return m;
}

}  // namespace detail

bool staysInItsFolder(const std::filesystem::path& path) {
    return walkPath(path.string(), {}).result != Walked::out;
}

std::filesystem::path resolvePath(std::string_view dataPath) {
    if (dataPath.empty()) return {};
    const bool absolute = dataPath.front() == '/' || dataPath.front() == '\\';
    if (absolute) {
        std::string known;
        if (memo().find(dataPath, known)) return fs::path(std::move(known));
    }
    Top top;
    std::vector<std::string> rest;
    if (!walkTop(dataPath, true, top, rest)) return {};
    const Walked w = walkFrom(top, rest, {Open::none, true, true, true});
    if (w.result == Walked::out) return {};
    // The path as given, each part that is there in its letter case on the disk: "/" separators,
    // relative stays relative.
    const std::vector<std::string> given = splitPath(dataPath, true);
    std::string result = absolute ? "/" : "";
    for (std::size_t i = 0; i < given.size(); ++i) {
        if (!result.empty() && result.back() != '/') result += '/';
        result += i < top.skipped ? given[i] : w.shown[i - top.skipped];
    }
    if (result.empty()) result += '.';
    struct stat st {};
    if (absolute && w.result == Walked::found && ::lstat(result.c_str(), &st) == 0) memo().put(dataPath, result, st);
    return fs::path(result);
}

bool fileExists(std::string_view dataPath) {
    if (dataPath.empty()) return false;
    std::error_code ec;
    auto st = fs::status(resolvePath(dataPath), ec);
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool renameFile(std::string_view fromDataPath, std::string_view toDataPath) {
    const fs::path from = resolvePath(fromDataPath), to = resolvePath(toDataPath);
    if (from.empty() || to.empty()) return false;
    // Both names by the walk every open takes; a link at the end is the name renamed.
    const Walked a = walkPath(from.string(), {Open::none, false, false, false});
    const Walked b = walkPath(to.string(), {Open::none, false, false, false});
    if (a.result != Walked::found || a.name.empty() || (b.result != Walked::found && b.result != Walked::missing) ||
        b.name.empty())
        return false;
    // As Windows-style data expects: a rename does not replace another existing file
    // (a change of letter case only, onto the same file, is allowed).
    if (b.result == Walked::found && (a.st.st_dev != b.st.st_dev || a.st.st_ino != b.st.st_ino)) return false;
    const bool ok = ::renameat(a.folder->get(), a.name.c_str(), b.folder->get(), b.name.c_str()) == 0;
    // A moved symbolic link may lead elsewhere from its new place: look again.
    memo().clear();
    return ok;
}

void forgetRememberedPaths() {
    memo().clear();
    forgetListings();
}

}  // namespace platform
