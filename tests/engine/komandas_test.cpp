// The world commands: where each takes its argument from and what it changes.
#include "world_view_fixture.h"

namespace {

using Kom = void (SKATS::*)();

// Adds nothing to WorldView; every test leans on its helpers (command, skats, sound, path, write,
// read, bag, bagEntry, dir) for the world folder and the forms.
class WorldCommands : public WorldView {};

TEST_F(WorldCommands, SoundArgumentsAreBracketedOrTheRestOfTheLine) {
    struct Case { Kom kom; const char* keyword; const char* line; const char* file; bool loop; };
    // The argument ends at the first ")", so "zvans.wav)x.wav)" still plays zvans.wav. With no ")"
    // at all, the rest of the line is taken. A blank after ")" is dropped, and a backslash inside
    // the name is kept.
    const Case cases[] = {
        {&SKATS::kom_skana, "skana(", "skana(zvans.wav)", "zvans.wav", false},
        {&SKATS::kom_skana, "skana(", "skana(zvans.wav)x.wav)", "zvans.wav", false},
        {&SKATS::kom_skana, "skana(", "skana(zvans.wav", "zvans.wav", false},  // no ")"
        {&SKATS::kom_fskana, "fskana(", "fskana(lietus.wav)", "lietus.wav", true},
        {&SKATS::kom_fskana, "fskana(", "fskana(skana\\lietus.wav) ", "skana\\lietus.wav", true},
    };
    for (const auto& c : cases) {
        // All cases share one fixture, so each check reads the sound state the latest command
        // left; the trace names the line that failed.
        SCOPED_TRACE(c.line);
        command(c.kom, c.keyword, c.line);
        EXPECT_TRUE(skats().run.commandDone);
        EXPECT_EQ(sound->playingWave, path(c.file));
        EXPECT_EQ(sound->waveLooping, c.loop);
    }
}

TEST_F(WorldCommands, VolumeIsReadLenientlyAndHeldTo0To100) {
    const std::pair<const char*, int> cases[] = {
        {"skal+(50)", 50}, {"skal+(abc)", 0}, {"skal+(150)", 100}, {"skal+(-5)", 0}, {"skal+( 7 )x", 7},
        {"skal+(40000)", 100},
    };
    for (auto [line, volume] : cases) {
        SCOPED_TRACE(line);
        command(&SKATS::kom_skal, "skal+(", line);
        EXPECT_EQ(sound->volume(), volume);
    }
}

TEST_F(WorldCommands, SilencingLeavesTheLineOpen) {
    command(&SKATS::kom_klusumu, "klusumu!", "klusumu!");
    // Unlike the sound commands, the line is not marked done, so the commands after it still run;
    // the stop is the last call the sound double saw.
    EXPECT_FALSE(skats().run.commandDone);
    EXPECT_EQ(sound->calls.back().what, "stopwave");
}

TEST_F(WorldCommands, ScreensGetTheirBracketedName) {
    struct Case { Kom kom; const char* keyword; const char* line; const char* opened; };
    // "tirgus(tirgotajs)x" shows that text after ")" is ignored; a missing ")" for kaste still
    // opens "lade".
    const Case cases[] = {
        {&SKATS::kom_kars, "kars(", "kars(vilks)", "KARS vilks"},
        {&SKATS::kom_tirgus, "tirgus(", "tirgus(tirgotajs)x", "Tirgus tirgotajs"},
        {&SKATS::kom_kaste, "kaste(", "kaste(lade)", "Kaste lade kaste"},  // a new screen is a chest
        {&SKATS::kom_kaste, "kaste(", "kaste(lade", "Kaste lade kaste"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The opponent is set to a different name and the screens are closed first, so a value
        // left by the previous case cannot make this one pass.
        pamati::currentOpponent = "iepriekseejais";
        closeScreens();
        command(c.kom, c.keyword, c.line);
        EXPECT_EQ(openedScreen(), c.opened);  // the fight knows its opponent when it opens
    }
}

TEST_F(WorldCommands, MessageIsConvertedAndTimedByItsLengthBeforeConversion) {
    SKATS& s = skats();
    command(&SKATS::kom_zin, "zin-", "zin-Shodien");
    EXPECT_EQ(s.Info.Caption, "Šodien");
    // The interval comes from the raw "Shodien", 7 characters, not the converted "Šodien" with 6:
    // 7 × 69 + 1 = 484.
    EXPECT_EQ(s.laiksZin.Interval, 7 * 69 + 1);
    EXPECT_TRUE(s.paklaji.Visible);
    soma& bag = forms::the<soma>();
    // "-" marks the bag's caption, so the next check can prove a hidden bag is not written to.
    bag.Tinfo.Caption = "-";
    command(&SKATS::kom_zin, "zin-", "zin-Labdien");
    EXPECT_EQ(bag.Tinfo.Caption, "-");  // the bag is hidden
    bag.Show();
    command(&SKATS::kom_zin, "zin-", "zin-Labdien, celjotaaj");
    // Once the bag is shown it gets the converted text too: "lj" became "ļ" and "aa" became "ā".
    EXPECT_EQ(bag.Tinfo.Caption, "Labdien, ceļotāj");

    command(&SKATS::kom_beigtInfo, "beigt-info", "beigt-info");
    // Ending the message drops the timer to 1, so one step of the test backend fires it and hides
    // the carpet.
    EXPECT_EQ(s.laiksZin.Interval, 1);
    forms::testBackend().advance(1);
    EXPECT_FALSE(s.paklaji.Visible);
}

TEST_F(WorldCommands, ViewSwitchEndsAtTheBar) {
    write("galv.dat", "[A]\nbilde=v.bmp\n[mezs]\nbilde=v.bmp\n");
    pamati::requestedView = "A";
    skats().uzskats();
    // Only "mezs", the text before "|", names the view.
    command(&SKATS::kom_skats, "->", "->mezs|zin-Labdien");
    EXPECT_EQ(pamati::activeView, "mezs");
    EXPECT_EQ(skats().run.next.waiting, Continuation::Waiting::None);  // consumed by the resumption
    // The switch is also stored in the save under Viskas/skats.
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "Viskas", "skats", "?"), "mezs");
}

