// Opening and reading: the state of a path, regular files opened without waiting on a FIFO and
// read whole or in part, never past a size the caller sets.
#include "files_internal.h"

#include <algorithm>
#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

using namespace detail;

namespace detail {

FileStamp stampOf(const struct stat& st) {
    return {static_cast<std::uint64_t>(st.st_dev), static_cast<std::uint64_t>(st.st_ino),
            static_cast<std::int64_t>(st.st_size), static_cast<std::int64_t>(st.st_mtim.tv_sec),
            static_cast<std::int64_t>(st.st_mtim.tv_nsec)};
}

}  // namespace detail

FileState fileState(const std::filesystem::path& path, bool askWritable) {
    FileState state;
    if (path.empty()) return state;
    // By the walk every open takes: a link out is a name that is there, but no file to use.
    const Walked w = walkPath(path.string(), {});
    state.exists = w.result == Walked::found || w.result == Walked::out;
    if (w.result != Walked::found) return state;
    const struct stat& st = w.st;
    state.regular = S_ISREG(st.st_mode);
    state.folder = S_ISDIR(st.st_mode);
    // No write bit at all counts as read-only even for a user who may override it.
    state.writable = askWritable && state.regular && (st.st_mode & 0222) != 0 &&
                     ::faccessat(w.folder->get(), w.name.c_str(), W_OK, 0) == 0;
    state.stamp = stampOf(st);
    return state;
}

bool folderTakesNewFiles(const std::filesystem::path& file) {
    if (file.empty()) return false;
    const Walked w = walkPath(file.string(), {});
    return (w.result == Walked::found || w.result == Walked::missing) && w.folder &&
           ::faccessat(w.folder->get(), ".", W_OK | X_OK, 0) == 0;
}

int openRegularFile(const std::filesystem::path& path, FileStamp& stamp) {
    if (path.empty()) return -1;
    // O_NONBLOCK: opening a FIFO for reading would wait for a writer before its type is known.
    Walked w = walkPath(path.string(), {Open::read});
    if (w.result != Walked::found || !w.file) return -1;
    if (!S_ISREG(w.st.st_mode)) {
        errno = EINVAL;
        return -1;
    }
    const int fd = w.file.release();
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags >= 0) (void)::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    stamp = stampOf(w.st);
    return fd;
}

namespace detail {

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

}  // namespace detail

bool readBytes(int fd, std::int64_t bytes, std::string& out) { return readInto(fd, bytes, out); }
bool readBytes(int fd, std::int64_t bytes, std::vector<std::uint8_t>& out) { return readInto(fd, bytes, out); }

namespace detail {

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

}  // namespace detail

bool readWholeFile(const std::filesystem::path& path, std::string& content, FileStamp& stamp, std::int64_t maxBytes) {
    return readWholeFileInto(path, content, stamp, maxBytes);
}
bool readWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& content, FileStamp& stamp,
                   std::int64_t maxBytes) {
    return readWholeFileInto(path, content, stamp, maxBytes);
}

namespace detail {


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

}  // namespace detail

}  // namespace platform
