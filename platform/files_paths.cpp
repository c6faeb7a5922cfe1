// Data paths: the program folder, names the data gives ("\" separators, any letter case) and
// what they resolve to, and the rule that keeps them in their folder: a path in the program
// folder (or, relative, in the current directory) that really leads out of it through a
// symbolic link names no file. Resolved paths are remembered while the same file is there.
#include "files_internal.h"

#include <algorithm>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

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

bool existsNoFollowFail(const std::string& p) {
    struct stat st;
    // lstat: a dangling symbolic link is still a name that exists in the folder.
    return ::lstat(p.c_str(), &st) == 0;
}

// Directory listings keyed by directory path; each keeps the folder's mtime when read.
// A listing is re-read when the folder's mtime changed, and also whenever a lookup misses
// (so a file created a moment ago is found even on file systems with coarse mtimes) or a hit
// no longer exists.
struct Listing {
    struct timespec mtime {};
    dev_t dev = 0;
    ino_t ino = 0;
    // lower-case name -> names as on disk (sorted, so the choice among several is stable)
    std::unordered_map<std::string, std::vector<std::string>> byLower;
};

class ListingCache {
public:
    // The on-disk name in dir that matches name without regard to ASCII case; "" when none.
    std::string find(const std::string& dir, const std::string& name) {
        struct stat st;
        if (::stat(dir.empty() ? "." : dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
        std::string key = lowerAscii(name);
        std::lock_guard lock(mutex_);
        auto it = cache_.find(dir);
        bool fresh = false;
        if (it == cache_.end() || !same(it->second, st)) {
            if (cache_.size() > 4096) cache_.clear();
            it = cache_.insert_or_assign(dir, read(dir, st)).first;
            fresh = true;
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto hit = it->second.byLower.find(key);
            if (hit != it->second.byLower.end()) {
                for (const std::string& n : hit->second)
                    if (existsNoFollowFail(join(dir, n))) return n;
            }
            if (fresh) break;
            it->second = read(dir, st);
            fresh = true;
        }
        return {};
    }

    static std::string join(const std::string& dir, const std::string& name) {
        if (dir.empty()) return name;
        if (dir.back() == '/') return dir + name;
        return dir + "/" + name;
    }

private:
    static bool same(const Listing& l, const struct stat& st) {
        return l.dev == st.st_dev && l.ino == st.st_ino && l.mtime.tv_sec == st.st_mtim.tv_sec &&
               l.mtime.tv_nsec == st.st_mtim.tv_nsec;
    }
    static Listing read(const std::string& dir, const struct stat& st) {
        Listing l;
        l.mtime = st.st_mtim;
        l.dev = st.st_dev;
        l.ino = st.st_ino;
        DIR* d = ::opendir(dir.empty() ? "." : dir.c_str());
        if (!d) return l;
        while (dirent* e = ::readdir(d)) {
            std::string n = e->d_name;
            if (n == "." || n == "..") continue;
            l.byLower[lowerAscii(n)].push_back(std::move(n));
        }
        ::closedir(d);
        for (auto& [k, v] : l.byLower) std::sort(v.begin(), v.end());
        return l;
    }

    std::mutex mutex_;
    std::unordered_map<std::string, Listing> cache_;
};

ListingCache& listings() {
    static ListingCache c;
    return c;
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
        map_.clear();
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

namespace detail {

std::vector<std::string> splitPath(std::string_view path, bool dataSeparators) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/' || (dataSeparators && path[i] == '\\')) {
            std::string_view part = path.substr(start, i - start);
            if (!part.empty() && part != ".") parts.emplace_back(part);
            start = i + 1;
        }
    }
    return parts;
}

std::string joinParts(const std::vector<std::string>& parts) {
    if (parts.empty()) return "/";
    std::string out;
    for (const std::string& p : parts) {
        out += '/';
        out += p;
    }
    return out;
}

// Where `rest` really leads from the real folder `at` (which it changes to the answer): symbolic
// links are followed wherever they are on the way, dangling ones too (a file created through
// one lands where it points); what does not exist yet is taken as written. False when links
// loop.
bool walkReal(std::vector<std::string>& at, const std::vector<std::string>& rest) {
    std::deque<std::string> todo(rest.begin(), rest.end());
    bool missing = false;
    int links = 0;
    while (!todo.empty()) {
        std::string part = std::move(todo.front());
        todo.pop_front();
        if (part == "..") {
            if (!at.empty()) at.pop_back();
            continue;
        }
        at.push_back(std::move(part));
        if (missing) continue;
        const std::string path = joinParts(at);
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            missing = true;
            continue;
        }
        if (!S_ISLNK(st.st_mode)) continue;
        if (++links > 40) return false;
        std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return false;
        target.resize(static_cast<std::size_t>(n));
        at.pop_back();
        if (!target.empty() && target.front() == '/') at.clear();
        const std::vector<std::string> more = splitPath(target, false);
        todo.insert(todo.begin(), more.begin(), more.end());
    }
    return true;
}

