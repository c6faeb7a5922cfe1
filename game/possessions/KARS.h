#pragma once
// The fight screen: the player against one creature of the creatures file, turn by turn.
// Split by topic: KARS.cpp (design, load, mouse, turn decision, timer, flight, bag),
// KARS_sitiens.cpp (resolving an attack), KARS_ieraksti.cpp (loading the two sides into the
// attacker and defender records and writing them back).
#include <cstdint>
#include <string>

#include "forms.h"

class KARS : public forms::Form {
public:
    KARS();

    forms::Image Bilde{*this, "Bilde"};  // the opponent; click target; the reaction picture
    forms::Label DZ{*this, "DZ"};        // the player's health as the fight shows it
    forms::Label KRoka{*this, "KRoka"};
    forms::Label LRoka{*this, "LRoka"};
    forms::Label uzSOMU{*this, "uzSOMU"};
    forms::Label uzSKATU{*this, "uzSKATU"};
    forms::Timer sitvins{*this, "sitvins", 1000, false};  // starts the opponent's attack

    // Who filled a group of record fields: nobody yet, the player, or a creature (its section).
    // The write-backs store only what was filled from the side and the opponent they write to.
    struct Source {
        enum class Side { none, player, creature };
        Side side = Side::none;
        std::string creature;

        static Source player() { return {Side::player, ""}; }
        static Source of(const std::string& creature) { return {Side::creature, creature}; }
        bool isPlayer() const { return side == Side::player; }
        bool isCreature(const std::string& name) const { return side == Side::creature && creature == name; }
    };

    struct AttackerRecord {
        std::int16_t strength = 0, agility = 0, senses = 0;
        std::int16_t sword = 0, hands = 0, firearms = 0, club = 0;  // war-art levels
        std::string weapon;
        std::int16_t weaponStrength = 0;
        std::int16_t athlete = 0;
        std::string weaponSlot;  // blank number text (" 3")
        Source weaponFrom;       // whose slot weapon and weaponSlot name
    };

    struct DefenderRecord {
        std::int16_t agility = 0, senses = 0;
        std::string weapon;
        std::int16_t weaponStrength = 0;
        float armourStrength = 0;
        std::string armour;
        std::int16_t health = 0;
        std::int16_t healthAsRead = 0;  // what the loader read: only a change is written back
        std::string armourSlot;  // blank number text
        Source loadedBy;         // agility, senses, weapon and health
        Source armourFrom;       // armour and armourSlot
    };

    std::string attackItem;  // the hand chosen by the last press; the weapon of both sides
    AttackerRecord attacker;
    DefenderRecord defender;
    std::string scanItem;
    bool playerTurn = false;
    bool previousTurn = false;
    std::uint8_t turnStreak = 0;  // decisions in a row that kept the owner
    std::int16_t hitChance = 0;
    std::int16_t damage = 0;      // keeps its value from attack to attack
    float drawValue = 0;
    std::string knockDown;

    // Design values. A hit reduces the damage by drawValue x this factor x damage.
    static constexpr int bildeHeight = 6570;  // twips
    static constexpr double damageReduction = 0.0;

    // ---------------------------------------------------------------- window (KARS.cpp)
    void Form_Load() override;
    void Form_MouseDown(int Button, int Shift, float X, float Y) override;
    void Bilde_MouseDown(int Button);
    void Bilde_Click();
    void KURAM();
    void sitvins_Timer();
    void uzSKATU_Click();
    void uzSOMU_Click();

    // ---------------------------------------------------------------- attack (KARS_sitiens.cpp)
    void SIT();

    // ---------------------------------------------------------------- records (KARS_ieraksti.cpp)
    void ielasa();
    void pretinieka_ielahde();
    void PASHielase();
    void Ppretinieka_ielahde();
    void izlase();
    void PASHizlase();

private:
    void design();
    void chooseHand(int Button);
    void playerAttack();
    void opponentAttack();
    // The weapon scan of both creature loaders over the slots "vieta 1".."vieta 8": a slot of the
    // creature's art beats the record's weapon only when strictly stronger. True when one did.
    bool scanWeapon(std::string& weapon, std::int16_t& strength, std::string* slot);
    // Bilde's press; the toolkit clicks it for the left and the right button only.
    int pressedButton = 0;
    // DZ holds the sheet's health once a player's attack has filled it (its design "100" is
    // nobody's health).
    bool healthShown = false;
};
