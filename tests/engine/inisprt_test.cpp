#include "INISprt.h"

#include "files.h"
#include "test_files.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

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

TEST_F(IniFiles, ReadRules) {
    const std::string longValue(300, 'v');
    const std::string longDefault(300, 'd');
    struct Case {
        const char* what;
        std::string content;
        const char* section;
        const char* key;
        std::string deflt;
        std::string expected;
    };
    const Case cases[] = {
        {"section case", "[viskas]\r\nskats=mezs\r\n", "Viskas", "skats", "-", "mezs"},
        {"key case", "[vispar]\r\nnauda=12\r\n", "vispar", "NAUDA", "-", "12"},
        {"value trimmed", "[a]\r\nskats=   vieta   \r\n", "a", "skats", "-", "vieta"},
        {"tabs trimmed", "[a]\r\nk=\t x\ty \t\r\n", "a", "k", "-", "x\ty"},
        {"only blanks is empty", "[a]\r\nx=   \r\n", "a", "x", "-", ""},
        {"empty value", "[a]\r\nx=\r\n", "a", "x", "-", ""},
        {"long value cut", "[a]\r\nk=" + longValue + "\r\n", "a", "k", "-",
         longValue.substr(0, 254)},
        {"long default cut", "[a]\r\n", "a", "k", longDefault, longDefault.substr(0, 254)},
        {"missing key", "[a]\r\nk=1\r\n", "a", "j", "dflt", "dflt"},
        {"missing section", "[a]\r\nk=1\r\n", "b", "k", "dflt", "dflt"},
        {"blanks around =", "[a]\r\n  Xg 1  =  5 \r\n", "a", "Xg 1", "-", "5"},
        {"blank inside key matters", "[a]\r\nXg1=5\r\n", "a", "Xg 1", "-", "-"},
        {"= inside value", "[a]\r\nk=b=c\r\n", "a", "k", "-", "b=c"},
        {"line without =", "[a]\r\nk\r\n", "a", "k", "-", "-"},
        {"comment line", "[a]\r\n;k=1\r\n", "a", "k", "-", "-"},
        {"key before any section", "k=1\r\n[a]\r\n", "a", "k", "-", "-"},
        {"key of the next section", "[a]\r\n[b]\r\nk=1\r\n", "a", "k", "-", "-"},
        {"LF line ends", "[a]\nk=1\nm=2\n", "a", "m", "-", "2"},
        {"mixed line ends", "[a]\r\nk=1\nm=2\r\n", "a", "m", "-", "2"},
        {"no line end at the end", "[a]\r\nk=last", "a", "k", "-", "last"},
        {"blanks in header", "  [ a ]  \r\nk=1\r\n", "a", "k", "-", "1"},
        {"text after ]", "[a] note\r\nk=1\r\n", "a", "k", "-", "1"},
        {"header without ]", "[a]\r\n[b\r\nk=1\r\n", "a", "k", "-", "1"},
        {"duplicate key: first", "[a]\r\nk=1\r\nK=2\r\n", "a", "k", "-", "1"},
        {"duplicate section: first", "[a]\r\nk=1\r\n[A]\r\nk=2\r\n", "a", "k", "-", "1"},
        {"names asked with blanks", "[a]\r\nk=1\r\n", " a ", " k ", "-", "1"},
        {"empty file", "", "a", "k", "dflt", "dflt"},
    };
    int n = 0;
    for (const Case& c : cases) {  // a file per case: rewriting one in place may keep its stamp
        const std::string name = "data" + std::to_string(n++) + ".ini";
        put(name, c.content);
        EXPECT_EQ(ReadIni(dataPath(name), c.section, c.key, c.deflt), c.expected) << c.what;
    }
}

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

