#pragma once
// The real backend of the forms layer: one SDL host window is the screen.
#include <memory>

#include <SDL_keycode.h>
#include <SDL_stdinc.h>

#include "forms_backend.h"

namespace forms {

// Opens the host window (titled with app.Title, the size of app's screen; resizing scales it)
// and its renderer. Throws std::runtime_error when no window can be opened.
// Install it with app.reset(makeSdlBackend(app)), then set up the forms and call app.run().
std::unique_ptr<Backend> makeSdlBackend(Application& app);

// Timers on the real clock tick no faster than this: the data was made for a platform whose
// timers could not beat its system clock (15.6 ms), so shorter intervals meant "as soon as
// possible" there.
constexpr int kTimerFloorMs = 16;
// The display refresh assumed when the display does not tell its own.
constexpr int kDefaultRefreshHz = 60;

// Translations from SDL input to the toolkit's numbers.
int toolkitKeyCode(SDL_Keycode key);     // 0 for keys the toolkit has no code for
int toolkitShift(Uint16 sdlMod);          // vbShiftMask | vbCtrlMask | vbAltMask
int toolkitButton(Uint8 sdlButton);       // one button: 1 left, 2 right, 4 middle; 0 others
int toolkitButtons(Uint32 sdlButtonState);  // held buttons as a mask, for mouse moves
// The character a key gives by its press alone (Enter, Esc, Backspace, Tab); 0 for the
// others, whose characters come as text input.
int keyPressFromKeyDown(SDL_Keycode key);

}  // namespace forms
