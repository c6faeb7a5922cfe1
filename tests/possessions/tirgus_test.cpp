// The market: opening, buying by taking from a slot, selling from a hand, Yes and No, the
// money it writes, the trader's remarks, and leaving.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "PT.h"
#include "Tirgus.h"
#include "cases.h"
#include "renames_seen.h"
#include "slot_world.h"

namespace {

using forms::the;

const std::string kOpening = "Aha, tu gribi shito, kas tev tai rokah, sist gaisah? Paskatihsimies...";
const std::string kLooks = "[tirgotahjs uzmanihgi apluhko tavu mantu]..";
const std::string kScolding =
    "[tirotahjs skalji nolamahjas]...Es domahju, ko tu tur tik slepeni turi, maitas gabals, izrahdahs neko! "
    "Sahc normahli tirgoties, vai arih vahcies prom!";
const std::string kNoRoom =
    "..bet..es to njemtu, bet man jau ir diezgan daudz mantu, diezin man tahs vehl buhs vajadzihgas. "
    "Shobrihd man vairs nevajag.";
const std::string kHint =
    "Ja gribi kahdu no manahm mantahm pirkt, panjem to. Naudu (ja tev buhs) pahrskaitihshu pats.";

// The trader's wares: slots 1, 2, 3 and 5 hold items, the others are empty.
const std::string kTrader =
    "[tirgotajs]\nvaards=Tirgotajs\nnauda=50\nvieta1=parasts_cirvis\nvieta2=akapuku_zobens\n"
    "vieta3=patronaplis\nvieta4=nekas\nvieta5=Jungas_cepure\nvieta8=nekas\n";

// Item pictures are told apart by width: nekas 40, nazis 50, parasts_nazis 60, these 70...
const char* const kWares[] = {"parasts_cirvis", "akapuku_zobens", "patronaplis", "guns",
                              "nahtrelja_kasete", "4sesklodes", "Jungas_cepure"};
int wareWidth(const std::string& item) {
    for (int i = 0; i < 7; ++i)
        if (item == kWares[i]) return 70 + i;
    return item == "nekas" ? 40 : item == "nazis" ? 50 : 0;
}

class Market : public SlotWorld {
protected:
    void SetUp() override {
        SlotWorld::SetUp();
        for (const std::string item : kWares) {
            items += "[" + item + "]\nbilde=\\att\\" + item + ".bmp\n";
            writePicture("att/" + item + ".bmp", wareWidth(item));
        }
    }

    // Start-up with these hands and money, then the market opened as the world view opens it.
    Tirgus& openMarket(const std::string& left, const std::string& right, const std::string& money = "12",
                       const std::string& trader = kTrader) {
        write("buut.dat", trader);
        start("[Stringi]\nrokapakreisi=" + left + "\nrokapalabi=" + right + "\n[vispar]\nnauda=" + money + "\n");
        bag().dot_rok_att();
        SKATS& view = the<SKATS>();
        view.Left = 600;
        view.Top = 450;
        view.Show();

        view.openMarket("tirgotajs");
        return the<Tirgus>();
    }

