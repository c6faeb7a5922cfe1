#include "files.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>
#include <utility>
#include <vector>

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
// name no file (""), the original's "Att\Krasts.jpg" in any case stays as written.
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
        // Refused: a ".." part anywhere, absolute paths of this system and the original's.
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

std::set<std::string> namesIn(const fs::path& dir) {
    std::set<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir))
        names.insert(fs::relative(e.path(), dir).string());
    return names;
}

}  // namespace

TEST(Files, ReplaceFileLeavesTheWholeNewContentAndNoNewFile) {
    TempDir t;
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

// Only the new files of replacements whose process has ended go; anything else stays.
TEST(Files, RemoveStaleTemporaries) {
    TempDir t;
    const std::string dead = std::to_string(endedProcess());
    const std::string alive = std::to_string(::getppid());
    const std::string self = std::to_string(::getpid());
    struct Case {
        std::string name;
        bool removed;
    };
    const Case cases[] = {
        {"spele.sag.~" + dead + ".0", true},
        {"Att/buut.dat.~" + dead + ".17", true},        // in a folder below
        {"spele.sag.~" + self + ".3", true},            // this process has not begun one yet
        {"spele.sag.~" + alive + ".0", false},          // a running game's replacement
        {"spele.sag", false},
        {"notes.~" + dead, false},                      // not the shape of one
        {"a.~" + dead + ".x", false},
        {"a.~x.1", false},
        {".~" + dead + ".1", false},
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

// A killed run's rename list: a whole one is carried out, a cut one was never in force; a list
// is data like any other, so only this program's own renames inside the folder are done.
TEST(Files, RenameListsOfAKilledRun) {
    TempDir t, outside;
    const std::string dead = std::to_string(endedProcess());
    const std::string other = std::to_string(endedProcess());
    const fs::path dir = t.path();
    auto list = [&](const std::string& name, const std::vector<std::pair<fs::path, fs::path>>& renames, bool whole) {
        std::string text;
        for (const auto& [temp, target] : renames) text += temp.string() + "\t" + target.string() + "\n";
        if (whole) text += "end\n";
        writeFile(dir / name, text);
    };
    // Whole: the first rename happened before the kill, the second is still to do.
    writeFile(dir / "a.sag", "new a");
    writeFile(dir / "Sub/b.dat", "old b");
    writeFile(dir / ("Sub/b.dat.~" + dead + ".2"), "new b");
    list("a.sag.~" + dead + ".commit",
         {{dir / ("a.sag.~" + dead + ".1"), dir / "a.sag"}, {dir / ("Sub/b.dat.~" + dead + ".2"), dir / "Sub/b.dat"}}, true);
    // Cut short: nothing of it is done, its new file goes.
    writeFile(dir / "c.dat", "old c");
    writeFile(dir / ("c.dat.~" + dead + ".5"), "new c");
    list("c.dat.~" + dead + ".commit", {{dir / ("c.dat.~" + dead + ".5"), dir / "c.dat"}}, false);
    // Hostile: a target outside the folder, a file not named as this program names its own, a
    // new file of another process, a relative path.
    writeFile(outside.path() / "victim", "safe");
    writeFile(outside.path() / ("victim.~" + other + ".1"), "evil");
    writeFile(dir / "evil", "evil");
    writeFile(dir / "d.dat", "old d");
    writeFile(dir / ("d.dat.~" + other + ".1"), "evil");
    list("e.dat.~" + other + ".commit",
         {{outside.path() / ("victim.~" + other + ".1"), outside.path() / "victim"},
          {dir / "evil", dir / "d.dat"},
          {dir / ("d.dat.~" + dead + ".1"), dir / "d.dat"},
          {fs::path("evil"), fs::path("../victim")}},
         true);

    platform::removeStaleTemporaries(dir);
    EXPECT_EQ(readFile(dir / "a.sag"), "new a");
    EXPECT_EQ(readFile(dir / "Sub/b.dat"), "new b");
    EXPECT_EQ(readFile(dir / "c.dat"), "old c");
    EXPECT_EQ(readFile(outside.path() / "victim"), "safe");
    EXPECT_EQ(readFile(dir / "d.dat"), "old d");
    EXPECT_EQ(namesIn(dir), (std::set<std::string>{"a.sag", "Sub", "Sub/b.dat", "c.dat", "evil", "d.dat"}));
}
