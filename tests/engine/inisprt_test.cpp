#include "INISprt.h"

#include "cases.h"
#include "files.h"
#include "other_account.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <linux/fs.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// A fresh program folder per test.
class IniFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_FALSE(folder_.empty());
        platform::setProgramFolder(folder_);
    }

    // The path the game would build: program folder & "\" & name.
    std::string dataPath(const std::string& name) const {
        return platform::programFolderText() + "\\" + name;
    }
    void put(const std::string& name, const std::string& bytes) const { testing_support::writeFile(folder_ / name, bytes); }
    std::string get(const std::string& name) const { return testing_support::readFile(folder_ / name); }
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& e : fs::directory_iterator(folder_))
            result.insert(e.path().filename().string());
        return result;
    }

    testing_support::TempDir temp_{"inisprt-"};
    const fs::path& folder_ = temp_.path();
};

// ---- Reading ----

TEST_F(IniFiles, MissingFileOrFolderGivesTheDefault) {
    EXPECT_EQ(ReadIni(dataPath("nav.ini"), "a", "k", "!!!!error!!!"), "!!!!error!!!");
    EXPECT_EQ(ReadIni(dataPath("nav\\nav.ini"), "a", "k", "nekas"), "nekas");
    EXPECT_EQ(ReadIni("", "a", "k", "0"), "0");
    EXPECT_TRUE(names().empty());
}

TEST_F(IniFiles, NameWithoutFolderIsInTheProgramFolder) {
    put("config.tvk", "[uzstaad]\r\nVlas=150\r\n");
    EXPECT_EQ(ReadIni("config.tvk", "uzstaad", "Vlas", "100"), "150");
    WriteIni("index.tvk", "index", "index", "galv.tvk");
    EXPECT_EQ(get("index.tvk"), "[index]\r\nindex=galv.tvk\r\n");
}

TEST_F(IniFiles, FileNameMatchesWithoutRegardToCase) {
    put("Galv.DAT", "[a]\r\nk=1\r\n");
    EXPECT_EQ(ReadIni(dataPath("galv.dat"), "a", "k", "-"), "1");
    WriteIni(dataPath("GALV.dat"), "a", "k", "2");
    EXPECT_EQ(ReadIni(dataPath("galv.dat"), "a", "k", "-"), "2");
    EXPECT_EQ(names(), std::set<std::string>{"Galv.DAT"});
}

// ---- Writing ----

// A name that would break its line stores nothing: the file keeps its bytes, a missing one is not
// made.
TEST_F(IniFiles, ARefusedNameTouchesNoFile) {
    const std::string before = "[a]\r\nk=1\r\n";
    put("d.ini", before);
    WriteIni(dataPath("d.ini"), "a", "k\r\n[b]", "2");
    WriteIni(dataPath("new.ini"), "x]y", "k", "2");
    EXPECT_EQ(get("d.ini"), before);
    EXPECT_EQ(names(), std::set<std::string>{"d.ini"});
}

TEST_F(IniFiles, MissingFileIsCreatedWithOneSectionAndKey) {
    WriteIni(dataPath("sinifile.sag"), "vispar", "nauda", "0");
    EXPECT_EQ(get("sinifile.sag"), "[vispar]\r\nnauda=0\r\n");
    EXPECT_EQ(ReadIni(dataPath("sinifile.sag"), "VISPAR", "Nauda", "-"), "0");
}