bool startsWith(const std::vector<std::string>& parts, const std::vector<std::string>& prefix) {
    return parts.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), parts.begin());
}

// The program folder as written and where it really is, found again when a test sets another.
struct Root {
    std::string text;
    std::vector<std::string> parts, real;
};

Root programRoot() {
    static std::mutex mutex;
    static Root root;
    const std::string text = programFolderText();
    std::lock_guard lock(mutex);
    if (root.text != text || root.parts.empty()) {
        root.text = text;
        root.parts = splitPath(text, true);
        root.real.clear();
        if (!walkReal(root.real, root.parts)) root.real = root.parts;
    }
    return root;
}

// A resolved path ("/" separators) in the program folder, or relative to the current
// directory, that really leads out of that folder.
bool leadsOut(const std::string& path) {
    if (path.empty()) return true;
    std::vector<std::string> parts = splitPath(path, false);
    std::vector<std::string> top;
    if (path.front() == '/') {
        const Root root = programRoot();
        if (!startsWith(parts, root.parts)) return false;  // not one the data names
        top = root.real;
        parts.erase(parts.begin(), parts.begin() + static_cast<std::ptrdiff_t>(root.parts.size()));
    } else {
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd) return true;
        top = splitPath(cwd, false);
        std::free(cwd);
    }
    std::vector<std::string> at = top;
    return !walkReal(at, parts) || !startsWith(at, top);
}

}  // namespace detail

bool staysInItsFolder(const std::filesystem::path& path) { return !leadsOut(path.string()); }

std::filesystem::path resolvePath(std::string_view dataPath) {
    if (dataPath.empty()) return {};
    const bool absolute = dataPath.front() == '/' || dataPath.front() == '\\';
    if (absolute) {
        std::string known;
        if (memo().find(dataPath, known)) return fs::path(std::move(known));
    }

    std::vector<std::string_view> parts;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= dataPath.size(); ++i) {
        if (i == dataPath.size() || dataPath[i] == '/' || dataPath[i] == '\\') {
            std::string_view part = dataPath.substr(start, i - start);
            if (!part.empty() && part != ".") parts.push_back(part);
            start = i + 1;
        }
    }

    // `result` is what we return (relative stays relative); `dir` is the folder to look in.
    std::string result = absolute ? "/" : "";
    bool found = true;  // every component so far exists on disk
    for (std::string_view part : parts) {
        std::string name(part);
        if (found && part != "..") {
            std::string candidate = ListingCache::join(result, name);
            if (!existsNoFollowFail(candidate)) {
                std::string match = listings().find(result, name);
                if (match.empty())
                    found = false;  // the rest keeps the case as given
                else
                    name = std::move(match);
            }
        }
        result = ListingCache::join(result, name);
    }
    if (result.empty()) result = ".";
    struct stat st {};
    const bool remember = absolute && found && ::lstat(result.c_str(), &st) == 0;
    if (leadsOut(result)) return {};
    if (remember) memo().put(dataPath, result, st);
    return fs::path(result);
}

bool fileExists(std::string_view dataPath) {
    if (dataPath.empty()) return false;
    std::error_code ec;
    auto st = fs::status(resolvePath(dataPath), ec);
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool renameFile(std::string_view fromDataPath, std::string_view toDataPath) {
    try {
        fs::path from = resolvePath(fromDataPath);
        fs::path to = resolvePath(toDataPath);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(from, ec))) return false;
        // As Windows-style data expects: a rename does not replace another existing file
        // (a change of letter case only, onto the same file, is allowed).
        if (fs::exists(fs::symlink_status(to, ec)) && !fs::equivalent(from, to, ec)) return false;
        fs::rename(from, to, ec);
        // A moved symbolic link may lead elsewhere from its new place: look again.
        memo().clear();
        return !ec;
    } catch (...) {
        return false;
    }
}

}  // namespace platform
