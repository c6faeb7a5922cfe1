// A world copied from someone else is outside input: no path that its data or its scripts name
// reaches a file outside the program folder, neither to write nor to read. The program folder
// of these tests is a folder inside the test's own, so that "outside" can be watched.
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "cases.h"
#include "peak_memory.h"
#include "started_game.h"

namespace {

namespace fs = std::filesystem;

class HostileWorld : public StartedGame {
protected:
    fs::path outside;  // the test's own folder, removed with all it holds

    void SetUp() override {
        StartedGame::SetUp();
        outside = dir;
        dir = outside / "spele";
        fs::create_directories(dir);
        platform::setProgramFolder(dir);
        writeOutside("victim.sh", "#!/bin/sh\necho sveiks\n");
        writeOutside("secret.ini", "[s]\nk=noslepums\n");
        writeOutside("lietas.dat", "[nazis]\napraksts=Svesh nazis\nbilde=\\nazis.bmp\n");
        writeOutside("speleescaped.sag", "[mainigie]\nT=svesha\n");
        fs::create_directories(dir / "Att");  // a path may go down into it and up again
    }
    void writeOutside(const std::string& name, const std::string& text) { testing_support::writeFile(outside / name, text); }
    // Every file outside the program folder with its content.
    std::map<std::string, std::string> outsideFiles() const { return testing_support::filesBelow(outside, dir); }
    // The world file with one entry changed, as a hostile world would have it.
    void worldEntry(const std::string& section, const std::string& entry) {
        std::string text = read("speele.tvk");
        const std::string key = entry.substr(0, entry.find('=') + 1);
        const std::size_t at = text.find("\n" + key);
        if (at != std::string::npos) text.erase(at + 1, text.find('\n', at + 1) - at);
        text.insert(text.find("[" + section + "]\r\n") + section.size() + 4, entry + "\r\n");
        testing_support::writeFile(dir / "speele.tvk", text);
    }
};

// ---------------------------------------------------------------- scripts

struct ScriptCase {
    const char* what;
    std::vector<std::string> lines;
};

class HostileScript : public HostileWorld, public ::testing::WithParamInterface<ScriptCase> {};

TEST_P(HostileScript, WritesNothingOutsideTheProgramFolder) {
    start();
    const auto before = outsideFiles();
    run(GetParam().lines);
    EXPECT_FALSE(app.ended()) << GetParam().what;
    EXPECT_EQ(outsideFiles(), before) << GetParam().what;
    EXPECT_FALSE(exists("PWNED"));
}

// In an assigned value "/" divides, so "../" can stand only in a target or a condition.
const ScriptCase hostileScripts[] = {
    {"a file part with ../", {"#../victim.sh\\x\\y#=x;touch PWNED"}},
    {"a file part that is ..", {"#..\\victim.sh\\x\\y#=x"}},
    {"a new file beside the folder", {"#../out.ini\\s\\k#=v"}},
    {"the file part from a variable", {"[p]=..\\out.ini", "#[p]\\s\\k#=v"}},
    {"down and up again past the folder", {"[p]=Att\\..\\..\\out.ini", "#[p]\\s\\k#=v"}},
};

INSTANTIATE_TEST_SUITE_P(Lines, HostileScript, ::testing::ValuesIn(hostileScripts));

TEST_F(HostileWorld, AbsolutePathsInAReferenceStoreNothingAnywhere) {
    start();
    const auto before = outsideFiles();
    const std::string abs = (outside / "abs.ini").string();
    for (const std::string& target : std::vector<std::string>{abs, "\\\\host\\share\\abs.ini", "C:\\abs.ini", "c:abs.ini"}) {
        run({"#" + target + "\\s\\k#=v"});
        EXPECT_EQ(outsideFiles(), before) << target;
    }
    EXPECT_FALSE(fs::exists(dir / fs::path(abs).relative_path()));
    EXPECT_FALSE(fs::exists(dir / "host"));
    EXPECT_FALSE(fs::exists(dir / "C:"));
    EXPECT_FALSE(fs::exists(dir / "c:abs.ini"));
}

struct ReadCase {
    const char* what;
    std::vector<std::string> lines;
    const char* value;  // of T
};

class HostileRead : public HostileWorld, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(HostileRead, ReadsOnlyInsideTheProgramFolder) {
    start();
    write("Att/Dati.ini", "[s]\nk=iekshaa\n");
    EXPECT_EQ(run(GetParam().lines), GetParam().value) << GetParam().what;
}

const ReadCase hostileReads[] = {
    {"..\\ reads as a missing file", {"[T]=#..\\secret.ini\\s\\k#"}, ""},
    {"from a variable", {"[p]=..\\secret.ini", "[T]=#[p]\\s\\k#"}, ""},
    {"down and up again", {"[p]=Att\\..\\..\\secret.ini", "[T]=#[p]\\s\\k#"}, ""},
    {"../ in a condition's reference", {"ja (#../secret.ini\\s\\k#=noslepums);", "[T]=ja", "ne", "[T]=nee", "+++"}, "nee"},
    // Windows-style paths keep working: "\" separators, any letter case.
    {"a file in a folder, through a variable", {"[p]=Att\\Dati.ini", "[T]=#[p]\\s\\k#"}, "iekshaa"},
    {"a file in a folder, other letter case", {"[p]=att\\DATI.ini", "[T]=#[p]\\s\\k#"}, "iekshaa"},
};

INSTANTIATE_TEST_SUITE_P(Lines, HostileRead, ::testing::ValuesIn(hostileReads));

TEST_F(HostileWorld, SoundsNamedOutsideAreNotPlayed) {
    start();
    const std::size_t first = sound->calls.size();
    run({"skana(..\\victim.sh)", "fskana(Att\\..\\..\\victim.sh)", "skana(Skanas\\Zvans.WAV)"});
    std::vector<std::string> waves;
    for (std::size_t i = first; i < sound->calls.size(); ++i)
        if (sound->calls[i].what == "wave") waves.push_back(sound->calls[i].file);
    // A refused sound is played as a missing one: by no file at all.
    EXPECT_EQ(waves, (std::vector<std::string>{"", "", path("Skanas\\Zvans.WAV")}));
}

TEST_F(HostileWorld, AnIndexOutsideIsAMissingIndex) {
    extraMainData = "[navfaila]\nbilde=skats.bmp\ndaudzums=0\nnavfailakom0=[T]=[T]+navfaila\n";
    start();
    writeOutside("cits.tvk", "[index]\ngalv_dat=..\\galv.dat\nskats=sakums\n");
    EXPECT_EQ(run({"-=>..\\cits.tvk"}), "navfaila");
    EXPECT_EQ(pamati::activeView, "navfaila");
}

// A script that doubles a reply line and a hand forty times in one run, then shows the line as
// its message: a gigabyte text in thirty lines, were joined texts not cut.
TEST_F(HostileWorld, TextsDoubledLineByLineStayWithinMemory) {
    SKATS& s = start();
    std::vector<std::string> lines = {"[TEICA]=aa", "[ROKA]=ab"};
    for (int i = 0; i < 40; ++i) {
        lines.push_back("[TEICA]=[TEICA]+[TEICA]");
        lines.push_back("[ROKA]=[ROKA]+[ROKA]");
    }
    lines.push_back("zin-[TEICA]");
    lines.push_back(mark("ok"));
    const long before = testing_support::maxRssMiB();
    EXPECT_EQ(run(lines), "ok");
    EXPECT_FALSE(app.ended());
    EXPECT_TRUE(s.Info.Visible);
    EXPECT_EQ(s.Info.Caption.size(), 65534u);
    EXPECT_EQ(pamati::actingItem.size(), 65535u);
    EXPECT_LT(testing_support::maxRssMiB() - before, 100 + testing_support::kFreedMemoryHeldMiB);
}

// ---------------------------------------------------------------- pictures

struct PictureCase {
    const char* what;
    const char* bilde;
    bool shown;  // else the view cannot be entered, as with a missing picture
};

class HostilePicture : public HostileWorld, public ::testing::WithParamInterface<PictureCase> {};

TEST_P(HostilePicture, AViewPictureOutsideIsAMissingPicture) {
    extraMainData = std::string("[cits]\nbilde=") + GetParam().bilde + "\ndaudzums=0\n";
    start();
    writePicture("Att/Krasts.bmp");
    writeOutside("krasts.bmp", read("Att/Krasts.bmp"));
    forms::testBackend().msgBoxResponder = [](const forms::MsgBoxInfo&) { return forms::vbOK; };
    run({"->cits"});
    EXPECT_EQ(app.endedByError(), !GetParam().shown) << GetParam().what;
    if (GetParam().shown) {
        EXPECT_EQ(pamati::activeView, "cits");
    }
}

const PictureCase hostilePictures[] = {
    {"beside the folder", "..\\krasts.bmp", false},
    {"down and up again", "Att\\..\\..\\krasts.bmp", false},
    {"an absolute path", "/etc/hostname", false},
    {"Windows style", "Att\\Krasts.bmp", true},
    {"Windows style, any case", "att\\KRASTS.BMP", true},
    {"Windows style with its own leading separator", "\\Att\\Krasts.bmp", true},
};

INSTANTIATE_TEST_SUITE_P(Values, HostilePicture, ::testing::ValuesIn(hostilePictures));

// ---------------------------------------------------------------- the world file

TEST_F(HostileWorld, ASaveNamedOutsideIsNeitherReadNorWritten) {
    writeGame();
    worldEntry("current", "sinifile=..\\speleescaped");
    const auto before = outsideFiles();
    app.dispatch([] { forms::the<FONS>(); });
    ASSERT_FALSE(app.ended());
    // The variables would be read from the save: the one outside is not.
    EXPECT_EQ(forms::the<SKATS>().evaluateText("[T]"), "");
    run({"[X]=1", "#sinifile\\s\\k#=v", "#prog_dat\\s\\k#=v"});
    app.dispatch([] { forms::Unload<SKATS>(); });  // the closing saves
    EXPECT_EQ(outsideFiles(), before);
    EXPECT_FALSE(exists("speleescaped.sag"));
}

struct TokenCase {
    const char* entry;     // in [index] of the world file
    const char* token;
};

class HostileToken : public HostileWorld, public ::testing::WithParamInterface<TokenCase> {};

TEST_P(HostileToken, AFileOutsideIsNeitherReadNorWrittenThroughItsToken) {
    writeGame();
    worldEntry("index", GetParam().entry);
    const auto before = outsideFiles();
    app.dispatch([] { forms::the<FONS>(); });
    ASSERT_FALSE(app.ended());
    const std::string token = GetParam().token;
    EXPECT_EQ(run({"[T]=#" + token + "\\nazis\\apraksts#", "#" + token + "\\nazis\\x#=1"}), "") << token;
    EXPECT_EQ(outsideFiles(), before) << token;
}

const TokenCase hostileTokens[] = {
    {"prieks=..\\lietas.dat", "prieks"},
    {"buut_dat=..\\lietas.dat", "buut_dat"},
    {"runas_dat=../lietas.dat", "runas_dat"},
};

INSTANTIATE_TEST_SUITE_P(Entries, HostileToken, ::testing::ValuesIn(hostileTokens));


// ---------------------------------------------------------------- symbolic links

// A world may bring symbolic links. One that leads out of the program folder, to a file or a
// folder, dangling or not, is refused as a ".." part is, for reading and for writing (the
// closing's saves too); one that stays inside the folder works as the file it leads to.
struct LinkCase : cases::Named {
    std::vector<std::pair<std::string, std::string>> links;  // name in the folder -> target ("@": outside)
    std::string worldEntry;                                   // "section|entry", or ""
    std::vector<std::string> lines;
    const char* value;  // of T ("-" when the save itself cannot be kept)
    const char* kept = "";  // a line that Att/Dati.ini holds after the close
};

class HostileLink : public HostileWorld, public ::testing::WithParamInterface<LinkCase> {};

TEST_P(HostileLink, LeadsNowhereOutsideAndWorksInside) {
    const LinkCase& c = GetParam();
    const std::string& what = c.name;
    writeGame();
    fs::create_directories(outside / "dati");
    writeOutside("dati/x.ini", "[s]\nk=aarpusee\n");
    writeOutside("profile", "export PATH=/bin\n");
    write("Att/Dati.ini", "[s]\nk=iekshaa\n");
    for (const auto& [name, target] : c.links)
        fs::create_symlink(target[0] == '@' ? outside / target.substr(1) : fs::path(target), dir / name);
    if (!c.worldEntry.empty())
        worldEntry(c.worldEntry.substr(0, c.worldEntry.find('|')), c.worldEntry.substr(c.worldEntry.find('|') + 1));
    const auto before = outsideFiles();
    app.dispatch([] { forms::the<FONS>(); });
    ASSERT_FALSE(app.ended()) << what;
    const std::string value = run(c.lines);
    if (std::string(c.value) != "-") { EXPECT_EQ(value, c.value) << what; }
    app.dispatch([] { forms::Unload<SKATS>(); });  // the closing saves
    EXPECT_EQ(outsideFiles(), before) << what;
    EXPECT_FALSE(fs::exists(outside / "nav.ini")) << what;
    for (const auto& [name, target] : c.links) EXPECT_TRUE(fs::is_symlink(dir / name)) << what << ": " << name;
    if (*c.kept) { EXPECT_NE(read("Att/Dati.ini").find(c.kept), std::string::npos) << what; }
}

const LinkCase hostileLinks[] = {
    {"the save is a link to a file outside", {{"spele.sag", "../profile"}}, "", {"[X]=$(touch PWNED)"}, "-"},
    {"the save by an absolute link", {{"spele.sag", "@profile"}}, "", {"[X]=1"}, "-"},
    {"the save in a folder that is a link out", {{"dati", "../dati"}}, "current|sinifile=dati\\Speele", {"[X]=1"}, "-"},
    {"a data file in a folder link", {{"dati", "../dati"}},
     "", {"[T]=#dati/x.ini\\s\\k#", "#dati/x.ini\\s\\k#=v", "#DATI/jauns.ini\\s\\k#=v"}, ""},
    {"a data file that is a link", {{"lietas.dat", "../dati/x.ini"}}, "index|prieks=lietas.dat",
     {"[T]=#prieks\\s\\k#", "#prieks\\s\\k#=v", "#lietas.dat\\s\\j#=v"}, ""},
    {"a dangling link out", {{"tukshs.ini", "../nav.ini"}}, "", {"#tukshs.ini\\s\\k#=v", "[T]=#tukshs.ini\\s\\k#"}, ""},
    {"a link in a folder up and out", {{"Att/ara", "../../dati"}}, "", {"#Att/ara/x.ini\\s\\k#=v", "[p]=att\\ARA\\x.ini", "[T]=#[p]\\s\\k#"}, ""},
    // Inside the folder links work.
    {"a file link inside", {{"iekshaa.ini", "Att/Dati.ini"}}, "", {"#iekshaa.ini\\s\\j#=2", "[T]=#IEKSHAA.ini\\s\\k#"}, "iekshaa", "j=2"},
    {"a folder link inside", {{"mape", "Att"}}, "", {"#mape/Dati.ini\\s\\j#=3", "[p]=MAPE\\dati.ini", "[T]=#[p]\\s\\k#"}, "iekshaa", "j=3"},
    {"the save is a link inside", {{"spele.sag", "Att/Dati.ini"}}, "", {"[T]=ja"}, "ja", "T=ja"},
};

INSTANTIATE_TEST_SUITE_P(Links, HostileLink, ::testing::ValuesIn(hostileLinks), cases::byName);

// The save reached through a link inside the folder is the file the link leads to.
TEST_F(HostileWorld, ASaveLinkedInsideIsKeptThroughTheLink) {
    writeGame();
    write("saglabaats/spele.sag", "[mainigie]\n");
    fs::create_symlink("saglabaats/spele.sag", dir / "spele.sag");
    app.dispatch([] { forms::the<FONS>(); });
    run({"[X]=7"});
    app.dispatch([] { forms::Unload<SKATS>(); });
    EXPECT_TRUE(fs::is_symlink(dir / "spele.sag"));
    EXPECT_NE(read("saglabaats/spele.sag").find("X=7"), std::string::npos);
}

TEST_F(HostileWorld, AViewPictureLinkedOutsideIsAMissingPicture) {
    extraMainData = "[ara]\nbilde=ara.bmp\ndaudzums=0\n[iekshaa]\nbilde=ieksha.bmp\ndaudzums=0\n";
    start();
    writePicture("Att/Krasts.bmp");
    writeOutside("krasts.bmp", read("Att/Krasts.bmp"));
    fs::create_symlink("../krasts.bmp", dir / "ara.bmp");
    fs::create_symlink("Att/Krasts.bmp", dir / "ieksha.bmp");
    forms::testBackend().msgBoxResponder = [](const forms::MsgBoxInfo&) { return forms::vbOK; };
    run({"->iekshaa"});
    EXPECT_EQ(pamati::activeView, "iekshaa");
    run({"->ara"});
    EXPECT_TRUE(app.endedByError());
}

}  // namespace
