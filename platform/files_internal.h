#pragma once
// What the files_*.cpp share among themselves, by topic; nothing else includes it.
#include "files.h"

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform::detail {

// ---- the walk that confines every open (files_walk.cpp)

// A descriptor closed with its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd();
    Fd(Fd&& other) noexcept : fd_(other.release()) {}
    Fd& operator=(Fd&& other) noexcept;
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    int get() const { return fd_; }
    int release();
    void reset(int fd = -1);
    explicit operator bool() const { return fd_ >= 0; }

private:
    int fd_ = -1;
};

std::vector<std::string> splitPath(std::string_view path, bool dataSeparators);
std::string joinParts(const std::vector<std::string>& parts);

// What the last part is opened as: only looked at, read, or written in place.
enum class Open { none, read, write };

struct WalkOptions {
    Open open = Open::none;
    bool caseFree = false;        // a part not there as written is looked up in any letter case
    bool dataSeparators = false;  // "\" separates parts too
    bool followLast = true;       // a link at the last part is followed (else it is what is found)
};

struct Walked {
    // found: the last part is there; missing: not, but its folder is; noFolder: a folder on the
    // way is not there or not a folder; out: the path leads out of its top (or links loop).
    enum Result { found, missing, noFolder, out } result = out;
    std::shared_ptr<Fd> folder;  // O_PATH, of the folder that holds `name` (found, missing)
    std::string name;            // the last part as in that folder ("" when the path is a folder)
    std::string folderReal;      // that folder's real path
    Fd file;                     // the last part as opened, when asked for and it could be
    struct stat st {};           // the last part's (found)
    std::vector<std::string> shown;  // the path's own parts below its top, letter case as found
};

// The folder a path is walked from and confined to.
struct Top {
    std::shared_ptr<Fd> fd;  // shared: the program folder's is opened once
    std::vector<std::string> real, written;
    bool confined = true;
    std::size_t skipped = 0;  // parts of the path that name the top
};

// The top of a path and the parts below it; false when the top cannot be opened.
bool walkTop(std::string_view path, bool dataSeparators, Top& top, std::vector<std::string>& rest);
Walked walkFrom(const Top& top, const std::vector<std::string>& rest, const WalkOptions& options);
Walked walkPath(std::string_view path, const WalkOptions& options);
// The folder itself as a top (the folder a start-up tidies); false when it cannot be opened.
bool folderTop(const std::string& folder, Top& top);

// ---- data paths (files_paths.cpp)

std::string lowerAscii(std::string_view s);


// ---- opening and reading (files_read.cpp)

FileStamp stampOf(const struct stat& st);
bool readUpTo(int fd, std::size_t bytes, std::string& out);

// ---- replacement (files_replace.cpp)

bool writeAll(int fd, std::string_view data);
// The rename is only durable once the folder that holds the name is on the disk too.
void syncFolder(const Fd& folder);

// A new file written and flushed beside its target, not yet renamed over it; or, in a folder
// that takes no new files, the content to write into the target itself.
struct Prepared {
    std::shared_ptr<Fd> folder;  // the target's folder, as the walk reached it
    std::string folderReal;      // its real path
    std::string name;            // the target's name in it
    std::string temp;            // the new file's name in it
    std::string n;               // the number in the new file's name
    FileStamp stamp;
    bool inPlace = false;
    std::string_view content;  // for a write in place; the caller's, alive until it is done
};

bool prepare(const std::filesystem::path& path, std::string_view content, Prepared& out);
// The rename (or the write in place) alone: the folder is flushed by syncFolders.
bool renameOver(Prepared& p);
// Flushes each folder the renames of `files` changed, once.
void syncFolders(const std::vector<Prepared>& files);

// ---- the program's own file names and lock (files_own.cpp)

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

std::string newFileName(std::string_view name, pid_t pid, std::string_view n);
std::string listFileName(std::string_view name, pid_t pid);
std::string lockFileName(pid_t pid);
bool allDigits(std::string_view d, std::size_t most);

struct OwnFile {
    enum Kind { none, newFile, list, lock } kind = none;
    pid_t owner = 0;
};

OwnFile ownFile(std::string_view name);

// Opens the lock file at path (made when missing) and takes its lock; see files_own.cpp.
int takeLock(const std::string& path, bool wait);

// This process's lock held for as long as it lives: while a replacement is under way.
struct Replacing {
    Replacing();
    ~Replacing();
    Replacing(const Replacing&) = delete;
    Replacing& operator=(const Replacing&) = delete;
};

// ---- rename lists (files_renames.cpp)

std::string renameList(const std::vector<Prepared>& files);
// Writes the list as the file `list.name` of `list.folder`, flushed.
bool writeRenameList(const Prepared& list, std::string_view text);
// Carries out a dead owner's list, found at `list` below the folder `top` being tidied.
void finishRenameList(const Top& top, const std::vector<std::string>& listParts, pid_t owner);

// Drops every folder listing read for letter-case lookups (files_walk.cpp).
void forgetListings();

}  // namespace platform::detail
