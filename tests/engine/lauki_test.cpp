// The hit-test of a click and the built-in actions of the field kinds.
#include "random.h"
#include "world_view_fixture.h"

namespace {

// Each helper sets the shared pamati state or the SKATS fields that the view's methods read, then
// calls the method, so what a test wrote to galv.dat beforehand decides the outcome.
class Fields : public WorldView {
protected:
    // Clicks at (x, y) on the view shown; true when a field was hit.
    bool clickAt(int x, int y, const std::string& acting = "nekas") {
        SKATS& s = skats();
        s.clickX = x;
        s.clickY = y;
        pamati::actingItem = acting;
        return s.meklee();
    }
    // Asks for the view through requestedView and lets uzskats enter it; tests that need only the
    // click set activeView directly instead.
    void showView(const std::string& view) {
        pamati::requestedView = view;
        skats().uzskats();
    }
    // Sheet captions are text, so LenientNumber turns them into the numbers the expectations
    // compare.
    double sheetNumber(const char* name) { return pamati::LenientNumber(sheet(name).Caption); }
};

TEST_F(Fields, HighestNumberWinsEdgesBelongToTheFieldKeysNeedTheBlank) {
    write("galv.dat",
          "[A]\nbilde=v.bmp\nlauk_sk=3\n"
          "Xg 3=100\nYg 3=100\nXp 3=200\nYp 3=200\nPalama 3=trijs\n"
          "Xg2=120\nYg2=120\nXp2=400\nYp2=400\nPalama 2=divi\n"
          "Xg 1=150\nYg 1=150\nXp 1=300\nYp 1=300\nPalama 1=viens\n");
    showView("A");
    struct Case { int x, y; const char* id; };
    // Field 2's keys "Xg2" to "Yp2" lack the blank and are not read, so it is hit only at (0,0),
    // and (250,250) goes to field 1. Fields 3 and 1 overlap from 150 to 200, where the higher
    // number 3 wins. Both boxes include their edges: (100,100) and (300,300) hit, while (90,160)
    // and (301,300) miss.
    const Case cases[] = {
        {160, 160, "trijs"}, {250, 250, "viens"}, {200, 200, "trijs"}, {100, 100, "trijs"},
        {300, 300, "viens"}, {90, 160, nullptr}, {301, 300, nullptr}, {0, 0, "divi"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + "," + std::to_string(c.y));
        // Reset before each click so that a miss, which leaves fieldId alone, shows as "-".
        pamati::fieldId = "-";
        EXPECT_EQ(clickAt(c.x, c.y), c.id != nullptr);
        EXPECT_EQ(pamati::fieldId, c.id ? c.id : "-");
    }
}

TEST_F(Fields, TheFieldCountIsReadStrictly) {
    // Blanks around the count are accepted, but trailing or non-numeric text throws rather than
    // being read leniently as LenientNumber would, which gives 1 for "1x".
    const std::pair<const char*, bool> cases[] = {{" 1 ", true}, {"1", true}, {"1x", false}, {"abc", false}};
    for (auto [count, ok] : cases) {
        SCOPED_TRACE(count);
        write("galv.dat", std::string("[A]\nbilde=v.bmp\nlauk_sk=") + count +
                              "\nXp 1=10\nYp 1=10\nPalama 1=p\n");
        pamati::activeView = "A";
        if (ok) EXPECT_TRUE(clickAt(5, 5));
        else EXPECT_THROW(clickAt(5, 5), forms::RuntimeError);
    }
}

TEST_F(Fields, AHitLoadsTheTaskLinesUpToTheirCount) {
    // uzdevumu_sk=1 loads the lines numbered 0 through 1, so the count is the last index and
    // durviskom2 is left out.
    write("galv.dat",
          "[A]\nbilde=v.bmp\nlauk_sk=1\nXp 1=10\nYp 1=10\nPalama 1=durvis\nSuga 1=zirgs\n"
          "durvisuzdevumu_sk=1\ndurviskom0=zin-a\ndurviskom1=zin-b\ndurviskom2=zin-c\n");
    showView("A");
    ASSERT_TRUE(clickAt(10, 10));
    EXPECT_EQ(pamati::fieldKind, "zirgs");
    EXPECT_EQ(skats().Komandu_liste.items(), (std::vector<std::string>{"zin-a", "zin-b"}));
}

TEST_F(Fields, APassageOpensWithItsKeyOrWithoutOne) {
    struct Case { const char* key; const char* acting; const char* view; };
    // Keys compare case-sensitively, so "Atslega" is not opened by "atslega". A key of "nekas" or
    // an empty key opens for any acting item.
    const Case cases[] = {
        {"atslega", "atslega", "B"}, {"atslega", "nazis", "A"}, {"nekas", "nazis", "B"},
        {"", "zaglis", "B"}, {"Atslega", "atslega", "A"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.acting);
        write("galv.dat", std::string("[A]\nbilde=v.bmp\nlauk_sk=1\nXp 1=10\nYp 1=10\nPalama 1=p\n"
                                      "Suga 1=paareja\npaareja 1=B\npaarejas_atsleega 1=") +
                              c.key + "\n[B]\nbilde=v.bmp\n");
        showView("A");
        clickAt(5, 5, c.acting);
        EXPECT_EQ(pamati::activeView, c.view);
    }
}

class Chests : public Fields {
protected:
    // Each call rewrites both files: field f of kind kaste names its chest lade through
    // f::kastes_vaards, and kast.dat's lade section holds the key, the lock skill and its level.
    // closeScreens clears what the previous case opened, so openedScreen reflects only the next
    // click.
    void chest(const std::string& key, const std::string& skill, const std::string& level) {
        write("galv.dat", "[A]\nbilde=v.bmp\nlauk_sk=1\nXp 1=10\nYp 1=10\nPalama 1=f\nSuga 1=kaste\n"
                          "f::kastes_vaards=lade\n");
        write("kast.dat", "[lade]\nkastes_vaards=Lade\nkastes_atsleega=" + key + "\nkastes_prasme=" + skill +
                              "\nkastes_liimenis=" + level + "\n");
        pamati::activeView = "A";
        closeScreens();
    }
};

TEST_F(Chests, KeysAndLockSkills) {
    struct Case {
        const char *key, *skill, *acting;
        bool opens;
        const char* keyAfter;
    };
    // A chest keyed "nekas" or with an empty key opens for any item, whatever its skill. Opening
    // with the right key rewrites the key to "nekas". A wrong item leaves the chest keyed and
    // shut, and so does "zaglis" against a keyed chest with skill Meistars.
    const Case cases[] = {
        {"nekas", "Zaglis", "nazis", true, "nekas"},
        {"", "", "nazis", true, ""},
        {"atslega", "", "atslega", true, "nekas"},
        {"atslega", "", "nazis", false, "atslega"},
        {"atslega", "Meistars", "zaglis", false, "atslega"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.key) + " / " + c.skill + " / " + c.acting);
        chest(c.key, c.skill, "3");
        ASSERT_TRUE(clickAt(1, 1, c.acting));
        EXPECT_EQ(openedScreen(), c.opens ? "Kaste lade kaste" : "");
        EXPECT_EQ(ReadIni(pamati::chestsFilePath, "lade", "kastes_atsleega", "?"), c.keyAfter);
    }
    // Opened once with its key, it opens with anything.
    chest("atslega", "", "3");
    clickAt(1, 1, "atslega");
    // Closed between the clicks so the expectation sees the screen the knife opened, not the
    // key's.
    closeScreens();
    clickAt(1, 1, "nazis");
    EXPECT_EQ(openedScreen(), "Kaste lade kaste");
}

