#pragma once
// What the files_*.cpp share among themselves, by topic; nothing else includes it.
#include "files.h"

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include <sys/stat.h>
#include <sys/types.h>

namespace platform::detail {

// ---- data paths (files_paths.cpp)

std::string lowerAscii(std::string_view s);

// A resolved path ("/" separators) in the program folder, or relative to the current
// directory, that really leads out of that folder.
bool leadsOut(const std::string& path);

// ---- opening and reading (files_read.cpp)

FileStamp stampOf(const struct stat& st);
// A regular file opened for reading, through no link and without waiting on a pipe; -1 else.
int openRegular(const std::string& path, struct stat& st);
bool readUpTo(int fd, std::size_t bytes, std::string& out);

// ---- replacement (files_replace.cpp)

bool writeAll(int fd, std::string_view data);
// The rename is only durable once the folder that holds the name is on the disk too.
void syncFolder(const std::string& file);

// A new file written and flushed beside its target, not yet renamed over it; or, in a folder
// that takes no new files, the content to write into the target itself.
struct Prepared {
    std::string temp, target;
    std::string n;  // the number in the new file's name
    FileStamp stamp;
    bool inPlace = false;
    std::string_view content;  // for a write in place; the caller's, alive until it is done
};

bool prepare(const std::filesystem::path& path, std::string_view content, Prepared& out);
bool renameOver(Prepared& p);
// The real path of the folder that holds file; "" when it has none.
std::string realFolder(const std::filesystem::path& file);
// A real folder that is top or lies below it.
bool within(const std::string& folder, const std::string& top);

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
bool writeRenameList(const std::string& name, std::string_view text);
void finishRenameList(const std::filesystem::path& list, pid_t owner, const std::string& top);

}  // namespace platform::detail
