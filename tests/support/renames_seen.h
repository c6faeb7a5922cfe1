#pragma once
// Files renamed into place in one folder, as the kernel reports them: how often each file was
// replaced whole (its new file renamed over it), whatever the program thinks it did.
#include <map>
#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace testing_support {

class RenamesSeen {
public:
    explicit RenamesSeen(const std::string& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        // The names moved away are watched too: between them, no two reports of renames onto the
        // same name are alike, and the kernel merges alike reports that follow each other.
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_MOVED_FROM | IN_MOVED_TO);
    }
    ~RenamesSeen() {
        if (fd_ >= 0) ::close(fd_);
    }
    RenamesSeen(const RenamesSeen&) = delete;
    RenamesSeen& operator=(const RenamesSeen&) = delete;

    bool watching() const { return fd_ >= 0; }

    // The renames since the last call (or the start): file name -> how many times.
    std::map<std::string, int> take() {
        std::map<std::string, int> seen;
        alignas(inotify_event) char buffer[16384];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(buffer + at);
                if ((e->mask & IN_MOVED_TO) && e->len > 0) ++seen[e->name];
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
        return seen;
    }

private:
    int fd_;
};

}  // namespace testing_support
