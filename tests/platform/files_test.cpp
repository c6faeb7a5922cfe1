#include "files.h"
#include "other_account.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

using testing_support::InDir;
using testing_support::readFile;
using testing_support::TempDir;
using testing_support::writeFile;

}  // namespace

TEST(Files, ProgramFolderDefaultsToExecutableFolder) {
    EXPECT_FALSE(platform::programFolder().empty());
    EXPECT_TRUE(fs::is_directory(platform::programFolder()));
    EXPECT_EQ(platform::programFolderText(), platform::programFolder().string());
}

TEST(Files, ResolvePathTable) {
    TempDir t;
    writeFile(t.path() / "Data" / "Rooms" / "Hall.ini", "x");
    writeFile(t.path() / "Data" / "exact.txt", "x");
    const std::string root = t.text();
    struct Case { std::string in; std::string want; };
    const Case cases[] = {
        {root + "\\Data\\Rooms\\Hall.ini", root + "/Data/Rooms/Hall.ini"},   // exact, "\"
        {root + "/Data/Rooms/Hall.ini", root + "/Data/Rooms/Hall.ini"},     // exact, "/"
        {root + "\\data\\rooms\\HALL.INI", root + "/Data/Rooms/Hall.ini"},  // other case
        {root + "\\DATA\\Rooms\\hall.ini", root + "/Data/Rooms/Hall.ini"},  // folder case
        {root + "\\data\\New.INI", root + "/Data/New.INI"},                 // missing: as given
        {root + "\\data\\NewDir\\Sub\\F.txt", root + "/Data/NewDir/Sub/F.txt"},
        {root + "\\\\Data\\.\\exact.txt", root + "/Data/exact.txt"},        // "" and "."
        {root + "\\Data\\Rooms\\..\\EXACT.txt", root + "/Data/Rooms/../exact.txt"},
        {root + "\\Data\\", root + "/Data"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::resolvePath(c.in).string(), c.want) << c.in;

    InDir in(t.path());
    EXPECT_EQ(platform::resolvePath("data\\rooms\\hall.INI").string(), "Data/Rooms/Hall.ini");
    EXPECT_EQ(platform::resolvePath(".\\DATA\\Missing.txt").string(), "Data/Missing.txt");
    EXPECT_EQ(platform::resolvePath("Data\\Rooms\\..\\..\\DATA\\EXACT.TXT").string(),
              "Data/Rooms/../../Data/exact.txt");
    EXPECT_EQ(platform::resolvePath("").string(), "");
}

// Names from data or the player stay in the program folder: absolute paths and ".." parts
// name no file (""), Windows-style "Att\Krasts.jpg" in any case stays as written.
TEST(Files, ProgramPathStaysInTheProgramFolder) {
    TempDir t;
    const fs::path oldFolder = platform::programFolder();
    platform::setProgramFolder(t.path());
    const std::string root = t.text();
    struct Case { std::string name; std::string want; };
    const Case cases[] = {
        {"Att\\Krasts.jpg", root + "\\Att\\Krasts.jpg"},
        {"att/KRASTS.JPG", root + "\\att/KRASTS.JPG"},
        {"\\Att\\Krasts.jpg", root + "\\\\Att\\Krasts.jpg"},  // a leading "\" doubles the separator
        {"speele.sag", root + "\\speele.sag"},
        {"a..b.sag", root + "\\a..b.sag"},
        {"...", root + "\\..."},
        {"..sag", root + "\\..sag"},
        {"Att\\..x\\y..", root + "\\Att\\..x\\y.."},
        {"", root + "\\"},
        // Refused: a ".." part anywhere, absolute paths of this system and Windows-style ones.
        {"..", ""},
        {"..\\escaped.sag", ""},
        {"../victim.sh", ""},
        {"Att\\..\\..\\x", ""},
        {"Att/../x", ""},  // even when it would come back in
        {"x\\..", ""},
        {"/etc/passwd", ""},
        {"\\\\host\\share\\x", ""},
        {"//host/x", ""},
        {"\\/etc/passwd", ""},
        {"C:\\x.ini", ""},
        {"c:x.ini", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::programPath(c.name), c.want) << c.name;

    // Item pictures follow the folder with their own separator; without it they would name a
    // file beside the folder.
    const Case appended[] = {
        {"\\Att\\Krasts.jpg", root + "\\Att\\Krasts.jpg"},
        {"/Att/Krasts.jpg", root + "\\Att/Krasts.jpg"},
        {"Att\\Krasts.jpg", ""},
        {"", ""},
        {"\\..\\x.jpg", ""},
        {"\\/etc/passwd", ""},
    };
    for (const Case& c : appended) EXPECT_EQ(platform::programPathAppended(c.name), c.want) << c.name;

    writeFile(t.path() / "Att" / "Krasts.jpg", "x");
    EXPECT_EQ(platform::resolvePath(platform::programPath("ATT\\krasts.JPG")), t.path() / "Att" / "Krasts.jpg");
    EXPECT_TRUE(platform::fileExists(platform::programPathAppended("\\att\\Krasts.jpg")));
    EXPECT_FALSE(platform::fileExists(platform::programPath("Att\\..\\Att\\Krasts.jpg")));
    platform::setProgramFolder(oldFolder);
}

TEST(Files, NewFileIsFoundAtOnce) {
    TempDir t;
    const std::string p = t.text() + "\\Save\\GAME.INI";
    fs::create_directories(t.path() / "Save");
    EXPECT_EQ(platform::resolvePath(p), t.path() / "Save" / "GAME.INI");  // lists the folder
    writeFile(t.path() / "Save" / "game.ini", "x");                      // created right after
    EXPECT_EQ(platform::resolvePath(p), t.path() / "Save" / "game.ini");
    EXPECT_TRUE(platform::fileExists(p));
    fs::remove(t.path() / "Save" / "game.ini");
    writeFile(t.path() / "Save" / "Game.Ini", "x");
    EXPECT_EQ(platform::resolvePath(p), t.path() / "Save" / "Game.Ini");
}

TEST(Files, FileExists) {
    TempDir t;
    writeFile(t.path() / "A.txt", "x");
    EXPECT_TRUE(platform::fileExists(t.text() + "\\a.TXT"));
    EXPECT_FALSE(platform::fileExists(t.text() + "\\b.txt"));
    EXPECT_FALSE(platform::fileExists(t.text()));  // a folder is not a file
    EXPECT_FALSE(platform::fileExists(""));
}

TEST(Files, CopyFile) {
    TempDir t;
    writeFile(t.path() / "From.txt", "hello");
    writeFile(t.path() / "To.txt", "old");
    EXPECT_TRUE(platform::copyFile(t.text() + "\\from.txt", t.text() + "\\TO.TXT"));
    EXPECT_EQ(readFile(t.path() / "To.txt"), "hello");
    EXPECT_TRUE(platform::copyFile(t.text() + "\\from.txt", t.text() + "\\New.txt"));
    EXPECT_EQ(readFile(t.path() / "New.txt"), "hello");
    // Failures: missing source, missing target folder, a folder as source.
    EXPECT_FALSE(platform::copyFile(t.text() + "\\none.txt", t.text() + "\\x.txt"));
    EXPECT_FALSE(platform::copyFile(t.text() + "\\from.txt", t.text() + "\\nodir\\x.txt"));
    EXPECT_FALSE(platform::copyFile(t.text(), t.text() + "\\x.txt"));
    EXPECT_FALSE(fs::exists(t.path() / "x.txt"));
}

TEST(Files, RenameFile) {
    TempDir t;
    writeFile(t.path() / "A.txt", "a");
    writeFile(t.path() / "B.txt", "b");
    EXPECT_TRUE(platform::renameFile(t.text() + "\\a.txt", t.text() + "\\C.txt"));
    EXPECT_EQ(readFile(t.path() / "C.txt"), "a");
    EXPECT_FALSE(fs::exists(t.path() / "A.txt"));
    EXPECT_FALSE(platform::renameFile(t.text() + "\\a.txt", t.text() + "\\D.txt"));  // missing
    EXPECT_FALSE(platform::renameFile(t.text() + "\\c.txt", t.text() + "\\b.TXT"));  // exists
    EXPECT_EQ(readFile(t.path() / "B.txt"), "b");
    EXPECT_FALSE(platform::renameFile(t.text() + "\\c.txt", t.text() + "\\no\\D.txt"));
    EXPECT_TRUE(fs::exists(t.path() / "C.txt"));
}

TEST(Files, StartProgramMissingOrNotExecutable) {
    TempDir t;
    EXPECT_FALSE(platform::startProgram(t.path() / "missing"));
    EXPECT_FALSE(platform::startProgram(t.path()));  // a folder
    writeFile(t.path() / "plain.txt", "not a program");
    EXPECT_FALSE(platform::startProgram(t.path() / "plain.txt"));
}

TEST(Files, StartProgramRunsScriptWithoutWaiting) {
    TempDir t;
    const fs::path script = t.path() / "run me.sh";  // a blank in the name: no shell parsing
    const fs::path out = t.path() / "out.txt";
    writeFile(script, "#!/bin/sh\necho started > '" + out.string() + "'\n");
    fs::permissions(script, fs::perms::owner_all);
    ASSERT_TRUE(platform::startProgram(script));
    bool seen = false;
    for (int i = 0; i < 500 && !seen; ++i) {
        seen = fs::exists(out) && readFile(out) == "started\n";
        if (!seen) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(seen);
}

// ---- whole files

namespace {

// The id of a process that has ended.
pid_t endedProcess() {
    pid_t pid = ::fork();
    if (pid == 0) ::_exit(0);
    int status = 0;
    ::waitpid(pid, &status, 0);
    return pid;
}

// Names of this program's own files beside the data.
std::string newFile(const std::string& name, const std::string& owner, int n) {
    return ".tuvolk~" + name + "." + owner + "." + std::to_string(n) + ".new";
}
std::string listFile(const std::string& name, const std::string& owner) { return ".tuvolk~" + name + "." + owner + ".renames"; }
std::string lockFile(const std::string& owner) { return ".tuvolk~" + owner + ".lock"; }

// A process that runs until it is killed, holding the lock of a replacement in flight in the
// program folder `lockIn` (as a game in the middle of a save), or none (any other program).
class Child {
public:
    explicit Child(const fs::path& lockIn = {}) {
        const std::string prefix = (lockIn / ".tuvolk~").string();  // the child only names its id
        int ready[2];
        if (::pipe(ready) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            if (!lockIn.empty()) {
                char name[4096];
                std::snprintf(name, sizeof name, "%s%d.lock", prefix.c_str(), static_cast<int>(::getpid()));
                const int fd = ::open(name, O_RDWR | O_CREAT, 0600);
                if (fd < 0 || ::flock(fd, LOCK_EX) != 0) ::_exit(1);
            }
            (void)!::write(ready[1], "x", 1);
            for (;;) ::pause();
        }
        ::close(ready[1]);
        char c;
        if (pid_ > 0 && ::read(ready[0], &c, 1) != 1) kill();
        ::close(ready[0]);
    }
    ~Child() { kill(); }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    std::string id() const { return std::to_string(pid_); }
    void kill() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
};

// The program folder set for one test.
class ProgramFolderAt {
public:
    explicit ProgramFolderAt(const fs::path& folder) : old_(platform::programFolder()) { platform::setProgramFolder(folder); }
    ~ProgramFolderAt() { platform::setProgramFolder(old_); }

private:
    fs::path old_;
};

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(e.path(), dir).string());
    return names;
}

}  // namespace

TEST(Files, ReplaceFileLeavesTheWholeNewContentAndNoNewFile) {
    TempDir t;
    ProgramFolderAt here(t.path());  // where the replacement's lock is
    writeFile(t.path() / "d.ini", "old");
    fs::permissions(t.path() / "d.ini", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
    platform::FileStamp stamp;
    ASSERT_TRUE(platform::replaceFile(t.path() / "d.ini", "new content", &stamp));
    EXPECT_EQ(readFile(t.path() / "d.ini"), "new content");
    EXPECT_EQ(stamp, platform::fileState(t.path() / "d.ini").stamp);
    EXPECT_EQ(fs::status(t.path() / "d.ini").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_write);
    ASSERT_TRUE(platform::replaceFile(t.path() / "created.ini", "x"));
    EXPECT_EQ(namesIn(t.path()), (std::set<std::string>{"d.ini", "created.ini"}));
    EXPECT_FALSE(platform::replaceFile(t.path() / "nodir" / "x.ini", "x"));
    std::vector<platform::Replacement> both(2);
    both[0].path = t.path() / "d.ini";
    both[0].content = "step d";
    both[1].path = t.path() / "Sub" / "e.ini";
    both[1].content = "step e";
    fs::create_directory(t.path() / "Sub");
    platform::replaceFiles(both);
    EXPECT_TRUE(both[0].replaced && both[1].replaced);
    EXPECT_EQ(readFile(t.path() / "Sub" / "e.ini"), "step e");
    EXPECT_EQ(namesIn(t.path()), (std::set<std::string>{"d.ini", "created.ini", "Sub", "Sub/e.ini"}));
}

TEST(Files, ReadWholeFileAndState) {
    TempDir t;
    writeFile(t.path() / "d.ini", std::string(200000, 'a'));
    std::string content;
    platform::FileStamp stamp;
    ASSERT_TRUE(platform::readWholeFile(t.path() / "d.ini", content, stamp));
    EXPECT_EQ(content.size(), 200000u);
    const platform::FileState state = platform::fileState(t.path() / "d.ini", true);
    EXPECT_TRUE(state.exists && state.regular && state.writable);
    EXPECT_EQ(state.stamp, stamp);
    EXPECT_FALSE(platform::readWholeFile(t.path() / "none", content, stamp));
    EXPECT_FALSE(platform::readWholeFile(t.path(), content, stamp));  // a folder
    EXPECT_FALSE(platform::fileState(t.path() / "none").exists);
    EXPECT_FALSE(platform::fileState(t.path()).regular);
}

// Only this program's own new files go, and only those of an owner that no longer holds its
// lock: whatever process has the owner's id by now does not keep them. No file of a player's,
// whatever its name, is taken for one.
TEST(Files, RemoveStaleTemporaries) {
    TempDir t;
    Child saving(t.path());
    const std::string dead = std::to_string(endedProcess());
    const std::string reused = std::to_string(::getppid());  // runs, but no game in this folder
    const std::string self = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {newFile("spele.sag", dead, 0), true},
        {"Att/" + newFile("buut.dat", dead, 17), true},  // in a folder below
        {newFile("spele.sag", self, 3), true},           // this process has not begun one yet
        {newFile("spele.sag", reused, 0), true},         // its id is another process's by now
        {lockFile(dead), true},                          // left by a killed run
        {newFile("spele.sag", saving.id(), 0), false},   // a running game's replacement
        {"spele.sag", false},
        {"notes/dienasgramata.~2024.12", false},  // a player's own files
        {"photo.~31999.1", false},
        {"spele.sag.~" + dead + ".0", false},  // an earlier version's: left alone
        {"a.sag.~" + dead + ".commit", false},
        {".tuvolk~spele.sag." + dead + ".0", false},  // not quite the shape of ours
        {".tuvolk~." + dead + ".0.new", false},
        {".tuvolk~spele.sag.x.0.new", false},
        {"tuvolk~spele.sag." + dead + ".0.new", false},
    };
    for (const Case& c : cases) writeFile(t.path() / c.name, "x");
    int expected = 0;
    for (const Case& c : cases) expected += c.removed;
    EXPECT_EQ(platform::removeStaleTemporaries(t.path()), expected);
    for (const Case& c : cases) EXPECT_EQ(fs::exists(t.path() / c.name), !c.removed) << c.name;
}

// A copy replaces its target whole: an existing target is never truncated first.
TEST(Files, CopyFileReplacesTheTarget) {
    TempDir t;
    writeFile(t.path() / "spele.sag", "[a]\r\nk=1\r\n");
    writeFile(t.path() / "mana.sag", "old");
    struct stat before {};
    ::stat((t.path() / "mana.sag").c_str(), &before);
    ASSERT_TRUE(platform::copyFile(t.text() + "\\spele.sag", t.text() + "\\mana.sag"));
    struct stat after {};
    ::stat((t.path() / "mana.sag").c_str(), &after);
    EXPECT_NE(before.st_ino, after.st_ino);
    EXPECT_EQ(readFile(t.path() / "mana.sag"), "[a]\r\nk=1\r\n");
    EXPECT_EQ(namesIn(t.path()), (std::set<std::string>{"spele.sag", "mana.sag"}));
}

// A killed run's rename list: a whole one is carried out, also when another process has the
// run's id by now; a cut one was never in force, nor one longer than a list can be (dropped
// unread); while its owner holds its lock, a list is left alone.
TEST(Files, RenameListsOfAKilledRun) {
    TempDir t;
    const fs::path dir = t.path();
    const std::string dead = std::to_string(endedProcess());
    Child other;  // a program of another kind under the id of the killed run
    enum Shape { whole, cut, glued, overlong, sparse };
    struct Case {
        const char* what;
        std::string owner;
        Shape shape;
        bool done;
    };
    const Case cases[] = {
        {"owner ended", dead, whole, true},
        {"owner's id now a running process", std::to_string(::getppid()), whole, true},
        {"owner's id now a started program", other.id(), whole, true},
        {"cut short", dead, cut, false},
        {"its last line cut into the end", dead, glued, false},
        {"longer than a list can be", dead, overlong, false},
        {"1 GiB of holes", dead, sparse, false},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        // The first rename happened before the kill, the second is still to do.
        const std::string a = "a" + std::to_string(i) + ".sag", b = "b" + std::to_string(i) + ".dat";
        writeFile(dir / a, "new a");
        writeFile(dir / "Sub" / b, "old b");
        writeFile(dir / "Sub" / newFile(b, c.owner, 2), "new b");
        std::string text = "1\t" + a + "\n2\tSub/" + b + (c.shape == glued ? "" : "\n");
        if (c.shape == overlong)
            while (text.size() <= 64 * 1024) text += "2\tSub/" + b + "\n";
        if (c.shape != cut) text += "end\n";
        const fs::path list = dir / listFile(a, c.owner);
        writeFile(list, c.shape == sparse ? "" : text);
        if (c.shape == sparse) {  // the whole list at the end of 1 GiB that takes no disk
            const int fd = ::open(list.c_str(), O_WRONLY);
            EXPECT_EQ(::pwrite(fd, text.data(), text.size(), (off_t{1} << 30) - static_cast<off_t>(text.size())),
                      static_cast<ssize_t>(text.size()));
            ::close(fd);
        }
    }
    platform::removeStaleTemporaries(dir);
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(readFile(dir / "Sub" / ("b" + std::to_string(i) + ".dat")), cases[i].done ? "new b" : "old b")
            << cases[i].what;
    std::set<std::string> names{"Sub"};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        names.insert("a" + std::to_string(i) + ".sag");
        names.insert("Sub/b" + std::to_string(i) + ".dat");
    }
    EXPECT_EQ(namesIn(dir), names);

    // A game in the middle of a save holds its lock: its list is its own business until it ends.
    Child saving(dir);
    writeFile(dir / "c.dat", "old c");
    writeFile(dir / newFile("c.dat", saving.id(), 4), "new c");
    writeFile(dir / listFile("c.dat", saving.id()), "4\tc.dat\nend\n");
    platform::removeStaleTemporaries(dir);
    EXPECT_EQ(readFile(dir / "c.dat"), "old c");
    EXPECT_TRUE(fs::exists(dir / listFile("c.dat", saving.id())));
    saving.kill();  // the kernel frees its lock
    platform::removeStaleTemporaries(dir);
    EXPECT_EQ(readFile(dir / "c.dat"), "new c");
    EXPECT_FALSE(fs::exists(dir / listFile("c.dat", saving.id())));
}