TEST_F(WorldCommands, IndexSwitchSetsThePathsOrEntersTheMissingFileView) {
    write("galv.dat", "[navfaila]\nbilde=v.bmp\n");
    write("cits.tvk", "[index]\ngalv_dat=galv2.dat\nbuut_dat=b2.dat\nkast_dat=k2.dat\nrunas_dat=r2.dat\n"
                      "prieks=p2.dat\nskats=saakums\n");
    write("galv2.dat", "[saakums]\nbilde=v.bmp\n");
    // nav.tvk does not exist, so the game enters the [navfaila] view of the current galv.dat,
    // keeps its paths and leaves no index name.
    command(&SKATS::kom_indekss, "-=>", "-=>nav.tvk");
    EXPECT_EQ(pamati::activeView, "navfaila");
    EXPECT_EQ(pamati::mainDataFilePath, path("galv.dat"));
    EXPECT_EQ(pamati::indexFileName, "");

    // "|x" is cut off the file name; each path then comes from its own key in cits.tvk.
    command(&SKATS::kom_indekss, "-=>", "-=>cits.tvk|x");
    EXPECT_EQ(pamati::indexFileName, "cits.tvk");
    EXPECT_EQ(pamati::mainDataFilePath, path("galv2.dat"));
    EXPECT_EQ(pamati::creaturesFilePath, path("b2.dat"));
    EXPECT_EQ(pamati::chestsFilePath, path("k2.dat"));
    EXPECT_EQ(pamati::dialogueFilePath, path("r2.dat"));
    EXPECT_EQ(pamati::itemsFilePath, path("p2.dat"));
    // cits.tvk has no save entry, so the save path stays on spele.sag.
    EXPECT_EQ(pamati::saveFilePath, path("spele.sag"));
    EXPECT_EQ(pamati::activeView, "saakums");
}

