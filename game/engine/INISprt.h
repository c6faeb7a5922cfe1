#pragma once
// The only way the game reads and writes its data, settings and save files: one INI value at a
// time. `file` is a data path as the game builds it (program folder & "\" & name); a name
// without a folder ("config.tvk") is looked for in the program folder. Paths match existing
// files without regard to letter case. Section and key names match without regard to ASCII
// letter case and the blanks around them. Lines before the first section, comment lines
// (";" first) and lines without "=" hold no key. Of duplicate sections or keys the first counts.
// This module locates, caches, parses and edits; the file system is platform/files' (finding a
// name in any letter case, reading whole files, replacing them). One thread only: the game's.
#include <string>
#include <string_view>

// The value stored under the key, without the blanks around it, or `deflt` when the file, the
// section or the key is missing or the file cannot be read. Either way at most 254 characters.
std::string ReadIni(std::string_view file, std::string_view section, std::string_view key,
                    std::string_view deflt);

// Stores the value under the key; every CR and LF in it becomes one blank, other blanks are
// kept. An existing key is replaced on its own line, a new key goes after the last key of its
// section, a missing section is added at the end of the file, a missing file is created
// (CR LF line ends; an existing file keeps its own). The file is replaced whole through a new
// file beside it, flushed to the disk before and after the rename, so it is never left
// half-written; it keeps its permissions and owner. Inside an IniBatch the replacement waits.
// Nothing is stored, and nothing reported, when the file is read-only or cannot be written,
// when its folder is missing or not writable, or when the section or key name cannot stand on
// one line under that name (a CR or LF in either, a "]" in the section, an "=" in the key or a
// key starting, after its blanks, with "[" or ";"). Everything after a NUL character in an argument is ignored.
void WriteIni(std::string_view file, std::string_view section, std::string_view key,
              std::string_view value);

// Forgets every file read or written so far, and where each name led: the next read looks at
// the disk afresh. Not while a batch is open (its changes would be lost). For a process that
// runs one world after another (the fuzz targets), so that nothing of one stays for the next.
void ForgetIniFiles();

// While one lives, WriteIni changes the files only in memory, and ReadIni sees those changes,
// finding a file as on the disk (in any letter case, also one the batch creates) and holding
// nothing the disk would refuse; when the outermost batch ends, each file changed is replaced once, with exactly the bytes
// that the same writes one at a time would have left, and the files together as one change
// (after a crash all of them or none, once the next start has tidied up). A save step is then
// one state on the disk, never a mix of old and new keys or files. Batches nest.
class IniBatch {
public:
    IniBatch();
    ~IniBatch();
    IniBatch(const IniBatch&) = delete;
    IniBatch& operator=(const IniBatch&) = delete;

    // Replaces now, as one change, every file the open batches have changed so far; they stay
    // open. For what must see the files as the game has them before the batch ends: another
    // program started, or a kill while the player is waited for.
    static void writeOutNow();
};
