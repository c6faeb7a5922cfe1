#pragma once
// A child process that may write the files a test gives it but not the folder they are in: the
// shape of a shared install, where the folder is another account's and the saves the player's.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace testing_support {

// Lets every account into a folder (a fresh temporary folder is its owner's alone).
inline void openToOthers(const std::filesystem::path& folder) {
    namespace fs = std::filesystem;
    fs::permissions(folder, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                fs::perms::others_read | fs::perms::others_exec);
}

// Runs `work` in a child process as an account that may write the files the test gives it but
// not the folder they are in: as root (who may write any folder) under the id of "nobody", to
// whom the files are given; otherwise as this account, with the folder's write bit taken away.
// Gives what `work` returns and what it said on standard error.
inline std::pair<std::string, std::string> asAnotherAccount(const std::filesystem::path& folder,
                                                            const std::vector<std::filesystem::path>& theirs,
                                                            const std::function<std::string()>& work) {
    const bool root = ::geteuid() == 0;
    constexpr uid_t kNobody = 65534;
    namespace fs = std::filesystem;
    openToOthers(folder);
    if (root) {
        for (const std::filesystem::path& f : theirs) EXPECT_EQ(::chown(f.c_str(), kNobody, kNobody), 0);
    } else {
        fs::permissions(folder, fs::perms::owner_write, fs::perm_options::remove);
    }
    int out[2], err[2];
    EXPECT_EQ(::pipe(out), 0);
    EXPECT_EQ(::pipe(err), 0);
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(err[1], STDERR_FILENO);
        if (root && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(2);
        const std::string result = work();
        (void)!::write(out[1], result.data(), result.size());
        ::_exit(0);
    }
    ::close(out[1]);
    ::close(err[1]);
    auto drain = [](int fd) {
        std::string text;
        char buffer[512];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return text;
    };
    std::string result = drain(out[0]), said = drain(err[0]);
    int status = -1;
    ::waitpid(pid, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    fs::permissions(folder, fs::perms::owner_write, fs::perm_options::add);
    return {result, said};
}

}  // namespace testing_support