TEST_F(IniFiles, WriteRules) {
    struct Case {
        const char* what;
        std::string before;
        const char* section;
        const char* key;
        std::string value;
        std::string after;
    };
    const Case cases[] = {
        {"replaced in place", "[a]\r\nk=1\r\nm=2\r\n", "a", "k", "9", "[a]\r\nk=9\r\nm=2\r\n"},
        {"file's spelling of the key kept", "[A]\r\n  Key = 1 \r\n", "a", "KEY", "2",
         "[A]\r\n  Key=2\r\n"},
        {"new key after the last key of its section",
         "[a]\r\nk=1\r\n\r\n[b]\r\nx=1\r\n", "A", "n", "2",
         "[a]\r\nk=1\r\nn=2\r\n\r\n[b]\r\nx=1\r\n"},
        {"new key into a section without keys", "[a]\r\n[b]\r\n", "a", "k", "1",
         "[a]\r\nk=1\r\n[b]\r\n"},
        {"missing section at the end", "[a]\r\nk=1\r\n", "b", "x", "1",
         "[a]\r\nk=1\r\n[b]\r\nx=1\r\n"},
        {"LF file stays LF", "[a]\nk=1\n", "a", "n", "2", "[a]\nk=1\nn=2\n"},
        {"LF file, new section", "[a]\nk=1\n", "b", "x", "1", "[a]\nk=1\n[b]\nx=1\n"},
        {"last line without line end", "[a]\r\nk=1", "a", "n", "2", "[a]\r\nk=1\r\nn=2\r\n"},
        {"last line without line end, new section", "[a]\nk=1", "b", "x", "1",
         "[a]\nk=1\n[b]\nx=1\n"},
        {"replacing the last line keeps its missing line end", "[a]\r\nk=1", "a", "k", "22",
         "[a]\r\nk=22"},
        {"empty file", "", "a", "k", "1", "[a]\r\nk=1\r\n"},
        {"LF in the value", "[a]\r\n", "a", "k", "ab\ncd", "[a]\r\nk=ab cd\r\n"},
        {"CR LF in the value: two blanks", "[a]\r\n", "a", "k", "ab\r\ncd",
         "[a]\r\nk=ab  cd\r\n"},
        {"a line break cannot add a section", "[a]\r\n", "a", "k", "x\r\n[b]\r\ny=1",
         "[a]\r\nk=x  [b]  y=1\r\n"},
        {"blanks around the value written", "[a]\r\n", "a", "k", " 80 ", "[a]\r\nk= 80 \r\n"},
        {"duplicate key: the first is replaced", "[a]\r\nk=1\r\nk=2\r\n", "a", "k", "3",
         "[a]\r\nk=3\r\nk=2\r\n"},
        {"duplicate section: the first gets the key", "[a]\r\nk=1\r\n[a]\r\nm=2\r\n", "a", "n",
         "3", "[a]\r\nk=1\r\nn=3\r\n[a]\r\nm=2\r\n"},
        {"other lines byte for byte",
         "; head\r\n[a]\r\nodd line\r\n\tk = 1 \r\n; tail\r\n\r\n[b]\nx = 1\r\n", "a", "n", "2",
         "; head\r\n[a]\r\nodd line\r\n\tk = 1 \r\nn=2\r\n; tail\r\n\r\n[b]\nx = 1\r\n"},
        {"a line without = is no key", "[a]\r\nk\r\n", "a", "k", "1", "[a]\r\nk=1\r\nk\r\n"},
    };
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "data" + std::to_string(n++) + ".ini";
        put(name, c.before);
        WriteIni(dataPath(name), c.section, c.key, c.value);
        EXPECT_EQ(get(name), c.after) << c.what;
    }
}

TEST_F(IniFiles, NamesThatWouldBreakTheirLineAreNotWritten) {
    const std::string before = "[a]\r\nk=1\r\n";
    struct Case {
        const char* section;
        const char* key;
    };
    const Case cases[] = {{"a", "k\r\n[b]"}, {"a\n", "k"}, {"a", "x\ny"}, {"x]y", "k"},
                          {"a", "k=v"},      {"a", ";k"},  {"a", " [k"}};
    int n = 0;
    for (const Case& c : cases) {
        const std::string name = "data" + std::to_string(n++) + ".ini";
        put(name, before);
        WriteIni(dataPath(name), c.section, c.key, "2");
        EXPECT_EQ(get(name), before) << c.section << "/" << c.key;
    }
}