TEST_F(IniFiles, ReadOnlyFileIsNotReplacedAndNoTempFileStays) {
    const std::string before = "[a]\r\nk=1\r\n";
    put("ro.ini", before);
    fs::permissions(folder_ / "ro.ini", fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(ReadIni(dataPath("ro.ini"), "a", "k", "-"), "1");  // cached before the write

    WriteIni(dataPath("ro.ini"), "a", "k", "2");
    WriteIni(dataPath("ro.ini"), "b", "n", "3");

    EXPECT_EQ(get("ro.ini"), before);
    EXPECT_EQ(ReadIni(dataPath("ro.ini"), "a", "k", "-"), "1");
    EXPECT_EQ(ReadIni(dataPath("ro.ini"), "b", "n", "-"), "-");
    EXPECT_EQ(fs::status(folder_ / "ro.ini").permissions(),
              fs::perms::owner_read | fs::perms::group_read);
    EXPECT_EQ(names(), std::set<std::string>{"ro.ini"});
}

TEST_F(IniFiles, UnwritableFolderOrMissingFolderStoresNothing) {
    WriteIni(dataPath("nav\\x.ini"), "a", "k", "1");
    EXPECT_TRUE(names().empty());

    if (::geteuid() == 0) GTEST_SKIP() << "root writes into any folder";
    put("d.ini", "[a]\r\nk=1\r\n");
    fs::permissions(folder_, fs::perms::owner_read | fs::perms::owner_exec);
    WriteIni(dataPath("new.ini"), "a", "k", "2");
    fs::permissions(folder_, fs::perms::owner_all);
    // No file is made there; d.ini itself would be written in place (see the shared install below).
    EXPECT_EQ(names(), std::set<std::string>{"d.ini"});
}

// A shared install: the program folder is another account's, the save the player's. Each write
// reaches the save in place; a file that is not there yet cannot be made.
TEST_F(IniFiles, AFolderOfAnotherAccountStillTakesWritesToTheFilesInIt) {
    testing_support::TempDir t{"inisprt-shared-"};
    const fs::path dir = t.path() / "spele";
    testing_support::writeFile(dir / "spele.sag", "[vispar]\r\nnauda=5\r\n");
    testing_support::openToOthers(t.path());
    const auto [result, said] = testing_support::asAnotherAccount(dir, {dir / "spele.sag"}, [&] {
        platform::setProgramFolder(dir);
        const std::string save = platform::programPath("spele.sag");
        WriteIni(save, "vispar", "nauda", "7");
        {
            IniBatch step;
            WriteIni(save, "vispar", "skats", "krasts");
            WriteIni(platform::programPath("jauns.dat"), "a", "k", "1");
        }
        return ReadIni(save, "vispar", "nauda", "-") + " " + ReadIni(save, "vispar", "skats", "-") + " " +
               ReadIni(platform::programPath("jauns.dat"), "a", "k", "-");
    });
    EXPECT_EQ(result, "7 krasts -");
    EXPECT_EQ(testing_support::readFile(dir / "spele.sag"), "[vispar]\r\nnauda=7\r\nskats=krasts\r\n");
    EXPECT_FALSE(fs::exists(dir / "jauns.dat"));
    EXPECT_NE(said.find(dir.string()), std::string::npos) << said;
}

TEST_F(IniFiles, WriteKeepsPermissions) {
    put("d.ini", "[a]\r\nk=1\r\n");
    // Group write is what a usual umask would take away from a new file.
    const auto perms = fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                       fs::perms::group_write;
    fs::permissions(folder_ / "d.ini", perms);
    WriteIni(dataPath("d.ini"), "a", "k", "2");
    EXPECT_EQ(get("d.ini"), "[a]\r\nk=2\r\n");
    EXPECT_EQ(fs::status(folder_ / "d.ini").permissions(), perms);
    EXPECT_EQ(names(), std::set<std::string>{"d.ini"});
}

// A name read once and then given another file in its place (by a program outside, while the
// game runs) is found afresh: a link or a folder link put there cannot lead a later read out of
// the program folder, by the INI reader or by the platform's own lookup.
struct SwapCase : cases::Named {
    std::function<void(const fs::path& dir, const fs::path& outside)> swap;
    const char* value;  // what a read gives afterwards ("-": nothing)
};

class SwappedAfterARead : public ::testing::TestWithParam<SwapCase> {};

TEST_P(SwappedAfterARead, IsLookedUpAgain) {
    testing_support::TempDir t{"inisprt-swap-"};
    const fs::path dir = t.path() / "spele", outside = t.path() / "ara";
    testing_support::writeFile(dir / "Dati" / "a.ini", "[s]\r\nk=iekshaa\r\n");
    testing_support::writeFile(dir / "Cits" / "a.ini", "[s]\r\nk=cits\r\n");
    testing_support::writeFile(outside / "a.ini", "[s]\r\nk=aarpusee\r\n");
    const fs::path oldFolder = platform::programFolder();
    platform::setProgramFolder(dir);
    const std::string name = platform::programPath("dati\\A.INI");
    auto platformRead = [&] {  // the value after "k=", or "-"
        std::string content;
        platform::FileStamp stamp;
        const fs::path p = platform::resolvePath(name);
        if (p.empty() || !platform::readWholeFile(p, content, stamp)) return std::string("-");
        const std::size_t from = content.find("k=") + 2;
        return content.substr(from, content.find('\r', from) - from);
    };
    ASSERT_EQ(ReadIni(name, "s", "k", "-"), "iekshaa");
    ASSERT_EQ(platformRead(), "iekshaa");
    GetParam().swap(dir, outside);
    EXPECT_EQ(ReadIni(name, "s", "k", "-"), GetParam().value);
    EXPECT_EQ(platformRead(), GetParam().value);
    platform::setProgramFolder(oldFolder);
}

const SwapCase swapCases[] = {
    {"FileForALinkOut",
     [](const fs::path& dir, const fs::path& outside) {
         fs::remove(dir / "Dati" / "a.ini");
         fs::create_symlink(outside / "a.ini", dir / "Dati" / "a.ini");
     },
     "-"},
    {"FolderForAFolderLinkOut",
     [](const fs::path& dir, const fs::path&) {
         fs::rename(dir / "Dati", dir / "Vecs");
         fs::create_symlink("../ara", dir / "Dati");
     },
     "-"},
    {"FileForALinkInside",
     [](const fs::path& dir, const fs::path&) {
         fs::remove(dir / "Dati" / "a.ini");
         fs::create_symlink("../Cits/a.ini", dir / "Dati" / "a.ini");
     },
     "cits"},
    {"FileForAnotherFile",
     [](const fs::path& dir, const fs::path&) {
         testing_support::writeFile(dir / "Dati" / "jauns.ini", "[s]\r\nk=jauns\r\n");
         fs::rename(dir / "Dati" / "jauns.ini", dir / "Dati" / "a.ini");
     },
     "jauns"},
};

INSTANTIATE_TEST_SUITE_P(Names, SwappedAfterARead, ::testing::ValuesIn(swapCases), cases::byName);

// While another program swaps the data folder for a link out as fast as it can, the INI layer
// and its memory of paths neither read nor write anything outside.
TEST(IniSwaps, AFolderSwappedForALinkWhileReadAndWritten) {
    testing_support::TempDir t{"inisprt-race-"};
    const fs::path dir = t.path() / "spele", outside = t.path() / "ara";
    testing_support::writeFile(dir / "Dati" / "a.ini", "[s]\r\nk=iekshaa\r\n");
    testing_support::writeFile(outside / "a.ini", "[s]\r\nk=aarpusee\r\n");
    fs::create_symlink(outside, dir / "saite");
    const fs::path oldFolder = platform::programFolder();
    platform::setProgramFolder(dir);
    const std::string name = platform::programPath("dati\\A.INI");
    ASSERT_EQ(ReadIni(name, "s", "k", "-"), "iekshaa");
    std::atomic<bool> stop{false};
    std::atomic<int> swaps{0};
    std::thread swapper([&] {
        while (!stop)
            if (::renameat2(AT_FDCWD, (dir / "Dati").c_str(), AT_FDCWD, (dir / "saite").c_str(), RENAME_EXCHANGE) == 0)
                ++swaps;
    });
    int outsideReads = 0, insideReads = 0;
    for (auto end = std::chrono::steady_clock::now() + std::chrono::seconds(1); std::chrono::steady_clock::now() < end;) {
        const std::string value = ReadIni(name, "s", "k", "-");
        outsideReads += value == "aarpusee";
        insideReads += value != "-";
        WriteIni(name, "s", "n", std::to_string(insideReads));
    }
    stop = true;
    swapper.join();
    platform::setProgramFolder(oldFolder);
    EXPECT_GT(swaps.load(), 100);
    EXPECT_GT(insideReads, 0);
    EXPECT_EQ(outsideReads, 0);
    EXPECT_EQ(testing_support::readFile(outside / "a.ini"), "[s]\r\nk=aarpusee\r\n");
    std::set<std::string> names;
    for (const auto& e : fs::directory_iterator(outside)) names.insert(e.path().filename().string());
    EXPECT_EQ(names, std::set<std::string>{"a.ini"});
}

TEST_F(IniFiles, WriteThroughASymbolicLinkKeepsTheLink) {
    put("real.ini", "[a]\r\nk=1\r\n");
    fs::create_symlink(folder_ / "real.ini", folder_ / "link.ini");
    WriteIni(dataPath("link.ini"), "a", "k", "2");
    EXPECT_TRUE(fs::is_symlink(folder_ / "link.ini"));
    EXPECT_EQ(get("real.ini"), "[a]\r\nk=2\r\n");
}

// ---- Cache ----

TEST_F(IniFiles, WriteIsSeenByTheNextReadAtOnce) {
    put("d.ini", "[a]\r\nk=1\r\n");
    for (int i = 0; i < 50; ++i) {
        std::string v = std::to_string(i);
        WriteIni(dataPath("d.ini"), "a", "k", v);
        WriteIni(dataPath("d.ini"), "s" + std::to_string(i % 3), "k" + v, " " + v + " ");
        ASSERT_EQ(ReadIni(dataPath("d.ini"), "a", "k", "-"), v);
        ASSERT_EQ(ReadIni(dataPath("d.ini"), "S" + std::to_string(i % 3), "K" + v, "-"), v);
    }
    EXPECT_EQ(ReadIni(dataPath("d.ini"), "s0", "k0", "-"), "0");
    EXPECT_EQ(ReadIni(dataPath("d.ini"), "s2", "k47", "-"), "47");
}

TEST_F(IniFiles, ChangeByAnotherProgramIsNoticed) {
    put("d.ini", "[a]\r\nk=1\r\n");
    ASSERT_EQ(ReadIni(dataPath("d.ini"), "a", "k", "-"), "1");

    put("d.ini", "[a]\r\nk=22\r\n");  // another size
    EXPECT_EQ(ReadIni(dataPath("d.ini"), "a", "k", "-"), "22");

    // Same size, in place; only the modification time tells, by one nanosecond.
    const auto time = fs::last_write_time(folder_ / "d.ini");
    put("d.ini", "[a]\r\nk=33\r\n");
    fs::last_write_time(folder_ / "d.ini", time + std::chrono::nanoseconds(1));
    EXPECT_EQ(ReadIni(dataPath("d.ini"), "a", "k", "-"), "33");

    // A write goes on from the changed file, not from the cached one.
    put("d.ini", "[a]\r\nk=33\r\nm=4\r\n");
    WriteIni(dataPath("d.ini"), "a", "n", "5");
    EXPECT_EQ(get("d.ini"), "[a]\r\nk=33\r\nm=4\r\nn=5\r\n");

    fs::remove(folder_ / "d.ini");
    EXPECT_EQ(ReadIni(dataPath("d.ini"), "a", "k", "gone"), "gone");
}

TEST_F(IniFiles, FileCreatedAfterAMissedReadIsFound) {
    EXPECT_EQ(ReadIni(dataPath("late.ini"), "a", "k", "-"), "-");
    put("LATE.INI", "[a]\r\nk=1\r\n");
    EXPECT_EQ(ReadIni(dataPath("late.ini"), "a", "k", "-"), "1");
}

// ---- Batches ----

struct Write {
    const char *section, *key, *value;
};

struct BatchCase : cases::Named {
    const char* before;  // nullptr: no file
    std::vector<Write> writes;
};

class IniBatchEquivalence : public IniFiles, public ::testing::WithParamInterface<BatchCase> {};

// The same writes, one at a time into one copy and as a batch into another, leave the same bytes.
TEST_P(IniBatchEquivalence, SameBytesAsOneWriteAtATime) {
    const BatchCase& c = GetParam();
    fs::create_directory(folder_ / "single");
    fs::create_directory(folder_ / "batch");
    if (c.before) {
        put("single/d.ini", c.before);
        put("batch/d.ini", c.before);
    }
    for (const Write& w : c.writes) WriteIni(dataPath("single\\d.ini"), w.section, w.key, w.value);
    {
        IniBatch batch;
        for (const Write& w : c.writes) WriteIni(dataPath("batch\\d.ini"), w.section, w.key, w.value);
    }
    EXPECT_EQ(get("batch/d.ini"), get("single/d.ini"));
    EXPECT_EQ(fs::exists(folder_ / "batch/d.ini"), fs::exists(folder_ / "single/d.ini"));
    EXPECT_EQ(fs::directory_iterator(folder_ / "batch") == fs::directory_iterator(), !fs::exists(folder_ / "batch/d.ini"))
        << "a new file was left behind";
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniBatchEquivalence,
    ::testing::Values(
        BatchCase{"new_file", nullptr, {{"a", "k", "1"}, {"b", "m", " 2 "}, {"a", "n", "3"}, {"A", "K", "4"}}},
        BatchCase{"lf_file_kept", "[a]\nk=1\n\n[b]\nm=2", {{"b", "n", "x"}, {"a", "k", "y"}, {"c", "z", ""}}},
        BatchCase{"line_breaks_in_values", "[a]\r\nk=1\r\n", {{"a", "k", "ab\ncd"}, {"a", "j", "\r\n"}}},
        BatchCase{"names_refused_between", "[a]\r\nk=1\r\n",
                  {{"a", "k", "2"}, {"a]b", "k", "x"}, {"a", "[k", "x"}, {"a", "k=", "x"}, {"a", "m", "3"}}},
        BatchCase{"duplicates_and_comments", "; note\r\n[a]\r\nk=1\r\n[a]\r\nk=2\r\n;k=3\r\n",
                  {{"a", "k", "9"}, {"a", ";k", "x"}, {"A", "new", "n"}}},
        BatchCase{"same_key_many_times", "[Somas_saturs]\r\nkabata 0=nekas\r\n",
                  {{"Somas_saturs", "kabata 0", "nazis"}, {"Somas_saturs", "kabata 1", "maize"},
                   {"Somas_saturs", "kabata 0", "nekas"}, {"Stringi", "rokapalabi", "nazis"},
                   {"Somas_saturs", "kabata 1", "nekas"}}},
        BatchCase{"nothing_valid", "[a]\r\nk=1\r\n", {{"a\nb", "k", "x"}}}),
    cases::byName);

// Until the batch ends the disk keeps the old file; reads meanwhile see the new values.
TEST_F(IniFiles, BatchIsOneReplacementAndItsReadsSeeItsWrites) {
    put("d.ini", "[a]\r\nk=1\r\n");
    const std::string before = get("d.ini");
    struct stat st0 {};
    ::stat((folder_ / "d.ini").c_str(), &st0);
    {
        IniBatch outer;
        WriteIni(dataPath("d.ini"), "a", "k", "2");
        WriteIni(dataPath("new.ini"), "x", "y", "z");
        {
            IniBatch inner;
            WriteIni(dataPath("D.INI"), "b", "m", "3");
        }
        EXPECT_EQ(ReadIni(dataPath("d.ini"), "a", "k", "-"), "2");
        EXPECT_EQ(ReadIni(dataPath("d.ini"), "B", "M", "-"), "3");
        EXPECT_EQ(ReadIni(dataPath("new.ini"), "x", "y", "-"), "z");
        // Nothing on the disk yet, even after the inner batch ended.
        EXPECT_EQ(get("d.ini"), before);
        EXPECT_EQ(names(), std::set<std::string>{"d.ini"});
    }
    EXPECT_EQ(get("d.ini"), "[a]\r\nk=2\r\n[b]\r\nm=3\r\n");
    EXPECT_EQ(get("new.ini"), "[x]\r\ny=z\r\n");
    EXPECT_EQ(names(), (std::set<std::string>{"d.ini", "new.ini"}));
    struct stat st1 {};
    ::stat((folder_ / "d.ini").c_str(), &st1);
    EXPECT_NE(st0.st_ino, st1.st_ino) << "replaced, not written in place";
    EXPECT_EQ(ReadIni(dataPath("d.ini"), "a", "k", "-"), "2");
}

// The same refusals as one write at a time; a batch that could not be written leaves no file.
TEST_F(IniFiles, BatchRefusesWhatASingleWriteRefuses) {
    put("ro.ini", "[a]\r\nk=1\r\n");
    fs::permissions(folder_ / "ro.ini", fs::perms::owner_read);
    {
        IniBatch batch;
        WriteIni(dataPath("ro.ini"), "a", "k", "2");
        WriteIni(dataPath("nav\\x.ini"), "a", "k", "1");
        EXPECT_EQ(ReadIni(dataPath("ro.ini"), "a", "k", "-"), "1");
    }
    EXPECT_EQ(get("ro.ini"), "[a]\r\nk=1\r\n");
    EXPECT_EQ(ReadIni(dataPath("nav\\x.ini"), "a", "k", "-"), "-");
    EXPECT_EQ(names(), std::set<std::string>{"ro.ini"});
}

// Inside a batch a file is found as on the disk: by the same lookup without regard to letter
// case, also when the batch created it; a write the disk would refuse is not kept in memory
// either. Each sequence gives the same reads and leaves the same files in one batch, one write
// at a time, and split over two batches (as over two starts of the game).
struct Step {
    const char* file;  // relative to the world's folder
    const char *section, *key;
    const char* value;  // nullptr: a read
};

struct SequenceCase : cases::Named {
    std::vector<std::string> folders;  // made first
    std::vector<std::pair<std::string, std::string>> files;  // and these files
    std::vector<Step> steps;
    std::vector<std::string> reads;  // what the reads give
    std::vector<std::string> readOnly = {};
};

class IniBatchLookup : public IniFiles, public ::testing::WithParamInterface<SequenceCase> {
protected:
    enum class Way { oneBatch, noBatch, twoBatches };

    // Runs the sequence in a world folder of its own; gives the reads.
    std::vector<std::string> play(const std::string& world, Way way) {
        const SequenceCase& c = GetParam();
        fs::create_directory(folder_ / world);
        for (const std::string& f : c.folders) fs::create_directories(folder_ / world / f);
        for (const auto& [name, bytes] : c.files) put(world + "/" + name, bytes);
        for (const std::string& name : c.readOnly) fs::permissions(folder_ / world / name, fs::perms::owner_read);
        std::vector<std::string> reads;
        auto step = [&](const Step& s) {
            const std::string path = dataPath(world + "\\" + s.file);
            if (s.value) WriteIni(path, s.section, s.key, s.value);
            else reads.push_back(ReadIni(path, s.section, s.key, "-"));
        };
        const std::size_t half = c.steps.size() / 2;
        if (way == Way::noBatch) {
            for (const Step& s : c.steps) step(s);
        } else if (way == Way::oneBatch) {
            IniBatch batch;
            for (const Step& s : c.steps) step(s);
        } else {
            {
                IniBatch first;
                for (std::size_t i = 0; i < half; ++i) step(c.steps[i]);
            }
            IniBatch second;
            for (std::size_t i = half; i < c.steps.size(); ++i) step(c.steps[i]);
        }
        return reads;
    }
    // Every file of the world folder below it, with its bytes.
    std::map<std::string, std::string> files(const std::string& world) const {
        std::map<std::string, std::string> out;
        for (const auto& e : fs::recursive_directory_iterator(folder_ / world))
            if (e.is_regular_file()) out[fs::relative(e.path(), folder_ / world).string()] = testing_support::readFile(e.path());
        return out;
    }
};

TEST_P(IniBatchLookup, SameReadsAndFilesInOneBatchAsOnTheDisk) {
    const SequenceCase& c = GetParam();
    EXPECT_EQ(play("single", Way::noBatch), c.reads);
    EXPECT_EQ(play("two", Way::twoBatches), c.reads);
    EXPECT_EQ(play("one", Way::oneBatch), c.reads);
    EXPECT_EQ(files("one"), files("single"));
    EXPECT_EQ(files("two"), files("single"));
}

INSTANTIATE_TEST_SUITE_P(
    Table, IniBatchLookup,
    ::testing::Values(
        SequenceCase{"new_file_named_in_another_case",
                     {},
                     {},
                     {{"jauns.dat", "a", "k", "7"},
                      {"JAUNS.DAT", "a", "k", nullptr},
                      {"JAUNS.DAT", "a", "m", "8"},
                      {"Jauns.Dat", "A", "M", nullptr},
                      {"jauns.dat", "a", "k", nullptr}},
                     {"7", "8", "7"}},
        SequenceCase{"new_file_in_a_folder_named_in_another_case",
                     {"Dati"},
                     {},
                     {{"dati\\x.ini", "a", "k", "1"}, {"DATI\\X.INI", "a", "m", "2"}, {"Dati/x.INI", "a", "k", nullptr},
                      {"dati\\X.ini", "a", "m", nullptr}},
                     {"1", "2"}},
        SequenceCase{"existing_file_named_in_another_case",
                     {},
                     {{"Galv.DAT", "[a]\r\nk=1\r\n"}},
                     {{"galv.dat", "a", "k", "2"}, {"GALV.DAT", "a", "k", nullptr}, {"galv.DAT", "b", "m", "3"},
                      {"Galv.dat", "b", "m", nullptr}},
                     {"2", "3"}},
        SequenceCase{"read_before_the_file_is_made",
                     {},
                     {},
                     {{"Late.ini", "a", "k", nullptr}, {"LATE.INI", "a", "k", "5"}, {"late.ini", "a", "k", nullptr}},
                     {"-", "5"}},
        SequenceCase{"missing_folder",
                     {},
                     {},
                     {{"nav\\x.dat", "a", "k", "1"}, {"nav\\x.dat", "a", "k", nullptr}, {"NAV\\X.DAT", "a", "m", "2"},
                      {"nav\\x.dat", "a", "m", nullptr}},
                     {"-", "-"}},
        SequenceCase{"read_only_file",
                     {},
                     {{"ro.ini", "[a]\r\nk=1\r\n"}},
                     {{"ro.ini", "a", "k", "2"}, {"RO.INI", "a", "k", nullptr}, {"ro.ini", "b", "m", "3"},
                      {"ro.ini", "b", "m", nullptr}},
                     {"1", "-"},
                     {"ro.ini"}},
        SequenceCase{"a_folder_where_the_file_would_be",
                     {"mape.ini"},
                     {},
                     {{"mape.ini", "a", "k", "1"}, {"MAPE.INI", "a", "k", nullptr}},
                     {"-"}}),
    cases::byName);

// More files than the cache holds: a batch's changes are never dropped to make room.
TEST_F(IniFiles, BatchKeepsItsChangesWhileTheCacheIsFull) {
    {
        IniBatch batch;
        WriteIni(dataPath("first.ini"), "a", "k", "1");
        for (int i = 0; i < 200; ++i) {
            put("r" + std::to_string(i) + ".ini", "[a]\r\nk=1\r\n");
            ReadIni(dataPath("r" + std::to_string(i) + ".ini"), "a", "k", "");
        }
        EXPECT_EQ(ReadIni(dataPath("first.ini"), "a", "k", "-"), "1");
    }
    EXPECT_EQ(get("first.ini"), "[a]\r\nk=1\r\n");
}

}  // namespace
