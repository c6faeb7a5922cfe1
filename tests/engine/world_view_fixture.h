#pragma once
// A world view over a small game folder: data paths set, a bag of 36 entries, a view picture.
#include <string>
#include <vector>

#include "FONS.h"
#include "INISprt.h"
#include "KARS.h"
#include "Kaste.h"
#include "PT.h"
#include "SKATS.h"
#include "game_world.h"
#include "Tirgus.h"
#include "soma.h"

class WorldView : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        setDataPaths("runa.dat", "lietas.dat");
        pamati::readingSpeed = 69;
        writePicture("v.bmp");
    }

    SKATS& skats() { return forms::the<SKATS>(); }

    // The screen the world view has up in front of it: "Kaste <section> <kind>", "Tirgus <trader>",
    // "KARS <opponent>", or "" when none is shown.
    static std::string openedScreen() {
        if (const Kaste* k = forms::loaded<Kaste>(); k && k->Visible) return "Kaste " + k->Kas.Caption + " " + k->Kas.Tag;
        if (const Tirgus* t = forms::loaded<Tirgus>(); t && t->Visible) return "Tirgus " + t->Kas.Caption;
        if (const KARS* f = forms::loaded<KARS>(); f && f->Visible) return "KARS " + pamati::currentOpponent;
        return "";
    }
    // Unloads those screens, as their Back or a flight would.
    static void closeScreens() {
        forms::Unload<Kaste>();
        forms::Unload<Tirgus>();
        forms::Unload<KARS>();
    }

    // Bag entries 0..35: "nekas" but for the given ones.
    void bag(const std::vector<std::pair<int, std::string>>& items = {}) {
        auto& list = forms::the<soma>().saraksts;
        list.Clear();
        for (int i = 0; i < 36; ++i) list.AddItem("nekas");
        for (auto& [i, item] : items) list.SetList(i, item);
    }
    std::string bagEntry(int i) { return forms::the<soma>().saraksts.List(i); }

    forms::Label& sheet(const char* name) { return sheetLabel(name); }

    // Runs one world command as the interpreter would, on a whole line.
    void command(void (SKATS::*kom)(), const std::string& keyword, const std::string& line) {
        SKATS& s = skats();
        s.run.commandLine = line;
        s.run.commandPrefix = keyword;
        s.run.commandDone = false;
        (s.*kom)();
    }
};
