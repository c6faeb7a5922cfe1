#include "files.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace platform {
namespace {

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

}  // namespace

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

namespace {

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

}  // namespace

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

namespace {

// Absolute paths already resolved to an existing file: one lstat confirms them again.
class ResolvedMemo {
public:
    bool find(std::string_view dataPath, std::string& out) {
        std::lock_guard lock(mutex_);
        auto it = map_.find(std::string(dataPath));
        if (it == map_.end()) return false;
        if (!existsNoFollowFail(it->second)) {
            map_.erase(it);
            return false;
        }
        out = it->second;
        return true;
    }
    void put(std::string_view dataPath, const std::string& result) {
        std::lock_guard lock(mutex_);
        if (map_.size() > 20000) map_.clear();
        map_.insert_or_assign(std::string(dataPath), result);
    }
private:
    std::mutex mutex_;
    std::unordered_map<std::string, std::string> map_;
};

ResolvedMemo& memo() {
    static ResolvedMemo m;
    return m;
}

}  // namespace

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
    if (result.empty()) return ".";
    if (absolute && found) memo().put(dataPath, result);
    return fs::path(result);
}

bool fileExists(std::string_view dataPath) {
    if (dataPath.empty()) return false;
    std::error_code ec;
    auto st = fs::status(resolvePath(dataPath), ec);
    return !ec && fs::exists(st) && !fs::is_directory(st);
}

bool copyFile(std::string_view fromDataPath, std::string_view toDataPath) {
    try {
        fs::path from = resolvePath(fromDataPath);
        fs::path to = resolvePath(toDataPath);
        std::error_code ec;
        if (!fs::is_regular_file(from, ec)) return false;
        if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return true;  // onto itself
        return fs::copy_file(from, to, fs::copy_options::overwrite_existing, ec) && !ec;
    } catch (...) {
        return false;
    }
}

bool renameFile(std::string_view fromDataPath, std::string_view toDataPath) {
    try {
        fs::path from = resolvePath(fromDataPath);
        fs::path to = resolvePath(toDataPath);
        std::error_code ec;
        if (!fs::exists(fs::symlink_status(from, ec))) return false;
        // As the original platform: a rename does not replace another existing file
        // (a change of letter case only, onto the same file, is allowed).
        if (fs::exists(fs::symlink_status(to, ec)) && !fs::equivalent(from, to, ec)) return false;
        fs::rename(from, to, ec);
        return !ec;
    } catch (...) {
        return false;
    }
}

bool startProgram(const std::filesystem::path& file) {
    try {
        fs::path p = file;
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) {
            p = resolvePath(file.string());
            if (!fs::is_regular_file(p, ec)) return false;
        }
        if (::access(p.c_str(), X_OK) != 0) return false;

        posix_spawnattr_t attr;
        if (posix_spawnattr_init(&attr) != 0) return false;
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        std::string arg0 = p.string();
        char* argv[] = {arg0.data(), nullptr};
        pid_t pid = -1;
        int rc = posix_spawn(&pid, p.c_str(), nullptr, &attr, argv, environ);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) return false;

        // Reap the child when it ends, without a process-wide SIGCHLD disposition.
        std::thread([pid] {
            int status = 0;
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
        return true;
    } catch (...) {
        return false;
    }
}

}  // namespace platform