// A rename list is a file in a data folder like any other, and a world may bring one: it is
// carried out only when every rename in it is one this program makes (its own new file of INI
// text, beside a target of INI text or none yet, in the folder); else none of it is done and
// no file but this program's own changes.
TEST(Files, RenameListOnlyOfThisProgramsOwnRenames) {
    const std::string owner = std::to_string(endedProcess());
    const std::string ini = "[a]\r\nk=new\r\n";
    // Each case makes its files and gives the path its line names and the file that is replaced
    // when the list is carried out.
    using Make = std::function<std::pair<std::string, std::string>(const fs::path& dir, const fs::path& outside)>;
    auto plain = [&](const std::string& path, const std::string& old, fs::perms newPerms = fs::perms::owner_read | fs::perms::owner_write) {
        return [=](const fs::path& dir, const fs::path&) {
            const fs::path target = dir / path;
            if (!old.empty()) writeFile(target, old);
            writeFile(target.parent_path() / newFile(target.filename().string(), owner, 7), ini);
            fs::permissions(target.parent_path() / newFile(target.filename().string(), owner, 7), newPerms);
            return std::pair{path, path};
        };
    };
    struct Case {
        const char* what;
        Make make;
        bool done;
    };
    const Case cases[] = {
        {"an INI file in a folder below", plain("Sub/x.dat", "[a]\r\nk=old\r\n"), true},
        {"a new INI file", plain("jauns.dat", ""), true},
        {"the settings, which a step may write", plain("config.tvk", "[uzstaad]\r\nVlas=100\r\n"), true},
        {"through a folder link that stays inside",
         [&](const fs::path& dir, const fs::path& outside) {
             fs::create_directories(dir / "Sub");
             fs::create_directory_symlink("Sub", dir / "iekša");
             plain("Sub/x.dat", "[a]\r\nk=old\r\n")(dir, outside);
             return std::pair<std::string, std::string>{"iekša/x.dat", "Sub/x.dat"};
         },
         true},
        // A vfat or NTFS mount marks every file as one that can be run.
        {"INI files that can be run, as on a file system that marks every file so",
         [&](const fs::path& dir, const fs::path& outside) {
             auto made = plain("x.dat", "\xEF\xBB\xBF\r\n[a]\r\nk=old\r\n", fs::perms::all)(dir, outside);
             fs::permissions(dir / "x.dat", fs::perms::all);
             return made;
         },
         true},
        {"a new INI file that can be run", plain("jauns.dat", "", fs::perms::all), true},
        {"a script, beside a new file that can be run as it can", [&](const fs::path& dir, const fs::path& outside) {
             auto made = plain("palaist", "#!/bin/sh\n[ -x x ]\n", fs::perms::all)(dir, outside);
             fs::permissions(dir / "palaist", fs::perms::all);
             return made;
         }, false},
        {"a program", plain("Tuvolk", std::string("\x7f" "ELF\2\1\1\0\0", 9)), false},
        {"a script", [&](const fs::path& dir, const fs::path& outside) {
             auto made = plain("stopsnd", "echo\n")(dir, outside);
             fs::permissions(dir / "stopsnd", fs::perms::owner_all);
             return made;
         }, false},
        {"a new file that can be run", plain("x.dat", "[a]\r\nk=old\r\n", fs::perms::owner_all), false},
        {"a picture", plain("bilde", std::string("BM\x3e\0\0\0", 6)), false},
        {"a picture by its name", plain("s.bmp", ""), false},
        {"a sound by its name", plain("kl.wav", "RIFF"), false},
        {"a batch file by its name", plain("stopsnd.bat", ""), false},
        {"a file outside, its new file beside it",
         [&](const fs::path&, const fs::path& outside) {
             writeFile(outside / newFile("victim", owner, 7), ini);
             const std::string path = "../" + outside.filename().string() + "/victim";
             return std::pair{path, path};
         },
         false},
        {"through a folder link that leads outside",
         [&](const fs::path& dir, const fs::path& outside) {
             fs::create_directory_symlink(outside, dir / "out");
             return std::pair<std::string, std::string>{"out/victim", ""};
         },
         false},
        {"a target that is a link",
         [&](const fs::path& dir, const fs::path& outside) {
             fs::create_symlink(outside / "victim", dir / "x.dat");
             writeFile(dir / newFile("x.dat", owner, 7), ini);
             return std::pair<std::string, std::string>{"x.dat", ""};
         },
         false},
        {"a new file that is a link",
         [&](const fs::path& dir, const fs::path& outside) {
             writeFile(dir / "x.dat", "[a]\r\nk=old\r\n");
             fs::create_symlink(outside / "victim", dir / newFile("x.dat", owner, 7));
             return std::pair<std::string, std::string>{"x.dat", ""};
         },
         false},
        {"a new file that is a pipe",
         [&](const fs::path& dir, const fs::path&) {
             writeFile(dir / "x.dat", "[a]\r\nk=old\r\n");
             ::mkfifo((dir / newFile("x.dat", owner, 7)).c_str(), 0600);
             return std::pair<std::string, std::string>{"x.dat", ""};
         },
         false},
        {"an absolute path",
         [&](const fs::path& dir, const fs::path& outside) {
             plain("x.dat", "[a]\r\nk=old\r\n")(dir, outside);
             return std::pair<std::string, std::string>{(dir / "x.dat").string(), ""};
         },
         false},
        {"one of this program's own files", plain(newFile("x.dat", owner, 1), "[a]\r\nk=old\r\n"), false},
    };
    for (const Case& c : cases) {
        TempDir t, outside;
        const fs::path dir = t.path();
        writeFile(outside.path() / "victim", "safe");
        writeFile(dir / "labs.dat", "[a]\r\nk=old\r\n");
        writeFile(dir / newFile("labs.dat", owner, 6), ini);
        auto [path, replaced] = c.make(dir, outside.path());
        const std::set<std::string> outsideBefore = namesIn(outside.path());
        const std::map<std::string, std::string> before = [&] {
            std::map<std::string, std::string> files;
            for (const auto& e : fs::recursive_directory_iterator(dir))
                if (e.is_regular_file() && !e.is_symlink() && e.path().filename().string().rfind(".tuvolk~", 0) != 0)
                    files[fs::relative(e.path(), dir).string()] = readFile(e.path());
            return files;
        }();
        writeFile(dir / listFile("labs.dat", owner), "6\tlabs.dat\n7\t" + path + "\nend\n");

        platform::removeStaleTemporaries(dir);
        EXPECT_EQ(readFile(outside.path() / "victim"), "safe") << c.what;
        EXPECT_EQ(namesIn(outside.path()), outsideBefore) << c.what;
        EXPECT_EQ(readFile(dir / "labs.dat"), c.done ? ini : "[a]\r\nk=old\r\n") << c.what;
        for (const auto& [name, content] : before) {
            const bool changed = c.done && (name == "labs.dat" || name == replaced);
            EXPECT_EQ(readFile(dir / name) == content, !changed) << c.what << ": " << name;
        }
        if (c.done) {
            EXPECT_EQ(readFile(dir / replaced), ini) << c.what;
        }
        for (const auto& e : fs::recursive_directory_iterator(dir)) {  // links and pipes are no new files of ours
            if (e.is_regular_file() && !e.is_symlink()) {
                EXPECT_NE(e.path().filename().string().rfind(".tuvolk~", 0), 0u) << c.what << ": " << e.path();
            }
        }
    }
}