    Tirgus& market() { return the<Tirgus>(); }
    void actor(const std::string& skill) { the<PT>().Aktieris.Caption = skill; }
    std::string savedMoney() { return ReadIni(pamati::saveFilePath, "vispar", "nauda", "?"); }
    std::string traderMoney() { return creatureValue("tirgotajs", "nauda"); }
    // Which of Yes, No and Back show: "JNB" with "-" for a hidden one.
    std::string buttons() {
        Tirgus& t = market();
        return std::string(t.Jah.Visible ? "J" : "-") + (t.Neh.Visible ? "N" : "-") + (t.Atpakalj.Visible ? "B" : "-");
    }
};

TEST_F(Market, OpeningLoadsTheTradersSlotsAndBothMoneyLabels) {
    Tirgus& t = openMarket("nazis", "nekas", "12");
    const std::vector<std::string> expected{"parasts_cirvis", "akapuku_zobens", "patronaplis", "nekas",
                                            "Jungas_cepure",  "nekas",          "nekas",       "nekas"};
    for (int k = 1; k <= 8; ++k) {
        EXPECT_EQ(t.slotItems(k), expected[k - 1]) << k;
        EXPECT_EQ(pictureWidth(t.vieta(k)), wareWidth(expected[k - 1])) << k;
    }
    EXPECT_EQ(t.MansAg.Caption, "12");
    EXPECT_EQ(t.Ag.Caption, "50");
    EXPECT_EQ(t.saka.Caption, "Sveiks, pircehj!");
    EXPECT_EQ(t.Pahrdot.Caption, "Pahrdot");
    EXPECT_EQ(t.Pahrdot.Tag, "");
    EXPECT_EQ(buttons(), "--B");
    EXPECT_EQ(t.offerPrice, 0);
}

TEST_F(Market, ATraderWithoutMoneyShowsTheTenItTradesWith) {
    Tirgus& t = openMarket("parasts_cirvis", "nekas", "12", "[tirgotajs]\nvieta1=guns\n");
    EXPECT_EQ(t.Ag.Caption, "10");
    // The sale check counts those 10; the sale takes its price from 0.
    press(t.Pahrdot);
    EXPECT_EQ(buttons(), "JNB");
    press(t.Jah);
    EXPECT_EQ(traderMoney(), "-5");
    EXPECT_EQ(t.Ag.Caption, "-5");
}

struct TakeCase {
    int slot, button;
    const char *left, *right;
    bool asks;
    const char* hand;  // the acting hand's item afterwards
};

class MarketSlotTakes : public Market, public ::testing::WithParamInterface<TakeCase> {};

// Only an item taken from the trader asks to buy; putting something into an empty slot doesn't.
TEST_P(MarketSlotTakes, AskToBuyWhenTheHandTookAnItem) {
    const TakeCase& c = GetParam();
    Tirgus& t = openMarket(c.left, c.right);
    press(t.vieta(c.slot), c.button);
    EXPECT_EQ((c.button == 1 ? t.rokaKreisah : t.rokaLabah).Caption, c.hand);
    EXPECT_EQ(t.Pahrdot.Tag, c.asks ? "PRKT" : "");
    EXPECT_EQ(buttons(), c.asks ? "JN-" : "--B");
    EXPECT_EQ(t.saka.Caption.find("..jah, es to tev pahrdoshu par ") != std::string::npos, c.asks);
    EXPECT_EQ(t.lastSlot, c.slot);
}

INSTANTIATE_TEST_SUITE_P(Table, MarketSlotTakes,
                         ::testing::Values(TakeCase{1, 1, "nekas", "nekas", true, "parasts_cirvis"},
                                           TakeCase{1, 2, "nekas", "nekas", true, "parasts_cirvis"},
                                           TakeCase{3, 1, "nazis", "nekas", true, "patronaplis"},
                                           TakeCase{4, 1, "nazis", "nekas", false, "nekas"},
                                           TakeCase{4, 2, "nazis", "nekas", false, "nekas"},
                                           TakeCase{6, 4, "nekas", "nekas", false, "nekas"}));

struct BuyCase {
    const char* actor;
    int slot;
    const char* money;
    const char* line;
    int price;
    const char* buttons;
};

class MarketBuyQuotes : public Market, public ::testing::WithParamInterface<BuyCase> {};

TEST_P(MarketBuyQuotes, PriceTheTakenItem) {
    const BuyCase& c = GetParam();
    Tirgus& t = openMarket("nekas", "nekas", c.money);
    actor(c.actor);
    press(t.vieta(c.slot));
    EXPECT_EQ(t.saka.Caption, c.line);
    EXPECT_EQ(t.offerPrice, c.price);
    EXPECT_EQ(t.buyItem, t.rokaKreisah.Caption);
    EXPECT_EQ(buttons(), c.buttons);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarketBuyQuotes,
    ::testing::Values(
        BuyCase{"0", 1, "12", "Diezgan normahls cirvis. Njemsi?..jah, es to tev pahrdoshu par  7 Ag. Der?", 7, "JN-"},
        BuyCase{"50", 2, "31",
                "Zobens - vispopuklahrahkais CR modulis. Tiesa, tas nenozihmeh, ka tie mehtahjas uz katra stuhra. "
                "Kah radihts brunjiniekam.Kah buhs?..jah, es to tev pahrdoshu par  31 Ag. Der?",
                31, "JN-"},
        // The skill text is read leniently.
        BuyCase{"50 punkti", 1, "12", "Diezgan normahls cirvis. Njemsi?..jah, es to tev pahrdoshu par  4 Ag. Der?", 4,
                "JN-"},
        BuyCase{"0", 5, "100", "Oh..tah ir dahrga manta, to tik lehti neatdoshu.....jah, es to tev pahrdoshu par  21 Ag. Der?",
                21, "JN-"},
        // Short of money: the line is replaced and only No is left.
        BuyCase{"0", 2, "60", "Beidz, tev tak nav tahdas naudas!", 61, "-N-"},
        BuyCase{"0", 1, "nav", "Beidz, tev tak nav tahdas naudas!", 7, "-N-"},
        // Far beyond any skill: the quote is held at the edge of its range.
        BuyCase{"1000000", 2, "0", "Zobens - vispopuklahrahkais CR modulis. Tiesa, tas nenozihmeh, ka tie mehtahjas uz "
                                   "katra stuhra. Kah radihts brunjiniekam.Kah buhs?..jah, es to tev pahrdoshu par "
                                   "-32768 Ag. Der?",
                -32768, "JN-"}));

TEST_F(Market, AnItemInNoRowIsQuotedAtThePreviousPrice) {
    Tirgus& t = openMarket("nekas", "nekas", "100",
                           "[tirgotajs]\nnauda=50\nvieta1=parasts_cirvis\nvieta2=nazis\n");
    press(t.vieta(1));
    press(t.Jah);
    press(t.vieta(2), forms::vbRightButton);
    EXPECT_EQ(t.saka.Caption, kOpening + "..jah, es to tev pahrdoshu par  7 Ag. Der?");
    EXPECT_EQ(t.buyItem, "nazis");
}

TEST_F(Market, YesToAPurchasePaysAndKeepsTheItem) {
    Tirgus& t = openMarket("nekas", "nekas", " 17");
    press(t.vieta(3));  // patronaplis for 5
    press(t.Jah);
    EXPECT_EQ(t.saka.Caption, "Nu, tad lieliski. Prieks ar tevi tirgoties!");
    EXPECT_EQ(bag().Nauda.Caption, "12");
    EXPECT_EQ(savedMoney(), "12");
    EXPECT_EQ(traderMoney(), "55");
    EXPECT_NE(read("buut.dat").find("nauda= 55"), std::string::npos);
    EXPECT_EQ(t.MansAg.Caption, "12");
    EXPECT_EQ(t.Ag.Caption, "55");
    EXPECT_EQ(buttons(), "--B");
    EXPECT_EQ(t.Pahrdot.Tag, "");
    EXPECT_EQ(t.rokaKreisah.Caption, "patronaplis");
    EXPECT_EQ(t.slotItems(3), "nekas");

    press(t.Atpakalj);
    EXPECT_FALSE(app.isLoaded<Tirgus>());
    EXPECT_EQ(creatureValue("tirgotajs", "vieta3"), "nekas");
    EXPECT_EQ(bag().rokaKreisah.Caption, "patronaplis");
}

TEST_F(Market, NoToAPurchasePutsEverythingBack) {
    Tirgus& t = openMarket("nazis", "nekas", "12");
    press(t.vieta(2));  // akapuku_zobens for 61, which the player cannot pay
    ASSERT_EQ(buttons(), "-N-");
    press(t.Neh);
    EXPECT_EQ(t.saka.Caption, "Tad neaiztiec te neko! [atnjem tev mantu un noliek vietah]");
    EXPECT_EQ(t.rokaKreisah.Caption, "nazis");
    EXPECT_EQ(pictureWidth(t.KreisahRoka), 50);
    EXPECT_EQ(t.rokaLabah.Caption, "nekas");
    EXPECT_EQ(t.slotItems(2), "akapuku_zobens");
    EXPECT_EQ(pictureWidth(t.vieta(2)), wareWidth("akapuku_zobens"));
    EXPECT_EQ(buttons(), "--B");
    EXPECT_EQ(t.Pahrdot.Tag, "");
    EXPECT_EQ(bag().Nauda.Caption, "12");
    EXPECT_EQ(savedMoney(), "12");
    EXPECT_EQ(traderMoney(), "50");

    press(t.Atpakalj);
    EXPECT_EQ(creatureValue("tirgotajs", "vieta2"), "akapuku_zobens");
}

struct SellCase {
    const char* hand;  // the left hand's item
    const char* trader;
    std::string line;
    int price;
    const char* buttons;
    const char* tag;
    const char* caption;
};

class MarketSellQuotes : public Market, public ::testing::WithParamInterface<SellCase> {};

TEST_P(MarketSellQuotes, QuoteTheActingHandsItem) {
    const SellCase& c = GetParam();
    Tirgus& t = openMarket(c.hand, "nekas", "12", c.trader);
    press(t.Pahrdot);
    EXPECT_EQ(t.saka.Caption, c.line);
    EXPECT_EQ(t.offerPrice, c.price);
    EXPECT_EQ(t.sellItem, c.hand);
    EXPECT_EQ(buttons(), c.buttons);
    EXPECT_EQ(t.Pahrdot.Tag, c.tag);
    EXPECT_EQ(t.Pahrdot.Caption, c.caption);
}

const char* const kRich = "[tirgotajs]\nnauda=50\n";
const char* const kFull = "[tirgotajs]\nnauda=50\nvieta8=guns\n";

INSTANTIATE_TEST_SUITE_P(
    Table, MarketSellQuotes,
    ::testing::Values(
        SellCase{"parasts_cirvis", kRich,
                 "Diezgan normahls cirvis. Nezinu vai man tahdu vajag, tachu arih tie no gaisa nekriht, es to "
                 "njemtu...jah, es to njemtu par  5 Ag. Der?",
                 5, "JNB", "", "Pahrdot?"},
        // The first quote of an opening offers 0 for an empty hand and for an item in no row.
        // An empty hand is scolded and priced, but there is nothing to pay for.
        SellCase{"nekas", kRich, kOpening + kLooks + kScolding + "..jah, es to njemtu par  0 Ag. Der?", 0, "--B", "",
                 "Pahrdot"},
        SellCase{"Jungas_cepure", kRich, kOpening + kLooks + "..jah, es to njemtu par  0 Ag. Der?", 0, "JNB", "",
                 "Pahrdot?"},
        // Slot 8 taken: the room refusal follows the price.
        SellCase{"parasts_cirvis", kFull,
                 "Diezgan normahls cirvis. Nezinu vai man tahdu vajag, tachu arih tie no gaisa nekriht, es to "
                 "njemtu...jah, es to njemtu par  5 Ag. Der?" + kNoRoom,
                 5, "--B", "NeOK", "Pahrdot"},
        SellCase{"akapuku_zobens", "[tirgotajs]\nnauda=39\n",
                 "Tas nav iespehjams - mani tavs piedahvahjums praktiski neintereseh.", 40, "--B", "", "Pahrdot"}));

struct FreeCase {
    const char* item;
};

class MarketFreeSales : public Market, public ::testing::WithParamInterface<FreeCase> {};

TEST_P(MarketFreeSales, PriceZeroIsAcceptedAndYesHandsTheItemOver) {
    Tirgus& t = openMarket(GetParam().item, "nekas", "12", "[tirgotajs]\nnauda=0\n");
    press(t.Pahrdot);
    ASSERT_EQ(buttons(), "JNB");
    press(t.Jah);
    EXPECT_EQ(t.slotItems(8), GetParam().item);
    EXPECT_EQ(pictureWidth(t.vieta8), wareWidth(GetParam().item));
    EXPECT_EQ(t.rokaKreisah.Caption, "nekas");
    EXPECT_EQ(bag().Nauda.Caption, " 12");
    EXPECT_EQ(traderMoney(), "0");
    EXPECT_EQ(t.saka.Caption, "Lieliski! Tahtad tu man " + std::string(GetParam().item) + ", bet es tev  0, vai ne?");
}

INSTANTIATE_TEST_SUITE_P(Table, MarketFreeSales,
                         ::testing::Values(FreeCase{"nahtrelja_kasete"}, FreeCase{"4sesklodes"}, FreeCase{"guns"}));

TEST_F(Market, YesToASalePaysTheBlankMoneyAndFillsSlotEight) {
    Tirgus& t = openMarket("nekas", "patronaplis", "12");
    press(t.Pahrdot, forms::vbRightButton);
    press(t.Jah);
    EXPECT_EQ(t.Pahrdot.Tag, "OK");
    EXPECT_EQ(t.saka.Caption, "Lieliski! Tahtad tu man patronaplis, bet es tev  5, vai ne?");
    EXPECT_EQ(bag().Nauda.Caption, " 17");
    EXPECT_NE(read("spele.sag").find("nauda= 17"), std::string::npos);
    EXPECT_EQ(traderMoney(), "45");
    EXPECT_EQ(t.MansAg.Caption, " 17");
    EXPECT_EQ(t.rokaLabah.Caption, "nekas");
    EXPECT_EQ(t.slotItems(8), "patronaplis");
    EXPECT_EQ(buttons(), "--B");
    EXPECT_EQ(t.Pahrdot.Caption, "Pahrdot");

    // The next quote finds no room.
    t.rokaLabah.Caption = "guns";
    press(t.Pahrdot, forms::vbRightButton);
    EXPECT_EQ(t.Pahrdot.Tag, "NeOK");
    EXPECT_EQ(buttons(), "--B");

    press(t.Atpakalj);
    EXPECT_EQ(creatureValue("tirgotajs", "vieta8"), "patronaplis");
}

TEST_F(Market, NoToASaleKeepsTheItem) {
    Tirgus& t = openMarket("patronaplis", "nekas", "12");
    press(t.Pahrdot);
    press(t.Neh);
    EXPECT_EQ(t.Pahrdot.Tag, "neOK");
    EXPECT_EQ(t.saka.Caption, "Kah zini.");
    EXPECT_EQ(t.Pahrdot.Caption, "Pahrdot");
    EXPECT_EQ(buttons(), "--B");
    EXPECT_EQ(t.rokaKreisah.Caption, "patronaplis");
    EXPECT_EQ(t.slotItems(8), "nekas");
    EXPECT_EQ(savedMoney(), "12");
}

TEST_F(Market, EverySellClickAddsAQuestionMark) {
    Tirgus& t = openMarket("patronaplis", "nekas", "12");
    press(t.Pahrdot);
    forms::testBackend().advance(1000);
    press(t.Pahrdot);
    EXPECT_EQ(t.Pahrdot.Caption, "Pahrdot??");
}

TEST_F(Market, AnEmptyHandIsOfferedThePreviousQuotesPrice) {
    Tirgus& t = openMarket("nekas", "nekas", "12");
    actor("50");
    press(t.vieta(1));  // parasts_cirvis: 7 - 3
    press(t.Neh);
    press(t.Pahrdot);   // nothing in the left hand again: 4 + 2
    EXPECT_EQ(t.saka.Caption, kOpening + kLooks + kScolding + "..jah, es to njemtu par  6 Ag. Der?");
    EXPECT_EQ(buttons(), "--B");
    press(t.Jah);  // hidden: nothing is sold
    EXPECT_EQ(savedMoney(), "12");
    EXPECT_EQ(traderMoney(), "50");
}

struct OkCase {
    bool yes;
    const char *slot8, *right, *money, *trader;
};

class MarketAfterASale : public Market, public ::testing::WithParamInterface<OkCase> {};

// After a confirmed sale the tag stays "OK". Should slot 8 be empty again, the next sale still
// changes hands at Yes only: once, and paid once.
TEST_P(MarketAfterASale, TheNextSaleHandsOverAndPaysOnlyAtYes) {
    const OkCase& c = GetParam();
    Tirgus& t = openMarket("patronaplis", "parasts_cirvis", "12");
    press(t.Pahrdot);
    press(t.Jah);
    ASSERT_EQ(t.Pahrdot.Tag, "OK");
    ASSERT_EQ(bag().Nauda.Caption, " 17");
    t.slotItems(8) = "nekas";  // slot 8 emptied again
    t.vieta8.Picture = t.vieta4.Picture;

    press(t.Pahrdot, forms::vbRightButton);  // the axe for 5
    EXPECT_EQ(t.rokaLabah.Caption, "parasts_cirvis");
    EXPECT_EQ(t.slotItems(8), "nekas");
    EXPECT_EQ(buttons(), "JNB");
    EXPECT_EQ(bag().Nauda.Caption, " 17");

    press(c.yes ? t.Jah : t.Neh);
    press(t.Pahrdot, forms::vbRightButton);  // again: refused for room, or quoted afresh
    press(t.Neh);
    EXPECT_EQ(t.slotItems(8), c.slot8);
    EXPECT_EQ(pictureWidth(t.vieta8), wareWidth(c.slot8));
    EXPECT_EQ(t.rokaLabah.Caption, c.right);
    EXPECT_EQ(pictureWidth(t.LabahRoka), wareWidth(c.right));
    EXPECT_EQ(bag().Nauda.Caption, c.money);
    EXPECT_NE(read("spele.sag").find(std::string("nauda=") + c.money), std::string::npos);
    EXPECT_EQ(traderMoney(), c.trader);
}

INSTANTIATE_TEST_SUITE_P(Table, MarketAfterASale,
                         ::testing::Values(OkCase{true, "parasts_cirvis", "nekas", " 22", "40"},
                                           OkCase{false, "nekas", "parasts_cirvis", " 17", "45"}));

struct RequoteCase {
    const char* right;  // the right hand's item, quoted second
    const char* trader;
    const char* buttons;
    const char* caption;
    const char* money;  // after Yes is pressed
};

class MarketRequotes : public Market, public ::testing::WithParamInterface<RequoteCase> {};

// Yes settles the latest quote, so a second sell click whose quote is not accepted closes the
// question the first one put.
TEST_P(MarketRequotes, OnlyAnAcceptedQuoteLeavesYesOpen) {
    const RequoteCase& c = GetParam();
    Tirgus& t = openMarket("parasts_cirvis", c.right, "12", c.trader);
    actor("50");
    press(t.Pahrdot);  // the axe: 5 + 2
    ASSERT_EQ(buttons(), "JNB");
    press(t.Pahrdot, forms::vbRightButton);  // no row or the empty hand: 7 + 3
    EXPECT_EQ(buttons(), c.buttons);
    EXPECT_EQ(t.Pahrdot.Caption, c.caption);
    press(t.Jah);
    EXPECT_EQ(bag().Nauda.Caption, c.money);
    EXPECT_EQ(t.rokaKreisah.Caption, "parasts_cirvis");
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarketRequotes,
    ::testing::Values(RequoteCase{"Jungas_cepure", "[tirgotajs]\nnauda=100\n", "JNB", "Pahrdot??", " 22"},
                      RequoteCase{"Jungas_cepure", "[tirgotajs]\nnauda=9\n", "--B", "Pahrdot", "12"},
                      RequoteCase{"nekas", "[tirgotajs]\nnauda=100\n", "--B", "Pahrdot", "12"},
                      RequoteCase{"nekas", "[tirgotajs]\nnauda=9\n", "--B", "Pahrdot", "12"}));

struct BlockedCase {
    char question;  // 'B' a purchase, 'S' a sale
    const char* control;
    int button;
};

class MarketOpenQuestion : public Market, public ::testing::WithParamInterface<BlockedCase> {
protected:
    // Both hands and the eight slots with their picture widths.
    std::string places() {
        Tirgus& t = market();
        std::string s = t.rokaKreisah.Caption + "/" + std::to_string(pictureWidth(t.KreisahRoka)) + " " +
                        t.rokaLabah.Caption + "/" + std::to_string(pictureWidth(t.LabahRoka)) + " |";
        for (int k = 1; k <= 8; ++k)
            s += " " + t.slotItems(k) + "/" + std::to_string(pictureWidth(t.vieta(k)));
        return s;
    }
};

// While a question is open, slot and hand clicks change nothing, so No puts back and Yes hands
// over exactly what the question was about.
TEST_P(MarketOpenQuestion, SlotAndHandClicksWaitForTheAnswer) {
    const BlockedCase& c = GetParam();
    const bool buying = c.question == 'B';
    Tirgus& t = openMarket(buying ? "nazis" : "patronaplis", "guns", "12");
    const std::string before = places();
    if (buying) press(t.vieta(3));  // patronaplis for 5, the knife into its slot
    else press(t.Pahrdot);          // patronaplis for 5
    const std::string asked = places();
    const std::string line = t.saka.Caption;
    const std::string shown = buttons();

    press(*t.findControl(c.control), c.button);
    EXPECT_EQ(places(), asked);
    EXPECT_EQ(t.saka.Caption, line);
    EXPECT_EQ(buttons(), shown);

    if (buying) {
        press(t.Neh);
        EXPECT_EQ(places(), before);
        EXPECT_EQ(savedMoney(), "12");
    } else {
        press(t.Jah);
        EXPECT_EQ(t.slotItems(8), "patronaplis");
        EXPECT_EQ(t.rokaKreisah.Caption, "nekas");
        EXPECT_EQ(bag().Nauda.Caption, " 17");
    }
    press(t.Atpakalj);
    EXPECT_EQ(creatureValue("tirgotajs", "vieta3"), "patronaplis");
    EXPECT_EQ(creatureValue("tirgotajs", "vieta4"), "nekas");
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarketOpenQuestion,
    ::testing::Values(BlockedCase{'B', "vieta1", 1}, BlockedCase{'B', "vieta1", 2}, BlockedCase{'B', "vieta3", 1},
                      BlockedCase{'B', "vieta4", 1}, BlockedCase{'B', "KreisahRoka", 2},
                      BlockedCase{'B', "LabahRoka", 1}, BlockedCase{'S', "vieta4", 1}, BlockedCase{'S', "vieta8", 1},
                      BlockedCase{'S', "KreisahRoka", 2}, BlockedCase{'S', "LabahRoka", 1}),
    [](const ::testing::TestParamInfo<BlockedCase>& i) {
        return std::string(i.param.question == 'B' ? "Buying" : "Selling") + "_" + i.param.control + "_button" +
               std::to_string(i.param.button);
    });

// Taking the sold item back from slot 8 is a purchase like any other.
TEST_F(Market, TakingTheSoldItemBackAsksToBuyIt) {
    Tirgus& t = openMarket("patronaplis", "nekas", "12");
    press(t.Pahrdot);
    press(t.Jah);
    press(t.vieta8);
    EXPECT_EQ(t.rokaKreisah.Caption, "patronaplis");
    EXPECT_EQ(t.Pahrdot.Tag, "PRKT");
    EXPECT_EQ(buttons(), "JN-");
}

struct SettleCase {
    bool yes;
    const char* moneyAfterSale;
};

class MarketAfterAPurchase : public Market, public ::testing::WithParamInterface<SettleCase> {};

// Yes and No of a purchase leave the purchase state, so a later sale is settled as a sale.
TEST_P(MarketAfterAPurchase, ASaleIsConfirmedAsASale) {
    Tirgus& t = openMarket("nekas", "parasts_cirvis", "12");
    press(t.vieta(3));  // patronaplis for 5
    press(GetParam().yes ? t.Jah : t.Neh);
    EXPECT_EQ(t.Pahrdot.Tag, "");

    press(t.Pahrdot, forms::vbRightButton);  // the axe for 5
    ASSERT_EQ(buttons(), "JNB");
    press(t.Jah);
    EXPECT_EQ(t.Pahrdot.Tag, "OK");
    EXPECT_EQ(bag().Nauda.Caption, GetParam().moneyAfterSale);
    EXPECT_EQ(t.slotItems(8), "parasts_cirvis");
    EXPECT_EQ(t.rokaLabah.Caption, "nekas");
}

INSTANTIATE_TEST_SUITE_P(Table, MarketAfterAPurchase,
                         ::testing::Values(SettleCase{true, " 12"}, SettleCase{false, " 17"}));

// A sell quote while the purchase question is open would be settled as that purchase.
TEST_F(Market, TheSellClickWaitsForThePurchaseQuestion) {
    Tirgus& t = openMarket("nekas", "parasts_cirvis", "12");
    press(t.vieta(3));
    const std::string quote = t.saka.Caption;
    press(t.Pahrdot, forms::vbRightButton);
    EXPECT_EQ(t.saka.Caption, quote);
    EXPECT_EQ(t.Pahrdot.Caption, "Pahrdot");
    EXPECT_EQ(t.offerPrice, 5);
    EXPECT_TRUE(t.leftButton);
    press(t.Neh);
    EXPECT_EQ(t.slotItems(3), "patronaplis");
    EXPECT_EQ(savedMoney(), "12");
}

TEST_F(Market, ShortOfMoneyTheQuestionCanOnlyBeRefused) {
    Tirgus& t = openMarket("nekas", "nekas", "3");
    press(t.vieta(1));
    EXPECT_EQ(t.saka.Caption, "Beidz, tev tak nav tahdas naudas!");
    EXPECT_EQ(buttons(), "-N-");
    press(t.Jah);  // hidden: the click falls through to what lies below
    EXPECT_EQ(savedMoney(), "3");
    EXPECT_EQ(t.Pahrdot.Tag, "PRKT");
}

struct RemarkCase {
    const char* control;
    const char* line;
};

class MarketRemarks : public Market, public ::testing::WithParamInterface<RemarkCase> {};

TEST_P(MarketRemarks, TheTraderAnswersClicksAndThePointer) {
    Tirgus& t = openMarket("nekas", "nekas");
    const std::string which = GetParam().control;
    if (which == "imgKaste") hover(t.imgKaste);
    else press(*t.findControl(which));
    EXPECT_EQ(t.saka.Caption, GetParam().line);
}

INSTANTIATE_TEST_SUITE_P(
    Table, MarketRemarks,
    ::testing::Values(RemarkCase{"Ag", "Hei! Tah ir mana nauda!"},
                      RemarkCase{"MansAg", "I nezhvadzini savu naudinju, nekahrdini godihgu tirgotahju!"},
                      RemarkCase{"imgKaste", kHint.c_str()}));

TEST_F(Market, BackGivesTheHandsBackAndSavesAllEightSlots) {
    Tirgus& t = openMarket("nazis", "nekas", "12");
    press(t.vieta(4));  // the knife into an empty slot: no question
    press(t.Atpakalj);
    EXPECT_FALSE(app.isLoaded<Tirgus>());
    EXPECT_TRUE(the<SKATS>().Visible);
    EXPECT_EQ(bag().rokaKreisah.Caption, "nekas");
    EXPECT_EQ(the<FONS>().rokaKreisah.Caption, "nekas");
    const std::vector<std::string> expected{"parasts_cirvis", "akapuku_zobens", "patronaplis", "nazis",
                                            "Jungas_cepure",  "nekas",          "nekas",       "nekas"};
    for (int k = 1; k <= 8; ++k) EXPECT_EQ(creatureValue("tirgotajs", "vieta" + std::to_string(k)), expected[k - 1]);
}

// A deal and the Back are each one change: every file they touch is replaced once.
TEST_F(Market, ADealAndTheBackReplaceEachFileOnce) {
    Tirgus& t = openMarket("nazis", "nekas", " 17");
    press(t.vieta(3));  // patronaplis for 5
    testing_support::RenamesSeen renames(dir.string());
    press(t.Jah);
    EXPECT_EQ(renames.take(), (std::map<std::string, int>{{"buut.dat", 1}, {"spele.sag", 1}}));
    press(t.vieta(4));  // the bought box back into an empty slot
    renames.take();
    press(t.Atpakalj);
    EXPECT_EQ(renames.take(), (std::map<std::string, int>{{"buut.dat", 1}, {"spele.sag", 1}}));
    EXPECT_EQ(creatureValue("tirgotajs", "vieta4"), "patronaplis");
    EXPECT_EQ(savedMoney(), "12");
}

// ---- money, empty ids and the player's own items

struct KeptMoneyCase : cases::Named {
    bool sell;             // sell the right hand's axe for 5, else buy slot 1's axe for 7
    const char* saved;     // [vispar] nauda in the save
    bool scriptSets;       // a script sets the money to 100 after the start
    const char* expected;  // [vispar] nauda after the deal, as read
};

class MarketMoneyFromTheSave : public Market, public ::testing::WithParamInterface<KeptMoneyCase> {};

// The bag's label is "0" until the bag is shown (it loads before the save is known); the market
// must still deal with the money the save holds, also money a script has set.
TEST_P(MarketMoneyFromTheSave, QuotesAndDealsCountTheSavedMoney) {
    const KeptMoneyCase& c = GetParam();
    write("buut.dat", kTrader);
    start("[Stringi]\nrokapalabi=parasts_cirvis\n[vispar]\nnauda=" + std::string(c.saved) + "\n");
    bag().Nauda.Caption = "0";
    if (c.scriptSets) WriteIni(pamati::saveFilePath, "vispar", "nauda", "100");
    SKATS& view = the<SKATS>();
    view.Show();
    view.openMarket("tirgotajs");
    Tirgus& t = market();
    EXPECT_EQ(pamati::LenientNumber(t.MansAg.Caption), c.scriptSets ? 100 : pamati::LenientNumber(c.saved));
    if (c.sell) {
        press(t.Pahrdot, forms::vbRightButton);
    } else {
        press(t.vieta(1));
    }
    ASSERT_TRUE(t.Jah.Visible) << "the deal was refused";
    press(t.Jah);
    EXPECT_EQ(savedMoney(), c.expected);
    EXPECT_EQ(pamati::LenientNumber(t.MansAg.Caption), pamati::LenientNumber(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Table, MarketMoneyFromTheSave,
                         ::testing::Values(KeptMoneyCase{"sell", true, "100", false, "105"},
                                           KeptMoneyCase{"buy", false, "100", false, "93"},
                                           KeptMoneyCase{"script_then_buy", false, "0", true, "93"}),
                         cases::byName);

// "vieta1=" is an empty slot: taking it asks nothing and puts no "" into the hand.
TEST_F(Market, AnEmptyIdIsAnEmptySlot) {
    Tirgus& t = openMarket("nekas", "nekas", "12", "[tirgotajs]\nnauda=50\nvieta1=\nvieta2=guns\n");
    EXPECT_EQ(t.slotItems(1), "nekas");
    press(t.vieta(1));
    EXPECT_EQ(t.rokaKreisah.Caption, "nekas");
    EXPECT_EQ(t.Pahrdot.Tag, "");
    EXPECT_EQ(buttons(), "--B");
}

// Within one visit an item the player put into a slot without a sale is taken back free; the
// trader's own wares and a sold item still ask to be bought.
TEST_F(Market, TheHandsOwnItemPutIntoASlotIsTakenBackFree) {
    Tirgus& t = openMarket("nazis", "nekas", "12");
    press(t.vieta(4));  // the knife into the empty slot 4
    EXPECT_EQ(t.slotItems(4), "nazis");
    press(t.vieta(4));  // and straight back
    EXPECT_EQ(t.rokaKreisah.Caption, "nazis");
    EXPECT_EQ(t.Pahrdot.Tag, "");
    EXPECT_EQ(buttons(), "--B");
    EXPECT_EQ(savedMoney(), "12");

    // Put the knife down again, then take the trader's axe and buy it: the knife stays the player's.
    press(t.vieta(4));
    press(t.vieta(1));
    ASSERT_EQ(t.Pahrdot.Tag, "PRKT");
    press(t.Jah);
    EXPECT_EQ(t.rokaKreisah.Caption, "parasts_cirvis");
    press(t.vieta(4), forms::vbRightButton);
    EXPECT_EQ(t.rokaLabah.Caption, "nazis");
    EXPECT_EQ(t.Pahrdot.Tag, "");

    // An item put into a slot while buying is the player's too.
    press(t.vieta(2), forms::vbRightButton);  // the knife for the sword, which is too dear
    ASSERT_EQ(buttons(), "-N-");
    press(t.Neh);  // put back: the sword is the trader's, the knife in the hand
    EXPECT_EQ(t.rokaLabah.Caption, "nazis");
    press(t.vieta(2));  // the axe for the sword: asks again
    EXPECT_EQ(t.Pahrdot.Tag, "PRKT");
}

// A new visit starts afresh: what the player left behind is the trader's.
TEST_F(Market, WhatWasLeftInAnEarlierVisitIsTheTraders) {
    Tirgus& t = openMarket("nazis", "nekas", "12");
    press(t.vieta(4));
    press(t.Atpakalj);
    the<SKATS>().openMarket("tirgotajs");
    press(market().vieta(4));
    EXPECT_EQ(market().Pahrdot.Tag, "PRKT");
}

}  // namespace
