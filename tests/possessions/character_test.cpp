// The character record on the sheet window: design texts, the load step, saving to
// [Cilvehks] in its order, the loader that nothing calls, and the unload step.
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

TEST_F(Character, SagWritesTheSectionInItsOrder) {
    PT& pt = the<PT>();
    pt.Veselums.Caption = "40";  // the labels themselves are not saved
    pt.Sag();
    EXPECT_EQ(read("spele.sag"), savedByDesign);
}

TEST_F(Character, UnloadSaves) {
    the<PT>().Komanda.Caption = "x";
    app.dispatch([] { forms::Unload<PT>(); });
    EXPECT_EQ(read("spele.sag"), savedByDesign);
}

TEST_F(Character, IerReadsTheSavedLevelsBackIntoTheLabels) {
    PT& pt = the<PT>();
    pt.Vahrds.Text = "Janis";
    pt.VARnevar.Caption = "N";
    pt.paliels = "spehks";
    pt.Sag();
    app.reset();
    PT& again = the<PT>();
    EXPECT_EQ(again.Vahrds.Text, "");  // a new run starts from the design
    again.ier();
    EXPECT_EQ(again.Vahrds.Text, "Janis");
    EXPECT_EQ(again.VARnevar.Caption, "N");
    EXPECT_EQ(again.paliels, "spehks");
    EXPECT_EQ(again.maxdz, 0);
    EXPECT_EQ(again.attributePoints, 0);
    EXPECT_EQ(again.skillPoints, 0);
    EXPECT_EQ(again.warArtPoints, 0);
    EXPECT_EQ(again.Aktieris.Caption, "777");
    EXPECT_EQ(again.Juhrnieks.Caption, "100");
    EXPECT_EQ(again.Spehks.Caption, "111");
    EXPECT_EQ(again.committedLevels[7], 100);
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