// ---- a folder that takes no new files

// A shared install: the folder is another account's, the save and data files are the player's.
// A file there that may be written is changed in place, whole; a new file cannot be made and a
// read-only one stays. Standard error says once a folder that a kill can cut a change short.
TEST(Files, AFolderThatTakesNoNewFilesHasItsWritableFilesChangedInPlace) {
    TempDir t;
    const fs::path dir = t.path() / "kopiigs";
    fs::create_directory(dir);
    testing_support::openToOthers(t.path());
    writeFile(dir / "spele.sag", "[a]\nk=old and longer than the new\n");
    writeFile(dir / "galv.dat", "[b]\nk=old\n");
    writeFile(dir / "ro.dat", "[c]\nk=old\n");
    fs::permissions(dir / "ro.dat", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    struct stat before {};
    ::stat((dir / "spele.sag").c_str(), &before);
    const auto [result, said] = testing_support::asAnotherAccount(dir, {dir / "spele.sag", dir / "galv.dat", dir / "ro.dat"}, [&] {
        platform::setProgramFolder(dir);
        std::string r;
        platform::FileStamp stamp;
        r += platform::replaceFile(dir / "spele.sag", "[a]\nk=1\n", &stamp) ? "saved " : "not saved ";
        r += stamp == platform::fileState(dir / "spele.sag").stamp ? "stamp " : "other stamp ";
        std::vector<platform::Replacement> step(3);
        step[0].path = dir / "spele.sag";
        step[0].content = "[a]\nk=2\n";
        step[1].path = dir / "galv.dat";
        step[1].content = "[b]\nk=2\n";
        step[2].path = dir / "jauns.dat";
        step[2].content = "[n]\nk=2\n";
        platform::replaceFiles(step);
        for (const auto& s : step) r += s.replaced ? "replaced " : "kept ";
        r += platform::replaceFile(dir / "ro.dat", "x") ? "ro written" : "ro kept";
        return r;
    });
    EXPECT_EQ(result, "saved stamp replaced replaced kept ro kept");
    EXPECT_EQ(readFile(dir / "spele.sag"), "[a]\nk=2\n");
    EXPECT_EQ(readFile(dir / "galv.dat"), "[b]\nk=2\n");
    EXPECT_EQ(readFile(dir / "ro.dat"), "[c]\nk=old\n");
    struct stat after {};
    ::stat((dir / "spele.sag").c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);  // the same file, written over
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"spele.sag", "galv.dat", "ro.dat"}));
    const std::string folderText = dir.string();
    std::size_t times = 0;
    for (std::size_t at = said.find(folderText); at != std::string::npos; at = said.find(folderText, at + 1)) ++times;
    EXPECT_EQ(times, 1u) << said;
    EXPECT_NE(said.find("kill"), std::string::npos) << said;
}