// Reading and writing know the same blanks: a key that starts with any of them before "[" or
// ";" would read back as a header or a comment, so it is not written; one before a plain name
// is dropped and the key reads back where it was written.
TEST_F(IniFiles, WritingAndReadingKnowTheSameBlanks) {
    const std::string before = "[a]\r\nk=1\r\n";
    int n = 0;
    for (char blank : {' ', '\t', '\v', '\f'}) {
        const std::string b(1, blank);
        const std::string what = "blank " + std::to_string(static_cast<int>(blank));
        for (const std::string& key : {b + "[s]x", b + ";x", b + b + "[s]"}) {
            const std::string name = "refused" + std::to_string(n++) + ".ini";
            put(name, before);
            WriteIni(dataPath(name), "a", key, "2");
            EXPECT_EQ(get(name), before) << what;
        }

        const std::string name = "kept" + std::to_string(n++) + ".ini";
        put(name, before);
        WriteIni(dataPath(name), "a", b + "x" + b, "2");
        WriteIni(dataPath(name), "a", "y", "3");
        EXPECT_EQ(ReadIni(dataPath(name), "a", "x", "-"), "2") << what;
        EXPECT_EQ(ReadIni(dataPath(name), "a", "y", "-"), "3") << what;

        // Read side: the blank before a header or a comment is passed over as well.
        const std::string read = "read" + std::to_string(n++) + ".ini";
        put(read, "[a]\r\n" + b + ";k=9\r\nk=1\r\n" + b + "[b]\r\nk=2\r\n");
        EXPECT_EQ(ReadIni(dataPath(read), "a", "k", "-"), "1") << what;
        EXPECT_EQ(ReadIni(dataPath(read), "b", "k", "-"), "2") << what;
    }
}

TEST_F(IniFiles, MissingFileIsCreatedWithOneSectionAndKey) {
    WriteIni(dataPath("sinifile.sag"), "vispar", "nauda", "0");
    EXPECT_EQ(get("sinifile.sag"), "[vispar]\r\nnauda=0\r\n");
    EXPECT_EQ(ReadIni(dataPath("sinifile.sag"), "VISPAR", "Nauda", "-"), "0");
}

TEST_F(IniFiles, ValueIsStoredWholeButReadAsAtMost254) {
    const std::string value(300, 'x');
    WriteIni(dataPath("d.ini"), "a", "k", value);
    EXPECT_EQ(get("d.ini"), "[a]\r\nk=" + value + "\r\n");
    EXPECT_EQ(ReadIni(dataPath("d.ini"), "a", "k", ""), value.substr(0, 254));
}

// Latvian letters take two bytes each in the file; the limit counts letters and never splits one.
TEST_F(IniFiles, LatvianLettersCountAsOneCharacterEach) {
    std::string letters;
    for (int i = 0; i < 127; ++i) letters += "\u0101\u0161";  // "āš", 254 letters, 508 bytes
    const struct {
        std::string value, want;
    } cases[] = {
        {"J\u0101nis B\u0113rzi\u0146\u0161", "J\u0101nis B\u0113rzi\u0146\u0161"},
        {letters, letters},
        {letters + "\u017e", letters},
        {std::string(253, 'x') + "\u0101\u0101", std::string(253, 'x') + "\u0101"},
    };
    for (const auto& c : cases) {
        WriteIni(dataPath("d.ini"), "a", "k", c.value);
        EXPECT_EQ(ReadIni(dataPath("d.ini"), "a", "k", ""), c.want) << c.value.size() << " bytes";
    }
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
    WriteIni(dataPath("d.ini"), "a", "k", "2");
    fs::permissions(folder_, fs::perms::owner_all);
    EXPECT_EQ(get("d.ini"), "[a]\r\nk=1\r\n");
    EXPECT_EQ(names(), std::set<std::string>{"d.ini"});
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

struct BatchCase {
    const char* name;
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
    [](const auto& info) { return std::string(info.param.name); });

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
