#include "Tirgus.h"

#include "INISprt.h"
#include "PT.h"
#include "Tirgus_cenas.h"
#include "pamati.h"
#include "picture.h"
#include "soma.h"

namespace {

constexpr const char* kHint =
    "Ja gribi kahdu no manahm mantahm pirkt, panjem to. Naudu (ja tev buhs) pahrskaitihshu pats.";
constexpr const char* kPurchase = "PRKT";  // trade state while a purchase question is open

std::string traderMoney(const std::string& trader, const char* deflt) {
    return ReadIni(pamati::creaturesFilePath, trader, "nauda", deflt);
}

double actorSkill() { return pamati::LenientNumber(forms::the<PT>().Aktieris.Caption); }

// The player's money is kept in the save; the bag's label may not have been refreshed since a
// start or a script changed it, so every quote and deal takes it from there.
// The label keeps its own text while it tells the same amount.
double playerMoney() {
    soma& bag = forms::the<soma>();
    const std::string saved = ReadIni(pamati::saveFilePath, "vispar", "nauda", "0");
    const double money = pamati::LenientNumber(saved);
    if (pamati::LenientNumber(bag.Nauda.Caption) != money) bag.Nauda.Caption = saved;
    return money;
}

}  // namespace

Tirgus::Tirgus() : SlotScreen("Tirgus") {
    design();
    wireTrade();
}

// The stall picture and the slots sit in the upper left as the art in
// tools/make-market-art.sh draws them.
void Tirgus::design() {
    Caption = "Tirgus";

    imgKaste.Move(60, -30, 9225, 6465);
    imgKaste.Picture = platform::OwnPicture("tirgus_fons.png");

    placeSlots({{975, 1125}, {6900, 1800}, {4350, 1800}, {6900, 3450},
                {900, 2700}, {2625, 2475}, {3300, 3975}, {5175, 3225}});

    KreisahRoka.Move(450, 4950, 1440, 1290);
    LabahRoka.Move(7275, 4950, 1440, 1290);
    // Left hand's text runs right from its picture, the right hand's ends at its picture,
    // so neither runs into the money between them.
    textLabel(rokaKreisah, 1950, 5535, 2940, 465, "nekas", 0x00FFFF, 9, 0);
    textLabel(rokaLabah, 4980, 5535, 2265, 465, "nekas", 0x00FFFF, 9, 1);

    Atpakalj.Move(75, 75, 735, 675);

    // The longest quotes take all seven lines of the board.
    textLabel(saka, 2550, 450, 6240, 1365, "Sveiks, pircehj!", 0x103050, 7, 0);
    saka.Font.bold = false;
    saka.WordWrap = true;
    textLabel(Ag, 2550, 2025, 1740, 240, "0", 0x103050, 9, 2);
    textLabel(MansAg, 3150, 5415, 3090, 240, "0", 0x80FFFF, 9, 2);
    textLabel(Pahrdot, 4950, 4800, 1815, 315, "Pahrdot", 0x80FFFF, 10, 0);

    const platform::PicturePtr pointer = platform::OwnPicture("jaanee_kursors.png");
    Jah.Move(6600, 4950, 600, 525);
    Jah.Picture = platform::OwnPicture("tirgus_jah.png");
    Neh.Move(1950, 4950, 600, 495);
    Neh.Picture = platform::OwnPicture("tirgus_neh.png");
    for (forms::Image* i : {&Jah, &Neh}) {
        i->Visible = false;
        i->Stretch = true;
        i->MouseIcon = pointer;
    }
}

void Tirgus::wireTrade() {
    Pahrdot.MouseDown = [this](int Button, int, float, float) { Pahrdot_MouseDown(Button); };
    Jah.Click = [this] { Jah_Click(); };
    Neh.Click = [this] { Neh_Click(); };
    Ag.Click = [this] { Ag_Click(); };
    MansAg.Click = [this] { MansAg_Click(); };
}

forms::Label& Tirgus::actingHand() { return leftButton ? rokaKreisah : rokaLabah; }

void Tirgus::Ielahde() {
    readSlots(pamati::creaturesFilePath, "vieta");
    // An empty id is an empty slot, not an item for sale.
    for (int k = 1; k <= 8; ++k)
        if (slotItems(k).empty()) slotItems(k) = "nekas";
    playerMoney();
    dab_att();
    atjaunot();
}

void Tirgus::Sag() { writeSlots(pamati::creaturesFilePath, "vieta"); }

// Only taking an item from the trader asks to buy: putting something into an empty slot leaves
// the hand empty and there is nothing to pay for.
// What the player put into a slot without selling it stays the player's for this visit and is
// taken back free.
void Tirgus::vieta_MouseDown(int k, int Button) {
    if (questionOpen()) return;
    const std::string put = (Button == forms::vbLeftButton ? rokaKreisah : rokaLabah).Caption;
    const bool ownBack = !playersOwn(k).empty() && playersOwn(k) == slotItems(k);
    SlotScreen::vieta_MouseDown(k, Button);
    lastSlot = k;
    putWithPurchase = put == "nekas" ? "" : put;
    if (actingHand().Caption != "nekas" && !ownBack) {
        Maksa();
        return;
    }
    playersOwn(k) = putWithPurchase;
}

void Tirgus::KreisahRoka_MouseDown(int Button) {
    if (!questionOpen()) SlotScreen::KreisahRoka_MouseDown(Button);
}

void Tirgus::LabahRoka_MouseDown(int Button) {
    if (!questionOpen()) SlotScreen::LabahRoka_MouseDown(Button);
}

