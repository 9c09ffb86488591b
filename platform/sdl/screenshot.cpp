/*
 * Turns the machine's current picture into a PNG in the user's pictures folder and reports the
 * outcome in one line. take_screenshot finds the folder, then save_screenshot takes the frame, has
 * 200-line rows doubled, gets a stamped name and writes the file. An empty path is the sign of
 * failure, with the reason passed back beside it. The folder lookup takes the XDG name as a
 * parameter, so it serves other user folders too.
 */
#include "platform/sdl/screenshot.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>

#include "platform/game_file.h"
#include "platform/png.h"
#include "platform/safe_text.h"

namespace pc {

namespace {

bool is_folder(const std::string& path) {
  std::error_code ec;
  return !path.empty() && std::filesystem::is_directory(path, ec);
}

// XDG_PICTURES_DIR="$HOME/Pictures" as user-dirs.dirs writes it.
std::string folder_from_user_dirs(const std::string& home, const std::string& name) {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  const std::string file = (config && *config ? std::string(config) : home + "/.config") + "/user-dirs.dirs";
  std::ifstream in(file);
  const std::string key = name + "=";
  for (std::string line; std::getline(in, line);) {
    // The key ends in "=", so a longer name that starts alike does not match; commented-out lines
    // fail too, and the first match wins.
    if (line.rfind(key, 0) != 0) continue;
    std::string value = line.substr(key.size());
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    if (value.rfind("$HOME", 0) == 0) value = home + value.substr(5);
    return value;
  }
  return "";
}

} // namespace

bool is_screenshot_key(const SDL_Keysym& key) {
  return key.scancode == SDL_SCANCODE_PRINTSCREEN || key.scancode == SDL_SCANCODE_F12;
}

std::string user_folder(const std::string& name) {
  const char* home_env = std::getenv("HOME");
  const std::string home = home_env && *home_env ? home_env : ".";
  const char* env = std::getenv(name.c_str());
  // A folder that is named but does not exist is passed over for the next source; the home folder
  // at the end is returned unchecked.
  if (env && is_folder(env)) return env;
  const std::string listed = folder_from_user_dirs(home, name);
  if (is_folder(listed)) return listed;
  return home;
}

std::string pictures_folder() { return user_folder("XDG_PICTURES_DIR"); }

Frame screenshot_picture(const Frame& mode_picture) {
  if (mode_picture.height != 200) return mode_picture;
  Frame doubled = mode_picture;
  doubled.height = 400;
  doubled.pixels.resize(size_t(doubled.width) * 400);
  const size_t w = size_t(mode_picture.width);
  // Rows 0 and 1 both come from source row 0, rows 398 and 399 from row 199.
  for (size_t y = 0; y < 400; ++y)
    std::copy_n(&mode_picture.pixels[(y / 2) * w], w, &doubled.pixels[y * w]);
  return doubled;
}

std::string save_screenshot(Machine& m, const std::string& folder, std::string* why) {
  const Frame frame = screenshot_picture(m.frame(false));
  const std::string path = stamped_file_name(folder, ".png");
  return write_png(frame, path, why) ? path : std::string();
}

std::string take_screenshot(Machine& m) {
  const std::string folder = pictures_folder();
  std::string why;
  const std::string path = save_screenshot(m, folder, &why);
  const std::string message =
      path.empty() ? "no screenshot: " + why : "screenshot saved as " + safe_text(path, QUOTED_PATH_BYTES);
  std::fprintf(stderr, "zorbelmantiko: %s\n", message.c_str());
  return message;
}

} // namespace pc
