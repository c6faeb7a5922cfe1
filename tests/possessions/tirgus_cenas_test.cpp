// The trader's price tables and quotes: discounts and bonuses, remarks that replace or follow
// the opening, items in no row, the trader's answers and the money texts of a deal.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "Tirgus_cenas.h"

namespace {

using tirgus::SellAnswer;

// The opening text that a quote begins with when the item's remark follows it rather than
// replacing it; buy quotes start with it alone, and sell quotes add kLooks right after it.
const std::string kOpening = "Aha, tu gribi shito, kas tev tai rokah, sist gaisah? Paskatihsimies...";
const std::string kLooks = "[tirgotahjs uzmanihgi apluhko tavu mantu]..";

// The size check comes first, so s.size() - tail.size() cannot wrap around as an unsigned value
// when s is shorter than tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
bool startsWith(const std::string& s, const std::string& head) { return s.rfind(head, 0) == 0; }

// One row feeds both buyQuote and sellQuote for the same item. actor is the skill share, previous
// is the fallback price, and buy and sell are the expected prices.
struct PriceCase {
    const char* item;
    double actor;
    int previous;  // the price of the quote before
    int buy, sell;
};

class TradePrices : public ::testing::TestWithParam<PriceCase> {};

// Money of 1e9 on both sides keeps an affordability check from touching the price. sellQuote is
// also told slot 8 is empty, so room cannot change the result.
TEST_P(TradePrices, BuyingLowersAndSellingRaisesByTheActorsShare) {
    const PriceCase& c = GetParam();
    // previous goes in as 16-bit, which lets the last row pass 32767 straight through as the
    // fallback for the clamping case.
    EXPECT_EQ(tirgus::buyQuote(c.item, std::int16_t(c.previous), c.actor, 1e9).price, c.buy);
    EXPECT_EQ(tirgus::sellQuote(c.item, std::int16_t(c.previous), c.actor, true, 1e9).price, c.sell);
}

// At skill 0 the axe buys at 7 and sells at 5. At skill 50 the sword's buy price of 61 falls to 31
// and its sell price of 40 rises to 60, each moved by about half.
INSTANTIATE_TEST_SUITE_P(
    Table, TradePrices,
    ::testing::Values(
        PriceCase{"parasts_cirvis", 0, 0, 7, 5}, PriceCase{"akapuku_zobens", 0, 0, 61, 40},
        PriceCase{"akapuku_zobens", 50, 0, 31, 60},
        // Below 4 a buy price keeps its value whatever the skill; a sell price still rises.
        PriceCase{"parasts_nazis", 90, 0, 3, 3}, PriceCase{"sesklozhu_paka", 100, 0, 3, 6},
        PriceCase{"zalju_lapu_salahti", 100, 0, 1, 2}, PriceCase{"guns", 100, 0, 1, 0},
        PriceCase{"rieksts", 50, 0, 2, 3},
        // One row for three ids.
        PriceCase{"6sesklodes", 0, 9, 12, 0}, PriceCase{"2sesklodes", 25, 9, 9, 0},
        // Skill text read leniently: 0.5 % is a share of 0 on these prices.
        PriceCase{"akapuku_zobens", 0.5, 0, 61, 40},
        // actor x 0.01 first: 0.5 x 58 is 29, where 50 x 0.58 would give 28.
        PriceCase{"usnelis_n2", 50, 0, 29, 63},
        // 8.2 x 45 is just under 369 in double precision.
        PriceCase{"usnelis", 820, 0, -323, 322},
        // No row, or "nekas" when selling: the previous quote's price, with its share.
        PriceCase{"nekas", 0, 17, 17, 17}, PriceCase{"nekas", 50, 17, 9, 25},
        PriceCase{"nekas", 50, 3, 3, 4}, PriceCase{"Jungas_cepure", 50, 30, 11, 45},
        PriceCase{"PARASTS_CIRVIS", 0, 2, 2, 2},
        // Outside the 16-bit range the quote is held at the edge.
        PriceCase{"akapuku_zobens", 1e6, 0, -32768, 32767}, PriceCase{"akapuku_zobens", -1e6, 0, 32767, -32768},
        PriceCase{"nekas", std::numeric_limits<double>::max(), 32767, -32768, 32767}));

// remark is the text expected at the start of the line, or right after the opening when
// keepsOpening is set.
struct RemarkCase {
    const char* item;
    bool buying;
    const char* remark;  // how the line goes on after the opening ("" when it keeps it bare)
    bool keepsOpening;
};

class TradeRemarks : public ::testing::TestWithParam<RemarkCase> {};

TEST_P(TradeRemarks, ReplaceTheOpeningOrFollowIt) {
    const RemarkCase& c = GetParam();
    // A price of 0, skill 0 and money of 1e9 keep the short-of-money line from replacing the
    // remark.
    const std::string line = c.buying ? tirgus::buyQuote(c.item, 0, 0, 1e9).line
                                      : tirgus::sellQuote(c.item, 0, 0, true, 1e9).line;
    // Sell lines carry kLooks after the opening; buy lines do not.
    const std::string opening = c.buying ? kOpening : kOpening + kLooks;
    EXPECT_EQ(startsWith(line, opening), c.keepsOpening) << line;
    EXPECT_TRUE(startsWith(line, (c.keepsOpening ? opening : "") + c.remark)) << line;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TradeRemarks,
    ::testing::Values(
        RemarkCase{"usnelis", true, "Shitais jau ir antikvahra vehrtihba", true},
        RemarkCase{"parasts_nazis", true, "Nazis, kah nazis, tachu", true},
        RemarkCase{"parasts_cirvis", true, "Diezgan normahls cirvis. Njemsi?..jah", false},
        RemarkCase{"4sesklodes", true, "Tas ir mans, to es tev tah nemaz negribu pahrdot, bet ja vehlies, tad maksah dahrgi - ..jah", false},
        RemarkCase{"nekas", true, "..jah, es to tev pahrdoshu par ", true},
        RemarkCase{"nekas", false, "[tirotahjs skalji nolamahjas]...Es domahju", true},
        RemarkCase{"usnelis_n2", false, "Ak shitah manta", true},
        RemarkCase{"seskulis", false, "Oh! Akapuku slavenais shaujamierocis", false},
        RemarkCase{"guns", false, "Neh, tos es pretih vairs nenjemu...jah", false},
        RemarkCase{"Jungas_cepure", false, "..jah, es to njemtu par ", true},
        RemarkCase{"saules_brilles", false, "Ko? kas tas ir? [tu pastahsti, ka tahs ir modihgas saulesbrilles] "
                                            "Liek uz acihm, ko? Lai nespihd acihs?  {vinjsh domah} Es", true}));

TEST(TradeBuyQuote, EndsWithTheRemarkThenThePriceWithItsBlank) {
    EXPECT_EQ(tirgus::buyQuote("parasts_cirvis", 0, 0, 7).line,
              "Diezgan normahls cirvis. Njemsi?..jah, es to tev pahrdoshu par  7 Ag. Der?");
}

struct MoneyCase {
    double money;
    bool affordable;
};

class TradeBuyMoney : public ::testing::TestWithParam<MoneyCase> {};

// The price stays 7 whether or not the player can pay. Only the line is swapped for the
// short-of-money text, and affordable reports the outcome.
TEST_P(TradeBuyMoney, TooLittleMoneyReplacesTheQuote) {
    const tirgus::BuyQuote q = tirgus::buyQuote("parasts_cirvis", 0, 0, GetParam().money);
    EXPECT_EQ(q.affordable, GetParam().affordable);
    EXPECT_EQ(q.price, 7);
    EXPECT_EQ(q.line == "Beidz, tev tak nav tahdas naudas!", !GetParam().affordable);
}

// Exactly 7 is enough, while 6.99 falls short, so money must reach the price. Zero and negative
// money are refused here.
INSTANTIATE_TEST_SUITE_P(Table, TradeBuyMoney,
                         ::testing::Values(MoneyCase{7, true}, MoneyCase{6.99, false}, MoneyCase{0, false},
                                           MoneyCase{-5, false}, MoneyCase{100, true}));

// slot8Empty tells sellQuote whether the trader has room. traderMoney is the trader's cash, and
// lineEnd is the expected tail of the line.
struct SellCase {
    const char* item;
    bool slot8Empty;
    double traderMoney;
    SellAnswer answer;
    const char* lineEnd;
};

class TradeSellAnswers : public ::testing::TestWithParam<SellCase> {};

// The third row has no room and also too little money, yet it still answers NoRoom. Its line keeps
// the price and appends the refusal.
TEST_P(TradeSellAnswers, RoomComesBeforeMoney) {
    const SellCase& c = GetParam();
    const tirgus::SellQuote q = tirgus::sellQuote(c.item, 0, 0, c.slot8Empty, c.traderMoney);
    EXPECT_EQ(q.answer, c.answer);
    EXPECT_TRUE(endsWith(q.line, c.lineEnd)) << q.line;
}

// The axe sells for 5, so a trader with 5 accepts and one with 4 answers TooPoor. The trader's
// money has to reach the price.
INSTANTIATE_TEST_SUITE_P(
    Table, TradeSellAnswers,
    ::testing::Values(
        SellCase{"parasts_cirvis", true, 5, SellAnswer::Accepts, "..jah, es to njemtu par  5 Ag. Der?"},
        SellCase{"parasts_cirvis", true, 4, SellAnswer::TooPoor,
                 "Tas nav iespehjams - mani tavs piedahvahjums praktiski neintereseh."},
        SellCase{"parasts_cirvis", false, 0, SellAnswer::NoRoom,
                 "..jah, es to njemtu par  5 Ag. Der?..bet..es to njemtu, bet man jau ir diezgan daudz mantu, "
                 "diezin man tahs vehl buhs vajadzihgas. Shobrihd man vairs nevajag."},
        // Price 0 is accepted by a trader whose money is not negative.
        SellCase{"nahtrelja_kasete", true, 0, SellAnswer::Accepts, "par  0 Ag. Der?"},
        SellCase{"guns", true, -1, SellAnswer::TooPoor, "praktiski neintereseh."},
        // An empty hand is priced but never asked about.
        SellCase{"nekas", true, 5, SellAnswer::Nothing, "vahcies prom!..jah, es to njemtu par  0 Ag. Der?"},
        SellCase{"nekas", true, -1, SellAnswer::TooPoor, "praktiski neintereseh."},
        SellCase{"nekas", false, 5, SellAnswer::NoRoom, "Shobrihd man vairs nevajag."}));

// The sword sells for 40 at skill 0 and the trader holds only 10. The refusal then stands alone,
// with no opening, remark or price.
TEST(TradeSellQuote, TheTooPoorAnswerReplacesTheWholeLine) {
    EXPECT_EQ(tirgus::sellQuote("akapuku_zobens", 0, 0, true, 10).line,
              "Tas nav iespehjams - mani tavs piedahvahjums praktiski neintereseh.");
}

// before is the stored money text and price is the deal price. The other four fields hold what
// each of the four functions should return.
struct MoneyTextCase {
    const char* before;
    int price;
    const char* playerSale;
    const char* playerPurchase;
    const char* traderSale;
    const char* traderPurchase;
};

class TradeMoneyTexts : public ::testing::TestWithParam<MoneyTextCase> {};

// Worked example with "12" and 5: the player's sale gives " 17" and purchase gives "7", while the
// trader's sale gives " 7" and purchase gives " 17". Every text except the player's purchase puts
// a blank before a non-negative value.
TEST_P(TradeMoneyTexts, BlankOrPlainAsEachPlaceWritesIt) {
    const MoneyTextCase& c = GetParam();
    const auto price = std::int16_t(c.price);
    EXPECT_EQ(tirgus::playerAfterSale(c.before, price), c.playerSale);
    EXPECT_EQ(tirgus::playerAfterPurchase(c.before, price), c.playerPurchase);
    EXPECT_EQ(tirgus::traderAfterSale(c.before, price), c.traderSale);
    EXPECT_EQ(tirgus::traderAfterPurchase(c.before, price), c.traderPurchase);
}

// The before text is read leniently: " 17" with its blank counts as 17, text with no leading
// number counts as 0, and "2.5Ag" keeps its fraction, so 2.5 + 1 gives 3.5.
INSTANTIATE_TEST_SUITE_P(Table, TradeMoneyTexts,
                         ::testing::Values(MoneyTextCase{"12", 5, " 17", "7", " 7", " 17"},
                                           MoneyTextCase{" 17", 5, " 22", "12", " 12", " 22"},
                                           MoneyTextCase{"0", 7, " 7", "-7", "-7", " 7"},
                                           MoneyTextCase{"sudrabs", 0, " 0", "0", " 0", " 0"},
                                           MoneyTextCase{"2.5Ag", 1, " 3.5", "1.5", " 1.5", " 3.5"}));

// The item id goes in unchanged. The price takes a blank when it is 0 and a minus sign when it is
// -3.
TEST(TradeSaleConfirmed, NamesTheItemAndThePriceWithItsBlank) {
    EXPECT_EQ(tirgus::saleConfirmed("guns", 0), "Lieliski! Tahtad tu man guns, bet es tev  0, vai ne?");
    EXPECT_EQ(tirgus::saleConfirmed("x", -3), "Lieliski! Tahtad tu man x, bet es tev -3, vai ne?");
}

}  // namespace
