#pragma once
// A small game on disk, started the way the program starts: the background window's load
// shows the world view on the saved view, with a left hand "nazis" and a right hand "cirvis".
#include <filesystem>
#include <string>

#include "FONS.h"
#include "SKATS.h"
#include "game_world.h"
#include "soma.h"

class SkatsWorld : public GameWorld {
protected:
    // A field "akmens" at 300..2000 x 3000..5000 twips whose task shows "Akmens".
    static inline const std::string kMainData =
        "[sakums]\nbilde=sakums.png\nlauk_sk=1\nXg 1=300\nYg 1=3000\nXp 1=2000\nYp 1=5000\n"
        "Palama 1=akmens\nSuga 1=\nakmensuzdevumu_sk=0\nakmenskom0=zin-Akmens\n"
        "[mezs]\nbilde=sakums.png\n";
    std::string mainData = kMainData;
    std::string dialogues;

    void writeGame() {
        write("config.tvk", "[uzstaad]\nVlas=69\n");
        writeIndexFiles();
        write("galv.dat", mainData);
        write("runas.dat", dialogues);
        write("spele.sag", "[Viskas]\nskats=sakums\n[Stringi]\nrokapakreisi=nazis\nrokapalabi=cirvis\n");
        const std::filesystem::path art = std::filesystem::path(TEST_SOURCE_DIR) / "game" / "art";
        std::filesystem::copy_file(art / "skats_kursors.png", dir / "sakums.png");
        std::filesystem::copy_file(art / "jaanee_kursors.png", dir / "a.png");
    }

    SKATS& startGame() {
        writeGame();
        forms::the<FONS>();
        return forms::the<SKATS>();
    }

    // Screen twips of a point on a control of the world view.
    int screenX(SKATS& s, const forms::Control& c, int dx = 30) { return s.Left + c.formLeft() + dx; }
    int screenY(SKATS& s, const forms::Control& c, int dy = 30) { return s.Top + c.formTop() + dy; }
    void clickOn(SKATS& s, const forms::Control& c, int button = forms::vbLeftButton) {
        app.click(button, screenX(s, c), screenY(s, c));
    }
};
