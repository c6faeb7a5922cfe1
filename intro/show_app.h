#pragma once
// The program: the window, the frame loop and the show clock around the show.

namespace intro {

// Maps a key of SDL to the key code the window's key events take (0 for keys it ignores).
int WindowsKeyCode(int sdlKey);

// Plays the show from the current folder's files; the exit status of the program.
int RunIntro();

}  // namespace intro
