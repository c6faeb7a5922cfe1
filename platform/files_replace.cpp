// Replacement: a file replaced whole through a new file beside it, flushed and renamed over it
// (several files as one change through a rename list), or written in place in a folder that
// takes no new files; copying a file goes the same way.
#include "files_internal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

using namespace detail;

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

namespace detail {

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
void syncFolder(const Fd& folder) {
    const int fd = ::openat(folder.get(), ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

// Said once a folder: a change there is no longer safe from a kill in the middle of its write.
void warnInPlace(const std::string& folder) {
    static std::mutex mutex;
    static std::vector<std::string> told;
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
    const int fd = ::openat(p.folder->get(), p.name.c_str(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && writeAll(fd, p.content) &&
              ::ftruncate(fd, static_cast<off_t>(p.content.size())) == 0 && ::fsync(fd) == 0 && ::fstat(fd, &st) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) stamp = stampOf(st);
    return ok;
}

bool prepare(const std::filesystem::path& path, std::string_view content, Prepared& out) {
    // The target's folder is reached by the walk that keeps it in its top folder; a symbolic
    // link at the end is followed there too, so what it points to is replaced, not the link.
    Walked w = walkPath(path.string(), {});
    if (w.result != Walked::found && w.result != Walked::missing) return false;
    const bool exists = w.result == Walked::found;
    if (w.name.empty() || (exists && !S_ISREG(w.st.st_mode))) return false;  // a FIFO, a device, a folder
    const struct stat& old = w.st;
    const int folder = w.folder->get();
    static std::atomic<unsigned> counter{0};
    const mode_t mode = exists ? (old.st_mode & 07777) : 0666;
    std::string temp, n;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        n = std::to_string(counter++);
        temp = newFileName(w.name, ::getpid(), n);
        fd = ::openat(folder, temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, mode & 0777);
        if (fd < 0 && errno != EEXIST) break;
    }
    if (fd < 0) {
        // A folder of another account's may still hold a file of the player's.
        if ((errno != EACCES && errno != EPERM) || !exists || ::faccessat(folder, w.name.c_str(), W_OK, 0) != 0)
            return false;
        out = Prepared{std::move(w.folder), std::move(w.folderReal), std::move(w.name), {}, {}, {}, true, content};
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
        ::unlinkat(folder, temp.c_str(), 0);
        return false;
    }
    out = Prepared{std::move(w.folder), std::move(w.folderReal), std::move(w.name), std::move(temp), std::move(n),
                   stampOf(st), false, {}};
    return true;
}

bool renameOver(Prepared& p) {
    if (p.inPlace) {
        warnInPlace(p.folderReal);
        return writeInPlace(p, p.stamp);
    }
    if (::renameat(p.folder->get(), p.temp.c_str(), p.folder->get(), p.name.c_str()) != 0) {
        ::unlinkat(p.folder->get(), p.temp.c_str(), 0);
        return false;
    }
    return true;
}

void syncFolders(const std::vector<Prepared>& files) {
    std::vector<std::pair<dev_t, ino_t>> synced;
    for (const Prepared& p : files) {
        struct stat st {};
        if (p.inPlace || !p.folder || ::fstat(p.folder->get(), &st) != 0) continue;
        const std::pair<dev_t, ino_t> id{st.st_dev, st.st_ino};
        if (std::find(synced.begin(), synced.end(), id) != synced.end()) continue;
        synced.push_back(id);
        syncFolder(*p.folder);
    }
}

}  // namespace detail

bool replaceFile(const std::filesystem::path& path, std::string_view content, FileStamp* stamp) {
    Replacing replacing;
    Prepared p;
    if (!prepare(path, content, p) || !renameOver(p)) return false;
    if (!p.inPlace) syncFolder(*p.folder);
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
    Prepared list;  // the rename list, a file of the first file's folder
    if (renamed.size() > 1) {
        // A step too large for a list is replaced file by file, unguarded against a kill.
        const std::string text = renameList(renamed);
        if (!text.empty()) {
            const Prepared& first = renamed.front();
            list.folder = first.folder;
            list.name = listFileName(first.name, ::getpid());
            if (!writeRenameList(list, text)) {
                ::unlinkat(list.folder->get(), list.name.c_str(), 0);
                for (const Prepared& p : renamed) ::unlinkat(p.folder->get(), p.temp.c_str(), 0);
                return;
            }
        }
    }
    for (std::size_t i = 0; i < prepared.size(); ++i) {
        owners[i]->replaced = renameOver(prepared[i]);
        owners[i]->stamp = prepared[i].stamp;
    }
    // Each folder once, after all its renames; the list goes after that without a flush of its
    // own: a list that a power loss brings back finds its new files renamed and changes nothing.
    syncFolders(renamed);
    if (list.folder) ::unlinkat(list.folder->get(), list.name.c_str(), 0);
}

}  // namespace platform
