#pragma once
// The program: the window, the frame loop and the show clock around the show.

namespace intro {

// Maps a key of SDL to the key code the window's key events take (0 for keys it ignores).
int WindowsKeyCode(int sdlKey);

// The show's folder is the current one: its files are read there, and timeline.txt is written
// there, with the lock that guards its replacement. What a killed run left there is tidied.
void UseCurrentFolder();

// Plays the show from the current folder's files; the exit status of the program.
int RunIntro();

}  // namespace intro
