// The fight screen: the creature's weapon, turns and the opponent's timer, the hand a button
// chooses, hit chance, damage and knock-down, reaction pictures, flight, the bag in a fight,
// and the write-backs of both sides.
#include <gtest/gtest.h>

#include <string>

#include "INISprt.h"
#include "cases.h"
#include "kars_world.h"

namespace {

using forms::the;

// A wolf whose agility and senses are both 3, with 40 health, a sword art, the weapon zobensA in
// slot 1 and the armour bruna_ada in slot 4; several tests below rely on these values.
const char* const kWolf =
    "speeks=6\nveikliiba=3\nmanjas=3\nprasme=Zob\ndziiviibas=40\nsuga=vilks\n"
    "vieta 1=zobensA\nvieta 4=bruna_ada\n";

// ---------------------------------------------------------------- the creature's weapon

struct WeaponCase : cases::Named {
    // The creature's section text; the remaining fields are the attacker record the window is
    // expected to build from it.
    const char* body;
    const char* weapon;
    // The slot as the key names it, with the blank kept, so "vieta 2" gives " 2".
    const char* slot;
    int strength;
    // The art level the attacker gets when the creature names the full art, as pr_liimenis=4 does
    // in the last case.
    int sword;
};

class FightWeapon : public KarsWorld, public ::testing::WithParamInterface<WeaponCase> {};

TEST_P(FightWeapon, TheNewWindowArmsTheCreatureFromItsSlots) {
    const WeaponCase& c = GetParam();
    creature("radiijums", c.body);
    startFight("0", "0");
    // The window is made on fight()'s first touch and its load reads this name, so the opponent
    // has to be set before that call.
    pamati::currentOpponent = "radiijums";
    const KARS::AttackerRecord& a = fight().attacker;
    EXPECT_EQ(a.weapon, c.weapon);
    EXPECT_EQ(a.weaponSlot, c.slot);
    EXPECT_EQ(a.weaponStrength, c.strength);
    EXPECT_EQ(a.sword, c.sword);
}

// TiesKeepTheFirst: zobensA and zobensB both count 7, so slot 2 stays; zobensC's 8 wins from slot
// 5. Keys without the blank, another category and armour all give no weapon, an item without a
// strength counts 2, and the full art name gives a level but no weapon.
INSTANTIATE_TEST_SUITE_P(
    Slots, FightWeapon,
    ::testing::Values(
        WeaponCase{"TiesKeepTheFirst", "prasme=Zob\nvieta 2=zobensA\nvieta 5=zobensB\n", "zobensA", " 2", 7, 0},
        WeaponCase{"StrongerLaterSlotWins", "prasme=Zob\nvieta 2=zobensA\nvieta 5=zobensC\n", "zobensC", " 5", 8, 0},
        WeaponCase{"KeysWithoutTheBlankAreNotRead", "prasme=Zob\nvieta2=zobensA\nvieta5=zobensC\n", "", "", 0, 0},
        WeaponCase{"OtherCategory", "prasme=Zob\nvieta 1=cirvis\n", "", "", 0, 0},
        WeaponCase{"ArmourIsNoWeapon", "prasme=Bru\nvieta 1=bruna_dzelzs\n", "", "", 0, 0},
        WeaponCase{"StrengthDefaultsToTwo", "prasme=Zob\nvieta 3=akmens\n", "akmens", " 3", 2, 0},
        WeaponCase{"FullArtNameGivesALevelAndNoWeapon", "prasme=Zobens\npr_liimenis=4\nvieta 1=zobensA\n", "", "", 0, 4}),
    cases::byName);

// ---------------------------------------------------------------- turns

struct TurnCase : cases::Named {
    // Sheet texts handed to startFight; the wolf has 3 for both.
    const char* playerAgility;
    const char* playerSenses;
    const char* turns;  // who attacks, one letter an attack: O opponent, P player
};

class FightTurns : public KarsWorld, public ::testing::WithParamInterface<TurnCase> {};

TEST_P(FightTurns, InitiativeDecidesWhoAttacks) {
    const TurnCase& c = GetParam();
    creature("vilks", kWolf);  // initiative 3
    startFight(c.playerAgility, c.playerSenses);
    openFromField("vilks");
    std::string seen;
    // The letter is taken before each attack, so it shows whose turn that attack was.
    for (std::size_t i = 0; i < std::string(c.turns).size(); ++i) {
        seen += fight().playerTurn ? 'P' : 'O';
        nextAttack();
    }
    EXPECT_EQ(seen, c.turns);
}

// Against initiative 3, a player at 2 waits four opening wolf turns and then gets one turn in six;
// at 3 he waits four and then keeps it; at 4 he attacks from the very first turn.
INSTANTIATE_TEST_SUITE_P(
    Initiative, FightTurns,
    ::testing::Values(TurnCase{"SlowerPlayerGetsEverySixthTurn", "2", "2", "OOOOPOOOOOPOOOOOP"},
                      TurnCase{"EqualPlayerKeepsTheTurnOnceHeHasIt", "3", "3", "OOOOPPPPPP"},
                      TurnCase{"FasterPlayerAlwaysAttacks", "4", "3", "PPPPP"}),
    cases::byName);

TEST_F(KarsWorld, TheTimerStartsOneAttackASecondAfterTheWindowOpensAndTheNextWaitsForAClick) {
    creature("vilks", kWolf);
    startFight("2", "2");
    KARS& k = openFromField("vilks");
    EXPECT_TRUE(k.sitvins.Enabled);
    // Opening from a field leaves the streak at 1 with the timer running.
    EXPECT_EQ(k.turnStreak, 1);
    // 999 ms is one short of the timer's interval, so no attack happens yet.
    forms::testBackend().advance(999);
    EXPECT_EQ(k.turnStreak, 1);
    forms::testBackend().advance(1);
    // The timer's single attack at exactly 1000 ms raises the streak and switches the timer off.
    EXPECT_EQ(k.turnStreak, 2);
    EXPECT_FALSE(k.playerTurn);
    EXPECT_FALSE(k.sitvins.Enabled);
    // With the timer off five seconds pass without an attack; only the click on Bilde below moves
    // the streak on.
    forms::testBackend().advance(5000);
    EXPECT_EQ(k.turnStreak, 2);
    press(k.Bilde);
    EXPECT_EQ(k.turnStreak, 3);
}

// A click before the timer fires attacks at once, and the timer still makes its own attack at 1000
// ms, giving two attacks in all.
TEST_F(KarsWorld, AClickWhileTheTimerRunsAttacksAtOnceAndTheTimerStillAttacks) {
    creature("vilks", kWolf);
    startFight("2", "2");
    KARS& k = openFromField("vilks");
    press(k.Bilde);
    EXPECT_EQ(k.turnStreak, 2);
    forms::testBackend().advance(1000);
    EXPECT_EQ(k.turnStreak, 3);
}

// Opened by a script, the window starts on the opponent's turn with the timer off, even against a
// player with 9 and 9; the first click makes the opponent attack.
TEST_F(KarsWorld, TheScriptOpenerLeavesTheFirstAttackToTheOpponentOnAClick) {
    creature("vilks", kWolf);
    startFight("9", "9");
    KARS& k = openFromScript("vilks");
    EXPECT_FALSE(k.playerTurn);
    EXPECT_FALSE(k.sitvins.Enabled);
    press(k.Bilde);
    EXPECT_TRUE(k.playerTurn);
    EXPECT_EQ(k.defender.agility, 9);  // the player defended
}

// With equal initiative the player keeps the turn, so 300 decisions would pass 255; the streak
// stops there instead of wrapping, and one more decision changes nothing and ends in no error.
TEST_F(KarsWorld, TheStreakHoldsAtItsLimitAndThePlayerKeepsTheTurn) {
    creature("vilks", kWolf);
    startFight("3", "3");
    KARS& k = openFromField("vilks");
    for (int i = 0; i < 300; ++i) k.KURAM();
    EXPECT_EQ(k.turnStreak, 255);
    EXPECT_TRUE(k.playerTurn);
    k.KURAM();
    EXPECT_EQ(k.turnStreak, 255);
    EXPECT_TRUE(k.playerTurn);
    EXPECT_FALSE(app.endedByError());
}

// ---------------------------------------------------------------- the hand a button chooses

struct ButtonCase : cases::Named {
    int button;
    // True presses the fight picture Bilde; false clicks the window background at Left+6000,
    // Top+8200.
    bool onPicture;
    // The item the attack uses: the left hand's with the left button, the right hand's with the
    // right one, none with the middle one.
    const char* attackItem;
    bool attacks;
};

class FightButtons : public KarsWorld, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(FightButtons, ChooseTheHand) {
    const ButtonCase& c = GetParam();
    creature("vilks", kWolf);
    // Agility 4 against the wolf's 3 gives the player the turn at once; the saved hands put
    // parasts_nazis left and cirvis right.
    startFight("4", "3", "[Stringi]\nrokapakreisi=parasts_nazis\nrokapalabi=cirvis\n");
    KARS& k = openFromField("vilks");
    ASSERT_TRUE(k.playerTurn);
    if (c.onPicture) press(k.Bilde, c.button);
    else app.click(c.button, k.Left + 6000, k.Top + 8200);
    EXPECT_EQ(k.attackItem, c.attackItem);
    EXPECT_EQ(k.turnStreak, c.attacks ? 1 : 0);
}

// A right click on the background still picks the right hand's item but makes no attack; only a
// press on the picture attacks, and the middle button neither picks nor attacks.
INSTANTIATE_TEST_SUITE_P(
    Buttons, FightButtons,
    ::testing::Values(ButtonCase{"LeftOnPicture", forms::vbLeftButton, true, "parasts_nazis", true},
                      ButtonCase{"RightOnPicture", forms::vbRightButton, true, "cirvis", true},
                      ButtonCase{"MiddleOnPicture", forms::vbMiddleButton, true, "", false},
                      ButtonCase{"RightOnBackground", forms::vbRightButton, false, "cirvis", false},
                      ButtonCase{"MiddleOnBackground", forms::vbMiddleButton, false, "", false}),
    cases::byName);

// ---------------------------------------------------------------- hit chance and damage

struct DamageCase : cases::Named {
    const char* opponent;
    const char* before;  // the item of an earlier attack, or ""
    const char* item;
    int hitChance;
    int damage;
};

class FightDamage : public KarsWorld, public ::testing::WithParamInterface<DamageCase> {};

// Strength 5, agility 2, senses 20; hands 1, sword 2, firearms 3, club 4; the opponents have
// agility and senses 0, so the hit chance is 400 + the skill of the category.
TEST_P(FightDamage, FollowTheCategoryOfTheItem) {
    const DamageCase& c = GetParam();
    // tukshs has no weapon; bruninieks carries zobensA, which counts 7, in slot 1.
    creature("tukshs", "");
    creature("bruninieks", "prasme=Zob\nvieta 1=zobensA\n");
    startFight("2", "20");
    PT& pt = sheet();
    pt.Rokas.Caption = "1";
    pt.Zobens.Caption = "2";
    pt.Shaujamie.Caption = "3";
    pt.Vahle.Caption = "4";
    KARS& k = openFromField(c.opponent);
    // An empty item is skipped, so a case attacks once or twice; before each attack the ASSERT
    // checks that the player still has the turn.
    for (const char* item : {c.before, c.item}) {
        if (!*item) continue;
        ASSERT_TRUE(k.playerTurn);
        k.KRoka.Caption = item;
        press(k.Bilde);
    }
    EXPECT_EQ(k.hitChance, c.hitChance);
    EXPECT_EQ(k.damage, c.damage);
}

// The hit chance is 400 plus the category's skill: none counts as hands (401), sword 402, club
// 404. Firearms keep the earlier damage, 0 at the start or 50 after a club attack; another
// category uses the club skill. Against bruninieks the same item deals 47 rather than 40.
INSTANTIATE_TEST_SUITE_P(
    Categories, FightDamage,
    ::testing::Values(DamageCase{"NoCategoryCountsAsHands", "tukshs", "", "bezkat", 401, 40},
                      DamageCase{"Sword", "tukshs", "", "zobensA", 402, 45},
                      DamageCase{"Club", "tukshs", "", "cirvis", 404, 50},
                      DamageCase{"FirearmsKeepTheStartValue", "tukshs", "", "plinte", 403, 0},
                      DamageCase{"FirearmsKeepTheLastDamage", "tukshs", "cirvis", "plinte", 403, 50},
                      DamageCase{"OtherCategoryUsesClubAndKeepsTheDamage", "tukshs", "cirvis", "burviba", 404, 50},
                      DamageCase{"PlayerStrikesWithTheCreaturesWeaponStrength", "bruninieks", "", "bezkat", 401, 47}),
    cases::byName);

// Strength and senses of 30000 push both results past 16 bits; each is held at 32767 and the run
// ends without an error.
TEST_F(KarsWorld, SixteenBitResultsHoldAtTheRangeEdge) {
    creature("tukshs", "");
    startFight("2", "30000");
    sheet().Spehks.Caption = "30000";
    KARS& k = openFromField("tukshs");
    k.KRoka.Caption = "cirvis";
    press(k.Bilde);
    EXPECT_EQ(k.hitChance, 32767);
    EXPECT_EQ(k.damage, 32767);
    EXPECT_FALSE(app.endedByError());
}

// ---------------------------------------------------------------- knock-down

struct KnockCase : cases::Named {
    const char* item;
    // Sheet texts for the club (Vahle) and hands (Rokas) levels.
    const char* club;
    const char* hands;
    // Agility 30 gives the miss in NoKnockDownOnAMiss; 0 gives a hit.
    const char* opponentAgility;
    bool knocked;
    // Expected damage; a club knock-down adds 5, so 50 becomes 55.
    int damage;
};

class FightKnockDown : public KarsWorld, public ::testing::WithParamInterface<KnockCase> {};

// The draws after a re-seed: a hit, a club draw of 12 in 13 and a hands draw of 8 in 13.
TEST_P(FightKnockDown, NeedsTheArtLevelTheSpecialAndAHit) {
    const KnockCase& c = GetParam();
    creature("celms", std::string("veikliiba=") + c.opponentAgility + "\n");
    startFight("40", "5");
    sheet().Vahle.Caption = c.club;
    sheet().Rokas.Caption = c.hands;
    // The predicate gets the three draws and must return true: the hit draw is free, the club draw
    // at least 12/13 and the hands draw at least 8/13.
    fixDraws([](double, double club, double hands) { return club >= 12.0 / 13 && hands >= 8.0 / 13; });
    KARS& k = openFromField("celms");
    ASSERT_TRUE(k.playerTurn);
    k.KRoka.Caption = c.item;
    press(k.Bilde);
    EXPECT_EQ(k.knockDown, c.knocked ? "notriekts" : "");
    EXPECT_EQ(k.damage, c.damage);
}

// Club level 12 knocks down with cirvis and adds 5, while 11 never does; hands at 12 knock down
// with duure and 7 do not, the damage staying 135 either way; zobensA at club 12 gets no
// knock-down because it lacks the special.
INSTANTIATE_TEST_SUITE_P(
    Draws, FightKnockDown,
    ::testing::Values(KnockCase{"ClubElevenNeverKnocksDown", "cirvis", "11", "0", "0", false, 50},
                      KnockCase{"ClubTwelveKnocksDownAndAddsFive", "cirvis", "12", "0", "0", true, 55},
                      KnockCase{"NoKnockDownOnAMiss", "cirvis", "12", "0", "30", false, 50},
                      KnockCase{"HandsTwelveKnockDownWithNot", "duure", "0", "12", "0", true, 135},
                      KnockCase{"HandsSevenDoNot", "duure", "0", "7", "0", false, 135},
                      KnockCase{"ClubTwelveWithoutTheSpecial", "zobensA", "12", "0", "0", false, 360}),
    cases::byName);

// ---------------------------------------------------------------- reaction pictures

class FightPicture : public KarsWorld {
protected:
    void SetUp() override {
        KarsWorld::SetUp();
        // Told apart by width: hits 11..13, misses 21..23; the folders' letter case differs.
        for (int n = 1; n <= 3; ++n) {
            // Three pictures for each result, named by the draw that picks them.
            writePicture("KARS/Vilks/Parasts_Nazis/T/" + std::to_string(n) + ".GIF", 10 + n);
            writePicture("KARS/Vilks/Parasts_Nazis/n/" + std::to_string(n) + ".gif", 20 + n);
        }
    }
};

struct PictureCase : cases::Named {
    // 0 for the Hit case, 30 for the Miss case.
    const char* opponentAgility;
    // Width of the picture shown: 12 is hit picture 2, 22 is miss picture 2.
    int width;
};

class FightReaction : public FightPicture, public ::testing::WithParamInterface<PictureCase> {};

// The path is the program folder & "\Kars\vilks\parasts_nazis\T\2.gif" for a hit and the
// draw 2, found whatever the letter case of the folders.
TEST_P(FightReaction, FollowsTheKindTheItemTheResultAndTheDraw) {
    const PictureCase& c = GetParam();
    creature("vilks", std::string("suga=vilks\nveikliiba=") + c.opponentAgility + "\n");
    startFight("40", "5", "[Stringi]\nrokapakreisi=parasts_nazis\n");
    // The first draw is held within [1/3, 2/3), which the test expects to give draw value 2 and so
    // the picture named 2.
    fixDraws([](double first, double, double) { return first >= 1.0 / 3 && first < 2.0 / 3; });
    KARS& k = openFromField("vilks");
    press(k.Bilde);
    EXPECT_EQ(k.drawValue, 2.0f);
    EXPECT_EQ(pictureWidth(k.Bilde), c.width);
}

INSTANTIATE_TEST_SUITE_P(Results, FightReaction,
                         ::testing::Values(PictureCase{"Hit", "0", 12}, PictureCase{"Miss", "30", 22}),
                         cases::byName);

// Only parasts_nazis has pictures, so the cirvis attack finds none; Bilde keeps the very same
// picture object and the run does not end.
TEST_F(FightPicture, AMissingPictureKeepsTheLastOne) {
    creature("vilks", "suga=vilks\n");
    startFight("40", "5", "[Stringi]\nrokapakreisi=parasts_nazis\n");
    KARS& k = openFromField("vilks");
    press(k.Bilde);
    const auto shown = k.Bilde.Picture;
    ASSERT_NE(shown, nullptr);
    k.KRoka.Caption = "cirvis";
    press(k.Bilde);
    EXPECT_EQ(k.Bilde.Picture, shown);
    EXPECT_FALSE(app.endedByError());
}

// ---------------------------------------------------------------- flight

struct FlightCase : cases::Named {
    const char* playerAgility;
    const char* playerSenses;
    // How many attacks nextAttack makes before uzSKATU is pressed.
    int attacksFirst;
    // Whether the fight window is unloaded afterwards.
    bool fled;
};

class FightFlight : public KarsWorld, public ::testing::WithParamInterface<FlightCase> {};

// The wolf's agility and senses are 3.
TEST_P(FightFlight, ComparesTheRecordsAsTheLastAttackLeftThem) {
    const FlightCase& c = GetParam();
    creature("vilks", kWolf);
    startFight(c.playerAgility, c.playerSenses);
    KARS& k = openFromField("vilks");
    for (int i = 0; i < c.attacksFirst; ++i) nextAttack();
    // Turn and streak are taken before the flight so a failed flight can be compared with them.
    const bool hadTurn = k.playerTurn;
    const int streak = k.turnStreak;
    press(k.uzSKATU);
    EXPECT_EQ(!app.isLoaded<KARS>(), c.fled);
    if (!c.fled && app.isLoaded<KARS>()) {
        EXPECT_EQ(k.turnStreak, hadTurn ? streak + 1 : streak) << "a failed flight decides again";
    }
}

// With no attack yet the defender record is empty, so agility 0 still flees; after one attack
// agility 3 flees and 1 does not; on the opponent's turn, at 2 against 3, there is no flight.
INSTANTIATE_TEST_SUITE_P(
    Flights, FightFlight,
    ::testing::Values(FlightCase{"BeforeTheFirstAttackAgainstAnEmptyDefender", "0", "9", 0, true},
                      FlightCase{"AgileEnough", "3", "9", 1, true},
                      FlightCase{"TooSlowDecidesAgain", "1", "9", 1, false},
                      FlightCase{"NotOnTheOpponentsTurn", "2", "2", 0, false}),
    cases::byName);

// After fleeing, fight() loads a fresh hidden window: opponent's turn, streak 0 and DZ back at
// 100.
TEST_F(KarsWorld, AfterAFlightTheNextFightStartsAfresh) {
    creature("vilks", kWolf);
    startFight("0", "9");
    press(openFromField("vilks").uzSKATU);
    ASSERT_FALSE(app.isLoaded<KARS>());
    KARS& again = fight();
    EXPECT_FALSE(again.playerTurn);
    EXPECT_EQ(again.turnStreak, 0);
    EXPECT_EQ(again.DZ.Caption, "100");
    EXPECT_FALSE(again.Visible);
}

// ---------------------------------------------------------------- the bag in a fight

TEST_F(KarsWorld, TheBagOpensOnlyOnThePlayersTurnAndItsActionHandsTheTurnBack) {
    creature("vilks", kWolf);
    // The save puts lieta1 in bag entry 1 and nazis in the left hand.
    startFight("2", "2", saveWithList({{1, "lieta1"}}, "[Stringi]\nrokapakreisi=nazis\n"));
    KARS& k = openFromField("vilks");
    press(k.uzSOMU);
    EXPECT_FALSE(bag().Visible) << "the opponent's turn";
    // At agility 2 the wolf's four opening attacks pass before the player's turn.
    for (int i = 0; i < 4; ++i) nextAttack();
    ASSERT_TRUE(k.playerTurn);

    press(k.uzSOMU);
    EXPECT_TRUE(bag().Visible);
    EXPECT_EQ(app.zOrder().back(), &bag());
    // Never opened before, the bag still lies over the fight with its first page drawn.
    EXPECT_EQ(bag().Left, k.Left);
    EXPECT_EQ(bag().Top, k.Top);
    EXPECT_EQ(bag().Picture, k.Picture);
    EXPECT_EQ(pictureWidth(bag().atvilkne(1)), 1);
    press(bag().atvilkne(1));  // the left hand takes the drawer's item
    EXPECT_FALSE(bag().Visible);
    EXPECT_TRUE(k.Visible);
    EXPECT_EQ(k.KRoka.Caption, "lieta1");
    // The swap hands the turn to the wolf and restarts the timer, whose attack at 1000 ms switches
    // it off again.
    EXPECT_FALSE(k.playerTurn);
    EXPECT_TRUE(k.sitvins.Enabled);
    forms::testBackend().advance(1000);
    EXPECT_EQ(k.turnStreak, 1);
    EXPECT_FALSE(k.sitvins.Enabled);
}

// Back in the bag, pressed from the world view with an opponent set, loads the fight window
// without showing it or starting its timer.
TEST_F(KarsWorld, ABagActionOutsideAFightCreatesTheFightHidden) {
    creature("vilks", kWolf);
    startFight("2", "2");
    pamati::currentOpponent = "vilks";
    openBag();
    press(bag().cmdAtpakalj);
    ASSERT_TRUE(app.isLoaded<KARS>());
    EXPECT_FALSE(fight().Visible);
    EXPECT_FALSE(fight().sitvins.Enabled);
    EXPECT_EQ(fight().attacker.weapon, "zobensA");  // its load read the opponent
}

// The front-most shown window: the one that takes the player's keys and clicks.
const forms::Form* frontForm() {
    const auto& z = forms::Application::instance().zOrder();
    for (auto it = z.rbegin(); it != z.rend(); ++it)
        if ((*it)->Visible) return *it;
    return nullptr;
}

// A press on a bag control with a button, or, without a control, a typed key.
struct BagActionCase : cases::Named {
    // Picks the bag control to press; nullptr means the key is typed instead.
    forms::Control& (*control)(soma& bag);
    int button;
    int key;
    // True when the action ends the visit: bag hidden, fight in front and one turn decision made.
    bool backToFight;
};

class FightBagActions : public KarsWorld, public ::testing::WithParamInterface<BagActionCase> {};

// The player is faster than the wolf, so the fight opens on the player's turn.
TEST_P(FightBagActions, EndTheVisitOnlyWhenTheyEndWithTheAfterActionStep) {
    const BagActionCase& c = GetParam();
    creature("vilks", kWolf);
    // The left hand holds the map that the UseOfTheIslandMap case uses; the right holds nazis.
    startFight("4", "3",
               saveWithList({{1, "lieta1"}}, "[Stringi]\nrokapakreisi=Zaljeglju_salas_karte\nrokapalabi=nazis\n"));
    KARS& k = openFromField("vilks");
    ASSERT_TRUE(k.playerTurn);
    ASSERT_EQ(k.turnStreak, 0);
    press(k.uzSOMU);
    ASSERT_EQ(frontForm(), &bag());

    if (c.control) press(c.control(bag()), c.button);
    else forms::testBackend().typeKey(c.key, c.key);
    EXPECT_EQ(bag().Visible.get(), !c.backToFight);
    EXPECT_EQ(frontForm(), c.backToFight ? static_cast<forms::Form*>(&k) : &bag());
    EXPECT_EQ(k.turnStreak, c.backToFight ? 1 : 0) << "a turn decision";
    if (c.backToFight) {
        // Back in the fight, both fight hands show what the bag's hands hold.
        EXPECT_EQ(k.KRoka.Caption, bag().rokaKreisah.Caption);
        EXPECT_EQ(k.LRoka.Caption, bag().rokaLabah.Caption);
        // Leaving the bag keeps its hands for the world view too.
        EXPECT_EQ(the<FONS>().rokaKreisah.Caption, bag().rokaKreisah.Caption);
        EXPECT_EQ(the<FONS>().rokaLabah.Caption, bag().rokaLabah.Caption);
        forms::testBackend().typeKey('S', 's');  // the world view's bag key
        // The bag stays hidden, so with the fight in front the world view does not take that key.
        EXPECT_FALSE(bag().Visible);
    }
}

constexpr int kLeft = forms::vbLeftButton, kRight = forms::vbRightButton;

// The drawer swap, the hand picture, throwing away with the right button, using the map, Back and
// Space all return to the fight; a page arrow and an unrelated key keep the bag open.
INSTANTIATE_TEST_SUITE_P(
    Actions, FightBagActions,
    ::testing::Values(
        BagActionCase{"DrawerSwap", [](soma& b) -> forms::Control& { return b.atvilkne(1); }, kLeft, 0, true},
        BagActionCase{"HandPicture", [](soma& b) -> forms::Control& { return b.KreisahRoka; }, kLeft, 0, true},
        BagActionCase{"ThrowAway", [](soma& b) -> forms::Control& { return b.Izmest; }, kRight, 0, true},
        BagActionCase{"UseOfTheIslandMap", [](soma& b) -> forms::Control& { return b.Izmantot; }, kLeft, 0, true},
        BagActionCase{"Back", [](soma& b) -> forms::Control& { return b.cmdAtpakalj; }, kLeft, 0, true},
        BagActionCase{"Space", nullptr, 0, forms::vbKeySpace, true},
        BagActionCase{"PageArrow", [](soma& b) -> forms::Control& { return b.bultaL; }, kLeft, 0, false},
        BagActionCase{"OtherKey", nullptr, 0, 'S', false}),
    cases::byName);

// A field that covers the whole view shows a message when the world view takes a click.
TEST_F(KarsWorld, TheWorldViewBehindTheFightTakesNoneOfItsKeysOrClicks) {
    creature("vilks", kWolf);
    // One field spans 0..30000 both ways, so any click on the world view lands on it and its
    // command shows "Lauks" in Info.
    mainData =
        "[sakums]\nbilde=att\\sakums.bmp\ndaudzums=0\nlauk_sk=1\nXg 1=0\nYg 1=0\nXp 1=30000\nYp 1=30000\n"
        "Palama 1=lauks\nlauksuzdevumu_sk=0\nlaukskom0=zin-Lauks\n";
    startFight("4", "3");
    SKATS& view = the<SKATS>();
    app.click(forms::vbLeftButton, view.Left + 6000, view.Top + 3000);
    ASSERT_EQ(view.Info.Caption, "Lauks") << "the field answers a click on the world view";
    view.Info.Caption = "";

    KARS& k = openFromField("vilks");
    // Letters go in with their upper-case key code and lower-case character; space and slash lie
    // below 'a' and keep one code for both.
    for (int key : {'s', 'i', 'z', '/', ' ', 'p'}) forms::testBackend().typeKey(key >= 'a' ? key - 32 : key, key);
    forms::testBackend().typeKey(forms::vbKeyEscape, forms::vbKeyEscape);
    // A middle click and a left click on the fight's background must not reach the field behind
    // it.
    app.click(forms::vbMiddleButton, k.Left + 6000, k.Top + 3000);
    app.click(forms::vbLeftButton, k.Left + 6000, k.Top + 8200);
    EXPECT_FALSE(bag().Visible);
    EXPECT_FALSE(sheet().Visible);
    EXPECT_FALSE(view.jaanee.Visible);
    EXPECT_EQ(view.Info.Caption, "");
    EXPECT_EQ(frontForm(), &k);
}

// ---------------------------------------------------------------- write-backs

TEST_F(KarsWorld, TheCreatureIsWrittenBackAfterThePlayersAttackOnIt) {
    // The player's attack fills the defender record from the wolf's slots; the wolf's next attack
    // writes that record back.
    creature("vilks", kWolf);
    startFight("2", "2");
    KARS& k = openFromField("vilks");
    for (int i = 0; i < 4; ++i) nextAttack();
    ASSERT_TRUE(k.playerTurn);
    nextAttack();
    ASSERT_FALSE(k.playerTurn);
    EXPECT_EQ(k.defender.armour, "bruna_ada");
    EXPECT_EQ(k.defender.armourSlot, " 4");
    nextAttack();
    const std::string file = read("buut.dat");
    // Health 40 is still there because no attack in this run changed it.
    EXPECT_NE(file.find("dziiviibas=40\r\n"), std::string::npos) << "no attack changed it: " << file;
    EXPECT_EQ(ReadIni(pamati::creaturesFilePath, "vilks", "vieta 4", ""), "bruna_ada");
    EXPECT_EQ(ReadIni(pamati::creaturesFilePath, "vilks", "vieta 1", ""), "zobensA");
    // No slot key without its number is written.
    EXPECT_EQ(file.find("vieta="), std::string::npos);
}

// The first click on a script-opened window is the opponent's attack, and the creature file stays
// byte for byte the same.
TEST_F(KarsWorld, TheOpponentsFirstAttackWritesNothing) {
    creature("vilks", kWolf);
    startFight("1", "1");
    const std::string before = read("buut.dat");
    press(openFromScript("vilks").Bilde);
    EXPECT_EQ(read("buut.dat"), before);
}

// The player's own health and armour must not land in the wolf's section.
TEST_F(KarsWorld, ASecondOpponentsAttackInARowWritesNothing) {
    creature("vilks", kWolf);
    startFight("2", "2");
    KARS& k = openFromField("vilks");
    for (int i = 0; i < 6; ++i) nextAttack();  // four of the wolf's, the player's, the wolf's
    ASSERT_FALSE(k.playerTurn);
    const std::string written = read("buut.dat");
    // This wolf attack follows another wolf attack, so nothing is written back.
    nextAttack();
    EXPECT_EQ(read("buut.dat"), written);
}

// A script that heals either side between two attacks (a bag comment script in the fight, say)
// is not undone by the next write-back.
TEST_F(KarsWorld, HealthSetBetweenAttacksStays) {
    creature("vilks", kWolf);
    startFight("2", "2");
    KARS& k = openFromField("vilks");
    for (int i = 0; i < 4; ++i) nextAttack();  // the wolf's four turns
    ASSERT_TRUE(k.playerTurn);
    nextAttack();                              // the player's attack reads the wolf
    // Health set in the file between the player's attack and the wolf's must survive the wolf's
    // write-back.
    WriteIni(pamati::creaturesFilePath, "vilks", "dziiviibas", "55");
    nextAttack();                              // the wolf's attack writes the wolf back
    EXPECT_EQ(ReadIni(pamati::creaturesFilePath, "vilks", "dziiviibas", ""), "55");
    // The same for the player: 75 set on the sheet between attacks survives the player's
    // write-back and also shows in DZ.
    sheet().Veselums.Caption = "75";
    while (!k.playerTurn) nextAttack();
    nextAttack();                              // the player's attack writes the player back
    EXPECT_EQ(sheet().Veselums.Caption, "75");
    EXPECT_EQ(k.DZ.Caption, "75");
}

struct PlayerHealthCase : cases::Named {
    const char* playerAgility;  // against the wolf's 3
    bool scriptOpener;
    // Attacks made with nextAttack after opening.
    int attacks;
};

class FightPlayerHealth : public KarsWorld, public ::testing::WithParamInterface<PlayerHealthCase> {};

// Health 60 on the sheet; the fight's DZ starts at "100".
TEST_P(FightPlayerHealth, TheSheetKeepsItsHealth) {
    const PlayerHealthCase& c = GetParam();
    creature("vilks", kWolf);
    startFight(c.playerAgility, "3");
    sheet().Veselums.Caption = "60";
    if (c.scriptOpener) openFromScript("vilks");
    else openFromField("vilks");
    for (int i = 0; i < c.attacks; ++i) nextAttack();
    EXPECT_EQ(sheet().Veselums.Caption, "60");
    EXPECT_EQ(fight().DZ.Caption, "60");
}

// At 9 the player attacks first, once or twice in a row, or after a script opener's first opponent
// attack; at 2, twelve attacks take in several of the opponent's turns.
INSTANTIATE_TEST_SUITE_P(
    Attacks, FightPlayerHealth,
    ::testing::Values(PlayerHealthCase{"PlayersFirstAttack", "9", false, 1},
                      PlayerHealthCase{"PlayersSecondAttackInARow", "9", false, 2},
                      PlayerHealthCase{"AfterTheOpponentReadTheDesignHealth", "9", true, 2},
                      PlayerHealthCase{"AfterTheOpponentReadTheSheetsHealth", "2", false, 12}),
    cases::byName);

// The window is first made for lapsa and loads zobensC from its slot 3; opened again for vilks it
// keeps that weapon, yet the write-back must neither put zobensC into the wolf's slot 3 nor change
// the wolf's 40 health.
TEST_F(KarsWorld, AWindowMadeForAnotherCreatureNeverGivesItsWeaponToTheOpponent) {
    creature("lapsa", "prasme=Zob\nvieta 3=zobensC\n");
    creature("vilks", kWolf);  // zobensA in slot 1, nothing in slot 3
    startFight("2", "2");
    pamati::currentOpponent = "lapsa";
    fight();  // as a bag action made it, hidden
    KARS& k = openFromScript("vilks");
    ASSERT_EQ(k.attacker.weapon, "zobensC");
    // The opponent's five turns, the player's attack on the wolf, then the opponent's again.
    for (int i = 0; i < 5; ++i) press(k.Bilde);
    ASSERT_TRUE(k.playerTurn);
    press(k.Bilde);
    nextAttack();
    EXPECT_EQ(ReadIni(pamati::creaturesFilePath, "vilks", "dziiviibas", ""), "40");
    EXPECT_EQ(ReadIni(pamati::creaturesFilePath, "vilks", "vieta 3", "nav"), "nav");
    // lapsa's own slot is left as it was.
    EXPECT_EQ(ReadIni(pamati::creaturesFilePath, "lapsa", "vieta 3", ""), "zobensC");
}

// ---------------------------------------------------------------- the player as defender

struct DefenderCase : cases::Named {
    // Sheet texts for agility and senses, and the text put into DZ before the opponent attacks.
    const char* agility;
    const char* senses;
    const char* health;
    // Values the defender record must hold after the opponent's attack.
    int wantAgility, wantSenses, wantHealth;
};

class FightPlayerDefends : public KarsWorld, public ::testing::WithParamInterface<DefenderCase> {};

TEST_P(FightPlayerDefends, TheSheetIsReadLenientlyWithinSixteenBits) {
    const DefenderCase& c = GetParam();
    creature("vilks", kWolf);
    startFight(c.agility, c.senses);
    KARS& k = openFromScript("vilks");
    k.DZ.Caption = c.health;
    press(k.Bilde);
    EXPECT_EQ(k.defender.agility, c.wantAgility);
    EXPECT_EQ(k.defender.senses, c.wantSenses);
    EXPECT_EQ(k.defender.health, c.wantHealth);
    EXPECT_EQ(k.defender.weapon, "nekas");
    EXPECT_FALSE(app.endedByError());
}

// Only leading numbers count, so "abc" and "" give 0 and "5 x" gives 5; values beyond 16 bits are
// held at 32767 and -32768, and "7.5" becomes 8.
INSTANTIATE_TEST_SUITE_P(
    Texts, FightPlayerDefends,
    ::testing::Values(DefenderCase{"Numbers", "4", "5", "100", 4, 5, 100},
                      DefenderCase{"NoNumber", "abc", "5 x", "", 0, 5, 0},
                      DefenderCase{"OutOfRange", "99999", "-99999", "7.5", 32767, -32768, 8}),
    cases::byName);

}  // namespace
