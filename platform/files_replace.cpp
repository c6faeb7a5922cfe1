// Replacement: a file replaced whole through a new file beside it, flushed and renamed over it
// (several files as one change through a rename list), or written in place in a folder that
// takes no new files; copying a file goes the same way.
#include "files_internal.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <mutex>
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
void syncFolder(const std::string& file) {
    const std::string::size_type slash = file.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : file.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    (void)::fsync(fd);
    ::close(fd);
}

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

}  // namespace detail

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

}  // namespace platform