// No is shown with every open question, the purchase's also when Yes is not.
bool Tirgus::questionOpen() const { return purchaseOpen() || Neh.Visible; }
bool Tirgus::purchaseOpen() const { return Pahrdot.Tag == kPurchase; }

void Tirgus::imgKaste_MouseMove() {
    SlotScreen::imgKaste_MouseMove();
    if (saka.Caption != kHint) saka.Caption = kHint;
}

void Tirgus::Maksa() {
    Atpakalj.Visible = false;
    Pahrdot.Tag = kPurchase;
    Jah.Visible = true;
    Neh.Visible = true;
    saka.Caption = "Tu gribi to pirkt?";
    aprehkjina();
}

// Yes stays hidden when the player cannot pay, so only No (which puts the item back) is left.
void Tirgus::aprehkjina() {
    buyItem = actingHand().Caption;
    const tirgus::BuyQuote q = tirgus::buyQuote(buyItem, offerPrice, actorSkill(), playerMoney());
    offerPrice = q.price;
    saka.Caption = q.line;
    Jah.Visible = q.affordable;
    Neh.Visible = true;
}

// While a purchase question is open a sell quote would be settled as that purchase, so the
// question has to be answered first. The item changes hands only at Yes: handing it over here
// on "OK" as well would let Yes swap it back into the hand and pay for it.
void Tirgus::Pahrdot_MouseDown(int Button) {
    if (Pahrdot.Tag == kPurchase) return;
    leftButton = Button == forms::vbLeftButton;
    apskate();
}

void Tirgus::apskate() {
    playerMoney();
    sellItem = actingHand().Caption;
    const tirgus::SellQuote q =
        tirgus::sellQuote(sellItem, offerPrice, actorSkill(), slotItems(8) == "nekas",
                          pamati::LenientNumber(traderMoney(Kas.Caption, "10")));
    offerPrice = q.price;
    saka.Caption = q.line;
    switch (q.answer) {
        case tirgus::SellAnswer::NoRoom:
            Pahrdot.Tag = "NeOK";
            break;
        case tirgus::SellAnswer::Accepts:
            Jah.Visible = true;
            Neh.Visible = true;
            Pahrdot.Caption += "?";
            return;
        case tirgus::SellAnswer::TooPoor:
        case tirgus::SellAnswer::Nothing:
            break;
    }
    // Yes settles the latest quote, so a quote that is not accepted closes an open question.
    Jah.Visible = false;
    Neh.Visible = false;
    Pahrdot.Caption = "Pahrdot";
}

void Tirgus::handOverToSlot8() {
    placeImage = &vieta8;
    spec.Caption = slotItems(8);
    placeLabel = &spec;
    MAINJA();
    slotItems(8) = spec.Caption;
    playersOwn(8).clear();  // sold: the trader's now
}

// A settled purchase leaves the purchase state, so a later sale is settled as a sale.
void Tirgus::Jah_Click() {
    soma& bag = forms::the<soma>();
    playerMoney();
    // The money of both, the slots and the hands change together on the disk.
    IniBatch oneChange;
    if (Pahrdot.Tag != kPurchase) {
        Pahrdot.Tag = "OK";
        saka.Caption = tirgus::saleConfirmed(sellItem, offerPrice);
        bag.Nauda.Caption = tirgus::playerAfterSale(bag.Nauda.Caption, offerPrice);
        WriteIni(pamati::saveFilePath, "vispar", "nauda", bag.Nauda.Caption);
        WriteIni(pamati::creaturesFilePath, Kas.Caption, "nauda",
                 tirgus::traderAfterSale(traderMoney(Kas.Caption, "0"), offerPrice));
        atjaunot();
        handOverToSlot8();
        saveWithHands();
        Jah.Visible = false;
        Neh.Visible = false;
        Pahrdot.Caption = "Pahrdot";
    } else {
        saka.Caption = "Nu, tad lieliski. Prieks ar tevi tirgoties!";
        bag.Nauda.Caption = tirgus::playerAfterPurchase(bag.Nauda.Caption, offerPrice);
        WriteIni(pamati::saveFilePath, "vispar", "nauda", bag.Nauda.Caption);
        WriteIni(pamati::creaturesFilePath, Kas.Caption, "nauda",
                 tirgus::traderAfterPurchase(traderMoney(Kas.Caption, "10"), offerPrice));
        atjaunot();
        Atpakalj.Visible = true;
        Jah.Visible = false;
        Neh.Visible = false;
        Pahrdot.Tag = "";
        // Bought: what the hand left in the slot is the player's, the bought item is not.
        playersOwn(lastSlot) = putWithPurchase;
        saveWithHands();
    }
}

void Tirgus::Neh_Click() {
    if (Pahrdot.Tag != kPurchase) {
        Pahrdot.Tag = "neOK";
        saka.Caption = "Kah zini.";
        Neh.Visible = false;
        Jah.Visible = false;
        Pahrdot.Caption = "Pahrdot";
    } else {
        saka.Caption = "Tad neaiztiec te neko! [atnjem tev mantu un noliek vietah]";
        MAINJA();
        slotItems(lastSlot) = spec.Caption;
        Atpakalj.Visible = true;
        Jah.Visible = false;
        Neh.Visible = false;
        Pahrdot.Tag = "";
    }
}

// The trader's label shows the money the trader trades with (the sale check's count).
void Tirgus::atjaunot() {
    MansAg.Caption = forms::the<soma>().Nauda.Caption;
    Ag.Caption = traderMoney(Kas.Caption, "10");
}

void Tirgus::Ag_Click() { saka.Caption = "Hei! Tah ir mana nauda!"; }

void Tirgus::MansAg_Click() {
    saka.Caption = "I nezhvadzini savu naudinju, nekahrdini godihgu tirgotahju!";
}
