// The game program: the background window FONS runs the whole start-up when it is created.
#include <cstdio>
#include <exception>
#include <memory>

#include "FONS.h"
#include "files.h"
#include "forms.h"
#include "sound.h"

#include "forms_sdl.h"

int main() {
    auto& app = forms::Application::instance();
    // The screen is exactly the background window, which the start-up centres on it. The host
    // window is made at the screen's size, and a reset gives the default screen: set on both sides.
    const auto designScreen = [&app] {
        app.screenWidth = FONS::designWidth;
        app.screenHeight = FONS::designHeight;
    };
    designScreen();
    try {
        app.reset(forms::makeSdlBackend(app));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tuvolk: %s\n", e.what());
        return 1;
    }
    designScreen();

    app.onCloseRequest = FONS::hostWindowClosed;

    // A run that was killed in the middle of replacing a file left its new file behind.
    platform::removeStaleTemporaries(platform::programFolder());

    // The start view's sound is decoded after the first frame, which need not wait for it.
    platform::sound().holdWavesForFrame();
    app.dispatch([] { forms::the<FONS>(); });
    app.dispatch([] { forms::the<FONS>().Show(); });
    return app.run();
}
