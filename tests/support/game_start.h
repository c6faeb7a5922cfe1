#pragma once
// The game's code started headless on the test clock, as the program starts it.
#include <memory>
#include <string>
#include <vector>

#include "FONS.h"
#include "SKATS.h"
#include "forms.h"
#include "pamati.h"
#include "sound.h"

namespace testing_support {

// A fresh application: no forms, a recording sound device, the game-wide variables at their
// start values. Gives the sound device.
inline platform::RecordingSound* freshGame(forms::Application& app) {
    app.reset();
    auto sound = std::make_unique<platform::RecordingSound>();
    platform::RecordingSound* recording = sound.get();
    platform::setSound(std::move(sound));
    pamati::resetGameWideVariables();
    return recording;
}

// The program's own start on whatever the program folder holds, after freshGame: the window's
// close handled as the program handles it, the background form made and shown.
inline void startProgram(forms::Application& app) {
    app.onCloseRequest = FONS::hostWindowClosed;
    app.dispatch([] { forms::the<FONS>(); });
    app.dispatch([] { forms::the<FONS>().Show(); });
}

// Lines loaded as the world view's script, as a field's task lines are; the runner's next
// start runs them.
inline void loadScript(SKATS& view, const std::vector<std::string>& lines) {
    view.Komandu_liste.Clear();
    for (const auto& l : lines) view.Komandu_liste.AddItem(l);
    view.run.linesLoaded();
}

}  // namespace testing_support
