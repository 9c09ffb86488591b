// Screenshots of an X window: its pixels read with XGetImage, written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct RgbImage {
  int width = 0, height = 0;
  std::vector<uint32_t> pixels;  // 0xRRGGBB, rows top first
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// Reads window `window` (an X window id) of display `display_name`; false
// with `error` set when the display or the window cannot be read.
bool capture_window(const std::string& display_name, unsigned long window, RgbImage& out, std::string& error);

// Whether an X server answers on the display.
bool display_answers(const std::string& display_name);

bool write_rgb_png(const RgbImage& image, const std::string& path);

// Asks the window to close as a window manager does (WM_DELETE_WINDOW).
bool send_close_request(const std::string& display_name, unsigned long window, std::string& error);

// A property of a window (0: the root window): 8-bit items as text, 32-bit
// ones as numbers.
struct WindowProperty {
  std::string text;
  std::vector<uint32_t> items;
};
bool window_property(const std::string& display_name, unsigned long window, const std::string& name,
                     WindowProperty& out, std::string& error);

// The window's inside: its place on the screen and its size.
bool window_geometry(const std::string& display_name, unsigned long window, int& x, int& y, int& width,
                     int& height, std::string& error);
