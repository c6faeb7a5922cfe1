#pragma once
// Files as the data names them: "\" separators and any letter case.
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The folder of the running executable (found on first use; tests may set it).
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
// matches each component without regard to case; otherwise to the path with "/" separators
// and the case as given (so a new file is created under the name the data uses).
// A relative path is taken relative to the current directory.
std::filesystem::path resolvePath(std::string_view dataPath);

// True for an existing file (not a folder).
bool fileExists(std::string_view dataPath);

// Copies a file over another; false when it could not.
bool copyFile(std::string_view fromDataPath, std::string_view toDataPath);
// Renames a file; false when it could not (also when the new name is another existing file, as
// on the original platform; a change of letter case only is allowed).
bool renameFile(std::string_view fromDataPath, std::string_view toDataPath);

// Starts a program file directly (no shell, no command line built from text) without waiting.
// False when the file is missing, not executable or could not be started. The child is reaped
// in the background (no zombie), and no SIGCHLD disposition of the process is changed.
bool startProgram(const std::filesystem::path& file);

}  // namespace platform
