#include "display_lost.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace platform {
namespace {

bool OnX11() {
    const char* driver = SDL_GetCurrentVideoDriver();
    return driver && std::strcmp(driver, "x11") == 0;
}

// SDL loads Xlib itself: its functions are taken from the library already in the process, so
// neither program links it.
template <typename F>
F Xlib(const char* name) {
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return nullptr;
    auto f = reinterpret_cast<F>(::dlsym(xlib, name));
    ::dlclose(xlib);  // only drops the reference taken here; SDL keeps the library
    return f;
}

std::function<int()>& LastWords() {
    static auto& words = *new std::function<int()>;  // outlives static destructors
    return words;
}

int OnDisplayLost(Display*) {
    // Only async-signal-safe calls for the message: the process may be anywhere in Xlib.
    static const char said[] = ": the display connection was lost\n";
    const char* name = program_invocation_short_name;
    (void)!::write(2, name, std::strlen(name));
    (void)!::write(2, said, sizeof said - 1);
    const int status = LastWords() ? LastWords()() : 1;
    ::_exit(status);
}

void InstallLostHandler() {
    if (!OnX11()) return;
    // A write to a connection the server has closed must fail and so reach the handler, not
    // end the program by SIGPIPE first. Programs this one starts get every signal's default.
    ::signal(SIGPIPE, SIG_IGN);
    if (auto set = Xlib<XIOErrorHandler (*)(XIOErrorHandler)>("XSetIOErrorHandler")) set(OnDisplayLost);
}

// The watched window: Xlib's error handler is per process.
::Window gWatched = 0;
Display* gDisplay = nullptr;
bool gGone = false;
bool gErrorHandlerSet = false;
XErrorHandler gPreviousError = nullptr;

// Errors about the watched window mean another client destroyed it; once it is gone, every
// error of the requests that still name it is expected. Others go where they went before.
int OnXError(Display* display, XErrorEvent* e) {
    if (gWatched != 0 && (gGone || e->resourceid == gWatched)) {
        gGone = true;
        return 0;
    }
    return gPreviousError ? gPreviousError(display, e) : 0;
}

}  // namespace

void EndAtOnceWhenDisplayLost() {
    LastWords() = nullptr;
    InstallLostHandler();
}

void EndWhenDisplayLost(std::function<int()> lastWords) {
    LastWords() = std::move(lastWords);
    InstallLostHandler();
}

void ForgetLastWords() { LastWords() = nullptr; }

WindowWatch::~WindowWatch() {
    if (watching_) gWatched = 0, gDisplay = nullptr, gGone = false;
}

void WindowWatch::watch(SDL_Window* window) {
    if (!window || !OnX11()) return;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return;
    if (!gErrorHandlerSet) {
        auto set = Xlib<XErrorHandler (*)(XErrorHandler)>("XSetErrorHandler");
        if (!set) return;
        gPreviousError = set(OnXError);
        gErrorHandlerSet = true;
    }
    gWatched = info.info.x11.window;
    gDisplay = info.info.x11.display;
    gGone = false;
    watching_ = true;
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
}

void WindowWatch::handleEvent(const SDL_Event& e) {
    if (!watching_ || e.type != SDL_SYSWMEVENT || !e.syswm.msg || e.syswm.msg->subsystem != SDL_SYSWM_X11) return;
    const XEvent& x = e.syswm.msg->msg.x11.event;
    if (x.type == DestroyNotify && gWatched != 0 && x.xdestroywindow.window == gWatched) gGone = true;
}

bool WindowWatch::gone() const { return watching_ && gWatched != 0 && gGone; }

void WindowWatch::beforeClose() {
    if (gone()) SDL_PumpEvents();
}

void WindowWatch::afterClose() {
    if (!watching_) return;
    if (gDisplay)
        if (auto sync = Xlib<int (*)(Display*, Bool)>("XSync")) sync(gDisplay, False);
    gWatched = 0;
    gDisplay = nullptr;
    gGone = false;
    watching_ = false;
}

}  // namespace platform
