#pragma once
// A small game folder for the bag: index files, a start view with its picture, an items file
// whose pictures tell items apart by their width in pixels, and the start-up's part that the
// bag needs (file paths, kept hands, the bag's load).
#include <cstdint>
#include <string>
#include <vector>

#include "FONS.h"
#include "INISprt.h"
#include "SKATS.h"
#include "game_world.h"
#include "soma.h"

// A 24-bit BMP, width x 1 pixels.
inline std::string bmpBytes(int width) {
    const int row = (width * 3 + 3) / 4 * 4;
    const std::uint32_t size = 54 + row;
    std::string b(size, '\0');
    auto put32 = [&](int at, std::uint32_t v) { for (int i = 0; i < 4; ++i) b[at + i] = char(v >> (8 * i)); };
    b[0] = 'B'; b[1] = 'M';
    put32(2, size);
    put32(10, 54);
    put32(14, 40);
    put32(18, std::uint32_t(width));
    put32(22, 1);
    b[26] = 1; b[28] = 24;
    put32(34, std::uint32_t(row));
    return b;
}

// Width of the picture an image shows; 0 for none.
inline int pictureWidth(const forms::Image& image) { return image.Picture ? image.Picture->width() : 0; }

class BagWorld : public GameWorld {
protected:
    void SetUp() override {
        GameWorld::SetUp();
        write("config.tvk", "[uzstaad]\nVlas=100\n");
        write("index.tvk", "[index]\nindex=spele.tvk\n");
        write("spele.tvk",
              "[index]\ngalv_dat=galv.dat\nbuut_dat=buut.dat\nkast_dat=kast.dat\nrunas_dat=runas.dat\n"
              "prieks=prieks.dat\nskats=sakums\n[current]\nsinifile=spele\n");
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

    void writePicture(const std::string& name, int width) {
        std::filesystem::create_directories((dir / name).parent_path());
        std::ofstream(dir / name, std::ios::binary) << bmpBytes(width);
    }

    // The files written, then the start-up's share that the bag relies on.
    void start(const std::string& save = "") {
        write("galv.dat", mainData);
        write("prieks.dat", items);
        if (!save.empty()) write("spele.sag", save);
        const std::string folder = platform::programFolderText() + "\\";
        pamati::saveFilePath = pamati::saveCopyFilePath = folder + "spele.sag";
        pamati::mainDataFilePath = folder + "galv.dat";
        pamati::itemsFilePath = folder + "prieks.dat";
        pamati::creaturesFilePath = folder + "buut.dat";
        pamati::chestsFilePath = folder + "kast.dat";
        pamati::dialogueFilePath = folder + "runas.dat";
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

    void press(const forms::Control& c, int button = forms::vbLeftButton) { app.click(button, centreX(c), centreY(c)); }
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
