#pragma once
// A small game folder for the bag: index files, a start view with its picture, an items file
// whose pictures tell items apart by their width in pixels, and the start-up's part that the
// bag needs (file paths, kept hands, the bag's load).
#include <string>
#include <vector>

#include "FONS.h"
#include "INISprt.h"
#include "SKATS.h"
#include "game_world.h"
#include "soma.h"

// Width of the picture an image shows; 0 for none.
inline int pictureWidth(const forms::Image& image) { return image.Picture ? image.Picture->width() : 0; }

class BagWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        write("config.tvk", "[uzstaad]\nVlas=100\n");
        writeIndexFiles("spele.tvk");
        writePicture("att/sakums.bmp", 20);
        mainData = "[sakums]\nbilde=att\\sakums.bmp\ndaudzums=0\nlauk_sk=0\n";
        // Items "lieta1".."lieta13" show pictures 1..13 pixels wide; "nekas" 40, "nazis" 50.
        items = "[nekas]\nbilde=\\att\\nekas.bmp\napraksts=Tuksha roka\n"
                "[nazis]\nbilde=\\att\\nazis.bmp\napraksts=Ass nazis, shkjeeps\n"
                "[bezbildes]\napraksts=\n"
                "[pazudis]\nbilde=\\att\\nav_faila.bmp\n";
        writePicture("att/nekas.bmp", 40);
        writePicture("att/nazis.bmp", 50);
        for (int i = 1; i <= 13; ++i) {
            items += "[lieta" + std::to_string(i) + "]\nbilde=\\att\\l" + std::to_string(i) + ".bmp\n";
            writePicture("att/l" + std::to_string(i) + ".bmp", i);
        }
    }

    // The files written, then the start-up's share that the bag relies on.
    void start(const std::string& save = "") {
        write("galv.dat", mainData);
        write("prieks.dat", items);
        if (!save.empty()) write("spele.sag", save);
        setDataPaths("runas.dat", "prieks.dat");
        FONS& fons = forms::the<FONS>();
        fons.rokaKreisah.Caption = ReadIni(pamati::saveFilePath, "Stringi", "rokapakreisi", "nekas");
        fons.rokaLabah.Caption = ReadIni(pamati::saveFilePath, "Stringi", "rokapalabi", "nekas");
        bag().ier();
    }

    soma& bag() { return forms::the<soma>(); }

    // What the world view does when it opens the bag.
    // The world view's own opening step: the bag takes its place, picture and kept hands.
    void openBag() {
        bag();
        forms::the<SKATS>().openBag();
    }

    // Each press a click of its own, not half of a double click.
    void press(const forms::Control& c, int button = forms::vbLeftButton) {
        forms::testBackend().doubleClickTime = 0;
        app.click(button, centreX(c), centreY(c));
    }
    void hover(const forms::Control& c) { app.mouseMove(0, centreX(c), centreY(c)); }

public:
    // A save whose bag list holds item i at entry i for the given entries, "nekas" elsewhere.
    static std::string saveWithList(const std::vector<std::pair<int, std::string>>& entries,
                                    const std::string& more = "") {
        std::string s = "[Somas_saturs]\n";
        for (auto& [i, item] : entries) s += "kabata " + std::to_string(i) + "=" + item + "\n";
        return s + more;
    }

protected:
    std::vector<std::string> commandLines() { return forms::the<SKATS>().Komandu_liste.items(); }

    std::string mainData;
    std::string items;
};
