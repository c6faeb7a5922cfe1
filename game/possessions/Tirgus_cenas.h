#pragma once
// The market's prices and the trader's quotes: the fixed buy and sell tables, the actor's
// discount and bonus, and the money texts a deal writes. No forms and no files here; the
// market screen (Tirgus) feeds in what it reads and shows what comes back.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tirgus {

// One row of a price table. A row names one to three item ids; a price of nullopt leaves the
// previous quote's price standing. The remark either replaces the trader's line or follows it.
struct PriceRow {
    std::string_view ids[3];
    std::optional<std::int16_t> price;
    bool appended;
    std::string_view remark;

    bool names(std::string_view item) const;
};

// The row of the table that names the item, or nullptr.
const PriceRow* buyRow(std::string_view item);
const PriceRow* sellRow(std::string_view item);

// Buying: prices of 4 and above lose Int(actor x 0.01 x price); lower prices stay.
// Selling: every price gains Int(actor x 0.01 x price). The product is formed in double
// precision in that order; a result outside the 16-bit range is held at its edge.
std::int16_t discounted(std::int16_t price, double actor);
std::int16_t raised(std::int16_t price, double actor);

struct BuyQuote {
    std::string line;  // the trader's line
    std::int16_t price;
    bool affordable;   // the player's money covers the price
};
// The quote for the item in the acting hand; an item in no row keeps the previous price.
BuyQuote buyQuote(std::string_view item, std::int16_t previousPrice, double actor, double playerMoney);

enum class SellAnswer {
    NoRoom,   // the trader's slot 8 is taken
    Accepts,  // the trader can pay: the question is put
    TooPoor,  // the trader cannot pay
    Nothing,  // an empty hand: nothing to pay for, so no question
};
struct SellQuote {
    std::string line;
    std::int16_t price;
    SellAnswer answer;
};
// The quote for the item in the acting hand; "nekas" and items in no row keep the previous
// price (and still get the bonus). Room is tested first, then the trader's money.
SellQuote sellQuote(std::string_view item, std::int16_t previousPrice, double actor, bool slot8Empty,
                    double traderMoney);

// The trader's line when a sale is confirmed.
std::string saleConfirmed(std::string_view item, std::int16_t price);

// Money texts after a deal. The player's money after a sale keeps a leading blank, after a
// purchase it is plain; the trader's money always carries the blank.
std::string playerAfterSale(std::string_view money, std::int16_t price);
std::string playerAfterPurchase(std::string_view money, std::int16_t price);
std::string traderAfterSale(std::string_view money, std::int16_t price);
std::string traderAfterPurchase(std::string_view money, std::int16_t price);

}  // namespace tirgus
