#pragma once
// The X display under a running program: its connection lost, or the program's window
// destroyed by another client. Both programs use it: the game ends at once, the intro ends its
// show as on a close. Nothing here does anything off X.
#include <functional>

union SDL_Event;
struct SDL_Window;

namespace platform {

// Xlib's own handler for a lost connection calls exit(), whose static destructors then tear
// windows down over the dead connection and wait forever for a reply. Call once the video
// subsystem is up: from then on a lost display connection says so on standard error and ends
// the program at once, running no destructor. Without last words the status is 1 and nothing
// is saved (the game); with them, they run first (they must not touch the display) and give
// the status (the intro writes its file).
void EndAtOnceWhenDisplayLost();
void EndWhenDisplayLost(std::function<int()> lastWords);
// Drops the last words, as the objects they name are going; a later loss then ends with 1.
void ForgetLastWords();

// Watches one window that another client may destroy: its destroy notice and the errors of the
// requests that still name it mark it gone, instead of ending the program on the error. One
// window at a time per process (Xlib's error handler is the process's).
class WindowWatch {
public:
    WindowWatch() = default;
    ~WindowWatch();
    WindowWatch(const WindowWatch&) = delete;
    WindowWatch& operator=(const WindowWatch&) = delete;

    // Once the window is made; enables the window-system events it reads.
    void watch(SDL_Window* window);
    // With every event.
    void handleEvent(const SDL_Event& e);
    bool gone() const;
    // Around destroying the window: before, so SDL learns a destroyed window is hidden and does
    // not wait for an unmap that will never come; after, so the errors of the teardown arrive
    // while they are expected, not once SDL has put back a handler that ends the process.
    void beforeClose();
    void afterClose();

private:
    bool watching_ = false;
};

}  // namespace platform
