// The character sheet screen: buying and refunding points, the side rules of strength, senses
// and skilfulness, the commit and its lock, the actor bonus, the level-up check, the Next arrow
// and the key that shows and hides the sheet.
#include <gtest/gtest.h>

#include <array>
#include <ostream>
#include <string>

#include "SKATS.h"
#include "picture.h"
#include "pt_world.h"
#include "soma.h"

namespace {

using forms::the;

// Every press that meets a lock expects exactly this text. With an attribute, either lock caption
// N or v gives it, and so does a raise on a committed sheet. Nothing else is in the box, because
// the test empties it first and a refused press writes only this.
const char* const kLocked = "Rahdihtahjus mainiht vairs nevar.";
// This is the whole message for a lowering on a committed sheet that would go below the level
// recorded at the commit. The side rules and the skills show the same text there.
const char* const kLowest = "Rahdihtahju vairs nevar pazeminaht, jo tas jau ir uz viszemahkah lihmenja.";

// Builds the pool summary that each attribute press ends its message with. For example, raising
// agility from 0 with 11 points in the pool leaves 10, and the expected message is
// attributeLine(10), optionally after a refusal sentence.
std::string attributeLine(int pool) { return " Tev vehl ir " + std::to_string(pool) + "lielie ihpashibu punkti."; }

// ---------------------------------------------------------------- attributes

struct AttributeCase {
    // The name that label() looks up on the sheet. The press goes to that label, and the test then
    // reads its caption.
    const char* label;
    const char* start;
    // The attribute pool and the war-art pool, set directly on the sheet before the press.
    std::int16_t attributePoints, warArtPoints;
    // The lock caption put on VARnevar before the press. Only V lets a change through. N and v
    // both answer with kLocked.
    const char* lock;
    // 1 raises and 2 lowers, as the rows' expected captions show.
    int button;
    const char* after;
    std::int16_t attributePointsAfter, warArtPointsAfter;
    // The full INFO text expected after the press. Every row starts from an empty box, so the text
    // holds only what this press wrote.
    std::string info;
};

// GoogleTest calls this to name a failing row in its output. Without it, the row would be printed
// as raw bytes.
void PrintTo(const AttributeCase& c, std::ostream* os) {
    *os << c.label << " " << c.start << ", button " << c.button << ", pools " << c.attributePoints << "/"
        << c.warArtPoints << ", lock " << c.lock;
}

class SheetAttributes : public SheetWorld, public ::testing::WithParamInterface<AttributeCase> {};

// Each row sets the caption, both pools and the lock, then makes one press. It checks the caption,
// both pools and the message, and that the pressed label became the selected indicator.
TEST_P(SheetAttributes, PressRaisesOrLowersAgainstThePool) {
    const AttributeCase& c = GetParam();
    PT& pt = shownSheet();
    label(c.label).Caption = c.start;
    pt.attributePoints = c.attributePoints;
    pt.warArtPoints = c.warArtPoints;
    pt.VARnevar.Caption = c.lock;
    // Emptied because the sheet appends pool lines to what is already there (see the pool-lines
    // test below). A leftover greeting would otherwise precede the expected text.
    pt.INFO.Text = "";
    press(label(c.label), c.button);
    EXPECT_EQ(label(c.label).Caption, c.after);
    EXPECT_EQ(pt.attributePoints, c.attributePointsAfter);
    EXPECT_EQ(pt.warArtPoints, c.warArtPointsAfter);
    EXPECT_EQ(pt.INFO.Text, c.info);
    // This is checked on refused presses too. Any press on an attribute selects it, whatever the
    // outcome.
    EXPECT_EQ(pt.selectedIndicator, &label(c.label));
}

// Columns: label, start, attribute and war-art pools, lock, button, caption after, pools after,
// message. In the first row, agility goes from 0 to 1, one of 11 attribute points is spent, and 3
// war-art points join the 4, giving 10 and 7. At 5 a raise is refused and both pools stay as they
// were.
INSTANTIATE_TEST_SUITE_P(
    Table, SheetAttributes,
    ::testing::Values(
        // Agility, like strength, brings 3 war-art points with each level.
        AttributeCase{"Veiklihba", "0", 11, 4, "V", 1, "1", 10, 7, attributeLine(10)},
        AttributeCase{"Veiklihba", "4", 1, 4, "V", 1, "5", 0, 7, attributeLine(0)},
        AttributeCase{"Veiklihba", "0", 0, 4, "V", 1, "0", 0, 4, "Tev vairs nav lielo ihpashihbu punktu!" + attributeLine(0)},
        AttributeCase{"Veiklihba", "5", 3, 4, "V", 1, "5", 3, 4,
                      "Nevar palielinaht ihpashibas lihmeni, jo tas jau ir uz maksimuma." + attributeLine(3)},
        // Impressiveness goes on in steps of 50 without spending, but needs a point in the pool.
        AttributeCase{"Iespaidihgums", "4", 2, 4, "V", 1, "5", 1, 4, attributeLine(1)},
        AttributeCase{"Iespaidihgums", "5", 1, 4, "V", 1, "55", 1, 4, attributeLine(1)},
        AttributeCase{"Iespaidihgums", "205", 1, 4, "V", 1, "255", 1, 4, attributeLine(1)},
        AttributeCase{"Iespaidihgums", "255", 1, 4, "V", 1, "255", 1, 4,
                      "Tu nevari vairs pacelt iespaidihgumu, jo maksimahlais ir 255." + attributeLine(1)},
        AttributeCase{"Iespaidihgums", "250", 1, 4, "V", 1, "250", 1, 4,
                      "Tu nevari vairs pacelt iespaidihgumu, jo maksimahlais ir 255." + attributeLine(1)},
        // Off the steps of 50 after a lowering, a raise stops at the maximum.
        AttributeCase{"Iespaidihgums", "249", 1, 4, "V", 1, "255", 1, 4, attributeLine(1)},
        AttributeCase{"Iespaidihgums", "206", 1, 4, "V", 1, "255", 1, 4, attributeLine(1)},
        AttributeCase{"Iespaidihgums", "204", 1, 4, "V", 1, "254", 1, 4, attributeLine(1)},
        AttributeCase{"Iespaidihgums", "55", 0, 4, "V", 1, "55", 0, 4, "Tev vairs nav lielo ihpashihbu punktu!" + attributeLine(0)},
        AttributeCase{"Veiklihba", "0", 11, 4, "N", 1, "0", 11, 4, kLocked},
        AttributeCase{"Veiklihba", "0", 11, 4, "v", 1, "0", 11, 4, kLocked},
        // Lowering agility gives back its 3 war-art points and needs 5 in the pool.
        AttributeCase{"Veiklihba", "1", 10, 5, "V", 2, "0", 11, 2, attributeLine(11)},
        AttributeCase{"Veiklihba", "1", 10, 4, "V", 2, "1", 10, 4, "Samazinaht nevar." + attributeLine(10)},
        AttributeCase{"Veiklihba", "1", 10, 3, "V", 2, "1", 10, 3, "Samazinaht nevar." + attributeLine(10)},
        AttributeCase{"Veiklihba", "0", 10, 5, "V", 2, "0", 10, 5,
                      "Nav iespehjams dotahs ihpashihbas lihmeni vehl samazinaht!" + attributeLine(10)},
        // Impressiveness above 5 came free, so lowering it there refunds nothing; from 5 down it does.
        AttributeCase{"Iespaidihgums", "55", 0, 4, "V", 2, "54", 0, 4, attributeLine(0)},
        AttributeCase{"Iespaidihgums", "6", 0, 4, "V", 2, "5", 0, 4, attributeLine(0)},
        AttributeCase{"Iespaidihgums", "5", 0, 4, "V", 2, "4", 1, 4, attributeLine(1)},
        AttributeCase{"Iespaidihgums", "1", 0, 4, "V", 2, "0", 1, 4, attributeLine(1)},
        AttributeCase{"Veiklihba", "1", 10, 5, "N", 2, "1", 10, 5, kLocked},
        // Pools stop at the edge of their range; a caption that is no number counts as 0.
        AttributeCase{"Veiklihba", "1", 32767, 5, "V", 2, "0", 32767, 2, attributeLine(32767)},
        AttributeCase{"Veiklihba", "abc", 11, 32766, "V", 1, "1", 10, 32767, attributeLine(10)}));

// The first lowering finds the sheet's default war-art pool of 4. That default shows as 7 after
// one agility raise in the commit test below. It is one short of the 5 a lowering needs, so
// INFO.Tag reads n. With 5 it goes through and reads v.
TEST_F(SheetWorld, ALoweringRefusedForWantOfWarArtPointsIsFlaggedOnTheMessageBox) {
    PT& pt = shownSheet();
    pt.Veiklihba.Caption = "1";
    press(pt.Veiklihba, 2);
    EXPECT_EQ(pt.INFO.Tag, "n");
    pt.warArtPoints = 5;
    press(pt.Veiklihba, 2);
    EXPECT_EQ(pt.INFO.Tag, "v");
    EXPECT_EQ(pt.Veiklihba.Caption, "0");
}

// Every way up and back down to where it started gives back exactly the points it took.
TEST_F(SheetWorld, ImpressivenessRaisedAndLoweredBackLeavesThePoolAsItWas) {
    PT& pt = shownSheet();
    pt.Iespaidihgums.Caption = "4";
    pt.attributePoints = 2;
    // From 4 to 5 spends the only spare point. Then 5 to 55 and 55 to 105 are free steps of 50, so
    // the pool ends at 1.
    for (int i = 0; i < 3; ++i) press(pt.Iespaidihgums);
    ASSERT_EQ(pt.Iespaidihgums.Caption, "105");
    ASSERT_EQ(pt.attributePoints, 1);
    // The lowerings come one at a time: 100 from 105 down to 5 refund nothing, and the 101st, from
    // 5 to 4, refunds the point spent on the way up.
    for (int i = 0; i < 101; ++i) press(pt.Iespaidihgums, 2);
    EXPECT_EQ(pt.Iespaidihgums.Caption, "4");
    EXPECT_EQ(pt.attributePoints, 2);
    // Lowered off the steps, it comes back up no higher than the maximum.
    for (int i = 0; i < 6; ++i) press(pt.Iespaidihgums);
    // 4 to 5 spends a point again, and five steps of 50 then reach 255. The six lowerings below
    // leave 249.
    ASSERT_EQ(pt.Iespaidihgums.Caption, "255");
    for (int i = 0; i < 6; ++i) press(pt.Iespaidihgums, 2);
    ASSERT_EQ(pt.Iespaidihgums.Caption, "249");
    // 249 plus 50 would pass 255, so the raise stops at 255, like the rows for 249 and 206 in the
    // table. It spends nothing, which leaves the pool at 1.
    press(pt.Iespaidihgums);
    EXPECT_EQ(pt.Iespaidihgums.Caption, "255");
    EXPECT_EQ(pt.attributePoints, 1);
}

// ---------------------------------------------------------------- side rules

struct SideCase {
    const char* label;
    const char* start;
    int button;
    std::int16_t attributePoints, warArtPoints, skillPoints;
    // Firearms caption before the press. Senses puts 3 levels on it with each raise and takes
    // levels back from it on a lowering.
    const char* firearms;
    // after
    const char* value;
    // Recovery caption expected after the press. It starts at 10 in every row because the test
    // never sets it; strength moves it by 2.
    const char* recovery;
    // maxdz expected after the press. The rows show 50, 80 and 110 when strength ends on 0, 1 or
    // 5, even when the press is refused. They show 0 when it ends on 2.
    std::int16_t maxdz;
    const char* firearmsAfter;
    std::int16_t attributePointsAfter, warArtPointsAfter, skillPointsAfter;
};

void PrintTo(const SideCase& c, std::ostream* os) {
    *os << c.label << " " << c.start << ", button " << c.button << ", pools " << c.attributePoints << "/"
        << c.warArtPoints << "/" << c.skillPoints << ", firearms " << c.firearms;
}

class SheetSideRules : public SheetWorld, public ::testing::WithParamInterface<SideCase> {};

// Each row sets the pressed label, all three pools and the firearms caption. Recovery and maxdz
// are left as the sheet had them, and the test checks every neighbour after one press.
TEST_P(SheetSideRules, StrengthSensesAndSkilfulnessMoveTheirNeighbours) {
    const SideCase& c = GetParam();
    PT& pt = shownSheet();
    label(c.label).Caption = c.start;
    pt.attributePoints = c.attributePoints;
    pt.warArtPoints = c.warArtPoints;
    pt.skillPoints = c.skillPoints;
    pt.Shaujamie.Caption = c.firearms;
    press(label(c.label), c.button);
    EXPECT_EQ(label(c.label).Caption, c.value);
    EXPECT_EQ(pt.Atveseljoshanahs.Caption, c.recovery);
    EXPECT_EQ(pt.maxdz, c.maxdz);
    EXPECT_EQ(pt.Shaujamie.Caption, c.firearmsAfter);
    EXPECT_EQ(pt.attributePoints, c.attributePointsAfter);
    EXPECT_EQ(pt.warArtPoints, c.warArtPointsAfter);
    EXPECT_EQ(pt.skillPoints, c.skillPointsAfter);
    // paliels holds the lowercase name of the last of the three that was pressed. It is set even
    // when the press is refused.
    EXPECT_EQ(pt.paliels, std::string(c.label) == "Spehks" ? "spehks"
                          : std::string(c.label) == "Manjas" ? "manjas" : "prasmihgums");
}

// Columns: label, start, button, the attribute, war-art and skill pools, firearms, then the value,
// recovery, maxdz, firearms and three pools after. For example, lowering strength from 3 to 2 with
// 8 war-art points leaves 5 of them, returns one attribute point (10 to 11) and drops recovery
// from 10 to 8.
INSTANTIATE_TEST_SUITE_P(
    Table, SheetSideRules,
    ::testing::Values(
        // Strength: 2 recovery per level, maxdz 50 / 80 / 110 at 0 / 1 / 5.
        SideCase{"Spehks", "4", 1, 11, 4, 8, "0", "5", "12", 110, "0", 10, 7, 8},
        SideCase{"Spehks", "0", 1, 11, 4, 8, "0", "1", "12", 80, "0", 10, 7, 8},
        SideCase{"Spehks", "0", 1, 0, 4, 8, "0", "0", "10", 50, "0", 0, 4, 8},
        SideCase{"Spehks", "5", 1, 3, 4, 8, "0", "5", "10", 110, "0", 3, 4, 8},
        // Lowering to 0 takes back the recovery that raising from 0 gave.
        SideCase{"Spehks", "1", 2, 10, 5, 8, "0", "0", "8", 50, "0", 11, 2, 8},
        SideCase{"Spehks", "2", 2, 10, 5, 8, "0", "1", "8", 80, "0", 11, 2, 8},
        SideCase{"Spehks", "3", 2, 10, 8, 8, "0", "2", "8", 0, "0", 11, 5, 8},
        SideCase{"Spehks", "1", 2, 10, 4, 8, "0", "1", "10", 80, "0", 10, 4, 8},
        SideCase{"Spehks", "0", 2, 10, 5, 8, "0", "0", "10", 50, "0", 10, 5, 8},
        // Senses: 3 firearms per level, taken back only while 3 are there.
        SideCase{"Manjas", "4", 1, 1, 4, 8, "0", "5", "10", 0, "3", 0, 4, 8},
        SideCase{"Manjas", "4", 1, 0, 4, 8, "0", "4", "10", 0, "0", 0, 4, 8},
        SideCase{"Manjas", "5", 1, 3, 4, 8, "0", "5", "10", 0, "0", 3, 4, 8},
        SideCase{"Manjas", "1", 2, 10, 4, 8, "3", "0", "10", 0, "0", 11, 4, 8},
        // Firearms levels already lowered into the war-art pool come back out of the pool.
        SideCase{"Manjas", "1", 2, 10, 4, 8, "2", "0", "10", 0, "0", 11, 3, 8},
        SideCase{"Manjas", "1", 2, 10, 4, 8, "0", "0", "10", 0, "0", 11, 1, 8},
        SideCase{"Manjas", "1", 2, 10, 1, 8, "0", "0", "10", 0, "0", 11, -2, 8},
        SideCase{"Manjas", "2", 2, 10, 4, 8, "5", "1", "10", 0, "2", 11, 4, 8},
        SideCase{"Manjas", "0", 2, 10, 4, 8, "3", "0", "10", 0, "3", 10, 4, 8},
        // Skilfulness: 4 skill points per level; taking them back may leave the pool below 0.
        SideCase{"Prasmihgums", "0", 1, 11, 4, 8, "0", "1", "10", 0, "0", 10, 4, 12},
        SideCase{"Prasmihgums", "0", 1, 0, 4, 8, "0", "0", "10", 0, "0", 0, 4, 8},
        SideCase{"Prasmihgums", "5", 1, 1, 4, 8, "0", "5", "10", 0, "0", 1, 4, 8},
        SideCase{"Prasmihgums", "1", 2, 10, 4, 2, "0", "0", "10", 0, "0", 11, 4, -2},
        SideCase{"Prasmihgums", "0", 2, 10, 4, 2, "0", "0", "10", 0, "0", 10, 4, 2}));

// Each raise spends one attribute point, adds 3 war-art points and 2 recovery. The lowering that
// follows undoes all three. After three rounds the pools are back at 11 and 10, and recovery is
// back at 0.
TEST_F(SheetWorld, RaisingAndLoweringStrengthLeavesRecoveryWhereItWas) {
    PT& pt = shownSheet();
    pt.Spehks.Caption = "0";
    pt.Atveseljoshanahs.Caption = "0";
    pt.warArtPoints = 10;
    for (int i = 0; i < 3; ++i) {
        press(pt.Spehks, 1);
        press(pt.Spehks, 2);
    }
    EXPECT_EQ(pt.Spehks.Caption, "0");
    EXPECT_EQ(pt.Atveseljoshanahs.Caption, "0");
    EXPECT_EQ(pt.attributePoints, 11);
    EXPECT_EQ(pt.warArtPoints, 10);
}

// The firearms that senses gave cannot be turned into war-art points by lowering them first.
TEST_F(SheetWorld, RaisingSensesAndLoweringItsFirearmsFirstGainsNoPoints) {
    PT& pt = shownSheet();
    // One round goes like this. Senses 0 to 1 gives firearms 3. Three firearms lowerings refund 3
    // war-art points, making 7. Lowering senses then finds firearms at 0, so it takes the 3 back
    // out of the war-art pool, making 4 again.
    for (int round = 0; round < 2; ++round) {
        press(pt.Manjas);
        for (int i = 0; i < 3; ++i) press(pt.Shaujamie, 2);
        press(pt.Manjas, 2);
    }
    EXPECT_EQ(pt.Manjas.Caption, "0");
    EXPECT_EQ(pt.Shaujamie.Caption, "0");
    EXPECT_EQ(pt.attributePoints, 11);
    EXPECT_EQ(pt.warArtPoints, 4);
}

// ---------------------------------------------------------------- war arts and skills

struct PoolCase {
    const char* label;
    const char* start;
    int button;
    const char* lock;
    std::int16_t pool;
    const char* after;
    std::int16_t poolAfter;
    std::string info;
};

void PrintTo(const PoolCase& c, std::ostream* os) {
    *os << c.label << " " << c.start << ", button " << c.button << ", pool " << c.pool << ", lock " << c.lock;
}

class SheetPools : public SheetWorld, public ::testing::WithParamInterface<PoolCase> {};

TEST_P(SheetPools, WarArtsAndSkillsSpendTheirOwnPool) {
    const PoolCase& c = GetParam();
    PT& pt = shownSheet();
    const std::string name = c.label;
    // Only these four labels draw on the war-art pool. Every other label in the table spends and
    // refunds skill points.
    const bool warArt = name == "Rokas" || name == "Zobens" || name == "Vahle" || name == "Shaujamie";
    std::int16_t& pool = warArt ? pt.warArtPoints : pt.skillPoints;
    std::int16_t& other = warArt ? pt.skillPoints : pt.warArtPoints;
    // The other pool is kept to check that a press never moves it.
    const std::int16_t otherBefore = other;
    label(name).Caption = c.start;
    pool = c.pool;
    pt.VARnevar.Caption = c.lock;
    pt.INFO.Text = "";
    press(label(name), c.button);
    EXPECT_EQ(label(name).Caption, c.after);
    EXPECT_EQ(pool, c.poolAfter);
    EXPECT_EQ(other, otherBefore);
    // 11 is the sheet's default attribute pool. War arts and skills never touch it.
    EXPECT_EQ(pt.attributePoints, 11);
    EXPECT_EQ(pt.INFO.Text, c.info);
}

const char* const kWarLine = " punkti, kurus varehtu izmantot kara mahkslu pacelshanai.";
const char* const kSkillLine = " punkti, kurus varehtu izmantot prasmju pacelshanai.";
const char* const kLowestSkill = "Prasme ir uz viszemahkah lihmenja, to nevar samazinaht.";

// A raise spends 1 from its own pool (Rokas: 4 to 3) and reports what is left. A lowering refunds
// 1 (Vahle 2 to 1: pool 1 to 2). Skills meeting the lock answer with their own texts, one for
// raises and one for lowerings, not kLocked.
INSTANTIATE_TEST_SUITE_P(
    Table, SheetPools,
    ::testing::Values(
        PoolCase{"Rokas", "0", 1, "V", 4, "1", 3, std::string(" Tev ir 3") + kWarLine},
        PoolCase{"Zobens", "0", 1, "V", 0, "0", 0,
                 std::string(" Tev nav pietiekoshi daudz kara prasmju punktu. Tev ir 0") + kWarLine},
        PoolCase{"Vahle", "2", 2, "V", 1, "1", 2, "Tev ir palikushi 2 kara mahkslu punkti."},
        PoolCase{"Shaujamie", "0", 2, "V", 4, "0", 4, std::string(kLowestSkill) + "Tev ir palikushi 4 kara mahkslu punkti."},
        PoolCase{"Rokas", "0", 1, "N", 4, "0", 4, kLocked},
        PoolCase{"Rokas", "1", 2, "N", 4, "1", 4, kLocked},
        PoolCase{"Zaglis", "0", 1, "V", 8, "1", 7, std::string(" Tev ir 7") + kSkillLine},
        PoolCase{"Ahrsts", "0", 1, "V", 1, "1", 0, std::string(" Tev ir 0") + kSkillLine},
        // A pool that skilfulness took below 0 refuses until it is 1 or more.
        PoolCase{"Pavahrs", "0", 1, "V", -2, "0", -2,
                 std::string(" Tev nav pietiekoshi daudz prasmju punktu. Tev ir -2") + kSkillLine},
        PoolCase{"Aktieris", "2", 2, "V", 8, "1", 9, "Tev ir palikushi 9 prasmju punkti."},
        PoolCase{"Juhrnieks", "0", 2, "V", 8, "0", 8, std::string(kLowestSkill) + "Tev ir palikushi 8 prasmju punkti."},
        PoolCase{"Meistars", "0", 1, "N", 8, "0", 8, "Tagad rahdihtahjus mainiht nedrihkst."},
        PoolCase{"Celjotahjs", "1", 2, "N", 8, "1", 8, "Tagad rahdihtahjus mainiht nevar."},
        PoolCase{"Sportists", "1", 2, "V", 32767, "0", 32767, "Tev ir palikushi 32767 prasmju punkti."}));

// The INFO lines pile up. Two Rokas raises report 3 and then 2 war-art points, and Zaglis adds its
// line with 7 skill points. The agility raise that follows is only checked at its end. A hover
// then replaces the text with a help text, and pressing the background gives a summary of all
// three pools.
TEST_F(SheetWorld, PoolLinesGrowUntilAHelpTextOrThePoolSummaryReplacesThem) {
    PT& pt = shownSheet();
    pt.INFO.Text = "";
    press(pt.Rokas);
    press(pt.Rokas);
    EXPECT_EQ(pt.INFO.Text, std::string(" Tev ir 3") + kWarLine + " Tev ir 2" + kWarLine);
    press(pt.Zaglis);
    EXPECT_EQ(pt.INFO.Text, std::string(" Tev ir 3") + kWarLine + " Tev ir 2" + kWarLine + " Tev ir 7" + kSkillLine);
    press(pt.Veiklihba);
    // Only the tail is compared. Whether the earlier lines survive the attribute press is left
    // open.
    EXPECT_EQ(pt.INFO.Text.substr(pt.INFO.Text.size() - attributeLine(10).size()), attributeLine(10));
    hover(pt.Zaglis);
    // rfind with a start of 0 acts as a starts-with check. The help text may go on past this first
    // sentence.
    EXPECT_EQ(pt.INFO.Text.rfind("Shih ir zaglja prasme.", 0), 0u);
    pressBackground();
    // The pools at this point are 11 minus 1 for agility, 4 minus 2 for the arms plus 3 for
    // agility, and 8 minus 1 for Zaglis.
    EXPECT_EQ(pt.INFO.Text, "Tev ir 10 lielo ihpashihbu punkti, tad vehl 5 kara mahkslu punkti un 7 prasmju punkti.");
}

TEST_F(SheetWorld, TheFirstMessageFollowsTheGreeting) {
    PT& pt = shownSheet();
    // Whatever text the sheet shows on appearing counts as the greeting. The test only needs it to
    // be non-empty.
    const std::string greeting = pt.INFO.Text;
    ASSERT_FALSE(greeting.empty());
    press(pt.Zaglis);
    // The first press appends to the greeting rather than replacing it.
    EXPECT_EQ(pt.INFO.Text, greeting + " Tev ir 7" + kSkillLine);
}

// ---------------------------------------------------------------- commit

TEST_F(SheetWorld, CommitRecordsTheLevelsLocksAndHides) {
    PT& pt = shownSheet();
    press(pt.Veiklihba);
    press(pt.Veiklihba);
    press(pt.Zaglis);
    press(pt.Tahlahk);
    EXPECT_FALSE(pt.Visible);
    EXPECT_EQ(pt.VARnevar.Caption, "N");
    // Tag goes up by one with each commit. One commit here gives 2, and two commits in the
    // actor-bonus test give 3.
    EXPECT_EQ(pt.Tag, "2");
    EXPECT_EQ(pt.Vahrds.Tag, "n");
    // Starts all zeros. Labels that the commit found at 0 stay 0. Strength is 5 because the sheet
    // shows it at 5 from the start, without any press.
    std::array<std::int16_t, PT::pointLabelCount> expected{};
    expected[static_cast<std::size_t>(pt.pointIndex(pt.Spehks))] = 5;
    expected[static_cast<std::size_t>(pt.pointIndex(pt.Veiklihba))] = 2;
    expected[static_cast<std::size_t>(pt.pointIndex(pt.Zaglis))] = 1;
    EXPECT_EQ(pt.committedLevels, expected);
}

struct LockedPress {
    const char* label;
    int button;
    const char* info;
};

TEST_F(SheetWorld, AfterACommitRaisesAreLockedAndLoweringsStopAtTheCommittedLevel) {
    PT& pt = shownSheet();
    press(pt.Veiklihba);
    press(pt.Tahlahk);
    // Each pair tries a raise and then a lowering on a label the commit recorded. Agility is
    // recorded at 1 and the rest at their starting values. Every raise meets the lock, and every
    // lowering stops at the recorded level.
    const LockedPress presses[] = {
        {"Spehks", 1, kLocked},       {"Spehks", 2, kLowest},
        {"Veiklihba", 1, kLocked},    {"Veiklihba", 2, kLowest},
        {"Manjas", 1, kLocked},       {"Manjas", 2, kLowest},
        {"Prasmihgums", 1, kLocked},  {"Prasmihgums", 2, kLowest},
        {"Iespaidihgums", 2, kLowest}, {"Rokas", 1, kLocked},
        {"Shaujamie", 2, kLowest},    {"Zaglis", 1, "Tagad rahdihtahjus mainiht nedrihkst."},
        {"Ahrsts", 2, kLowest},
    };
    for (const LockedPress& p : presses) {
        SCOPED_TRACE(std::string(p.label) + " " + std::to_string(p.button));
        press(label(p.label), p.button);
        EXPECT_EQ(pt.INFO.Text, p.info);
    }
    // The attempts change nothing. Captions and pools stay where the single agility raise and the
    // commit left them: 11 minus 1 and 4 plus 3.
    EXPECT_EQ(pt.Spehks.Caption, "5");
    EXPECT_EQ(pt.Veiklihba.Caption, "1");
    EXPECT_EQ(pt.Shaujamie.Caption, "0");
    EXPECT_EQ(pt.Atveseljoshanahs.Caption, "10");
    EXPECT_EQ(pt.attributePoints, 10);
    EXPECT_EQ(pt.warArtPoints, 7);
    EXPECT_EQ(pt.skillPoints, 8);
}

TEST_F(SheetWorld, AfterAConversionValuesGoDownToTheCommittedLevelAndNoFurther) {
    PT& pt = shownSheet();
    press(pt.Zaglis);
    press(pt.Tahlahk);
    // Experience of 100 is enough for the check on the next move over the sheet to lift the lock,
    // as the V asserted below shows.
    pt.Pieredze.Caption = "100";
    moveOverBackground();
    ASSERT_EQ(pt.VARnevar.Caption, "V");
    press(pt.Zaglis);
    press(pt.Zaglis);
    // Once unlocked, Zaglis rises freely from its committed 1 to 3, spending 2 skill points. It
    // then comes back down to 1, where the recorded level stops a third lowering.
    EXPECT_EQ(pt.Zaglis.Caption, "3");
    press(pt.Zaglis, 2);
    press(pt.Zaglis, 2);
    EXPECT_EQ(pt.Zaglis.Caption, "1");
    press(pt.Zaglis, 2);
    EXPECT_EQ(pt.Zaglis.Caption, "1");
    EXPECT_EQ(pt.INFO.Text, kLowest);
    // Two spent and two refunded leave the 7 that the first raise before the commit left.
    EXPECT_EQ(pt.skillPoints, 7);
}

struct BonusCase {
    const char* impressiveness;
    const char* actorAfter;
};

void PrintTo(const BonusCase& c, std::ostream* os) { *os << "impressiveness " << c.impressiveness; }

class SheetActorBonus : public SheetWorld, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(SheetActorBonus, OnlyTheFirstCommitGivesTheActorBonus) {
    PT& pt = shownSheet();
    pt.Aktieris.Caption = "0";
    // Only the captions 3, 4 and 5 give a bonus: 5, 12 and 19, rising by 7 a step. The captions 2,
    // 55 and 05 give none, so 05 is not taken as 5.
    pt.Iespaidihgums.Caption = GetParam().impressiveness;
    press(pt.Tahlahk);
    EXPECT_EQ(pt.Aktieris.Caption, GetParam().actorAfter);
    // A second commit adds no more to the actor skill. It only moves Tag on to 3.
    press(pt.Tahlahk);
    EXPECT_EQ(pt.Aktieris.Caption, GetParam().actorAfter);
    EXPECT_EQ(pt.Tag, "3");
}

INSTANTIATE_TEST_SUITE_P(Table, SheetActorBonus,
                         ::testing::Values(BonusCase{"3", "5"}, BonusCase{"4", "12"}, BonusCase{"5", "19"},
                                           BonusCase{"2", "0"}, BonusCase{"55", "0"}, BonusCase{"05", "0"}));

// ---------------------------------------------------------------- level-up check

struct LevelUpCase {
    const char* experience;
    const char* training;
    const char* skilfulness;
    const char* agility;
    const char* strength;
    bool committed;
    // after
    const char* experienceAfter;
    const char* trainingAfter;
    // Pools expected after the check. They start from the defaults of 8 skill and 4 war-art
    // points, because the test never sets them.
    std::int16_t skillPoints, warArtPoints;
    const char* lock;
};

void PrintTo(const LevelUpCase& c, std::ostream* os) {
    *os << "experience " << c.experience << ", training " << c.training << (c.committed ? ", committed" : "");
}

class SheetLevelUp : public SheetWorld, public ::testing::WithParamInterface<LevelUpCase> {};

// Sets skilfulness, agility and strength, optionally commits, then puts in experience and
// training. It moves over the sheet twice. The second move must change nothing, so only one check
// runs per commit.
TEST_P(SheetLevelUp, OneCheckPerCommitAtTheFirstMoveOverTheSheet) {
    const LevelUpCase& c = GetParam();
    PT& pt = shownSheet();
    pt.Prasmihgums.Caption = c.skilfulness;
    pt.Veiklihba.Caption = c.agility;
    pt.Spehks.Caption = c.strength;
    if (c.committed) press(pt.Tahlahk);
    pt.Pieredze.Caption = c.experience;
    pt.FizSag.Caption = c.training;
    moveOverBackground();
    // The second move must find the check already used up.
    moveOverBackground();  // disarmed: nothing more
    EXPECT_EQ(pt.Pieredze.Caption, c.experienceAfter);
    EXPECT_EQ(pt.FizSag.Caption, c.trainingAfter);
    EXPECT_EQ(pt.skillPoints, c.skillPoints);
    EXPECT_EQ(pt.warArtPoints, c.warArtPoints);
    EXPECT_EQ(pt.VARnevar.Caption, c.lock);
    // Vahrds.Tag reads v after these moves in every row, whether or not a commit armed the check.
    EXPECT_EQ(pt.Vahrds.Tag, "v");
}

// When both amounts qualify, experience is handled first and training waits. In the first row,
// skilfulness 3 adds 3 to the 8 skill points. Training of 100 with agility 3 and strength 5 adds
// trainingGain 17 to 4 war-art points, making 21. An experience caption of abc is left as it is,
// while training still converts.
INSTANTIATE_TEST_SUITE_P(
    Table, SheetLevelUp,
    ::testing::Values(
        // Experience first; what exceeded 100 is gone and the training waits for a later check.
        LevelUpCase{"250", "150", "3", "0", "5", true, "0", "150", 11, 4, "V"},
        LevelUpCase{"100", "0", "0", "0", "5", true, "0", "0", 8, 4, "V"},
        // Training: agility and strength side by side, halved.
        LevelUpCase{"99", "100", "3", "3", "5", true, "99", "0", 8, 21, "V"},
        LevelUpCase{"0", "100", "0", "5", "5", true, "0", "0", 8, 31, "V"},
        LevelUpCase{"0", "100", "0", "0", "0", true, "0", "0", 8, 4, "V"},
        LevelUpCase{"abc", "100", "0", "0", "5", true, "abc", "0", 8, 6, "V"},
        LevelUpCase{"99", "99", "3", "0", "5", true, "99", "99", 8, 4, "N"},
        // Below 100 by a fraction is below 100.
        LevelUpCase{"99.5", "99.5", "3", "0", "5", true, "99.5", "99.5", 8, 4, "N"},
        LevelUpCase{"100.5", "0", "3", "0", "5", true, "0", "0", 11, 4, "V"},
        // Without a commit there is no check.
        LevelUpCase{"250", "150", "3", "0", "5", false, "250", "150", 8, 4, "V"}));

// Each case is checked straight through trainingGain, with no press and no check.
TEST_F(SheetWorld, TrainingGainIsAgilityAndStrengthAsDigitsHalved) {
    PT& pt = sheet();
    struct Case { const char* agility; const char* strength; int gain; };
    // The two captions are read as one two-digit number and halved, dropping the remainder. So 3
    // and 5 make 35, which gives 17. Then 0 and 5 make 5, which gives 2, and 1 and 1 make 11,
    // which gives 5.
    const Case cases[] = {{"3", "5", 17}, {"0", "5", 2}, {"5", "0", 25}, {"5", "5", 27}, {"1", "1", 5}, {"0", "0", 0}};
    for (const Case& c : cases) {
        pt.Veiklihba.Caption = c.agility;
        pt.Spehks.Caption = c.strength;
        EXPECT_EQ(pt.trainingGain(), c.gain) << c.agility << c.strength;
    }
}

// ---------------------------------------------------------------- Next arrow

TEST_F(SheetWorld, TheNextArrowLightsUpUnderTheMouseAndGoesBackOverTheSheet) {
    writePicture("normal.bmp", 3);
    writePicture("full.bmp", 4);
    soma& bag = the<soma>();
    // The arrow pictures come from the bag's two arrow controls. Each gets a distinct picture
    // file, so the test can tell which one the sheet copied.
    bag.bultaL.Picture = platform::LoadPicture(path("normal.bmp"));
    bag.pilnabultal.Picture = platform::LoadPicture(path("full.bmp"));
    PT& pt = shownSheet();
    const platform::PicturePtr design = pt.Tahlahk.Picture;
    moveOverBackground();
    // A move over the sheet before any hover leaves the arrow's own designed picture in place.
    EXPECT_EQ(pt.Tahlahk.Picture, design);
    hover(pt.Tahlahk);
    EXPECT_EQ(pt.Tahlahk.Picture, bag.pilnabultal.Picture);
    moveOverBackground();
    // Leaving the arrow puts up the bag's normal arrow, not the picture the arrow started with.
    EXPECT_EQ(pt.Tahlahk.Picture, bag.bultaL.Picture);
}

// ---------------------------------------------------------------- showing and hiding

TEST_F(SheetWorld, KeyPShowsTheSheetOverTheWorldViewAndPOrEscHideIt) {
    SKATS& s = the<SKATS>();
    s.Left = 450;
    s.Top = 300;
    // The world view is moved off the origin so that the sheet's placement can be checked against
    // it.
    s.Show();
    app.keyPress('p');
    PT& pt = sheet();
    ASSERT_TRUE(pt.Visible);
    // The sheet is centred on the world view. Its offset is half the difference in size, added to
    // the view's own Left and Top.
    EXPECT_EQ(pt.Left, 450 + (s.Width - pt.Width) / 2);
    EXPECT_EQ(pt.Top, 300 + (s.Height - pt.Height) / 2);
    // The sheet ends up last in the z-order, on top of everything, and it is the active form.
    EXPECT_EQ(app.zOrder().back(), &pt);
    EXPECT_EQ(app.activeForm(), &pt);

    app.keyPress('p');
    EXPECT_FALSE(pt.Visible);
    app.keyPress('p');
    EXPECT_TRUE(pt.Visible);
    app.keyPress(forms::vbKeyEscape);
    EXPECT_FALSE(pt.Visible);
    // Esc hides the sheet and goes no further. The world view's jaanee stays hidden.
    EXPECT_FALSE(s.jaanee.Visible);  // the Esc was the sheet's

    // A "p" typed into the name box is part of the name.
    app.keyPress('p');
    // Pressing the name box makes it take the next key. The p that follows goes into the name and
    // does not hide the sheet.
    press(pt.Vahrds);
    app.keyPress('p');
    EXPECT_TRUE(pt.Visible);
    EXPECT_EQ(pt.Vahrds.Text, "p");
    app.keyPress(forms::vbKeyEscape);
    EXPECT_FALSE(pt.Visible);

    // A commit hides the sheet; the key shows it again.
    app.keyPress('p');
    // The commit hides the sheet by itself, without a key.
    press(pt.Tahlahk);
    EXPECT_FALSE(pt.Visible);
    app.keyPress('p');
    EXPECT_TRUE(pt.Visible);
}

}  // namespace