TEST_F(Chests, PickingALockWithZeroSkilfulnessAddsNoFatigue) {
    struct Case {
        const char *token, *skill, *level;
        bool opens;
        double experience;
        const char* message;
    };
    // With Zaglis and Meistars at 5, level 3 is picked and level 9 is not. Success clears
    // kastes_prasme in kast.dat and adds 3 experience here. Each failure adds 2, keeps the skill,
    // shows its message in Info and makes paklaji visible.
    const Case cases[] = {
        {"zaglis", "Zaglis", "3", true, 3, nullptr},
        {"zaglis", "Zaglis", "9", false, 2, "Shii sleedzene tev par sarezhgjiitu."},
        {"meistars", "Meistars", "9", false, 2, "Tavas meistara speejas nav apmierinoshas."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.token) + " " + c.level);
        chest("atslega", c.skill, c.level);
        // Reset for every case, so experience and fatigue count from zero for each attempt;
        // skilfulness 0 is the condition under which no attempt adds fatigue.
        sheet("Zaglis").Caption = "5";
        sheet("Meistars").Caption = "5";
        sheet("Pieredze").Caption = "0";
        sheet("Nogurums").Caption = "0";
        sheet("Prasmihgums").Caption = "0";
        ASSERT_NO_THROW(clickAt(1, 1, c.token));
        EXPECT_EQ(openedScreen().empty(), !c.opens);
        EXPECT_EQ(sheetNumber("Pieredze"), c.experience);
        EXPECT_EQ(sheetNumber("Nogurums"), 0);
        EXPECT_EQ(ReadIni(pamati::chestsFilePath, "lade", "kastes_prasme", "?"), c.opens ? "" : c.skill);
        if (c.message) {
            EXPECT_EQ(skats().Info.Caption, c.message);
            EXPECT_TRUE(skats().paklaji.Visible);
        }
    }
    // With skilfulness 2 and fatigue 1, the attempt ends at fatigue 5, so here a non-zero
    // skilfulness adds 4.
    chest("nekas", "Zaglis", "9");
    sheet("Zaglis").Caption = "10";
    sheet("Prasmihgums").Caption = "2";
    sheet("Nogurums").Caption = "1";
    clickAt(1, 1, "zaglis");
    EXPECT_EQ(sheetNumber("Nogurums"), 1 + 4);
}

