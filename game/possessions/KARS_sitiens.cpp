// One attack: hit chance, hit, damage, knock-down, the reaction picture and the next turn.
#include <cmath>
#include <exception>

#include "INISprt.h"
#include "KARS.h"
#include "files.h"
#include "pamati.h"
#include "picture.h"
#include "random.h"

using pamati::WholeNumber;

namespace {

std::int16_t skillFor(const KARS::AttackerRecord& a, const std::string& category) {
    if (category == "Rok") return a.hands;
    if (category == "Zob") return a.sword;
    if (category == "Sha") return a.firearms;
    return a.club;
}

void showReaction(KARS& k, const char* result) {
    const std::string kind = ReadIni(pamati::creaturesFilePath, pamati::currentOpponent, "suga", "kluuda");
    const std::string path = platform::programPath("Kars\\" + kind + "\\" + k.attackItem + "\\" + result + "\\" +
                                                   pamati::PlainNumberText(k.drawValue) + ".gif");
    try {
        k.Bilde.Picture = platform::LoadPicture(path);
    } catch (const std::exception&) {
        // a missing reaction picture leaves the last one up
    }
}

}  // namespace

// The record fields are 16-bit; sums and products are taken wide and the result is held at
// the range edge.
void KARS::SIT() {
    const std::string& items = pamati::itemsFilePath;
    const std::string category = ReadIni(items, attackItem, "piederihba", "Rok");
    const AttackerRecord& a = attacker;

    const double base = WholeNumber(a.senses / 5.0 * 100 + skillFor(a, category));
    const double dodge =
        (std::floor((double(defender.agility) + defender.senses) / 2) * 100 + defender.agility * 10.0) / 10;
    hitChance = WholeNumber(base - dodge + a.athlete);

    platform::Randomize();
    const bool hit = std::floor(platform::Rnd() * 100) <= hitChance;

    const double strength = a.strength, agility = a.agility, senses = a.senses, weapon = a.weaponStrength;
    if (category == "Rok")
        damage = WholeNumber(strength * 5 + weapon + std::floor((strength + agility) / 2) * 50 / 10);
    else if (category == "Vah")
        damage = WholeNumber(strength * 10 + weapon);
    else if (category == "Zob")
        damage = WholeNumber(agility * 5 + weapon + std::floor((agility * 3 + strength + senses) / 4) * 50 / 10);

    // The club draw is made in every attack, the hands draw only when the club test failed.
    const std::string special = ReadIni(items, attackItem, "ihpashais", "-");
    if (std::floor(platform::Rnd() * (a.club + 1.0)) >= 12 && special == "CIR" && hit) {
        knockDown = "notriekts";
        damage = WholeNumber(damage + 5.0);
    } else if (std::floor(platform::Rnd() * (a.hands + 1.0)) >= 8 && special == "NOT" && hit) {
        knockDown = "notriekts";
    }

    if (hit) {
        platform::Randomize();
        drawValue = static_cast<float>(std::floor(platform::Rnd() + 0.5));
        damage = WholeNumber(damage - drawValue * damageReduction * damage);
    }

    platform::Randomize();
    drawValue = static_cast<float>(std::floor(platform::Rnd() * 3 + 1));
    showReaction(*this, hit ? "T" : "N");

    KURAM();
}
