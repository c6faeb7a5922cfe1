// The two sides into the attacker and defender records, and back into the creatures file and
// the player's health and hands.
#include "INISprt.h"
#include "KARS.h"
#include "PT.h"
#include "pamati.h"
#include "soma.h"

using forms::the;
using pamati::LenientNumber;
using pamati::LenientWholeNumber;

namespace {

// The fight's slot keys carry a blank: "vieta 1", never "vieta1".
std::string slotKey(int i) { return "vieta" + pamati::BlankNumberText(i); }

std::string creatureValue(const std::string& key, const char* deflt) {
    return ReadIni(pamati::creaturesFilePath, pamati::currentOpponent, key, deflt);
}

std::int16_t creatureNumber(const char* key, const char* deflt) { return LenientWholeNumber(creatureValue(key, deflt)); }

std::string itemValue(const std::string& item, const char* key, const char* deflt) {
    return ReadIni(pamati::itemsFilePath, item, key, deflt);
}

}  // namespace

// Ties keep the earlier slot, and a weapon already held stays against weaker or equal ones.
bool KARS::scanWeapon(std::string& weapon, std::int16_t& strength, std::string* slot) {
    bool taken = false;
    const std::string art = creatureValue("prasme", "");
    for (int i = 1; i <= 8; ++i) {
        scanItem = creatureValue(slotKey(i), "");
        const double spehks = LenientNumber(itemValue(scanItem, "spehks", "2"));
        const std::string category = itemValue(scanItem, "piederihba", "Rok");
        if (spehks > strength && category == art && category != "Bru") {
            weapon = scanItem;
            strength = pamati::WholeNumber(spehks);
            if (slot) *slot = pamati::BlankNumberText(i);
            taken = true;
        }
    }
    return taken;
}

// The art's full name places its level; its weapon is chosen by the items' short categories.
void KARS::ielasa() {
    attacker.strength = creatureNumber("speeks", "0");
    attacker.agility = creatureNumber("veikliiba", "0");
    attacker.senses = creatureNumber("manjas", "0");
    const std::string art = creatureValue("prasme", "");
    const std::int16_t level = creatureNumber("pr_liimenis", "0");
    if (art == "Zobens") attacker.sword = level;
    else if (art == "Rokas") attacker.hands = level;
    else if (art == "Shaujamierochi") attacker.firearms = level;
    else if (art == "Vaale") attacker.club = level;
    if (scanWeapon(attacker.weapon, attacker.weaponStrength, &attacker.weaponSlot))
        attacker.weaponFrom = Source::of(pamati::currentOpponent);
}

void KARS::pretinieka_ielahde() {
    const std::string& opponent = pamati::currentOpponent;
    defender.agility = creatureNumber("veikliiba", "0");
    defender.senses = creatureNumber("manjas", "0");
    for (int i = 1; i <= 8; ++i) {
        scanItem = creatureValue(slotKey(i), "");
        const auto spehks = static_cast<float>(LenientNumber(itemValue(scanItem, "spehks", "0")));
        if (spehks > defender.armourStrength && itemValue(scanItem, "piederihba", "Rok") == "Bru") {
            defender.armour = scanItem;
            defender.armourStrength = spehks;
            defender.armourSlot = pamati::BlankNumberText(i);
            defender.armourFrom = Source::of(opponent);
        }
    }
    scanWeapon(defender.weapon, defender.weaponStrength, nullptr);
    defender.health = defender.healthAsRead = creatureNumber("dziiviibas", "80");
    defender.loadedBy = Source::of(opponent);
}

void KARS::PASHielase() {
    PT& pt = the<PT>();
    attacker.strength = LenientWholeNumber(pt.Spehks.Caption);
    attacker.agility = LenientWholeNumber(pt.Veiklihba.Caption);
    attacker.senses = LenientWholeNumber(pt.Manjas.Caption);
    attacker.athlete = LenientWholeNumber(pt.Sportists.Caption);
    attacker.club = LenientWholeNumber(pt.Vahle.Caption);
    attacker.sword = LenientWholeNumber(pt.Zobens.Caption);
    attacker.hands = LenientWholeNumber(pt.Rokas.Caption);
    attacker.firearms = LenientWholeNumber(pt.Shaujamie.Caption);
    DZ.Caption = pamati::PlainNumberText(LenientNumber(pt.Veselums.Caption));
    healthShown = true;
    soma& bag = the<soma>();
    LRoka.Caption = bag.rokaLabah.Caption;
    KRoka.Caption = bag.rokaKreisah.Caption;
}

// Read leniently and held at the 16-bit range like every other number of the fight, so a
// sheet label that is no whole number cannot end the game.
void KARS::Ppretinieka_ielahde() {
    PT& pt = the<PT>();
    defender.agility = LenientWholeNumber(pt.Veiklihba.Caption);
    defender.senses = LenientWholeNumber(pt.Manjas.Caption);
    defender.armour = the<soma>().bruna.Caption;
    defender.armourFrom = Source::player();
    defender.weapon = KRoka.Caption;
    defender.health = defender.healthAsRead = LenientWholeNumber(DZ.Caption);
    // Until a player's attack has filled DZ it shows its design value, nobody's health.
    defender.loadedBy = healthShown ? Source::player() : Source{};
}

// Only what the player's last attack read from this creature goes back: never an empty record
// (a fight's first attack), the player's values (two opponent's attacks in a row) or the weapon
// of a creature the window was created for. Health goes back only when an attack changed it:
// otherwise it would undo what a script set between two attacks.
void KARS::izlase() {
    const std::string& file = pamati::creaturesFilePath;
    const std::string& opponent = pamati::currentOpponent;
    if (!defender.loadedBy.isCreature(opponent)) return;
    IniBatch oneReplacement;
    if (defender.health != defender.healthAsRead)
        WriteIni(file, opponent, "dziiviibas", pamati::BlankNumberText(defender.health));
    if (defender.armourFrom.isCreature(opponent)) WriteIni(file, opponent, "vieta" + defender.armourSlot, defender.armour);
    if (attacker.weaponFrom.isCreature(opponent)) WriteIni(file, opponent, "vieta" + attacker.weaponSlot, attacker.weapon);
}

// The health only after an opponent's attack read it from the player, and changed it; the
// hands always.
void KARS::PASHizlase() {
    if (defender.loadedBy.isPlayer() && defender.health != defender.healthAsRead) {
        DZ.Caption = pamati::PlainNumberText(defender.health);
        the<PT>().Veselums.Caption = DZ.Caption;
    }
    soma& bag = the<soma>();
    bag.rokaKreisah.Caption = KRoka.Caption;
    bag.rokaLabah.Caption = LRoka.Caption;
}
