// A form with a picture and a label in the real host window, for the window test and the idle
// figure. Usage: forms_window_demo <event log> [--timer [MS]] [--like-game PICTURE]
// It writes one line per event to the log: "click BUTTON X Y" (form twips), "image BUTTON X Y"
// (twips inside the picture), "key CODE SHIFT", "press ASCII", "shot" once F2 has saved the
// layer's own render to <event log>.png, "tick N" with --timer (every MS ms, 1000 by default),
// and "end" on unload.
// With --like-game it also does what the game must do at its start: it opens the sound device
// (which rests, so closes, after its silence) and shows PICTURE, a file the picture library
// decodes, in place of its own; the idle figure's floors so cost what any such program costs.
// Esc unloads the form, which ends the program.
#include "forms.h"
#include "forms_render.h"
#include "forms_sdl.h"
#include "picture.h"
#include "sound.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

using namespace forms;

namespace {

constexpr int T = TwipsPerPixel;
std::FILE* logFile = nullptr;
std::string logPath;

void note(const std::string& line) {
    std::fprintf(logFile, "%s\n", line.c_str());
    std::fflush(logFile);
}

// 64 x 64: red, green / blue, white quadrants.
PicturePtr quadrants() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(s, nullptr, 0xFFFFFFFF);
    SDL_Rect q{0, 0, 32, 32};
    SDL_FillRect(s, &q, 0xFFFF0000);
    q = {32, 0, 32, 32};
    SDL_FillRect(s, &q, 0xFF00FF00);
    q = {0, 32, 32, 32};
    SDL_FillRect(s, &q, 0xFF0000FF);
    return std::make_shared<platform::Picture>(s);
}

struct Demo : Form {
    Image picture{*this, "picture"};
    Label greeting{*this, "greeting"};
    Timer clock{*this, "clock", 0, false};
    int ticks = 0;

    Demo() : Form("Demo") {
        Width = 800 * T;
        Height = 600 * T;
        BackColor = 0x404040;
        picture.Move(40 * T, 40 * T, 64 * T, 64 * T);
        picture.Picture = quadrants();
        picture.MouseDown = [](int b, int, float x, float y) {
            note("image " + std::to_string(b) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
        };
        greeting.Move(200 * T, 40 * T, 300 * T, 60 * T);
        greeting.Caption = "Sveiki, Tuvolk!";
        greeting.Font = FontSpec{"DejaVu Sans", 20, true, false};
        greeting.ForeColor = 0x0000FF;  // red
        greeting.BackColor = 0xFFFFFF;
        clock.OnTimer = [this] { note("tick " + std::to_string(++ticks)); };
    }
    void Form_MouseDown(int b, int, float x, float y) override {
        note("click " + std::to_string(b) + " " + std::to_string(int(x)) + " " + std::to_string(int(y)));
    }
    void Form_KeyDown(int& code, int shift) override {
        note("key " + std::to_string(code) + " " + std::to_string(shift));
        if (code == vbKeyEscape) Unload<Demo>();
        else if (code == vbKeyF2 && saveScreenshot(Application::instance(), logPath + ".png")) note("shot");
    }
    void Form_KeyPress(int& ascii) override { note("press " + std::to_string(ascii)); }
    void Form_Unload(int&) override { note("end"); }
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <event log> [--timer [MS]]\n", argv[0]);
        return 2;
    }
    logPath = argv[1];
    logFile = std::fopen(logPath.c_str(), "w");
    if (!logFile) {
        std::perror(argv[1]);
        return 2;
    }
    Application& app = Application::instance();
    int rc = 0;
    bool soundOpened = false;
    try {
        app.Title = "Forms window demo";
        app.reset(makeSdlBackend(app));
        app.Title = "Forms window demo";
        Demo& demo = the<Demo>();
        for (int i = 2; i < argc; ++i) {
            if (std::strcmp(argv[i], "--timer") == 0) {
                demo.clock.Interval = i + 1 < argc && argv[i + 1][0] != '-' ? std::atoi(argv[++i]) : 1000;
                demo.clock.Enabled = true;
            } else if (std::strcmp(argv[i], "--like-game") == 0 && i + 1 < argc) {
                soundOpened = platform::sound().open();
                if (!soundOpened) std::fprintf(stderr, "no sound device\n");
                demo.picture.Picture = platform::LoadPicture(argv[++i]);
            }
        }
        demo.Show();
        rc = app.run();
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        rc = 1;
    }
    app.reset();  // closes the window before SDL goes
    if (soundOpened) platform::sound().close();
    SDL_Quit();
    std::fclose(logFile);
    return rc;
}
