// The trader's price tables and the quotes built from them.
#include "Tirgus_cenas.h"

#include <cmath>

#include "pamati.h"

namespace tirgus {

namespace {

// Both quotes start from this line, and a sale adds kLooksAtIt after it. A table row whose remark
// is not appended throws this opening away.
constexpr std::string_view kOpening = "Aha, tu gribi shito, kas tev tai rokah, sist gaisah? Paskatihsimies...";
constexpr std::string_view kLooksAtIt = "[tirgotahjs uzmanihgi apluhko tavu mantu]..";
constexpr std::string_view kWillSellFor = "..jah, es to tev pahrdoshu par ";
constexpr std::string_view kWouldTakeFor = "..jah, es to njemtu par ";
// Ends every quote after the price text. When kNoMoney or kNotInterested later replaces the whole
// line, this ending and the price text go with it.
constexpr std::string_view kAgDer = " Ag. Der?";
constexpr std::string_view kNoMoney = "Beidz, tev tak nav tahdas naudas!";
// Added after the full quote, price included, so the player still hears the price the trader would
// have paid.
constexpr std::string_view kNoRoom =
    "..bet..es to njemtu, bet man jau ir diezgan daudz mantu, diezin man tahs vehl buhs vajadzihgas. "
    "Shobrihd man vairs nevajag.";
constexpr std::string_view kNotInterested = "Tas nav iespehjams - mani tavs piedahvahjums praktiski neintereseh.";

// Searched from the top, and the first row naming the item wins. Every buy row carries a price, so
// a listed item always sets a new price before the discount. An item in no row is quoted at the
// previous quote's price.
const PriceRow kBuyTable[] = {
    {{"parasts_cirvis"}, 7, false,
     "Diezgan normahls cirvis. Njemsi?"},
    {{"akapuku_zobens"}, 61, false,
     "Zobens - vispopuklahrahkais CR modulis. Tiesa, tas nenozihmeh, ka tie mehtahjas uz katra stuhra. Kah radihts brunjiniekam.Kah buhs?"},
    {{"usnelis"}, 45, true,
     "Shitais jau ir antikvahra vehrtihba, tagad razho tikai jaunos - usnelis_n2, tah tos tagad sauc, labahki praktiski visah. Tomehr, kah jau teicu, shitah ir antikvahra mantinja. Gribi?"},
    {{"usnelis_n2"}, 58, false,
     "Pehc Lielah kara shitas ir kljuvis par VRA populahrahko ieroci, cilvehkus atslehdz itin ahtri. Diemzhehl amunihcija shim ir padahrga. Nu, kah buhs, njemsi?"},
    {{"parasts_nazis"}, 3, true,
     "Nazis, kah nazis, tachu buhtihbah ljoti universahls ierocis, neaizvietojams, ja vehlies paslehpt. Ihsts zaglju ierocis, njemsi?"},
    {{"patronaplis"}, 5, false,
     "Usnelja amunihcija."},
    {{"sesklozhu_paka"}, 3, false,
     "Shito mantu turi tahlahk no deguna."},
    {{"nahtrelja_kasete"}, 12, false,
     "Ljoti reta manta, nahtrelja nemaz oficiahli nav, tah it kah esot tikai legjenda. Tomehr amunihcija tam ir tikusi sarazhota, shitos es iepirku no kahda sazahna, izbijusha virsnieka; vinjsh te reizehm iebrauc."},
    {{"4sesklodes", "6sesklodes", "2sesklodes"}, 12, false,
     "Tas ir mans, to es tev tah nemaz negribu pahrdot, bet ja vehlies, tad maksah dahrgi - "},
    {{"seskulis"}, 48, false,
     "Tas ir akapuku slavenais shaujamierocis, kad ieshauj,tad jahvemj!..Nevehlies pashaizsardzihbai? Kontranda pa taisno no Orknai, laba kvalitahte!"},
    {{"zalju_lapu_salahti"}, 1, false,
     "Vehlies salahtus?"},
    {{"saules_brilles"}, 7, false,
     "Tah lieta labi patihk muhsehjiem tuksneshainjiem, kazu ganiem. Arih gribi?"},
    {{"guns"}, 1, false,
     "Dabuhsi uguni, ja vajadzehs. Bez shitiem kah bez nagiem."},
    {{"rieksts"}, 4, false,
     "Ah, riekstu gribi? Eksotisks auglis..."},
    {{"Jungas_cepure"}, 21, false,
     "Oh..tah ir dahrga manta, to tik lehti neatdoshu..."},
};

// The "nekas" row has no price, so an empty hand keeps the previous quote's price; its remark is
// appended after the opening. Rows priced 0 stay 0 after the bonus, since the bonus is a share of
// the price.
const PriceRow kSellTable[] = {
    {{"nekas"}, std::nullopt, true,
     "[tirotahjs skalji nolamahjas]...Es domahju, ko tu tur tik slepeni turi, maitas gabals, izrahdahs neko! Sahc normahli tirgoties, vai arih vahcies prom!"},
    {{"parasts_cirvis"}, 5, false,
     "Diezgan normahls cirvis. Nezinu vai man tahdu vajag, tachu arih tie no gaisa nekriht, es to njemtu."},
    {{"akapuku_zobens"}, 40, false,
     "Pienjemama manta, vispahr oficiahli jau shitie ir tikai akapuku armijas rihcihbah, tachu patiesihbah tie ir kljuvushi ljoti populahri. Tikai citreiz uzmanies tah piedahvahjot, njems kahds akapuks un iesehdinahs tevi kjurkjih!"},
    {{"usnelis"}, 35, true,
     "tas tak ir vecais usnelis! No kurienes, ratah, tu tahdu es rahvis, tagad vairs tahdus nerazho! Ihstenihbah jau luhznis, ja salihdzinahm ar jauno, usneli_n2."},
    {{"usnelis_n2"}, 42, true,
     "Ak shitah manta, to es labi pazihstu, viens no pieprasihtahkajiem shaujamierochiem VRA."},
    {{"parasts_nazis"}, 2, true,
     "Nazis, kah nazis..hm..ihpashi bojahts nav..."},
    {{"patronaplis"}, 5, true,
     "Amunihcija.Man derehs."},
    {{"sesklozhu_paka"}, 3, true,
     "Hei, hei! Uzmanihgahk, nometihsi zemeh un tad mehs te nomirsim no smakas!..tah..pilna..."},
    {{"nahtrelja_kasete"}, 0, true,
     "Kas tas tahds? Pirmo reizi redzu! Domahju, ka man nav jehgas tahdu pirkt.Ja nu vienihgi tu man to par baltu velti atdod."},
    {{"4sesklodes", "6sesklodes", "2sesklodes"}, 0, true,
     "Neh, tah tah lieta neies, iepakojums jau atvehrts."},
    {{"seskulis"}, 32, false,
     "Oh! Akapuku slavenais shaujamierocis, kad ieshauj, jahvemj!..,Tahdu mantu njemshu!"},
    {{"zalju_lapu_salahti"}, 1, true,
     "Jah, salahti nav slikta lieta, panjemshu kahdu saujinju."},
    {{"saules_brilles"}, 4, true,
     "Ko? kas tas ir? [tu pastahsti, ka tahs ir modihgas saulesbrilles] Liek uz acihm, ko? Lai nespihd acihs?  {vinjsh domah} Es domahju, ka panjemshu shitahs, maniem tuksnesha draugiem tahdas noderehtu."},
    {{"guns"}, 0, false,
     "Neh, tos es pretih vairs nenjemu."},
    {{"rieksts"}, 2, true,
     "Saki ehdams?...Izskatahs kah kokosrieksts..njemshu!"},
};

// A linear scan over the fixed table that returns the first row naming the item, or nullptr when
// no row does.
template <std::size_t N>
const PriceRow* rowOf(const PriceRow (&table)[N], std::string_view item) {
    for (const PriceRow& row : table)
        if (row.names(item)) return &row;
    return nullptr;
}

// The row's price (or the previous one) and its remark, put into the line as the row says.
std::int16_t applyRow(const PriceRow* row, std::int16_t previousPrice, std::string& line) {
    // With no row, the line keeps only the opening and the caller's previous price passes through
    // unchanged.
    if (!row) return previousPrice;
    // An appended remark follows the opening; any other remark replaces it.
    if (row->appended) line += row->remark;
    else line = row->remark;
    // A row without a price, like the sale row for "nekas", leaves the previous price standing.
    return row->price.value_or(previousPrice);
}

// Int(actor x 0.01 x price): the greatest whole number not above the product.
double actorShare(std::int16_t price, double actor) { return std::floor(actor * 0.01 * price); }

}  // namespace

// Rows with fewer than three ids leave the remaining entries empty. Those are skipped, so an empty
// item text matches no row.
bool PriceRow::names(std::string_view item) const {
    for (std::string_view id : ids)
        if (!id.empty() && id == item) return true;
    return false;
}

const PriceRow* buyRow(std::string_view item) { return rowOf(kBuyTable, item); }
const PriceRow* sellRow(std::string_view item) { return rowOf(kSellTable, item); }

// Prices below 4 are returned as they are, whatever the actor value. Example: price 7 with actor
// 30 gives floor(30 × 0.01 × 7) = floor(2.1) = 2, so the quote is 5.
std::int16_t discounted(std::int16_t price, double actor) {
    if (price < 4) return price;
    return pamati::WholeNumber(price - actorShare(price, actor));
}

// Example: price 42 with actor 10 gives floor(10 × 0.01 × 42) = floor(4.2) = 4, so the quote is
// 46. A price of 0 stays 0.
std::int16_t raised(std::int16_t price, double actor) {
    return pamati::WholeNumber(price + actorShare(price, actor));
}

// The price starts as previousPrice, so an unlisted item inherits the last quote. The table row or
// that previous price is then discounted.
BuyQuote buyQuote(std::string_view item, std::int16_t previousPrice, double actor, double playerMoney) {
    BuyQuote q{std::string(kOpening), previousPrice, false};
    q.price = discounted(applyRow(buyRow(item), previousPrice, q.line), actor);
    q.line += kWillSellFor;
    q.line += pamati::BlankNumberText(q.price);
    q.line += kAgDer;
    // Compares against the discounted price; money equal to the price is enough.
    q.affordable = playerMoney >= q.price;
    // The whole line is replaced, yet the price is still returned, and Tirgus stores it as
    // offerPrice.
    if (!q.affordable) q.line = kNoMoney;
    return q;
}

SellQuote sellQuote(std::string_view item, std::int16_t previousPrice, double actor, bool slot8Empty,
                    double traderMoney) {
    // The answer starts as Accepts, and the checks below can only replace it.
    SellQuote q{std::string(kOpening) + std::string(kLooksAtIt), previousPrice, SellAnswer::Accepts};
    q.price = raised(applyRow(sellRow(item), previousPrice, q.line), actor);
    q.line += kWouldTakeFor;
    q.line += pamati::BlankNumberText(q.price);
    q.line += kAgDer;
    // Room is tested before money and before the empty hand. A taken slot 8 gives NoRoom even when
    // the trader is too poor or the hand holds "nekas".
    if (!slot8Empty) {
        q.line += kNoRoom;
        q.answer = SellAnswer::NoRoom;
    } else if (traderMoney < q.price) {
        // The quote, price included, is dropped for the refusal line; q.price still carries the
        // computed price.
        q.line = kNotInterested;
        q.answer = SellAnswer::TooPoor;
    } else if (item == "nekas") {
        // The trader scolds and names his price, but paying it would pay for nothing.
        q.answer = SellAnswer::Nothing;
    }
    return q;
}

// The item id is put into the line as it stands, not as a display name.
std::string saleConfirmed(std::string_view item, std::int16_t price) {
    return "Lieliski! Tahtad tu man " + std::string(item) + ", bet es tev " + pamati::BlankNumberText(price) +
           ", vai ne?";
}

// Example: "20" and a price of 5 give the text of 25 through BlankNumberText.
std::string playerAfterSale(std::string_view money, std::int16_t price) {
    return pamati::BlankNumberText(pamati::LenientNumber(money) + price);
}
// The only one of the four money texts built with PlainNumberText; the others use BlankNumberText.
std::string playerAfterPurchase(std::string_view money, std::int16_t price) {
    return pamati::PlainNumberText(pamati::LenientNumber(money) - price);
}
// The trader pays for a sale, so the price is subtracted here and added in traderAfterPurchase.
std::string traderAfterSale(std::string_view money, std::int16_t price) {
    return pamati::BlankNumberText(pamati::LenientNumber(money) - price);
}
std::string traderAfterPurchase(std::string_view money, std::int16_t price) {
    return pamati::BlankNumberText(pamati::LenientNumber(money) + price);
}

}  // namespace tirgus
