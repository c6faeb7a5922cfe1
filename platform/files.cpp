#include "files.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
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
    void clear() {
        std::lock_guard lock(mutex_);
        map_.clear();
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
    if (leadsOut(result)) return {};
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
        // As the original platform: a rename does not replace another existing file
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

constexpr std::string_view kTempMark = ".~";

// The process id in the name of a replacement's new file "<name>.~<pid>.<n>" or rename list
// "<name>.~<pid>.commit"; 0 when the name is neither.
pid_t temporaryOwner(std::string_view name, bool& list) {
    const std::size_t mark = name.rfind(kTempMark);
    if (mark == std::string_view::npos || mark == 0) return 0;
    std::string_view rest = name.substr(mark + kTempMark.size());
    const std::size_t dot = rest.find('.');
    if (dot == 0 || dot == std::string_view::npos || dot + 1 == rest.size() || dot > 9) return 0;
    auto digits = [](std::string_view d) {
        return std::all_of(d.begin(), d.end(), [](char c) { return c >= '0' && c <= '9'; });
    };
    const std::string_view suffix = rest.substr(dot + 1);
    list = suffix == "commit";
    if (!digits(rest.substr(0, dot)) || (!list && !digits(suffix))) return 0;
    return static_cast<pid_t>(std::atol(std::string(rest.substr(0, dot)).c_str()));
}

bool running(pid_t pid) {
    if (pid == ::getpid()) return false;  // this process has not begun a replacement yet
    return ::kill(pid, 0) == 0 || errno == EPERM;
}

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

bool readWholeFile(const std::filesystem::path& path, std::string& content, FileStamp& stamp, std::int64_t maxBytes) {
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

namespace {

// A new file written and flushed beside its target, not yet renamed over it.
struct Prepared {
    std::string temp, target;
    FileStamp stamp;
};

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
    static std::atomic<unsigned> counter{0};
    const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + std::string(kTempMark) + std::to_string(::getpid()) + "." + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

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
    out = {std::move(temp), std::move(target), stampOf(st)};
    return true;
}

bool renameOver(const Prepared& p) {
    if (::rename(p.temp.c_str(), p.target.c_str()) != 0) {
        ::unlink(p.temp.c_str());
        return false;
    }
    syncFolder(p.target);
    return true;
}

constexpr std::string_view kCommitEnd = "end\n";

std::string commitListName(const std::string& firstTarget) {
    return firstTarget + std::string(kTempMark) + std::to_string(::getpid()) + ".commit";
}

// The renames, one "temp<TAB>target" line each, and a last line that says the list is whole.
bool writeCommitList(const std::string& name, const std::vector<Prepared>& files) {
    std::string text;
    for (const Prepared& p : files) text += p.temp + "\t" + p.target + "\n";
    text += kCommitEnd;
    int fd = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) syncFolder(name);
    return ok;
}

// Finishes the renames of a whole list; a list that is not whole was never in force. A list is
// a file in a data folder like any other, so only what this program writes is carried out: a
// new file "<target>.~<pid>.<n>" of the list's own process, renamed over its target beside it,
// inside the folder being tidied; any other line is ignored.
void finishCommitList(const std::filesystem::path& list, pid_t owner, const fs::path& root) {
    std::string text;
    FileStamp stamp;
    std::error_code ec;
    const fs::path top = fs::weakly_canonical(root, ec);
    auto inside = [&top](const std::string& file) {
        std::error_code e;
        const fs::path folder = fs::weakly_canonical(fs::path(file).parent_path(), e);
        if (e || !fs::path(file).is_absolute()) return false;
        auto [a, b] = std::mismatch(top.begin(), top.end(), folder.begin(), folder.end());
        return a == top.end();
    };
    if (!ec && readWholeFile(list, text, stamp) && text.size() >= kCommitEnd.size() &&
        text.compare(text.size() - kCommitEnd.size(), kCommitEnd.size(), kCommitEnd) == 0) {
        const std::string mark = std::string(kTempMark) + std::to_string(owner) + ".";
        std::size_t at = 0;
        for (std::size_t end; (end = text.find('\n', at)) != std::string::npos; at = end + 1) {
            const std::string line = text.substr(at, end - at);
            const std::size_t tab = line.find('\t');
            if (tab == std::string::npos) continue;
            Prepared p{line.substr(0, tab), line.substr(tab + 1), {}};
            bool own = false;
            if (p.temp.size() > p.target.size() + mark.size() && p.temp.compare(0, p.target.size(), p.target) == 0 &&
                p.temp.compare(p.target.size(), mark.size(), mark) == 0) {
                const std::string n = p.temp.substr(p.target.size() + mark.size());
                own = std::all_of(n.begin(), n.end(), [](char c) { return c >= '0' && c <= '9'; });
            }
            struct stat st {};
            // A new file already gone was renamed before the crash.
            if (own && inside(p.target) && ::lstat(p.temp.c_str(), &st) == 0 && S_ISREG(st.st_mode)) renameOver(p);
        }
    }
    ::unlink(list.c_str());
}

}  // namespace

bool replaceFile(const std::filesystem::path& path, std::string_view content, FileStamp* stamp) {
    Prepared p;
    if (!prepare(path, content, p) || !renameOver(p)) return false;
    if (stamp) *stamp = p.stamp;
    return true;
}

void replaceFiles(std::vector<Replacement>& files) {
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
    std::string list;
    if (prepared.size() > 1) {
        list = commitListName(prepared.front().target);
        if (!writeCommitList(list, prepared)) {
            ::unlink(list.c_str());
            for (const Prepared& p : prepared) ::unlink(p.temp.c_str());
            return;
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
    struct Stale {
        fs::path path;
        pid_t owner;
    };
    std::vector<Stale> lists, files;
    std::error_code ec;
    fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        bool list = false;
        const pid_t owner = temporaryOwner(it->path().filename().string(), list);
        if (owner <= 0 || running(owner)) continue;
        std::error_code typeEc;
        if (!it->is_regular_file(typeEc) || it->is_symlink(typeEc)) continue;
        (list ? lists : files).push_back({it->path(), owner});
    }
    int removed = 0;
    // Rename lists first: finishing one uses new files that would otherwise be removed; those
    // it renames are gone by the time their turn comes.
    for (const Stale& l : lists) {
        finishCommitList(l.path, l.owner, folder);
        ++removed;
    }
    for (const Stale& f : files) {
        std::error_code rmEc;
        if (fs::remove(f.path, rmEc)) ++removed;
    }
    return removed;
}

}  // namespace platform
