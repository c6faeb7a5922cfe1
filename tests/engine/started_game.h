#pragma once
// A tiny game on disk, started as the program starts it (the background window's load), with
// a trace variable T that scripts extend by "[T]=[T]+x" so a test can see what ran, in order.
#include <string>
#include <vector>

#include "FONS.h"
#include "INISprt.h"
#include "SKATS.h"
#include "game_world.h"

class StartedGame : public GameWorld {
protected:
    // The start view "sakums"; its entry script runs `entry`.
    std::vector<std::string> entry;
    std::string extraMainData;  // more sections of the main data file
    std::string saveText;       // the save file before the start ("" = none)
    std::string config;         // the settings file ("" = none)

    // A 1 x 1 picture for every view.
    void writePicture(const std::string& name) {
        std::string bmp = "BM";
        auto put32 = [&](unsigned v) { for (int i = 0; i < 4; ++i) bmp += char((v >> (8 * i)) & 0xFF); };
        auto put16 = [&](unsigned v) { bmp += char(v & 0xFF); bmp += char((v >> 8) & 0xFF); };
        put32(58); put32(0); put32(54);
        put32(40); put32(1); put32(1); put16(1); put16(24); put32(0); put32(4);
        put32(2835); put32(2835); put32(0); put32(0);
        bmp += std::string("\x20\x40\x60\x00", 4);
        write(name, bmp);  // no line feeds in it, so nothing is changed
    }

    void writeGame() {
        if (!config.empty()) write("config.tvk", config);
        write("index.tvk", "[index]\nindex=speele.tvk\n");
        write("speele.tvk",
              "[index]\ngalv_dat=galv.dat\nbuut_dat=buut.dat\nkast_dat=kast.dat\nrunas_dat=runas.dat\n"
              "prieks=prieks.dat\nskats=sakums\n[current]\nsinifile=spele\n");
        std::string main = "[maini]\nmaini=mainigie\n[sakums]\nbilde=skats.bmp\ndaudzums=" +
                           std::to_string(static_cast<int>(entry.size()) - 1) + "\n";
        for (std::size_t i = 0; i < entry.size(); ++i)
            main += "sakumskom" + std::to_string(i) + "=" + entry[i] + "\n";
        write("galv.dat", main + extraMainData);
        write("prieks.dat", "[nekas]\napraksts=Tuksha roka\n[nazis]\napraksts=Ass nazis\n");
        if (!saveText.empty()) write("spele.sag", saveText);
        writePicture("skats.bmp");
    }

    SKATS& start() {
        writeGame();
        app.dispatch([] { forms::the<FONS>(); });
        return forms::the<SKATS>();
    }

    // Runs lines as a loaded script on the started world view; returns the trace.
    std::string run(const std::vector<std::string>& lines) {
        SKATS& s = forms::the<SKATS>();
        WriteIni(pamati::saveFilePath, "mainigie", "T", "");
        s.Komandu_liste.Clear();
        for (const auto& l : lines) s.Komandu_liste.AddItem(l);
        pamati::commandListLoaded = true;
        app.dispatch([&s] { s.Hvaloda(); });
        return trace();
    }
    std::string trace() { return var("T"); }
    std::string var(const std::string& name) { return ReadIni(pamati::saveFilePath, "mainigie", name, ""); }

    // A value as the save file holds it, blanks included ("" when the key is missing).
    std::string raw(const std::string& file, const std::string& key) {
        const std::string text = read(file);
        const std::string head = "\n" + key + "=";
        std::size_t at = text.find(head);
        if (at == std::string::npos) return "<missing>";
        at += head.size();
        return text.substr(at, text.find_first_of("\r\n", at) - at);
    }

    static std::string mark(const std::string& x) { return "[T]=[T]+" + x; }
};
