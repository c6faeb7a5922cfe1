#include "display_lost.h"

#include <SDL.h>

#include <cerrno>
#include <cstring>

#include <dlfcn.h>
#include <unistd.h>

namespace platform {
namespace {

[[noreturn]] int onDisplayLost(void*) {
    // Only async-signal-safe calls: the process may be anywhere in Xlib.
    static const char prefix[] = ": the display connection was lost\n";
    const char* name = program_invocation_short_name;
    (void)!::write(2, name, std::strlen(name));
    (void)!::write(2, prefix, sizeof prefix - 1);
    ::_exit(1);
}

}  // namespace

void EndAtOnceWhenDisplayLost() {
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::strcmp(driver, "x11") != 0) return;
    // SDL loads Xlib itself: take the handler setter from the library already in the process.
    void* xlib = ::dlopen("libX11.so.6", RTLD_NOW | RTLD_NOLOAD);
    if (!xlib) return;
    using Handler = int (*)(void*);
    using SetHandler = Handler (*)(Handler);
    if (auto set = reinterpret_cast<SetHandler>(::dlsym(xlib, "XSetIOErrorHandler"))) set(onDisplayLost);
    ::dlclose(xlib);  // only drops the reference taken here
}

}  // namespace platform
