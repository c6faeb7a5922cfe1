// The game program: the background window FONS runs the whole start-up when it is created.
#include <cstdio>
#include <exception>
#include <memory>

#include "FONS.h"
#include "SKATS.h"
#include "files.h"
#include "forms.h"

#include "forms_sdl.h"

int main() {
    auto& app = forms::Application::instance();
    // The screen is exactly the background window, which the start-up centres on it.
    app.screenWidth = FONS::designWidth;
    app.screenHeight = FONS::designHeight;
    try {
        app.reset(forms::makeSdlBackend(app));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "Tuvolk: %s\n", e.what());
        return 1;
    }

    // Closing the host window leaves an open container or market by its Back, closes the world
    // view with its closing steps, then the background with its own, and ends the program.
    app.onCloseRequest = [&app] {
        if (app.isLoaded<SKATS>()) forms::the<SKATS>().leaveScreensForExit();
        if (!forms::Unload<SKATS>(forms::vbFormControlMenu)) return;
        if (!forms::Unload<FONS>(forms::vbFormControlMenu)) return;
        app.quit();
    };

    // A run that was killed in the middle of replacing a file left its new file behind.
    platform::removeStaleTemporaries(platform::programFolder());

    app.dispatch([] { forms::the<FONS>(); });
    app.dispatch([] { forms::the<FONS>().Show(); });
    return app.run();
}
