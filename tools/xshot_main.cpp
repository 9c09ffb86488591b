// xshot DISPLAY WINDOW-ID FILE.png: writes a picture of an X window.
#include <cstdio>
#include <string>

#include "platform/cli/command_line.h"
#include "tools/xshot.h"

// Exits with 0 once the file is written and with 1 when the capture or the writing fails. A result
// of 0 or more from cli::parse ends the program with that status.
int main(int argc, char** argv) {
  std::string display, window_id, path;
  CLI::App app("Writes a PNG of an X window, as XGetImage reads it.", "xshot");
  cli::add_standard_flags(app);
  app.add_option("DISPLAY", display, "The X display, e.g. :71")->required();
  app.add_option("WINDOW-ID", window_id, "The window's id, decimal or 0x hexadecimal")->required();
  app.add_option("FILE", path, "The PNG file to write")->required();
  const int parsed = cli::parse(app, argc, argv, stdout, stderr);
  if (parsed >= 0) return parsed;
  char* end = nullptr;
  // Base 0 lets the prefix decide: 0x1a and 26 name the same window, while a leading 0 means
  // octal. Empty text needs its own test below, since end then already points at the terminator.
  const unsigned long window = std::strtoul(window_id.c_str(), &end, 0);
  if (window_id.empty() || *end != '\0') return cli::refuse(app, "WINDOW-ID: not a number: " + window_id, stderr);
  RgbImage image;
  std::string error;
  if (!capture_window(display, window, image, error)) {
    std::fprintf(stderr, "xshot: %s\n", error.c_str());
    return 1;
  }
  if (!write_rgb_png(image, path)) {
    std::fprintf(stderr, "xshot: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
