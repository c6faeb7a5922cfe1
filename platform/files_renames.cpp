// Rename lists: what a replacement of several files writes before its renames, and how a
// start-up carries out a killed run's list, only when every rename in it is one this program
// makes.
#include "files_internal.h"

#include <algorithm>
#include <iterator>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace platform {

using namespace detail;

namespace detail {

constexpr std::string_view kListEnd = "end\n";

// A rename list holds a line per file of one step, its number and its path from the list's
// folder: a few dozen bytes each. A step touches the save and the data files its writes name, a
// handful in a real world; 64 KiB holds more than five hundred lines of 100-letter paths, so a
// longer list is none this program wrote.
constexpr std::size_t kMaxRenameList = 64 * 1024;

// The list of a step's renames: "<n><TAB><the file's path from the list's folder>" a line, and a
// last line that says it is whole. "" for a step too large for a list.
std::string renameList(const std::vector<Prepared>& files) {
    const std::string& listFolder = files.front().folderReal;
    std::string text;
    for (const Prepared& p : files) {
        const fs::path file = fs::path(p.folderReal) / p.name;
        const std::string path = file.lexically_relative(listFolder).string();
        if (path.empty() || path.find('\n') != std::string::npos) return {};
        text += p.n + "\t" + path + "\n";
    }
    text += kListEnd;
    return text.size() <= kMaxRenameList ? text : std::string();
}

bool writeRenameList(const Prepared& list, std::string_view text) {
    int fd = ::openat(list.folder->get(), list.name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    if (ok) syncFolder(*list.folder);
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
bool iniTextFile(int folder, const std::string& name, bool& missing, mode_t& runBits) {
    struct stat st {};
    missing = false;
    if (::fstatat(folder, name.c_str(), &st, AT_SYMLINK_NOFOLLOW) != 0) {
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
    const int fd = ::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat opened {};
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_ino != st.st_ino || opened.st_dev != st.st_dev) {
        ::close(fd);
        return false;
    }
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
void finishRenameList(const Top& top, const std::vector<std::string>& listParts, pid_t owner) {
    const std::vector<std::string> listFolder(listParts.begin(), listParts.end() - (listParts.empty() ? 0 : 1));
    Walked l = walkFrom(top, listParts, {Open::read, false, false, false});
    std::string text;
    if (l.result == Walked::found && l.file && S_ISREG(l.st.st_mode) &&
        static_cast<std::uintmax_t>(l.st.st_size) <= kMaxRenameList && !readUpTo(l.file.get(), kMaxRenameList + 1, text))
        text.clear();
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
        // From the list's folder, kept below the folder being tidied; a link at the end is no
        // file this program renames onto.
        std::vector<std::string> parts = listFolder;
        for (const std::string& part : splitPath(path.string(), false)) parts.push_back(part);
        Walked w = walkFrom(top, parts, {Open::none, false, false, false});
        if ((w.result != Walked::found && w.result != Walked::missing) || w.name != name) {
            whole = false;
            break;
        }
        Prepared p{std::move(w.folder), std::move(w.folderReal), name, newFileName(name, owner, n), std::string(n),
                   {}, false, {}};
        bool gone = false, targetGone = false;
        mode_t newRun = 0, targetRun = 0;
        const bool newText = iniTextFile(p.folder->get(), p.temp, gone, newRun);
        if (gone) continue;  // renamed before the kill
        // A new file has its target's permissions: one that can be run where its target cannot
        // is none this program made.
        const bool targetText = iniTextFile(p.folder->get(), p.name, targetGone, targetRun);
        if (!newText || !(targetText || targetGone) || (!targetGone && newRun != targetRun)) {
            whole = false;
            break;
        }
        renames.push_back(std::move(p));
    }
    if (whole) {
        for (Prepared& p : renames) renameOver(p);
        syncFolders(renames);
    }
    if (l.folder) ::unlinkat(l.folder->get(), l.name.c_str(), 0);
}

}  // namespace detail

}  // namespace platform
