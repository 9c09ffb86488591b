// Screenshots from the window: the picture of the current mode in the
// proportions the screen shows it (640 x 480, the text screen in 8 x 16
// cells as 640 x 400, and the 200-line modes with each row doubled to
// 640 x 400), saved as a PNG in the user's pictures folder.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <string>

#include "platform/machine.h"

namespace pc {

// PrintScreen, and F12 for desktops that take PrintScreen for themselves:
// keys the PC program never reads.
bool is_screenshot_key(const SDL_Keysym& key);

// A folder of the XDG user directories by its name ("XDG_DOCUMENTS_DIR"),
// from the environment or user-dirs.dirs, when it exists; else the home
// folder.
std::string user_folder(const std::string& name);

// The pictures folder of the XDG user directories (XDG_PICTURES_DIR, from
// the environment or user-dirs.dirs) when it exists, else the home folder.
std::string pictures_folder();

// The mode's picture as a screenshot holds it: a 200-line picture with each
// row doubled, the others as they are.
Frame screenshot_picture(const Frame& mode_picture);

// Saves the picture as FOLDER/zorbelmantiko-YYYY-MM-DD-HH-MM-SS.png (a number
// added if that name is taken); returns the path, or an empty string when
// it could not be written (then `why`, when given, gets one line saying why).
std::string save_screenshot(Machine& m, const std::string& folder, std::string* why = nullptr);

// The key's whole work: saves into pictures_folder() and says where, or why
// not, in one line on standard error; returns that line's message for the
// window to show too.
std::string take_screenshot(Machine& m);

} // namespace pc