class Theft : public Fields {
protected:
    // Field vilks1 of kind cilveeks names the creature Vilks through vilks1::vaards, and buut.dat
    // gives vilks1 its senses, agility and strength. The thief's stats start at 0, so each case's
    // experience and fatigue are its own.
    void creature(const std::string& senses, const std::string& agility, const std::string& strength = "0") {
        write("galv.dat", "[A]\nbilde=v.bmp\nlauk_sk=1\nXp 1=10\nYp 1=10\nPalama 1=vilks1\n"
                          "Suga 1=cilveeks\nvilks1::vaards=Vilks\n");
        write("buut.dat", "[vilks1]\nmanjas=" + senses + "\nveikliiba=" + agility + "\nspeeks=" + strength +
                              "\n[Vilks]\nvaards=Vilks\n");
        pamati::activeView = "A";
        closeScreens();
        for (const char* n : {"Pieredze", "Nogurums", "Spehks", "Manjas", "Veiklihba", "Iespaidihgums"})
            sheet(n).Caption = "0";
    }
};

TEST_F(Theft, OutcomesWithSensesZeroAndDifficultyHeldAt255) {
    struct Case {
        const char *senses, *agility, *thief, *strength;
        const char* opened;
        double experience, fatigue;
    };
    // The rows show these results: success adds the whole difficulty as experience, being noticed
    // and fought adds a quarter rounded down (20 to 5, 255 to 63), and being shouted at adds none.
    // Fatigue is a fifth of the difficulty each time (20 to 4, 255 to 51). With agility 200 the
    // difficulty is held at 255, so a thief of 255 succeeds and 254 is noticed.
    const Case cases[] = {
        {"0", "10", "20", "0", "Kaste Vilks sazaans", 20, 4},  // difficulty 20, no random part
        {"0", "10", "19", "0", "KARS vilks1", 5, 4},           // noticed, the creature fights
        {"0", "10", "19", "30", "", 0, 4},                     // noticed, the creature shouts
        {"0", "200", "255", "0", "Kaste Vilks sazaans", 255, 51},
        {"0", "200", "254", "0", "KARS vilks1", 63, 51},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.agility) + " thief " + c.thief);
        creature(c.senses, c.agility);
        sheet("Zaglis").Caption = c.thief;
        sheet("Spehks").Caption = c.strength;
        pamati::currentOpponent = "vecais";
        ASSERT_NO_THROW(clickAt(1, 1, "zaglis"));
        EXPECT_EQ(openedScreen(), c.opened);
        EXPECT_EQ(sheetNumber("Pieredze"), c.experience);
        EXPECT_EQ(sheetNumber("Nogurums"), c.fatigue);
    }
    // Checked once after all rows, these are the shout's message and the honour of -10 in the
    // save's Cilveeks section, left there by the noticed rows.
    EXPECT_EQ(skats().Info.Caption, "Hei! Ko tu dari???");
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "Cilveeks", "gods", "?"), "-10");
}

