// xshot DISPLAY WINDOW-ID FILE.png: writes a picture of an X window.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "tools/xshot.h"

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: xshot DISPLAY WINDOW-ID FILE.png\n");
    return 2;
  }
  RgbImage image;
  std::string error;
  if (!capture_window(argv[1], std::strtoul(argv[2], nullptr, 0), image, error)) {
    std::fprintf(stderr, "xshot: %s\n", error.c_str());
    return 1;
  }
  if (!write_rgb_png(image, argv[3])) {
    std::fprintf(stderr, "xshot: cannot write %s\n", argv[3]);
    return 1;
  }
  return 0;
}
