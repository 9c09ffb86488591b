// A fresh emulated PC on the script clock and fresh display state for each
// case, with helpers to read the picture back.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "board/board_reset.h"
#include "board/random.h"
#include "board/variant.h"
#include "display/devices.h"
#include "display/display_reset.h"
#include "display/sprites.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/png.h"
#include "tests/snapshots.h"

inline void reset_machine(bool has_retrace = true) {
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Script;
  cfg.has_retrace = has_retrace;
  pc::machine().reset(cfg);
  reset_board_state();
  reset_display_state();
}

// The graphics screen of a display kind with the board set for a board size.
inline void start_graphics(VideoMode kind, int16_t width = 8, int16_t height = 8) {
  reset_machine();
  display.video_mode = kind;
  variant.width = width;
  variant.height = height;
  load_sprites(0);
  set_graphics_mode();
  load_palette();
}

inline int pixel_at(const pc::Frame& f, int x, int y) { return f.pixels[size_t(y) * size_t(f.width) + size_t(x)]; }

// Writes the current picture to the build folder's snapshots/NAME.png.
inline bool snap(const pc::Frame& f, const std::string& name) { return write_snapshot(f, name); }

// A text-mode row (from 1) as a string of its 80 characters.
inline std::string text_row(int row) {
  const std::vector<uint8_t> s = pc::machine().text_screen();
  return std::string(s.begin() + (row - 1) * 81, s.begin() + (row - 1) * 81 + 80);
}

// Reads one byte of VGA plane p.
inline uint8_t plane_byte(int p, uint16_t offset) {
  pc::port_out(0x3CE, 4);
  pc::port_out(0x3CF, uint8_t(p));
  return pc::peek(pc::SEGMENT_VGA, offset);
}

inline uint8_t read_register(uint16_t port, uint8_t index) {
  pc::port_out(port, index);
  return pc::port_in(uint16_t(port + 1));
}
