#pragma once
// The market: a trader's eight slots (creatures file) beside the two hands, the trader's line,
// buying by taking an item from a slot and selling the item of a hand. Made afresh at every
// opening and unloaded by Back. Prices and quotes: Tirgus_cenas.h.
#include <array>
#include <cstdint>
#include <string>

#include "SlotScreen.h"

class Tirgus : public SlotScreen {
public:
    Tirgus();

    // Trade controls, in front of the slots.
    forms::Label saka{*this, "saka"};        // the trader's line
    forms::Label Ag{*this, "Ag"};            // the trader's money
    forms::Label MansAg{*this, "MansAg"};    // the player's money
    forms::Label Pahrdot{*this, "Pahrdot"};  // Sell; its tag is the trade state
    forms::Image Jah{*this, "Jah"};
    forms::Image Neh{*this, "Neh"};

    // The price of the current quote, kept from one quote to the next.
    std::int16_t offerPrice = 0;
    std::string buyItem;
    std::string sellItem;
    // The slot of the last slot click: No to a purchase puts the item back there.
    int lastSlot = 1;
    // Per slot, the item the player put there in this visit without a sale ("" for none).
    std::string& playersOwn(int k) { return playersOwn_.at(static_cast<std::size_t>(k - 1)); }

    // Reads the trader's "vieta"k keys, draws the slots and shows the money.
    void Ielahde() override;
    // Writes the trader's "vieta"k keys, all eight.
    void Sag() override;
    // The exchange, then the purchase question when the hand took an item from the trader.
    // While a question is open, slot and hand clicks are ignored: No must put back and Yes
    // hand over exactly what the question was put about.
    void vieta_MouseDown(int k, int Button) override;
    void KreisahRoka_MouseDown(int Button) override;
    void LabahRoka_MouseDown(int Button) override;
    // The back arrow's highlight, then the hint how to buy.
    void imgKaste_MouseMove() override;

    void Maksa();
    void aprehkjina();
    void Pahrdot_MouseDown(int Button);
    void apskate();
    void Jah_Click();
    void Neh_Click();
    void atjaunot();
    void Ag_Click();
    void MansAg_Click();
    // A purchase question is waiting for Yes or No.
    bool purchaseOpen() const;

private:
    void design();
    void wireTrade();
    forms::Label& actingHand();
    bool questionOpen() const;
    // The acting hand's item goes into slot 8, the slot's into the hand.
    void handOverToSlot8();

    std::array<std::string, 8> playersOwn_;
    // What the hand put into the slot of an open purchase question; the player's after Yes.
    std::string putWithPurchase;
};
