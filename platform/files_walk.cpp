// The confinement rule, in one place: a path is walked one part at a time from the descriptor of
// its top folder (the program folder for a path in it, the current folder for a relative one),
// each part opened in the folder before it with no link followed by the kernel. A symbolic link
// on the way is read and followed here, and only while it stays below the top: a link out,
// dangling or not, ends the walk with `out`. Every open of a data file is such a walk, and the
// descriptor it ends on is the one read or replaced in, so nothing changed meanwhile can lead
// an open out of the folder. A path of no such top (an absolute path elsewhere) is walked from
// "/" the same way, unconfined.
#include "files_internal.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <unordered_map>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace detail {

Fd::~Fd() { reset(); }
Fd& Fd::operator=(Fd&& other) noexcept {
    if (this != &other) reset(other.release());
    return *this;
}
int Fd::release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
}
void Fd::reset(int fd) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = fd;
}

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

}  // namespace detail

namespace {

using namespace detail;

bool startsWith(const std::vector<std::string>& parts, const std::vector<std::string>& prefix) {
    return parts.size() >= prefix.size() && std::equal(prefix.begin(), prefix.end(), parts.begin());
}

// Folder listings by the folder's identity, each with the folder's change time when read: a name
// in another letter case is looked up in the folder's own entries, read through its descriptor.
// A listing is read again when the folder changed, or when a lookup misses.
class ListingCache {
public:
    // The name in the folder that matches `name` without regard to ASCII case; "" when none.
    std::string find(int folder, const std::string& name) {
        struct stat st {};
        if (::fstat(folder, &st) != 0 || !S_ISDIR(st.st_mode)) return {};
        const std::string key = lowerAscii(name);
        const Key id{st.st_dev, st.st_ino};
        std::lock_guard lock(mutex_);
        auto it = cache_.find(id);
        bool fresh = false;
        if (it == cache_.end() || !same(it->second, st)) {
            if (cache_.size() > 4096) cache_.clear();
            it = cache_.insert_or_assign(id, read(folder, st)).first;
            fresh = true;
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            auto hit = it->second.byLower.find(key);
            if (hit != it->second.byLower.end())
                for (const std::string& n : hit->second) {
                    struct stat there {};
                    // A dangling symbolic link is still a name in the folder.
                    if (::fstatat(folder, n.c_str(), &there, AT_SYMLINK_NOFOLLOW) == 0) return n;
                }
            if (fresh) break;
            it->second = read(folder, st);
            fresh = true;
        }
        return {};
    }

