// The program's own files among the data: the names of new files, rename lists and locks, how
// they are known again, and the lock a process holds while it replaces files.
#include "files_internal.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <mutex>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace detail;

namespace detail {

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

namespace {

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

OwnerLock& replacingLock() {
    static OwnerLock l;
    return l;
}

}  // namespace

Replacing::Replacing() { replacingLock().hold(); }
Replacing::~Replacing() { replacingLock().release(); }

}  // namespace detail

}  // namespace platform