TEST_F(WorldCommands, HandsHideAndShowAgain) {
    // The background window runs the start-up when it is created.
    write("index.tvk", "[index]\nindex=index.tvk\ngalv_dat=galv.dat\nskats=A\n");
    write("galv.dat", "[A]\nbilde=v.bmp\n");
    FONS& fons = forms::the<FONS>();
    // The command toggles the hands: the first call hides both and the second shows them again.
    command(&SKATS::kom_nosleept, "-nosleept-", "-nosleept-");
    EXPECT_FALSE(fons.rokaKreisah.Visible);
    EXPECT_FALSE(fons.rokaLabah.Visible);
    command(&SKATS::kom_nosleept, "-nosleept-", "-nosleept-");
    EXPECT_TRUE(fons.rokaKreisah.Visible);
    EXPECT_TRUE(fons.rokaLabah.Visible);
}

TEST_F(WorldCommands, ReplaceInTheBag) {
    struct Case { const char* line; int entry; const char* at5; const char* at9; const char* pag1; };
    // The argument stops at ";" or a blank. Only entry 5, the first "nazis", is replaced.
    // Replacing an item with itself writes pag1=1 to the save copy. An unknown item, or a line
    // with no ",", changes nothing.
    const Case cases[] = {
        {"aizvieto:nazis,cirvis", 5, "cirvis", "nazis", "?"},
        {"aizvieto:nazis,cirvis;x", 5, "cirvis", "nazis", "?"},
        {"aizvieto:nazis,cirvis asa", 5, "cirvis", "nazis", "?"},
        {"aizvieto:nazis,nazis", 5, "nazis", "nazis", "1"},
        {"aizvieto:kirvis,nazis", -1, "nazis", "nazis", "?"},
        {"aizvieto:nazis", -1, "nazis", "nazis", "?"},  // no ",": passed over
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // Each case starts without spele.sag and with the bag refilled, so no case inherits
        // another's changes.
        std::filesystem::remove(dir / "spele.sag");
        bag({{5, "nazis"}, {9, "nazis"}});
        command(&SKATS::kom_aizvieto, "aizvieto:", c.line);
        EXPECT_EQ(bagEntry(5), c.at5);
        EXPECT_EQ(bagEntry(9), c.at9);
        EXPECT_EQ(ReadIni(pamati::saveCopyFilePath, "maini", "pag1", "?"), c.pag1);
    }
}

TEST_F(WorldCommands, PutIntoTheBag) {
    bag({{1, "maize"}});
    command(&SKATS::kom_somah, "somah:", "somah:siers");
    // The new item goes to the entry after the last one in use, 1, so it lands in 2.
    EXPECT_EQ(bagEntry(2), "siers");
    EXPECT_TRUE(skats().paklaji.Visible);
}

TEST_F(WorldCommands, ClockStepsAreNumberStepSuffixAndCommand) {
    // The fields are clock number, blank, step suffix, blank, command. Two blanks mean an empty
    // suffix, so the step is stored as "solis". ":>2 1 ->mezs" stores it as "solis1".
    command(&SKATS::kom_laiksSolis, ":laiks:>", ":laiks:>2  zin-Labdien, draugs");
    command(&SKATS::kom_laiksSolis, ":>", ":>2 1 ->mezs");
    command(&SKATS::kom_laiksSolis, "laiks:>", "laiks:>2");  // no blanks: passed over
    const std::string f = pamati::mainDataFilePath;
    EXPECT_EQ(ReadIni(f, "pulkstenis2", "solis", "?"), "zin-Labdien, draugs");
    EXPECT_EQ(ReadIni(f, "pulkstenis2", "solis1", "?"), "->mezs");
    // The step count is written with a leading blank, as " 2".
    EXPECT_NE(read("galv.dat").find("skaits= 2\r\n"), std::string::npos);
}