// ---- long names

namespace {

// Names of the files made in a folder, as the kernel reports them.
class MadeIn {
public:
    explicit MadeIn(const fs::path& folder) : fd_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC)) {
        if (fd_ >= 0) ::inotify_add_watch(fd_, folder.c_str(), IN_CREATE);
    }
    ~MadeIn() {
        if (fd_ >= 0) ::close(fd_);
    }
    std::vector<std::string> take() {
        std::vector<std::string> names;
        alignas(inotify_event) char buffer[16384];
        for (ssize_t n; fd_ >= 0 && (n = ::read(fd_, buffer, sizeof buffer)) > 0;)
            for (char* at = buffer; at < buffer + n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(at);
                if (e->len > 0) names.emplace_back(e->name);
                at += sizeof(inotify_event) + e->len;
            }
        return names;
    }

private:
    int fd_;
};

std::string repeated(const std::string& piece, std::size_t times) {
    std::string out;
    for (std::size_t i = 0; i < times; ++i) out += piece;
    return out;
}

}  // namespace

// Every name a folder takes can be saved: a name too long to take the new file's usual name
// beside it (up to 255 bytes, Latvian letters of two bytes too) is replaced and made all the
// same, and what a killed run leaves of it is its own to a start-up.
TEST(Files, NamesUpToTheLongestAFolderTakesAreReplaced) {
    struct Case {
        const char* what;
        std::string name;
    };
    const Case cases[] = {
        {"200 letters", repeated("a", 196) + ".sag"},
        {"235 letters", repeated("a", 231) + ".sag"},
        {"236 letters", repeated("a", 232) + ".sag"},
        {"247 letters", repeated("a", 243) + ".dat"},
        {"255 letters", repeated("a", 251) + ".sag"},
        {"117 Latvian letters", repeated("ā", 115) + ".sag"},
        {"118 Latvian letters", repeated("ā", 116) + ".sag"},
        {"127 Latvian letters and one", repeated("ž", 125) + "a.sag"},
        {"one and 127 Latvian letters", "a" + repeated("ņ", 125) + ".sag"},
        {"254 bytes of Latvian letters", repeated("ķ", 125) + ".sa"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_LE(c.name.size(), 255u);
        TempDir t;
        ProgramFolderAt here(t.path());
        MadeIn made(t.path());
        ASSERT_TRUE(platform::replaceFile(t.path() / c.name, "[a]\nk=1\n"));
        ASSERT_TRUE(platform::replaceFile(t.path() / c.name, "[a]\nk=2\n"));
        EXPECT_EQ(readFile(t.path() / c.name), "[a]\nk=2\n");
        std::vector<platform::Replacement> step(2);
        step[0].path = t.path() / c.name;
        step[0].content = "[a]\nk=3\n";
        step[1].path = t.path() / ("b" + c.name.substr(1));
        step[1].content = "[b]\nk=3\n";
        platform::replaceFiles(step);
        EXPECT_TRUE(step[0].replaced && step[1].replaced);
        EXPECT_EQ(readFile(t.path() / c.name), "[a]\nk=3\n");
        EXPECT_EQ(namesIn(t.path()), (std::set<std::string>{c.name, "b" + c.name.substr(1)}));

        // What a run killed in the middle of a step leaves, under this process's id while it
        // replaces nothing: a whole rename list is carried out, a lone new file removed.
        std::string newOfA, newOfB;
        for (const std::string& n : made.take()) {
            if (n.rfind(".tuvolk~", 0) != 0 || n.size() < 4 || n.substr(n.size() - 4) != ".new") continue;
            (n[8] == 'b' ? newOfB : newOfA) = n;  // no case's name begins with "b"
        }
        ASSERT_FALSE(newOfA.empty());
        ASSERT_FALSE(newOfB.empty());
        const std::string stem = newOfB.substr(0, newOfB.size() - 4);
        const std::string number = stem.substr(stem.rfind('.') + 1);
        writeFile(t.path() / newOfA, "[a]\nk=lone\n");
        writeFile(t.path() / newOfB, "[b]\nk=4\n");
        writeFile(t.path() / (".tuvolk~x." + std::to_string(::getpid()) + ".renames"),
                  number + "\tb" + c.name.substr(1) + "\nend\n");
        EXPECT_EQ(platform::removeStaleTemporaries(t.path()), 2);
        EXPECT_EQ(readFile(t.path() / ("b" + c.name.substr(1))), "[b]\nk=4\n");
        EXPECT_EQ(readFile(t.path() / c.name), "[a]\nk=3\n");
        EXPECT_EQ(namesIn(t.path()), (std::set<std::string>{c.name, "b" + c.name.substr(1)}));
    }
}
