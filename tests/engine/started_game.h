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

    void writeGame() {
        if (!config.empty()) write("config.tvk", config);
        writeIndexFiles();
        std::string main = "[maini]\nmaini=mainigie\n[sakums]\nbilde=skats.bmp\ndaudzums=" +
                           std::to_string(static_cast<int>(entry.size()) - 1) + "\n";
        for (std::size_t i = 0; i < entry.size(); ++i)
            main += "sakumskom" + std::to_string(i) + "=" + entry[i] + "\n";
        write("galv.dat", main + extraMainData);
        write("prieks.dat", "[nekas]\napraksts=Tuksha roka\n[nazis]\napraksts=Ass nazis\n");
        if (!saveText.empty()) write("spele.sag", saveText);
        writePicture("skats.bmp");  // for every view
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
        testing_support::loadScript(s, lines);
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