TEST_F(Theft, TheRandomStepsAddAtMostSensesShare) {
    // Seed 7 makes the draws repeat, though the bounds accept any draw; unfixRandom right after
    // the click keeps later tests unpinned.
    platform::fixRandom(7);
    creature("10", "5");
    sheet("Zaglis").Caption = "100";
    clickAt(1, 1, "zaglis");
    platform::unfixRandom();
    double d = sheetNumber("Pieredze");  // 40, +0..3, then +0..4
    EXPECT_GE(d, 40);
    EXPECT_LE(d, 47);
}

TEST_F(Theft, OtherItemsHaveNoBuiltInAction) {
    creature("1", "1");
    // A knife on a creature still counts as a hit but opens no screen and starts no talk; the
    // creature's name Vilks from vilks1::vaards becomes the container name.
    ASSERT_TRUE(clickAt(1, 1, "nazis"));
    EXPECT_EQ(openedScreen(), "");
    EXPECT_EQ(pamati::talkPartner, "");
    EXPECT_EQ(skats().containerName, "Vilks");
}

class Items : public Fields {};

TEST_F(Items, TakenIntoTheFirstEmptyEntryFromOneThenTheAfterViewIsEntered) {
    write("galv.dat", "[A]\nbilde=v.bmp\nlauk_sk=1\nXp 1=10\nYp 1=10\nPalama 1=n\nSuga 1=prieksmets\n"
                      "prieksmetsn=nazis\npeecskatsn=galds2\n[galds2]\nbilde=v.bmp\n");
    showView("A");
    // Entry 0 is not searched: with entries 1 and 2 taken, the knife goes to 3 and entry 0 stays
    // "nekas". The peecskatsn view galds2 is then entered, recorded as Viskas skats in the save
    // file, and laiksZin is enabled.
    bag({{1, "maize"}, {2, "cirvis"}});
    skats().Info.Caption = "Tu atradi nazi.";
    ASSERT_TRUE(clickAt(1, 1));
    EXPECT_EQ(bagEntry(0), "nekas");
    EXPECT_EQ(bagEntry(3), "nazis");
    EXPECT_EQ(pamati::activeView, "galds2");
    EXPECT_EQ(ReadIni(pamati::saveFilePath, "Viskas", "skats", "?"), "galds2");
    EXPECT_TRUE(skats().laiksZin.Enabled);
}

TEST_F(Items, AFullBagTakesNothingAndEntersNoView) {
    write("galv.dat", "[A]\nbilde=v.bmp\nlauk_sk=1\nXp 1=10\nYp 1=10\nPalama 1=n\nSuga 1=prieksmets\n"
                      "prieksmetsn=nazis\npeecskatsn=galds2\n[galds2]\nbilde=v.bmp\n");
    showView("A");
    std::vector<std::pair<int, std::string>> full;
    // Entries 1 through 35 each hold a stone, so no empty entry is left; the item stays put and
    // the after view is not entered.
    for (int i = 1; i < 36; ++i) full.push_back({i, "akmens"});
    bag(full);
    ASSERT_TRUE(clickAt(1, 1));
    for (int i = 1; i < 36; ++i) EXPECT_EQ(bagEntry(i), "akmens");
    EXPECT_EQ(pamati::activeView, "A");
}

TEST_F(Fields, AFurtherSectionIsSearchedWhileTheShownViewStays) {
    write("galv.dat",
          "[A]\nbilde=v.bmp\nlauk_sk=1\nXp 1=10\nYp 1=10\nPalama 1=a1\npapildus=A2\n"
          "[A2]\nlauk_sk=1\nXg 1=50\nYg 1=50\nXp 1=60\nYp 1=60\nPalama 1=b1\nb1uzdevumu_sk=0\nb1kom0=zin-b\n"
          "papildus=A\n");
    showView("A");
    EXPECT_TRUE(clickAt(5, 5));
    EXPECT_EQ(pamati::fieldId, "a1");
    EXPECT_FALSE(skats().run.commandListLoaded());
    EXPECT_TRUE(clickAt(55, 55));
    EXPECT_EQ(pamati::fieldId, "b1");
    EXPECT_TRUE(skats().run.commandListLoaded());  // its lines come from the further section
    EXPECT_EQ(skats().Komandu_liste.List(0), "zin-b");
    EXPECT_EQ(pamati::activeView, "A");
    EXPECT_FALSE(clickAt(100, 100));  // A and A2 name each other: searched once each
    EXPECT_EQ(pamati::activeView, "A");
}

}  // namespace
