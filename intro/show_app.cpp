#include "show_app.h"

#include <SDL.h>

#include <filesystem>
#include <iostream>
#include <thread>

#include "end_signals.h"
#include "files.h"
#include "frame_pacer.h"
#include "sdl_canvas.h"
#include "sdl_window.h"
#include "slaideris.h"
#include "sound.h"
#include "sound_audio.h"
#include "video_start.h"

namespace intro {

int WindowsKeyCode(int sdlKey) {
    switch (sdlKey) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_F2: return VK_F2;
    default: return 0;
    }
}

void UseCurrentFolder() {
    std::error_code ec;
    const std::filesystem::path here = std::filesystem::current_path(ec);
    if (ec) return;
    platform::setProgramFolder(here);
    // Only the folder itself: the show writes nothing below it.
    platform::removeStaleTemporaries(here, false);
}

int RunIntro() {
    // Our own handlers, first of all: SIGTERM, SIGINT and SIGHUP end the show as Esc does, also
    // when they come while the video system starts.
    platform::CatchEndSignals();
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    UseCurrentFolder();
    if (std::string why; !platform::StartVideo(why)) {
        std::cerr << "intro: " << why << "\n";
        return 1;
    }

    platform::SoundDevice& device = platform::sound();
    // The show's waves are loaded into the open device and its loop never lets it rest.
    device.setRestAfterMs(0);
    if (!device.open()) std::cerr << "intro: no sound device; the show goes on silent\n";

    int status = 0;
    {
        SdlCanvas canvas;
        SoundAudio audio(device);
        SystemServices services;
        Tslaideris slaideris(canvas, audio, services);
        slaideris.FormCreate();

        SdlWindow window;
        // A lost display ends the program where it stands; the text file is still written.
        window.onDisplayLost([&slaideris] { return slaideris.FormDestroy() ? 0 : 1; });
        std::string error;
        if (!window.open("INTRO", true, error)) {
            std::cerr << "intro: no window: " << error << "\n";
            status = 1;
        } else {
            bool presented = false;
            canvas.setPresenter([&](SDL_Surface* frame) { presented = window.present(frame); });
            slaideris.BILDEInitialize();

            using Clock = FramePacer::Clock;
            FramePacer pacer(window.vsync());
            bool minimized = false, focusLost = false;
            Clock::time_point nextTick = Clock::now() + std::chrono::seconds(1);
            Clock::time_point nextRate = nextTick;
            int framesCounted = 0;

            while (!slaideris.CloseRequested) {
                SDL_Event e;
                while (SDL_PollEvent(&e)) {
                    window.handleEvent(e);
                    switch (e.type) {
                    case SDL_QUIT: slaideris.Close(); break;
                    case SDL_KEYDOWN:
                        slaideris.FormKeyDown(WindowsKeyCode(e.key.keysym.sym), (e.key.keysym.mod & KMOD_ALT) != 0);
                        break;
                    case SDL_KEYUP:
                        slaideris.FormKeyUp(WindowsKeyCode(e.key.keysym.sym), (e.key.keysym.mod & KMOD_ALT) != 0);
                        break;
                    case SDL_WINDOWEVENT:
                        switch (e.window.event) {
                        case SDL_WINDOWEVENT_MINIMIZED:
                        case SDL_WINDOWEVENT_HIDDEN: minimized = true; break;
                        case SDL_WINDOWEVENT_RESTORED:
                        case SDL_WINDOWEVENT_SHOWN: minimized = false; break;
                        case SDL_WINDOWEVENT_FOCUS_LOST: focusLost = true; break;
                        case SDL_WINDOWEVENT_FOCUS_GAINED: focusLost = false; break;
                        case SDL_WINDOWEVENT_CLOSE: slaideris.Close(); break;
                        default: break;
                        }
                        break;
                    default: break;
                    }
                }
                // A window destroyed by another client ends the show as its close does.
                if (platform::EndSignalled() || window.gone()) slaideris.Close();
                if (slaideris.CloseRequested) break;

                // The show runs while it is the active program, as the surface can draw then.
                const bool active = !minimized && !focusLost;
                canvas.setDrawable(active);

                Clock::time_point now = Clock::now();
                if (now >= nextTick) {
                    if (slaideris.PulkstEnabled) slaideris.PulkstTimer();
                    nextTick += std::chrono::seconds(1);
                    if (now >= nextTick) nextTick = now + std::chrono::seconds(1);
                }
                if (now >= nextRate) {
                    slaideris.FrameRate = framesCounted;
                    framesCounted = 0;
                    nextRate = now + std::chrono::seconds(1);
                }

                if (slaideris.PLKSTEnabled && active) {
                    presented = false;
                    slaideris.PLKSTTimer();
                    ++framesCounted;
                    Clock::time_point until =
                        presented ? pacer.framePresented(Clock::now()) : pacer.frameSkipped(Clock::now());
                    if (!pacer.vsyncWanted()) window.setVsync(false);
                    std::this_thread::sleep_until(until);
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
            }
            slaideris.BILDEFinalize();
            window.close();
        }
        // A text file that cannot be written is an error at the end of the program.
        if (!slaideris.FormDestroy()) status = 1;
    }
    device.close();
    SDL_Quit();
    return status;
}

}  // namespace intro
