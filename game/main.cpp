// The game program: the background window FONS runs the whole start-up when it is created.
#include <filesystem>
#include <memory>
#include <system_error>

#include "FONS.h"
#include "SKATS.h"
#include "files.h"
#include "forms.h"

#if __has_include("forms_sdl.h")
#include "forms_sdl.h"
#define TUVOLK_HAS_SDL_HOST 1
#endif

namespace {

std::filesystem::path executableFolder(const char* argv0) {
    std::error_code ec;
    std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
    if (ec) exe = std::filesystem::absolute(argv0, ec);
    return exe.parent_path();
}

// The host window when the SDL layer is built in; without it the game runs headless.
std::unique_ptr<forms::Backend> hostBackend() {
#ifdef TUVOLK_HAS_SDL_HOST
    return forms::makeSdlBackend();
#else
    return nullptr;
#endif
}

}  // namespace

int main(int argc, char** argv) {
    (void)argc;
    platform::setProgramFolder(executableFolder(argv[0]));

    auto& app = forms::Application::instance();
    app.reset(hostBackend());
    // The screen is exactly the background window, which the start-up centres on it.
    app.screenWidth = FONS::designWidth;
    app.screenHeight = FONS::designHeight;

    // Closing the host window closes the world view with its closing steps, then the
    // background with its own, and ends the program.
    app.onCloseRequest = [&app] {
        if (!forms::Unload<SKATS>(forms::vbFormControlMenu)) return;
        if (!forms::Unload<FONS>(forms::vbFormControlMenu)) return;
        app.quit();
    };

    app.dispatch([] { forms::the<FONS>(); });
    app.dispatch([] { forms::the<FONS>().Show(); });
    return app.run();
}
