#include "INISprt.h"

#include "files.h"
#include "ini_document.h"

#include <cerrno>
#include <cstdlib>
#include <string>
#include <unordered_map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kMaxValue = 254;  // characters: the profile functions' 255-byte buffer with its zero
constexpr std::size_t kMaxCachedFiles = 64;
constexpr std::size_t kMaxCachedPaths = 256;

// The profile functions take C strings.
std::string_view untilNul(std::string_view text) { return text.substr(0, text.find('\0')); }

// Letters are stored as UTF-8, each a byte where the data came from: the limit counts
// characters, and a letter is never split.
std::string_view cut(std::string_view text) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars++ == kMaxValue) return text.substr(0, i);
    }
    return text;
}

// What tells one version of a file from another without reading it.
struct Stamp {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    time_t mtimeSec = 0;
    long mtimeNsec = 0;

    static Stamp of(const struct stat& st) {
        return {st.st_dev, st.st_ino, st.st_size, st.st_mtim.tv_sec, st.st_mtim.tv_nsec};
    }
    bool operator==(const Stamp&) const = default;
};

struct CachedFile {
    Stamp stamp;
    IniDocument doc;
};

// Data path as the game wrote it -> file system path. Resolving walks the folders, so it is
// done once per data path and again only when the remembered file has gone.
std::unordered_map<std::string, std::string>& resolvedPaths() {
    static std::unordered_map<std::string, std::string> paths;
    return paths;
}

// File system path -> parsed content of the version on disk.
std::unordered_map<std::string, CachedFile>& documents() {
    static std::unordered_map<std::string, CachedFile> docs;
    return docs;
}

struct Located {
    std::string path;
    bool exists = false;
    struct stat st {};
};

Located locate(std::string_view file) {
    std::string dataPath;
    if (file.find_first_of("\\/") == std::string_view::npos) {
        dataPath = platform::programFolderText();
        dataPath += '\\';
    }
    dataPath += file;

    auto& paths = resolvedPaths();
    auto it = paths.find(dataPath);
    bool fresh = it == paths.end();
    if (fresh) {
        if (paths.size() >= kMaxCachedPaths) paths.clear();
        it = paths.emplace(dataPath, platform::resolvePath(dataPath).string()).first;
    }
    Located loc;
    loc.exists = ::stat(it->second.c_str(), &loc.st) == 0;
    if (!loc.exists && !fresh) {  // it may be there now under another letter case
        it->second = platform::resolvePath(dataPath).string();
        loc.exists = ::stat(it->second.c_str(), &loc.st) == 0;
    }
    loc.path = it->second;
    return loc;
}

bool readAll(int fd, std::string& out) {
    char buffer[65536];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) return true;
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out.append(buffer, static_cast<std::size_t>(n));
    }
}

enum class Load { ok, missing, unreadable };

// The parsed file as it is on disk now; parses again only when the file has changed.
CachedFile* load(const Located& loc, Load& status) {
    auto& docs = documents();
    if (!loc.exists || !S_ISREG(loc.st.st_mode)) {
        docs.erase(loc.path);
        status = loc.exists ? Load::unreadable : Load::missing;
        return nullptr;
    }
    auto it = docs.find(loc.path);
    if (it != docs.end() && it->second.stamp == Stamp::of(loc.st)) {
        status = Load::ok;
        return &it->second;
    }
    status = Load::unreadable;
    if (it != docs.end()) docs.erase(it);
    int fd = ::open(loc.path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return nullptr;
    // The stamp is taken before reading: a change made while we read shows as a new stamp.
    struct stat st {};
    std::string content;
    content.reserve(static_cast<std::size_t>(loc.st.st_size));
    bool ok = ::fstat(fd, &st) == 0 && readAll(fd, content);
    ::close(fd);
    if (!ok) return nullptr;
    if (docs.size() >= kMaxCachedFiles) docs.clear();
    status = Load::ok;
    return &docs.insert_or_assign(loc.path, CachedFile{Stamp::of(st), IniDocument(content)})
                .first->second;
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

// Writes the text to a new file beside the old one and renames it over it, so a reader sees
// either the old or the whole new content. Returns the new file's stamp; false when nothing
// was replaced (and no new file is left behind).
bool replaceFile(const Located& loc, std::string_view text, Stamp& stamp) {
    std::string target = loc.path;
    if (loc.exists) {  // replace what a symbolic link points to, not the link
        if (char* real = ::realpath(loc.path.c_str(), nullptr)) {
            target = real;
            std::free(real);
        }
    }
    static unsigned counter = 0;
    const mode_t mode = loc.exists ? (loc.st.st_mode & 07777) : 0666;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temp = target + ".~" + std::to_string(::getpid()) + "." + std::to_string(counter++);
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;

    bool ok = true;
    if (loc.exists) {
        if (loc.st.st_uid != ::geteuid() || loc.st.st_gid != ::getegid())
            (void)::fchown(fd, loc.st.st_uid, loc.st.st_gid);  // only a privileged user can
        ok = ::fchmod(fd, mode) == 0;  // the umask must not narrow the old permissions
    }
    struct stat st {};
    ok = ok && writeAll(fd, text) && ::fstat(fd, &st) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        ::unlink(temp.c_str());
        return false;
    }
    stamp = Stamp::of(st);
    return true;
}

// A name that, written into its line, would read back as another section or key.
bool fitsOneLine(std::string_view section, std::string_view key) {
    if (section.find_first_of("\r\n]") != std::string_view::npos) return false;
    if (key.find_first_of("\r\n=") != std::string_view::npos) return false;
    key = trimIniBlanks(key);  // as the line will be read back
    return key.empty() || (key.front() != '[' && key.front() != ';');
}

}  // namespace

std::string ReadIni(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view deflt) {
    Load status;
    if (CachedFile* cached = load(locate(untilNul(file)), status))
        if (auto value = cached->doc.find(untilNul(section), untilNul(key)))
            return std::string(cut(*value));
    return std::string(cut(untilNul(deflt)));
}

void WriteIni(std::string_view file, std::string_view section, std::string_view key,
              std::string_view value) {
    section = untilNul(section);
    key = untilNul(key);
    if (!fitsOneLine(section, key)) return;
    std::string oneLine(untilNul(value));
    for (char& c : oneLine)
        if (c == '\r' || c == '\n') c = ' ';

    Located loc = locate(untilNul(file));
    if (loc.exists) {
        if (!S_ISREG(loc.st.st_mode)) return;
        // No write bit at all counts as read-only even for a user who may override it.
        if ((loc.st.st_mode & 0222) == 0 || ::access(loc.path.c_str(), W_OK) != 0) return;
    }
    Load status;
    CachedFile* cached = load(loc, status);
    if (status == Load::unreadable) return;  // never replace what could not be read

    IniDocument created;
    IniDocument& doc = cached ? cached->doc : created;
    doc.set(section, key, oneLine);
    Stamp stamp;
    if (!replaceFile(loc, doc.text(), stamp)) {
        documents().erase(loc.path);  // the cached copy holds a change the disk has not
        return;
    }
    if (cached) {
        cached->stamp = stamp;
    } else {
        auto& docs = documents();
        if (docs.size() >= kMaxCachedFiles) docs.clear();
        docs.insert_or_assign(loc.path, CachedFile{stamp, std::move(created)});
    }
}
