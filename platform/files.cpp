#include "files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/file.h>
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

}  // namespace

namespace {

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

}  // namespace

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

bool copyFile(std::string_view fromDataPath, std::string_view toDataPath) {
    try {
        fs::path from = resolvePath(fromDataPath);
        fs::path to = resolvePath(toDataPath);
        std::error_code ec;
        if (!fs::is_regular_file(from, ec)) return false;
        if (fs::exists(to, ec) && fs::equivalent(from, to, ec)) return true;  // onto itself
        std::string content;
        FileStamp stamp;
        return readWholeFile(from, content, stamp) && replaceFile(to, content);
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

// ---------------------------------------------------------------- whole files

namespace {

FileStamp stampOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

bool writeAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// The rename is only durable once the folder that holds the name is on the disk too.
void syncFolder(const std::string& file) {
    const std::string::size_type slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// This program's own files among the data, named so that no file of a player or a world can be
// taken for one: ".tuvolk~<name>.<pid>.<n>.new" is a replacement's new file, beside the file
// <name> it is to replace; ".tuvolk~<name>.<pid>.renames" a multi-file replacement's rename
// list, beside its first file; ".tuvolk~<pid>.lock", in the program folder, is held by process
// <pid> for as long as any new file or list of it exists. A name too long for the folder to take
// with the rest is cut (see ownName).
constexpr std::string_view kOwnPrefix = ".tuvolk~";
constexpr std::string_view kNewSuffix = ".new";
constexpr std::string_view kListSuffix = ".renames";
constexpr std::string_view kLockSuffix = ".lock";

// The longest name a folder takes, in bytes.
constexpr std::size_t kNameMax = 255;

// The prefix, the file's name and the tail; for a name too long to take both, as much of its
// front as leaves room, cut before a letter, and "~": still of this program's shape, still made
// from the name alone, so a start-up finds it from a rename list's line.
std::string ownName(std::string_view name, const std::string& tail) {
    std::string out(kOwnPrefix);
    if (kOwnPrefix.size() + name.size() + tail.size() <= kNameMax) {
        out += name;
    } else {
        std::size_t keep = std::min(name.size(), kNameMax - kOwnPrefix.size() - tail.size() - 1);
        while (keep > 0 && (static_cast<unsigned char>(name[keep]) & 0xC0) == 0x80) --keep;
        out += name.substr(0, keep);
        out += '~';
    }
    return out + tail;
}

std::string newFileName(std::string_view name, pid_t pid, std::string_view n) {
    return ownName(name, "." + std::to_string(pid) + "." + std::string(n) + std::string(kNewSuffix));
}
std::string listFileName(std::string_view name, pid_t pid) {
    return ownName(name, "." + std::to_string(pid) + std::string(kListSuffix));
}
std::string lockFileName(pid_t pid) { return std::string(kOwnPrefix) + std::to_string(pid) + std::string(kLockSuffix); }

bool allDigits(std::string_view d, std::size_t most) {
    return !d.empty() && d.size() <= most && std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Cuts ".<digits>" off the end of rest, leaving a name in front.
bool cutNumber(std::string_view& rest, std::string_view& number) {
    const std::size_t dot = rest.rfind('.');
    if (dot == std::string_view::npos || dot == 0) return false;
    number = rest.substr(dot + 1);
    rest = rest.substr(0, dot);
    return allDigits(number, 10);
}

struct OwnFile {
    enum Kind { none, newFile, list, lock } kind = none;
    pid_t owner = 0;
};

OwnFile ownFile(std::string_view name) {
    OwnFile f;
    if (name.substr(0, kOwnPrefix.size()) != kOwnPrefix) return f;
    name.remove_prefix(kOwnPrefix.size());
    auto cut = [&name](std::string_view suffix) {
        if (name.size() <= suffix.size() || name.substr(name.size() - suffix.size()) != suffix) return false;
        name.remove_suffix(suffix.size());
        return true;
    };
    std::string_view pid, n;
    OwnFile::Kind kind = OwnFile::none;
    if (cut(kLockSuffix)) {
        pid = name;
        kind = OwnFile::lock;
    } else if (cut(kListSuffix)) {
        if (cutNumber(name, pid)) kind = OwnFile::list;
    } else if (cut(kNewSuffix)) {
        if (cutNumber(name, n) && cutNumber(name, pid)) kind = OwnFile::newFile;
    }
    if (kind == OwnFile::none || !allDigits(pid, 9)) return f;
    f.owner = static_cast<pid_t>(std::atol(std::string(pid).c_str()));
    if (f.owner > 0) f.kind = kind;
    return f;
}

// Opens the lock file at path (made when missing) and takes its lock, waiting a moment for it
// or not; the descriptor holds the lock, -1 when it could not be had. The lock counts only
// while the file is still the one so named: a dead owner's lock file is removed under its lock.
int takeLock(const std::string& path, bool wait) {
    for (int attempt = 0; attempt < 8; ++attempt) {
        const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0600);
        if (fd < 0) return -1;
        struct stat held {}, named {};
        int rc = -1;
        // A start-up holds another's lock only while it tidies: a save never waits long on it.
        if (::fstat(fd, &held) == 0 && S_ISREG(held.st_mode))
            for (int tries = wait ? 200 : 1;;) {
                rc = ::flock(fd, LOCK_EX | LOCK_NB);
                if (rc == 0 || (errno != EWOULDBLOCK && errno != EINTR) || --tries == 0) break;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        if (rc != 0) {
            ::close(fd);
            return -1;
        }
        if (::lstat(path.c_str(), &named) == 0 && named.st_dev == held.st_dev && named.st_ino == held.st_ino) return fd;
        ::close(fd);
    }
    return -1;
}

// This process's lock, held while a replacement of it is under way. A start-up takes the new
// files and lists of an owner whose lock is free for a dead one's, whatever process has its id
// by now: the kernel frees a lock when its holder ends.
class OwnerLock {
public:
    void hold() {
        std::lock_guard lock(mutex_);
        if (users_++ > 0) return;
        path_ = (programFolder() / lockFileName(::getpid())).string();
        fd_ = takeLock(path_, true);  // without it a replacement still works, unguarded
    }
    void release() {
        std::lock_guard lock(mutex_);
        if (--users_ > 0 || fd_ < 0) return;
        struct stat held {}, named {};
        if (::fstat(fd_, &held) == 0 && ::lstat(path_.c_str(), &named) == 0 && named.st_dev == held.st_dev &&
            named.st_ino == held.st_ino)
            ::unlink(path_.c_str());
        ::close(fd_);
        fd_ = -1;
    }

private:
    std::mutex mutex_;
    int users_ = 0;
    int fd_ = -1;
    std::string path_;
};

struct Replacing {
    Replacing() { lock().hold(); }
    ~Replacing() { lock().release(); }
    Replacing(const Replacing&) = delete;
    Replacing& operator=(const Replacing&) = delete;
    static OwnerLock& lock() {
        static OwnerLock l;
        return l;
    }
};

}  // namespace

FileState fileState(const std::filesystem::path& path, bool askWritable) {
    FileState state;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        state.exists = ::lstat(path.c_str(), &st) == 0;  // a dangling link is still a name
        return state;
    }
    state.exists = true;
    state.regular = S_ISREG(st.st_mode);
    // No write bit at all counts as read-only even for a user who may override it.
    state.writable = askWritable && (st.st_mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
    state.stamp = stampOf(st);
    return state;
}

bool folderTakesNewFiles(const std::filesystem::path& file) {
    const std::string text = file.string();
    const std::string::size_type slash = text.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : text.substr(0, slash);
    struct stat st {};
    return ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

int openRegularFile(const std::filesystem::path& path, FileStamp& stamp) {
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer before its type is known.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        errno = EINVAL;
        return -1;
    }
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    stamp = stampOf(st);
    return fd;
}

namespace {

template <class Buffer>
bool readInto(int fd, std::int64_t bytes, Buffer& out) {
    typename Buffer::value_type buffer[65536];
    while (bytes > 0) {
        const ssize_t n = ::read(fd, buffer, static_cast<std::size_t>(std::min<std::int64_t>(bytes, sizeof buffer)));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.insert(out.end(), buffer, buffer + n);
        bytes -= n;
    }
    return true;
}

}  // namespace

bool readBytes(int fd, std::int64_t bytes, std::string& out) { return readInto(fd, bytes, out); }
bool readBytes(int fd, std::int64_t bytes, std::vector<std::uint8_t>& out) { return readInto(fd, bytes, out); }

namespace {
template <class Buffer>
bool readWholeFileInto(const std::filesystem::path& path, Buffer& content, FileStamp& stamp, std::int64_t maxBytes) {
    content.clear();
    FileStamp opened;
    const int fd = openRegularFile(path, opened);
    if (fd < 0) return false;
    // The size is checked before a byte is read, and the reading stops past the limit, should
    // the file grow meanwhile.
    bool ok = opened.size <= maxBytes;
    if (ok) {
        content.reserve(static_cast<std::size_t>(opened.size));
        ok = readBytes(fd, maxBytes + 1, content) && static_cast<std::int64_t>(content.size()) <= maxBytes;
    }
    ::close(fd);
    if (!ok) {
        content.clear();
        return false;
    }
    stamp = opened;
    return true;
}
}  // namespace

bool readWholeFile(const std::filesystem::path& path, std::string& content, FileStamp& stamp, std::int64_t maxBytes) {
    return readWholeFileInto(path, content, stamp, maxBytes);
}
bool readWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& content, FileStamp& stamp,
                   std::int64_t maxBytes) {
    return readWholeFileInto(path, content, stamp, maxBytes);
}

namespace {

// A new file written and flushed beside its target, not yet renamed over it; or, in a folder
// that takes no new files, the content to write into the target itself.
struct Prepared {
    std::string temp, target;
    std::string n;  // the number in the new file's name
    FileStamp stamp;
    bool inPlace = false;
    std::string_view content;  // for a write in place; the caller's, alive until it is done
};

// Said once a folder: a change there is no longer safe from a kill in the middle of its write.
void warnInPlace(const std::string& target) {
    static std::mutex mutex;
    static std::vector<std::string> told;
    const std::string folder = fs::path(target).parent_path().string();
    std::lock_guard lock(mutex);
    if (std::find(told.begin(), told.end(), folder) != told.end()) return;
    told.push_back(folder);
    const std::string text = "The folder " + folder +
                             " takes no new files: its files are changed in place, and a kill while one is"
                             " written can leave it cut short.\n";
    (void)!::write(STDERR_FILENO, text.data(), text.size());
}

// Writes the content over the file itself, whole, then flushes it: for a folder that refuses
// the new file a replacement needs while the file in it may be written.
bool writeInPlace(const Prepared& p, FileStamp& stamp) {
    const int fd = ::open(p.target.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && writeAll(fd, p.content) &&
              ::ftruncate(fd, static_cast<off_t>(p.content.size())) == 0 && ::fsync(fd) == 0 && ::fstat(fd, &st) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) stamp = stampOf(st);
    return ok;
}

bool prepare(const std::filesystem::path& path, std::string_view content, Prepared& out) {
    std::string target = path.string();
    // Never through a symbolic link out of the folder the path lies in.
    if (target.empty() || leadsOut(target)) return false;
    struct stat old {};
    const bool exists = ::stat(target.c_str(), &old) == 0;
    if (exists && !S_ISREG(old.st_mode)) return false;  // a FIFO, a device, a folder
    if (exists) {  // replace what a symbolic link points to, not the link
        if (char* real = ::realpath(target.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    const fs::path targetPath(target);
    const std::string name = targetPath.filename().string();
    if (name.empty()) return false;
    static std::atomic<unsigned> counter{0};
    const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
    std::string temp, n;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        n = std::to_string(counter++);
        temp = (targetPath.parent_path() / newFileName(name, ::getpid(), n)).string();
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        // A folder of another account's may still hold a file of the player's.
        if ((errno != EACCES && errno != EPERM) || !exists || ::access(target.c_str(), W_OK) != 0) return false;
        out = {{}, std::move(target), {}, {}, true, content};
        return true;
    }

    bool ok = true;
    if (exists) {
        if (old.st_uid != ::geteuid() || old.st_gid != ::getegid())
            (void)::fchown(fd, old.st_uid, old.st_gid);  // only a privileged user can
        ok = ::fchmod(fd, mode) == 0;  // the umask must not narrow the old permissions
    }
    struct stat st {};
    ok = ok && writeAll(fd, content) && ::fsync(fd) == 0 && ::fstat(fd, &st) == 0;
    ok = (::close(fd) == 0) && ok;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    out = {std::move(temp), std::move(target), std::move(n), stampOf(st), false, {}};
    return true;
}

bool renameOver(Prepared& p) {
    if (p.inPlace) {
        warnInPlace(p.target);
        return writeInPlace(p, p.stamp);
    }
    if (::rename(p.temp.c_str(), p.target.c_str()) != 0) {
        ::unlink(p.temp.c_str());
        return false;
    }
    syncFolder(p.target);
    return true;
}

// The real path of the folder that holds file; "" when it has none.
std::string realFolder(const fs::path& file) {
    const fs::path folder = file.parent_path();
    char* real = ::realpath(folder.empty() ? "." : folder.c_str(), nullptr);
    if (!real) return {};
    std::string out = real;
    std::free(real);
    return out;
}

// A real folder that is top or lies below it.
bool within(const std::string& folder, const std::string& top) {
    if (folder.compare(0, top.size(), top) != 0) return false;
    return folder.size() == top.size() || top.back() == '/' || folder[top.size()] == '/';
}

// A regular file opened for reading, through no link and without waiting on a pipe; -1 else.
int openRegular(const std::string& path, struct stat& st) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return -1;
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) return fd;
    ::close(fd);
    return -1;
}

bool readUpTo(int fd, std::size_t bytes, std::string& out) {
    out.clear();
    char buffer[4096];
    while (out.size() < bytes) {
        const ssize_t n = ::read(fd, buffer, std::min(sizeof buffer, bytes - out.size()));
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
    return true;
}

constexpr std::string_view kListEnd = "end\n";

// A rename list holds a line per file of one step, its number and its path from the list's
// folder: a few dozen bytes each. A step touches the save and the data files its writes name, a
// handful in a real world; 64 KiB holds more than five hundred lines of 100-letter paths, so a
// longer list is none this program wrote.
constexpr std::size_t kMaxRenameList = 64 * 1024;

// The list of a step's renames: "<n><TAB><the file's path from the list's folder>" a line, and a
// last line that says it is whole. "" for a step too large for a list.
std::string renameList(const std::vector<Prepared>& files) {
    const std::string listFolder = realFolder(files.front().target);
    if (listFolder.empty()) return {};
    std::string text;
    for (const Prepared& p : files) {
        const std::string folder = realFolder(p.target);
        if (folder.empty()) return {};
        const fs::path file = fs::path(folder) / fs::path(p.target).filename();
        const std::string path = file.lexically_relative(listFolder).string();
        if (path.empty() || path.find('\n') != std::string::npos) return {};
        text += p.n + "\t" + path + "\n";
    }
    text += kListEnd;
    return text.size() <= kMaxRenameList ? text : std::string();
}

bool writeRenameList(const std::string& name, std::string_view text) {
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) syncFolder(name);
    return ok;
}

// Names of pictures, sounds and programs, whose first bytes may not tell them.
bool mediaOrProgramName(std::string_view name) {
    static constexpr std::string_view kinds[] = {".bmp", ".dib", ".gif", ".jpg", ".jpeg", ".png", ".wav", ".mp3",
                                                 ".exe", ".com", ".bat", ".cmd", ".sh"};
    const std::string lower = lowerAscii(name);
    return std::any_of(std::begin(kinds), std::end(kinds), [&lower](std::string_view k) {
        return lower.size() > k.size() && lower.compare(lower.size() - k.size(), k.size(), k) == 0;
    });
}

// Whether a file's first bytes read as INI text: after an optional UTF-8 mark and blanks, a
// section header, a comment, or nothing at all. A script starts with "#!" or a command.
bool readsAsIni(std::string_view head) {
    if (head.substr(0, 3) == "\xEF\xBB\xBF") head.remove_prefix(3);
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    return first == std::string_view::npos || head[first] == '[' || head[first] == ';';
}

// A file of INI text as this program writes it, the only kind its replacements of several files
// are made for. Every picture and sound it reads and every compiled program has a NUL byte in
// its first bytes; a script has an execute bit and does not read as INI text. A file that can
// be run is taken only when it reads as INI text: on a file system that marks every file so (a
// vfat or NTFS mount), every data file can be run. `runBits` gives its execute bits; `missing`
// tells a name that is not there.
bool iniTextFile(const std::string& path, bool& missing, mode_t& runBits) {
    struct stat st {};
    missing = false;
    if (::lstat(path.c_str(), &st) != 0) {
        missing = errno == ENOENT;
        return false;
    }
    if (!S_ISREG(st.st_mode)) return false;
    runBits = st.st_mode & 0111;
    static const struct stat program = [] {
        struct stat s {};
        (void)::stat("/proc/self/exe", &s);
        return s;
    }();
    if (st.st_dev == program.st_dev && st.st_ino == program.st_ino) return false;
    const int fd = openRegular(path, st);
    if (fd < 0) return false;
    std::string head;
    const bool text = readUpTo(fd, 4096, head) && head.find('\0') == std::string::npos;
    ::close(fd);
    return text && (runBits == 0 || readsAsIni(head));
}

// Carries out the renames of a whole list of a dead owner. A list is a file in a data folder
// like any other, so it is carried out only when each line is one this program writes: a new
// file of the list's owner, a regular file of INI text beside its target, in the folder being
// tidied, for a target that is INI text or not there yet. Otherwise nothing of it is done. A
// list that is not whole was never in force; one longer than a list can be is dropped unread.
void finishRenameList(const fs::path& list, pid_t owner, const std::string& top) {
    std::string text;
    struct stat st {};
    const int fd = openRegular(list.string(), st);
    if (fd >= 0) {
        if (static_cast<std::uintmax_t>(st.st_size) > kMaxRenameList || !readUpTo(fd, kMaxRenameList + 1, text))
            text.clear();
        ::close(fd);
    }
    bool whole = text.size() >= kListEnd.size() && text.size() <= kMaxRenameList &&
                 text.compare(text.size() - kListEnd.size(), kListEnd.size(), kListEnd) == 0;
    const std::string_view lines = std::string_view(text).substr(0, whole ? text.size() - kListEnd.size() : 0);
    whole = whole && (lines.empty() || lines.back() == '\n');
    std::vector<Prepared> renames;
    for (std::size_t at = 0, end; whole && at < lines.size(); at = end + 1) {
        end = lines.find('\n', at);
        const std::string_view line = lines.substr(at, end - at);
        const std::size_t tab = line.find('\t');
        const std::string_view n = line.substr(0, tab);
        const fs::path path(tab == std::string_view::npos ? std::string() : std::string(line.substr(tab + 1)));
        const std::string name = path.filename().string();
        if (!allDigits(n, 10) || path.empty() || !path.is_relative() || name.empty() || name == "." || name == ".." ||
            name.compare(0, kOwnPrefix.size(), kOwnPrefix) == 0 || mediaOrProgramName(name)) {
            whole = false;
            break;
        }
        const std::string folder = realFolder(list.parent_path() / path);
        if (folder.empty() || !within(folder, top)) {
            whole = false;
            break;
        }
        Prepared p{(fs::path(folder) / newFileName(name, owner, n)).string(), (fs::path(folder) / name).string(),
                   std::string(n), {}, false, {}};
        bool gone = false, targetGone = false;
        mode_t newRun = 0, targetRun = 0;
        const bool newText = iniTextFile(p.temp, gone, newRun);
        if (gone) continue;  // renamed before the kill
        // A new file has its target's permissions: one that can be run where its target cannot
        // is none this program made.
        const bool targetText = iniTextFile(p.target, targetGone, targetRun);
        if (!newText || !(targetText || targetGone) || (!targetGone && newRun != targetRun)) {
            whole = false;
            break;
        }
        renames.push_back(std::move(p));
    }
    if (whole)
        for (Prepared& p : renames) renameOver(p);
    ::unlink(list.c_str());
}

}  // namespace

bool replaceFile(const std::filesystem::path& path, std::string_view content, FileStamp* stamp) {
    Replacing replacing;
    Prepared p;
    if (!prepare(path, content, p) || !renameOver(p)) return false;
    if (stamp) *stamp = p.stamp;
    return true;
}

void replaceFiles(std::vector<Replacement>& files) {
    Replacing replacing;
    std::vector<Prepared> prepared;
    std::vector<Replacement*> owners;
    for (Replacement& r : files) {
        r.replaced = false;
        Prepared p;
        if (!prepare(r.path, r.content, p)) continue;
        prepared.push_back(std::move(p));
        owners.push_back(&r);
    }
    if (prepared.empty()) return;
    std::vector<Prepared> renamed;
    for (const Prepared& p : prepared)
        if (!p.inPlace) renamed.push_back(p);
    std::string list;
    if (renamed.size() > 1) {
        // A step too large for a list is replaced file by file, unguarded against a kill.
        const std::string text = renameList(renamed);
        if (!text.empty()) {
            const fs::path first(renamed.front().target);
            list = (first.parent_path() / listFileName(first.filename().string(), ::getpid())).string();
            if (!writeRenameList(list, text)) {
                ::unlink(list.c_str());
                for (const Prepared& p : renamed) ::unlink(p.temp.c_str());
                return;
            }
        }
    }
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        owners[i]->replaced = renameOver(prepared[i]);
        owners[i]->stamp = prepared[i].stamp;
    }
    if (!list.empty()) {
        ::unlink(list.c_str());
        syncFolder(list);
    }
}

int removeStaleTemporaries(const std::filesystem::path& folder) {
    struct Owned {
        std::vector<fs::path> lists, newFiles;
        bool lockFile = false;
    };
    std::map<pid_t, Owned> owners;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const OwnFile own = ownFile(it->path().filename().string());
        if (own.kind == OwnFile::none) continue;
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
        Owned& o = owners[own.owner];
        if (own.kind == OwnFile::list) o.lists.push_back(it->path());
        else if (own.kind == OwnFile::newFile) o.newFiles.push_back(it->path());
        else if (it.depth() == 0) o.lockFile = true;
    }
    const std::string top = realFolder(folder / ".");
    int removed = 0;
    for (const auto& [owner, o] : owners) {
        // Its lock, held while its files are tidied, tells whether the owner still runs; taken,
        // it also keeps a new process with the same id from beginning a replacement meanwhile.
        const std::string lock = (folder / lockFileName(owner)).string();
        const int fd = top.empty() ? -1 : takeLock(lock, false);
        if (fd < 0) continue;
        // Rename lists first: finishing one uses new files that would otherwise be removed.
        for (const fs::path& l : o.lists) {
            finishRenameList(l, owner, top);
            ++removed;
        }
        for (const fs::path& f : o.newFiles) {
            std::error_code rmEc;
            if (fs::remove(f, rmEc)) ++removed;
        }
        ::unlink(lock.c_str());
        removed += o.lockFile;
        ::close(fd);
    }
    return removed;
}

}  // namespace platform
