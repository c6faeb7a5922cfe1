// The character record on the sheet window: design texts, the load step, saving to
// [Cilvehks] in its order, starting again on that save, the loader that nothing calls, and
// the unload step.
#include <cstdint>
#include <string>

#include "INISprt.h"
#include "PT.h"
#include "game_world.h"
#include "pamati.h"

namespace {

using forms::the;

class Character : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        pamati::saveFilePath = path("spele.sag");
        pamati::saveCopyFilePath = pamati::saveFilePath;
    }
};

const char* const savedByDesign =
    "[Cilvehks]\r\nmaxdz= 0\r\npaliels=\r\nPVahrds=\r\nvarnevarcapt=V\r\n"
    "akt= 777\r\ncel= 111\r\nahr= 111\r\nzag= 111\r\nspo= 111\r\nmei= 777\r\npav= 777\r\njuh= 100\r\n"
    "s= 111\r\nv= 111\r\ni= 111\r\nm= 111\r\np= 111\r\nvah= 111\r\nzob= 111\r\nrok= 777\r\nsha= 777\r\n";

// The keys after "sha": the character right after its load, with the given health.
std::string characterAfterLoad(const std::string& health) {
    return "Aktieris=0\r\nCeljotahjs=0\r\nAhrsts=0\r\nZaglis=0\r\nSportists=0\r\nMeistars=0\r\nPavahrs=0\r\n"
           "Juhrnieks=0\r\nSpehks=5\r\nVeiklihba=0\r\nIespaidihgums=0\r\nManjas=0\r\nPrasmihgums=0\r\n"
           "Vahle=0\r\nZobens=0\r\nRokas=0\r\nShaujamie=0\r\n"
           "Veselums=" + health + "\r\nAtveseljoshanahs=10\r\nIzsalkums=0\r\nNogurums=0\r\nPieredze=0\r\n"
           "FizSag=0\r\nSkaistums=0\r\nlblVahrds=\r\nmax= 11\r\nmaxp= 8\r\nmaxk= 4\r\nkomitejumi=1\r\n";
}

// A save of a version that wrote only the keys up to "sha", with a name, a lock and a strength.
const char* const olderSave =
    "[Cilvehks]\nmaxdz= 110\npaliels=spehks\nPVahrds=Janis\nvarnevarcapt=N\n"
    "akt= 777\ncel= 111\nahr= 111\nzag= 111\nspo= 111\nmei= 777\npav= 777\njuh= 100\n"
    "s= 3\nv= 111\ni= 111\nm= 111\np= 111\nvah= 111\nzob= 111\nrok= 777\nsha= 777\n";

TEST_F(Character, FirstTouchLoadsTheDesignCharacter) {
    PT& pt = the<PT>();
    EXPECT_EQ(pt.Spehks.Caption, "5");
    EXPECT_EQ(pt.Veselums.Caption, "100");
    EXPECT_EQ(pt.Atveseljoshanahs.Caption, "10");
    for (forms::Label* l : {&pt.Veiklihba, &pt.Zaglis, &pt.Pieredze, &pt.Nogurums, &pt.Shaujamie})
        EXPECT_EQ(l->Caption, "0") << l->Name;
    EXPECT_EQ(pt.VARnevar.Caption, "V");
    EXPECT_EQ(pt.Komanda.Caption, "Sag");
    EXPECT_EQ(pt.attributePoints, 11);
    EXPECT_EQ(pt.warArtPoints, 4);
    EXPECT_EQ(pt.skillPoints, 8);
    EXPECT_TRUE(pt.Laika_Vecis.Enabled);
    EXPECT_EQ(pt.Laika_Vecis.Interval.get(), 60000);
    EXPECT_FALSE(pt.Visible && app.zOrder().empty());
}

// The older keys first, in their order and form, then the character.
TEST_F(Character, SagWritesTheSectionInItsOrder) {
    PT& pt = the<PT>();
    pt.Veselums.Caption = "40";
    pt.Sag();
    EXPECT_EQ(read("spele.sag"), savedByDesign + characterAfterLoad("40"));
}

TEST_F(Character, UnloadSaves) {
    the<PT>().Komanda.Caption = "x";
    app.dispatch([] { forms::Unload<PT>(); });
    EXPECT_EQ(read("spele.sag"), savedByDesign + characterAfterLoad("100"));
}

// A save that this version wrote brings the character back; an older save still gives the
// design character: strength 5, health 100, all else 0.
TEST_F(Character, StartingAgainWithThatSave) {
    struct Case {
        const char* what;
        bool older;
        const char *strength, *health, *name, *lock;
        std::int16_t attributePoints;
    };
    const Case cases[] = {
        {"written by Sag", false, "3", "40", "Janis", "N", 2},
        {"older, without the character", true, "5", "100", "", "V", 11},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        if (c.older) {
            write("spele.sag", olderSave);
        } else {
            PT& pt = the<PT>();
            pt.Spehks.Caption = "3";
            pt.Veselums.Caption = "40";
            pt.Vahrds.Text = "Janis";
            pt.VARnevar.Caption = "N";
            pt.attributePoints = 2;
            pt.Sag();
            app.reset();
        }
        PT& again = the<PT>();
        EXPECT_EQ(again.Spehks.Caption, c.strength);
        EXPECT_EQ(again.Veselums.Caption, c.health);
        EXPECT_EQ(again.Veiklihba.Caption, "0");
        EXPECT_EQ(again.Vahrds.Text, c.name);
        EXPECT_EQ(again.VARnevar.Caption, c.lock);
        EXPECT_EQ(again.attributePoints, c.attributePoints);
    }
}

TEST_F(Character, IerReadsTheSavedLevelsBackIntoTheLabels) {
    write("spele.sag", olderSave);
    PT& pt = the<PT>();
    EXPECT_EQ(pt.Vahrds.Text, "");  // an older save gives the design character
    pt.ier();
    EXPECT_EQ(pt.Vahrds.Text, "Janis");
    EXPECT_EQ(pt.VARnevar.Caption, "N");
    EXPECT_EQ(pt.paliels, "spehks");
    EXPECT_EQ(pt.maxdz, 110);
    EXPECT_EQ(pt.attributePoints, 0);  // an older save has no pools
    EXPECT_EQ(pt.skillPoints, 0);
    EXPECT_EQ(pt.warArtPoints, 0);
    EXPECT_EQ(pt.Aktieris.Caption, "777");
    EXPECT_EQ(pt.Juhrnieks.Caption, "100");
    EXPECT_EQ(pt.Spehks.Caption, "3");
    EXPECT_EQ(pt.committedLevels[7], 100);
}

// Sag now writes the pools under the keys that ier looks for.
TEST_F(Character, IerFindsThePoolsThatSagWrites) {
    PT& pt = the<PT>();
    pt.attributePoints = 2;
    pt.skillPoints = -3;
    pt.warArtPoints = 9;
    pt.Sag();
    pt.attributePoints = pt.skillPoints = pt.warArtPoints = 0;
    pt.ier();
    EXPECT_EQ(pt.attributePoints, 2);
    EXPECT_EQ(pt.skillPoints, -3);
    EXPECT_EQ(pt.warArtPoints, 9);
}

TEST_F(Character, IerWithoutASavedSectionUsesItsDefaults) {
    PT& pt = the<PT>();
    pt.ier();
    EXPECT_EQ(pt.maxdz, 100);
    EXPECT_EQ(pt.VARnevar.Caption, "V");
    EXPECT_EQ(pt.Spehks.Caption, "0");
    EXPECT_EQ(pt.committedLevels[0], 0);
}

}  // namespace
