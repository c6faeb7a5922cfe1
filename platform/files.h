#pragma once
// Files as the data names them: "\" separators and any letter case; whole-file reading and
// replacing. Thread-safe: the caches here take their own locks.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The folder of the running executable (found on first use; a program whose files are those of
// its current folder sets that, and tests may set it).
const std::filesystem::path& programFolder();
void setProgramFolder(std::filesystem::path folder);

// The program folder as the data writes it in paths: its own text, used before "\" & name.
std::string programFolderText();

// The data path of a file below the program folder that data or the player names: the
// folder & "\" & name. A name that would lead out of the folder (an absolute path such as
// "/etc/x", "\\host\x" or "C:\x", or a ".." part anywhere) gives "", which names no file: a
// read of it finds nothing and a write through it stores nothing. "Att\Krasts.jpg" in any
// letter case, with "\" or "/", stays as it is (a "\" in front only doubles the separator).
std::string programPath(std::string_view name);
// The same for a name written to follow the folder directly, with its own "\" in front (the
// items' pictures); without that separator it would name a file beside the folder, and gives "".
std::string programPathAppended(std::string_view name);

// Maps a data path ("\" or "/" separators, any letter case) to an existing file when one
// matches each component without regard to case (looked up in the folder's own entries); otherwise to the path with "/" separators
// and the case as given (so a new file is created under the name the data uses).
// A relative path is taken relative to the current directory.
// A path in the program folder (or, relative, in the current directory) stays in it by where
// it really leads: when a symbolic link on the way (to a file or a folder, dangling or not)
// leads out of that folder, the path gives "", which names no file, as a ".." part does.
std::filesystem::path resolvePath(std::string_view dataPath);

// False for a path in the program folder (or, relative, in the current directory) that really
// leads out of it through a symbolic link; true for any other path.
bool staysInItsFolder(const std::filesystem::path& path);

// True for an existing file (not a folder).
bool fileExists(std::string_view dataPath);

// Copies a file over another through a replacement (see replaceFile), so the target is either
// its old self or the whole copy; false when it could not.
bool copyFile(std::string_view fromDataPath, std::string_view toDataPath);
// Renames a file; false when it could not (also when the new name is another existing file, as
// Windows-style data expects; a change of letter case only is allowed).
bool renameFile(std::string_view fromDataPath, std::string_view toDataPath);

// Starts a program file directly (no shell, no command line built from text) without waiting.
// False when the file is missing, not executable or could not be started. The child is reaped
// in the background (no zombie), and no SIGCHLD disposition of the process is changed.
bool startProgram(const std::filesystem::path& file);

// ---------------------------------------------------------------- whole files

// What tells one version of a file from another without reading it.
struct FileStamp {
    std::uint64_t dev = 0, ino = 0;
    std::int64_t size = 0, mtimeSec = 0, mtimeNsec = 0;
    bool operator==(const FileStamp&) const = default;
};

// A file system path as it is now.
struct FileState {
    bool exists = false;    // the name exists (a file, a folder, anything)
    bool regular = false;   // a regular file (after following a symbolic link that stays inside)
    bool folder = false;    // a folder
    bool writable = false;  // a write bit is set and this process may write it (when asked)
    FileStamp stamp;
};
// Found as every open finds it (see openRegularFile): a path that leads out of its folder is a
// name that exists, but neither a regular file nor a folder.
FileState fileState(const std::filesystem::path& path, bool askWritable = false);

// The most an INI text file may hold; a larger one is a file that cannot be read.
constexpr std::int64_t kMaxTextFileBytes = 16 << 20;

// True when the folder that holds `file` exists and this process may make and rename files in
// it: a replacement of the file could be written there.
bool folderTakesNewFiles(const std::filesystem::path& file);

// Opens an existing regular file for reading; -1 for anything else. The path is walked one part
// at a time from its folder's descriptor (the program folder for a path in it, the current
// folder for a relative one), no link followed but by that walk, and only while it stays in the
// folder; the file read is the one the walk ended on, so nothing changed meanwhile leads it out.
// A FIFO or a device is opened without waiting and refused by the type of what was opened.
// `stamp` is the descriptor's own (its size too).
int openRegularFile(const std::filesystem::path& path, FileStamp& stamp);

// Up to `bytes` bytes from the descriptor's current position (fewer at the end of the file);
// false on a read error.
bool readBytes(int fd, std::int64_t bytes, std::string& out);
bool readBytes(int fd, std::int64_t bytes, std::vector<std::uint8_t>& out);

// The whole content of a regular file of at most maxBytes and the stamp of the version read
// (taken before reading, so a change made meanwhile shows as a new stamp); false when it cannot
// be read or is larger.
bool readWholeFile(const std::filesystem::path& path, std::string& content, FileStamp& stamp,
                   std::int64_t maxBytes = kMaxTextFileBytes);
bool readWholeFile(const std::filesystem::path& path, std::vector<std::uint8_t>& content, FileStamp& stamp,
                   std::int64_t maxBytes);

// Replaces a file whole: the content goes to a new file beside it (".tuvolk~<name>.<pid>.<n>.new"),
// which is flushed to the disk and renamed over the old one, then the folder is flushed, so
// after a crash the file is its old or its new self and the new one survives a power loss once
// this returns. An existing file keeps its permissions (and its owner where allowed); through a
// symbolic link the file it points to is replaced, only when that stays in the folder the path
// lies in (see staysInItsFolder). The target's folder is reached by the walk every open takes
// (see openRegularFile), and the new file is made and renamed in that folder's descriptor, never
// by name again. Anything but a regular file is never replaced. False when
// nothing was replaced; no new file is left behind then. The stamp of the new file goes to
// `stamp` when given. While it works the process holds the lock of ".tuvolk~<pid>.lock" in the
// program folder, which tells a start-up that the new file is not a dead run's.
// A folder that refuses the new file (another account's) while the file in it is there and may
// be written has the content written into the file itself, whole, then flushed: no longer safe
// from a kill in the middle, which standard error says once for that folder.
bool replaceFile(const std::filesystem::path& path, std::string_view content, FileStamp* stamp = nullptr);

// Replaces several files as one change. Each new file is written and flushed first; then a
// list of the renames (".tuvolk~<first file>.<pid>.renames", beside the first file) is made
// durable, the renames are done, each folder they changed is flushed once, and the list is
// removed. A crash before the list is complete
// leaves every file as it was; a crash after it is finished by the next removeStaleTemporaries.
// A file whose new file cannot be written is left out (its `replaced` stays false); the others
// are still replaced together. A step too large for a list (past 64 KiB: hundreds of files) is
// replaced file by file.
struct Replacement {
    std::filesystem::path path;
    std::string content;
    bool replaced = false;
    FileStamp stamp;  // of the new file, once replaced
};
void replaceFiles(std::vector<Replacement>& files);

// Forgets where each data path led and the folder listings read to find names in any letter
// case: the next lookup reads the disk afresh. For a process that runs one world after another.
void forgetRememberedPaths();

// Start-up tidying of a folder and the folders below it, for processes that no longer hold
// their lock (whatever process has their id by now): a multi-file replacement whose rename list
// is complete is finished, if each of its renames is one this program makes (a new file of INI
// text beside a target of INI text in the folder; never a program, a picture or a sound), and
// the new files of replacements that never finished, incomplete or refused rename lists and
// lock files are removed. Only names of this program's own shape are touched. Returns how many
// files went. With `below` false only the folder itself is looked at.
int removeStaleTemporaries(const std::filesystem::path& folder, bool below = true);

}  // namespace platform
