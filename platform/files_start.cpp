// Starting a program file directly, without a shell, and reaping it in the background.
#include "files_internal.h"

#include <cerrno>
#include <csignal>
#include <thread>

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace fs = std::filesystem;

namespace platform {

using namespace detail;

// Tries the path as given, then as a data path through resolvePath; it runs only a regular file
// this process may execute, and true means started, not finished.
bool startProgram(const std::filesystem::path& file) {
    try {
        fs::path p = file;
        std::error_code ec;
        if (!fs::is_regular_file(p, ec)) {
            p = resolvePath(file.string());
            if (!fs::is_regular_file(p, ec)) return false;
        }
        if (::access(p.c_str(), X_OK) != 0) return false;

        posix_spawnattr_t attr;
        if (posix_spawnattr_init(&attr) != 0) return false;
        sigset_t none, all;
        sigemptyset(&none);
        sigfillset(&all);
        // The child starts with no blocked signals and every signal at its default action,
        // whatever this process blocks or ignores.
        posix_spawnattr_setsigmask(&attr, &none);
        posix_spawnattr_setsigdefault(&attr, &all);
        posix_spawnattr_setflags(&attr, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

        std::string arg0 = p.string();
        // The program gets only its own path as argument zero, and this process's environment.
        char* argv[] = {arg0.data(), nullptr};
        pid_t pid = -1;
        int rc = posix_spawn(&pid, p.c_str(), nullptr, &attr, argv, environ);
        posix_spawnattr_destroy(&attr);
        if (rc != 0) return false;

        // Reap the child when it ends, without a process-wide SIGCHLD disposition.
        std::thread([pid] {
            int status = 0;
            // A waitpid cut short by a signal is retried, so the child is always collected.
            while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {}
        }).detach();
        return true;
    } catch (...) {
        return false;
    }
}

namespace detail {

}  // namespace detail

}  // namespace platform