TEST_F(WorldCommands, OneAlarmTimerPerClockNumber) {
    SKATS& s = skats();
    command(&SKATS::kom_laiks, "laiks(", "laiks(60000)0");
    // The clock number ends at the blank, and each timer is kept under its number in pamatlaiks;
    // the save copy marks every started clock with 1.
    command(&SKATS::kom_laiks, "laiks(", "laiks(500)3 x");
    ASSERT_TRUE(s.pamatlaiks.count(0) && s.pamatlaiks.count(3));
    EXPECT_EQ(s.pamatlaiks[0]->Interval, 60000);
    EXPECT_TRUE(s.pamatlaiks[0]->Enabled);
    EXPECT_EQ(s.pamatlaiks[3]->Interval, 500);
    EXPECT_EQ(ReadIni(pamati::saveCopyFilePath, "laiks", "laiks0", "?"), "1");
    EXPECT_EQ(ReadIni(pamati::saveCopyFilePath, "laiks", "laiks3", "?"), "1");
    // Reusing clock 3 retunes the timer already kept under that number rather than adding a third.
    command(&SKATS::kom_laiks, "laiks(", "laiks(700)3");
    EXPECT_EQ(s.pamatlaiks.size(), 2u);
    EXPECT_EQ(s.pamatlaiks[3]->Interval, 700);
}

TEST_F(WorldCommands, ItemUseLinesOverwriteTheListFromTheTop) {
    write("galv.dat", "[A]\natslegakom0=zin-a\natslegakom1=zin-b\natslegakom2=zin-c\natslegakom3=stop\n");
    pamati::activeView = "A";
    SKATS& s = skats();
    s.Komandu_liste.Clear();
    for (const char* l : {"izm(atslega)", "o1", "o2", "o3", "o4"}) s.Komandu_liste.AddItem(l);
    command(&SKATS::kom_izm, "izm(", "izm(atslega)");
    // The view's atslegakom lines overwrite the list from entry 0 until "stop"; o3 and o4 below
    // them are kept.
    EXPECT_EQ(s.Komandu_liste.items(), (std::vector<std::string>{"zin-a", "zin-b", "zin-c", "o3", "o4"}));
    command(&SKATS::kom_izm, "izm(", "izm(nekas)");
    // An item with no lines in the view blanks only entry 0.
    EXPECT_EQ(s.Komandu_liste.List(0), "");
    EXPECT_EQ(s.Komandu_liste.List(1), "zin-b");
}

TEST_F(WorldCommands, ConversationRemembersTheLine) {
    write("runa.dat", "[Janis]\nsaka=Sveiks\n");
    SKATS& s = skats();
    s.run.commandIndex = 4;
    command(&SKATS::kom_runa, "runa(", "runa(Janis)");
    EXPECT_EQ(pamati::talkPartner, "Janis");
    // The current command index is kept, so the script resumes after the talk at the same line.
    EXPECT_EQ(s.run.next.resumeIndex, 4);
}

TEST_F(WorldCommands, ConversationInItsViewTakesThePartnerFromItsOwnLine) {
    write("galv.dat", "[krogs]\nbilde=v.bmp\ndaudzums=1\nkrogskom0=zin-Krogaa\nkrogskom1=[x]=1\n");
    write("runa.dat", "[Janis]\nsaka=Sveiks\n");
    SKATS& s = skats();
    s.conversationView = "krogs";
    command(&SKATS::kom_rnab, "rnab(", "rnab(Janis)x");
    EXPECT_TRUE(s.run.commandDone);
    // The conversation view is entered and its entry script run before the talk, yet the partner
    // still comes from the rnab line.
    EXPECT_EQ(pamati::activeView, "krogs");  // entered first, its entry script run
    EXPECT_EQ(pamati::talkPartner, "Janis");  // not cut from the entry script's last line
    EXPECT_EQ(s.Info.Caption, "Sveiks");
    EXPECT_TRUE(s.burblis.Visible);
}

TEST_F(WorldCommands, MovieStartsAtStepZeroAtOnce) {
    write("galv.dat", "[sapnis]\nsolis0=zin-Tu sapnoji\nsolis1=zin-otrais\n");
    SKATS& s = skats();
    s.movieStep = 5;
    command(&SKATS::kom_filma, "filma(", "filma(sapnis)x");
    EXPECT_TRUE(s.run.commandDone);
    EXPECT_EQ(s.movieSection, "sapnis");
    // A movie always restarts at step 0 and shows solis0 at once, whatever step an earlier movie
    // reached.
    EXPECT_EQ(s.movieStep, 0);
    EXPECT_EQ(s.Info.Caption, "Tu sapnoji");
}

}  // namespace
