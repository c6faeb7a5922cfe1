#pragma once
// Where a fuzz target keeps the program folder it writes into.
#include <filesystem>
#include <system_error>
#include <unistd.h>

// Memory-backed when the system has it: the game makes every write durable, which on a disk
// costs far more than the run itself.
inline std::filesystem::path scratchFolder() {
    std::error_code ec;
    if (std::filesystem::is_directory("/dev/shm", ec) && ::access("/dev/shm", W_OK) == 0) return "/dev/shm";
    return std::filesystem::temp_directory_path();
}