    void clear() {
        std::lock_guard lock(mutex_);
        std::unordered_map<Key, Listing, KeyHash>().swap(cache_);
    }

private:
    struct Key {
        dev_t dev;
        ino_t ino;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<ino_t>()(k.ino) ^ (std::hash<dev_t>()(k.dev) << 1); }
    };
    struct Listing {
        timespec mtime{};
        // lower-case name -> names as on disk (sorted, so the choice among several is stable)
        std::unordered_map<std::string, std::vector<std::string>> byLower;
    };
    static bool same(const Listing& l, const struct stat& st) {
        return l.mtime.tv_sec == st.st_mtim.tv_sec && l.mtime.tv_nsec == st.st_mtim.tv_nsec;
    }
    static Listing read(int folder, const struct stat& st) {
        Listing l;
        l.mtime = st.st_mtim;
        const int fd = ::openat(folder, ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) return l;
        DIR* d = ::fdopendir(fd);
        if (!d) {
            ::close(fd);
            return l;
        }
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
    std::unordered_map<Key, Listing, KeyHash> cache_;
};

ListingCache& listings() {
    static ListingCache c;
    return c;
}

// The program folder as written, where it really is, and its descriptor: opened once and again
// only when another folder is set or the one opened has gone (a test's removed folder).
struct ProgramTop {
    std::vector<std::string> written, real;
    std::shared_ptr<Fd> fd;
};

bool programTop(std::vector<std::string>& written, std::vector<std::string>& real, std::shared_ptr<Fd>& fd) {
    static std::mutex mutex;
    static std::string known;
    static ProgramTop top;
    const std::string text = programFolderText();
    std::lock_guard lock(mutex);
    struct stat st {};
    if (known != text || !top.fd || ::fstat(top.fd->get(), &st) != 0 || st.st_nlink == 0) {
        known = text;
        top.written = splitPath(text, true);
        const std::string path = joinParts(top.written);
        top.fd = std::make_shared<Fd>(::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
        char* r = ::realpath(path.c_str(), nullptr);
        top.real = r ? splitPath(r, false) : top.written;
        std::free(r);
        if (!*top.fd) known.clear();
    }
    written = top.written;
    real = top.real;
    fd = top.fd;
    return fd && *fd;
}

// A part of the path still to walk; `shown` is its place among the path's own parts, -1 for a
// part a link brought.
struct Part {
    std::string name;
    int shown = -1;
};

constexpr int kMaxLinks = 40;

}  // namespace

namespace detail {

void forgetListings() { listings().clear(); }

bool walkTop(std::string_view path, bool dataSeparators, Top& top, std::vector<std::string>& rest) {
    const bool absolute = !path.empty() && (path.front() == '/' || (dataSeparators && path.front() == '\\'));
    std::vector<std::string> parts = splitPath(path, dataSeparators);
    top = Top{};
    if (!absolute) {
        top.fd = std::make_shared<Fd>(::open(".", O_PATH | O_DIRECTORY | O_CLOEXEC));
        char* cwd = ::getcwd(nullptr, 0);
        if (!cwd || !*top.fd) {
            std::free(cwd);
            return false;
        }
        top.real = splitPath(cwd, false);
        std::free(cwd);
        top.written = top.real;
        rest = std::move(parts);
        return true;
    }
    std::vector<std::string> written, real;
    std::shared_ptr<Fd> folder;
    std::size_t skip = 0;
    if (programTop(written, real, folder)) {
        if (!written.empty() && startsWith(parts, written)) skip = written.size();
        else if (!real.empty() && startsWith(parts, real)) skip = real.size();
    }
    if (skip > 0) {
        top.fd = std::move(folder);
        top.real = std::move(real);
        top.written = std::move(written);
        top.skipped = skip;
    } else {
        static const std::shared_ptr<Fd> root = std::make_shared<Fd>(::open("/", O_PATH | O_DIRECTORY | O_CLOEXEC));
        top.fd = root;
        top.confined = false;
    }
    rest.assign(parts.begin() + static_cast<std::ptrdiff_t>(skip), parts.end());
    return top.fd && *top.fd;
}

Walked walkFrom(const Top& top, const std::vector<std::string>& rest, const WalkOptions& o) {
    Walked w;
    w.shown = rest;
    if (!top.fd || !*top.fd) return w;
    std::vector<std::shared_ptr<Fd>> stack{top.fd};
    std::vector<std::string> names;  // below the top, as on the disk
    std::deque<Part> todo;
    for (std::size_t i = 0; i < rest.size(); ++i) todo.push_back({rest[i], static_cast<int>(i)});
    bool above = false;  // gone up past the top, on the way back along its own path
    std::vector<std::string> at;
    int links = 0;
    auto backToTop = [&] {
        stack.resize(1);
        names.clear();
        above = false;
    };
    while (!todo.empty()) {
        Part p = std::move(todo.front());
        todo.pop_front();
        if (p.name.empty() || p.name == ".") continue;
        const bool last = todo.empty();
        if (above) {
            if (p.name == "..") {
                if (!at.empty()) at.pop_back();
            } else if (at.size() < top.real.size() && p.name == top.real[at.size()]) {
                at.push_back(p.name);
                if (at.size() == top.real.size()) backToTop();
            } else {
                return w;  // out
            }
            if (last && above) return w;
            continue;
        }
        if (p.name == "..") {
            if (stack.size() > 1) {
                stack.pop_back();
                names.pop_back();
            } else if (top.confined && !top.real.empty()) {
                above = true;
                at.assign(top.real.begin(), top.real.end() - 1);
                if (last) return w;
            }
            continue;
        }
        const int folder = stack.back()->get();
        int flags = O_NOFOLLOW | O_CLOEXEC;
        if (!last || o.open == Open::none) flags |= O_PATH;
        else flags |= (o.open == Open::read ? O_RDONLY : O_WRONLY) | O_NONBLOCK | O_NOCTTY;
        // A last part only looked at is not opened: its own state is all that is asked.
        const bool statOnly = last && o.open == Open::none;
        struct stat st {};
        Fd fd;
        auto reach = [&] {
            if (statOnly) return ::fstatat(folder, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0;
            fd.reset(::openat(folder, p.name.c_str(), flags));
            return static_cast<bool>(fd);
        };
        bool reached = reach();
        if (!reached && errno == ENOENT && o.caseFree) {
            std::string match = listings().find(folder, p.name);
            if (!match.empty()) {
                p.name = std::move(match);
                reached = reach();
            }
        }
        if (p.shown >= 0) w.shown[static_cast<std::size_t>(p.shown)] = p.name;
        bool link = false;
        if (statOnly && reached) {
            link = S_ISLNK(st.st_mode);
        } else if (!reached) {
            const int error = errno;
            if (error == ENOENT || error == ENOTDIR) {
                w.result = last && error == ENOENT ? Walked::missing : Walked::noFolder;
                if (w.result == Walked::missing) {
                    w.folder = stack.back();
                    w.name = p.name;
                    names.insert(names.begin(), top.real.begin(), top.real.end());
                    w.folderReal = joinParts(names);
                }
                return w;
            }
            // O_NOFOLLOW refuses a link at the last part: read it below. Anything else that
            // cannot be opened as asked (no right to, a FIFO for writing) is there all the same.
            if (::fstatat(folder, p.name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
                w.result = Walked::noFolder;
                return w;
            }
            link = S_ISLNK(st.st_mode);
            if (!link) {
                w.result = Walked::found;
                w.folder = stack.back();
                w.name = p.name;
                w.st = st;
                names.insert(names.begin(), top.real.begin(), top.real.end());
                w.folderReal = joinParts(names);
                return w;
            }
        } else if (::fstat(fd.get(), &st) != 0) {
            w.result = Walked::noFolder;
            return w;
        } else {
            link = S_ISLNK(st.st_mode);
        }
        if (link && (!last || o.followLast)) {
            if (++links > kMaxLinks) return w;  // out: links in a loop
            std::string target(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 255) + 1, '\0');
            const ssize_t n = fd ? ::readlinkat(fd.get(), "", target.data(), target.size())
                                 : ::readlinkat(folder, p.name.c_str(), target.data(), target.size());
            if (n < 0 && errno == EINVAL && !fd) {  // no link any more: look again
                todo.push_front(std::move(p));
                continue;
            }
            if (n <= 0 || static_cast<std::size_t>(n) >= target.size()) return w;
            target.resize(static_cast<std::size_t>(n));
            std::vector<std::string> more = splitPath(target, false);
            if (target.front() == '/') {
                // Only a place below the top, as the top is written or where it really is.
                if (!top.confined) {
                    backToTop();
                } else if (startsWith(more, top.real)) {
                    more.erase(more.begin(), more.begin() + static_cast<std::ptrdiff_t>(top.real.size()));
                    backToTop();
                } else if (startsWith(more, top.written)) {
                    more.erase(more.begin(), more.begin() + static_cast<std::ptrdiff_t>(top.written.size()));
                    backToTop();
                } else {
                    return w;  // out
                }
            }
            if (more.empty()) more.emplace_back(".");
            for (auto it = more.rbegin(); it != more.rend(); ++it) todo.push_front({*it, -1});
            // A link that ends the path leaves its target's last part to walk; one that names
            // the top itself ("." after the top) ends here.
            if (todo.size() == 1 && todo.front().name == ".") {
                todo.clear();
                break;
            }
            continue;
        }
        if (last) {
            w.result = Walked::found;
            w.folder = stack.back();
            w.name = p.name;
            w.st = st;
            if (o.open != Open::none) w.file = std::move(fd);
            names.insert(names.begin(), top.real.begin(), top.real.end());
            w.folderReal = joinParts(names);
            return w;
        }
        if (!S_ISDIR(st.st_mode)) {
            w.result = Walked::noFolder;
            return w;
        }
        stack.push_back(std::make_shared<Fd>(std::move(fd)));
        names.push_back(p.name);
    }
    // The path names a folder (the top, or one reached by ".." or a link).
    w.result = Walked::found;
    if (::fstat(stack.back()->get(), &w.st) != 0) w.result = Walked::noFolder;
    return w;
}

bool folderTop(const std::string& folder, Top& top) {
    top = Top{};
    top.fd = std::make_shared<Fd>(::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC));
    if (!*top.fd) return false;
    char* r = ::realpath(folder.c_str(), nullptr);
    if (!r) return false;
    top.real = splitPath(r, false);
    std::free(r);
    top.written = splitPath(folder, false);
    return true;
}

Walked walkPath(std::string_view path, const WalkOptions& o) {
    Top top;
    std::vector<std::string> rest;
    if (!walkTop(path, o.dataSeparators, top, rest)) {
        Walked w;
        w.result = Walked::noFolder;
        return w;
    }
    return walkFrom(top, rest, o);
}

}  // namespace detail

}  // namespace platform
