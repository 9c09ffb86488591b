// Screenshots from the window: the exact picture of the current mode, as the
// headless machine's snapshots have it (640 x 480, 640 x 200, or the text
// screen in 8 x 16 cells), saved as a PNG in the user's pictures folder.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <string>

#include "platform/machine.h"

namespace pc {

// PrintScreen, and F12 for desktops that take PrintScreen for themselves:
// keys the PC program never reads.
bool is_screenshot_key(const SDL_Keysym& key);

// The pictures folder of the XDG user directories (XDG_PICTURES_DIR, from
// the environment or user-dirs.dirs) when it exists, else the home folder.
std::string pictures_folder();

// Saves the picture as FOLDER/zorbelmantiko-YYYY-MM-DD-HH-MM-SS.png (a number
// added if that name is taken); returns the path, or an empty string when
// it could not be written (then `why`, when given, gets one line saying why).
std::string save_screenshot(Machine& m, const std::string& folder, std::string* why = nullptr);

// The key's whole work: saves into pictures_folder() and says where, or why
// not, in one line on standard error.
void take_screenshot(Machine& m);

} // namespace pc
