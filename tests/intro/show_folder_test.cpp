// The show's folder at its start: the current one takes the lock of timeline.txt's replacement,
// and what a killed run of the show left there goes.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "files.h"
#include "recording.h"
#include "show_app.h"

namespace introtest {

namespace fs = std::filesystem;

// The program folder as it was before a test moved it.
class KeepProgramFolder {
public:
    ~KeepProgramFolder() { platform::setProgramFolder(old_); }

private:
    fs::path old_ = platform::programFolder();
};

TEST(ShowFolder, CurrentFolderHoldsTheLockAndLosesWhatAKilledRunLeft) {
    KeepProgramFolder keep;
    ShowFolder folder;
    const std::string dead = "999999", running = "999998";
    // A show still running here holds its lock.
    ShowFolder::touch(".tuvolk~" + running + ".lock");
    const int held = ::open((folder.dir() / (".tuvolk~" + running + ".lock")).c_str(), O_RDWR | O_CLOEXEC);
    ASSERT_GE(held, 0);
    ASSERT_EQ(::flock(held, LOCK_EX | LOCK_NB), 0);
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {".tuvolk~timeline.txt." + dead + ".0.new", true},  // a killed run's replacement
        {".tuvolk~" + dead + ".lock", true},                // and its lock
        {".tuvolk~timeline.txt." + running + ".0.new", false},
        {"timeline.txt", false},
        {"timeline.txt.bak", false},
        {"att/.tuvolk~x.ini." + dead + ".0.new", false},  // below: the show writes nothing there
    };
    for (const Case& c : cases) ShowFolder::touch(c.name);

    UseCurrentFolder();

    EXPECT_EQ(fs::canonical(platform::programFolder()), fs::canonical(folder.dir()));
    for (const Case& c : cases) EXPECT_EQ(fs::exists(folder.dir() / c.name), !c.removed) << c.name;
    EXPECT_TRUE(fs::exists(folder.dir() / (".tuvolk~" + running + ".lock")));
    ::close(held);
}

}  // namespace introtest
