// The character across a restart: what Sag writes comes back when the sheet window loads
// again, an older save or none gives the design character, stored values are read leniently,
// and the character is in place when the start view's first script reads it.
#include <cstdint>
#include <functional>
#include <iterator>
#include <map>
#include <string>

#include "../engine/started_game.h"
#include "INISprt.h"
#include "pt_world.h"

namespace {

using forms::the;

const char* const kLowest = "Rahdihtahju vairs nevar pazeminaht, jo tas jau ir uz viszemahkah lihmenja.";

// Every label that the save keeps under its own name.
const char* const kSavedLabels[] = {
    "Spehks", "Veiklihba", "Manjas", "Iespaidihgums", "Prasmihgums",
    "Pavahrs", "Meistars", "Aktieris", "Juhrnieks", "Sportists", "Zaglis", "Ahrsts", "Celjotahjs",
    "Shaujamie", "Rokas", "Vahle", "Zobens",
    "Veselums", "Atveseljoshanahs", "Izsalkums", "Nogurums", "Pieredze", "FizSag", "Skaistums",
};

class CharacterSave : public SheetWorld {
protected:
    // The same save in a new run of the program.
    PT& restart() {
        app.reset();
        return sheet();
    }
};

TEST_F(CharacterSave, ACommittedSheetComesBackLockedAfterARestart) {
    PT& pt = shownSheet();
    // Distinct values that no label has by design; impressiveness 3 earns the actor bonus.
    for (int i = 0; i < static_cast<int>(std::size(kSavedLabels)); ++i)
        label(kSavedLabels[i]).Caption = std::to_string(11 + i);
    pt.Iespaidihgums.Caption = "3";
    pt.Aktieris.Caption = "40";
    pt.Pieredze.Caption = "99.5";
    pt.attributePoints = 2;
    pt.skillPoints = -2;
    pt.warArtPoints = 30000;
    pt.maxdz = 80;
    pt.paliels = "manjas";
    press(pt.Vahrds);
    forms::testBackend().advance(1000);
    forms::testBackend().typeText("Janis");
    doubleClick(pt.Vahrds);
    press(pt.Tahlahk);
    ASSERT_EQ(pt.Aktieris.Caption, "45");
    ASSERT_EQ(pt.Tag, "2");

    std::map<std::string, std::string> before;
    for (const char* name : kSavedLabels) before[name] = label(name).Caption;
    const auto committed = pt.committedLevels;
    pt.Sag();

    PT& again = restart();
    for (const char* name : kSavedLabels) EXPECT_EQ(label(name).Caption, before[name]) << name;
    EXPECT_EQ(again.attributePoints, 2);
    EXPECT_EQ(again.skillPoints, -2);
    EXPECT_EQ(again.warArtPoints, 30000);
    EXPECT_EQ(again.committedLevels, committed);
    EXPECT_EQ(again.maxdz, 80);
    EXPECT_EQ(again.paliels, "manjas");
    EXPECT_EQ(again.VARnevar.Caption, "N");
    EXPECT_EQ(again.Tag, "2");
    EXPECT_EQ(again.lblVahrds.Caption, "Janis");
    EXPECT_EQ(again.Vahrds.Text, "Janis");
    EXPECT_FALSE(again.Vahrds.Visible);
    EXPECT_FALSE(again.Vahrds.Enabled);

    // Locked at the committed levels: raising is refused, lowering too.
    struct Press { const char* label; int button; const char* info; };
    const Press presses[] = {
        {"Zaglis", forms::vbRightButton, kLowest},
        {"Spehks", forms::vbRightButton, kLowest},
        {"Zaglis", forms::vbLeftButton, "Tagad rahdihtahjus mainiht nedrihkst."},
        {"Rokas", forms::vbLeftButton, "Rahdihtahjus mainiht vairs nevar."},
    };
    for (const Press& p : presses) {
        SCOPED_TRACE(std::string(p.label) + " button " + std::to_string(p.button));
        press(label(p.label), p.button);
        EXPECT_EQ(again.INFO.Text, p.info);
        EXPECT_EQ(label(p.label).Caption, before[p.label]);
    }
    EXPECT_EQ(again.attributePoints, 2);
    EXPECT_EQ(again.skillPoints, -2);

    // The commit counter came back too: the actor bonus is not given a second time.
    press(again.Tahlahk);
    EXPECT_EQ(again.Aktieris.Caption, "45");
    EXPECT_EQ(again.Tag, "3");
}

TEST_F(CharacterSave, WithoutTheCharacterInTheSaveTheDesignCharacterStarts) {
    struct Case { const char* what; const char* save; };
    const Case cases[] = {
        {"first start, no save file", nullptr},
        {"save without [Cilvehks]", "[Viskas]\nskats=sakums\n"},
        {"older save",
         "[Cilvehks]\nmaxdz= 110\npaliels=spehks\nPVahrds=Janis\nvarnevarcapt=N\n"
         "akt= 5\ncel= 111\nahr= 111\nzag= 111\nspo= 111\nmei= 777\npav= 777\njuh= 100\n"
         "s= 3\nv= 111\ni= 111\nm= 111\np= 111\nvah= 111\nzob= 111\nrok= 777\nsha= 777\n"
         "max= 2\nmaxp= 1\nmaxk= 0\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.reset();
        std::filesystem::remove(dir / "spele.sag");
        if (c.save) write("spele.sag", c.save);
        PT& pt = sheet();
        EXPECT_EQ(pt.Spehks.Caption, "5");
        EXPECT_EQ(pt.Aktieris.Caption, "0");
        EXPECT_EQ(pt.Veselums.Caption, "100");
        EXPECT_EQ(pt.Atveseljoshanahs.Caption, "10");
        EXPECT_EQ(pt.attributePoints, 11);
        EXPECT_EQ(pt.skillPoints, 8);
        EXPECT_EQ(pt.warArtPoints, 4);
        EXPECT_EQ(pt.committedLevels[0], 777);
        EXPECT_EQ(pt.maxdz, 0);
        EXPECT_EQ(pt.paliels, "");
        EXPECT_EQ(pt.VARnevar.Caption, "V");
        EXPECT_EQ(pt.Tag, "1");
        EXPECT_EQ(pt.Vahrds.Text, "");
        EXPECT_TRUE(pt.Vahrds.Visible);
        EXPECT_TRUE(pt.Vahrds.Enabled);
        EXPECT_EQ(pt.lblVahrds.Caption, "");
    }
}

// One stored value in a save that holds the character (its "Spehks=3" marks it).
struct StoredCase {
    const char* key;  // none: only the marker is stored
    const char* stored;
    std::function<std::string(PT&)> field;
    const char* expected;
};

std::string number(int value) { return std::to_string(value); }

TEST_F(CharacterSave, StoredValuesReadLenientlyAndMissingKeysKeepTheLoad) {
    const StoredCase cases[] = {
        {"Spehks", "abc", [](PT& p) { return p.Spehks.Caption; }, "0"},
        {"Pieredze", "12abc", [](PT& p) { return p.Pieredze.Caption; }, "12"},
        {"Veselums", " 50", [](PT& p) { return p.Veselums.Caption; }, "50"},
        {"Veselums", "&H20", [](PT& p) { return p.Veselums.Caption; }, "32"},
        {"Izsalkums", "", [](PT& p) { return p.Izsalkums.Caption; }, "0"},
        {"max", "99999", [](PT& p) { return number(p.attributePoints); }, "32767"},
        {"maxp", "-99999", [](PT& p) { return number(p.skillPoints); }, "-32768"},
        {"maxk", "x", [](PT& p) { return number(p.warArtPoints); }, "0"},
        {"akt", "2.5", [](PT& p) { return number(p.committedLevels[0]); }, "2"},
        {"maxdz", "1e9", [](PT& p) { return number(p.maxdz); }, "32767"},
        {"komitejumi", "zz", [](PT& p) { return p.Tag; }, "0"},
        {"komitejumi", "3.5", [](PT& p) { return p.Tag; }, "4"},
        // Keys the save lacks keep what the load step set.
        {nullptr, "", [](PT& p) { return p.Veselums.Caption + " " + p.Atveseljoshanahs.Caption; }, "100 10"},
        {nullptr, "", [](PT& p) { return number(p.attributePoints) + " " + number(p.committedLevels[0]); }, "11 777"},
        {nullptr, "", [](PT& p) { return p.VARnevar.Caption + p.Tag; }, "V1"},
    };
    for (const StoredCase& c : cases) {
        const std::string line = c.key ? std::string(c.key) + "=" + c.stored + "\n" : "";
        SCOPED_TRACE(line);
        app.reset();
        write("spele.sag", "[Cilvehks]\n" + line + "Spehks=3\n");
        EXPECT_EQ(c.field(sheet()), c.expected);
    }
}

// The start-up sets the save file's path before anything touches the sheet window, so the
// first script that reads the character reads the saved one.
class CharacterAtStart : public StartedGame {};

TEST_F(CharacterAtStart, TheStartViewsScriptReadsTheSavedCharacter) {
    entry = {"[T]=[S]"};
    saveText = "[Cilvehks]\nSpehks=3\nVeselums=40\n";
    start();
    EXPECT_EQ(trace(), "3");
    EXPECT_EQ(the<PT>().Veselums.Caption, "40");
}

}  // namespace
