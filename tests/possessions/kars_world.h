#pragma once
// A game folder for the fight: the bag's world, fighting items, a creatures file written by the
// test, the player's values on the sheet, and the world view's two ways of opening the fight.
#include <cstdint>
#include <functional>
#include <string>

#include "KARS.h"
#include "PT.h"
#include "bag_world.h"
#include "random.h"

class KarsWorld : public BagWorld {
protected:
    void SetUp() override {
        BagWorld::SetUp();
        items +=
            "[parasts_nazis]\npiederihba=Rok\nspehks=3\n"
            "[bezkat]\nspehks=4\n"
            "[zobensA]\npiederihba=Zob\nspehks=7\n"
            "[zobensB]\npiederihba=Zob\nspehks=7\n"
            "[zobensC]\npiederihba=Zob\nspehks=8\n"
            "[akmens]\npiederihba=Zob\n"
            "[cirvis]\npiederihba=Vah\nspehks=6\nihpashais=CIR\n"
            "[duure]\npiederihba=Rok\nihpashais=NOT\n"
            "[plinte]\npiederihba=Sha\nspehks=9\n"
            "[burviba]\npiederihba=Mag\n"
            "[bruna_ada]\npiederihba=Bru\nspehks=0.5\n"
            "[bruna_dzelzs]\npiederihba=Bru\nspehks=0.75\n";
    }
    void TearDown() override {
        platform::unfixRandom();
        BagWorld::TearDown();
    }

    // A creatures-file section.
    void creature(const std::string& name, const std::string& body) { creatures += "[" + name + "]\n" + body; }

    // The files, the start-up's share, and the player's agility and senses on the sheet.
    void startFight(const std::string& agility, const std::string& senses, const std::string& save = "") {
        write("buut.dat", creatures);
        start(save);
        sheet().Veiklihba.Caption = agility;
        sheet().Manjas.Caption = senses;
    }

    KARS& fight() { return forms::the<KARS>(); }
    PT& sheet() { return forms::the<PT>(); }

    // The world view's two openers: a creature field decides the first turn before the window
    // is shown; the script command leaves the first attack to a click, by the opponent.
    KARS& openFromField(const std::string& opponent) { return open(opponent, true); }
    KARS& openFromScript(const std::string& opponent) { return open(opponent, false); }
    KARS& open(const std::string& opponent, bool fromField) {
        pamati::currentOpponent = opponent;
        forms::the<SKATS>().openFight(fromField);
        return fight();
    }

    // The next attack as a player sees it come: the opponent's timer while it runs, else a click.
    void nextAttack(int button = forms::vbLeftButton) {
        KARS& k = fight();
        if (!k.playerTurn && k.sitvins.Enabled) forms::testBackend().advance(1000);
        else press(k.Bilde, button);
    }

    // Fixes the generator on the first seed whose first three draws after a re-seed pass.
    static void fixDraws(const std::function<bool(double, double, double)>& wanted) {
        for (std::uint32_t seed = 1; seed < 1000000; ++seed) {
            platform::Randomize(seed);
            const double a = platform::Rnd(), b = platform::Rnd(), c = platform::Rnd();
            if (wanted(a, b, c)) {
                platform::fixRandom(seed);
                return;
            }
        }
        FAIL() << "no seed gives those draws";
    }

    std::string creatures;
};
