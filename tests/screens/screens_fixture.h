// A fresh emulated PC on the script clock for each case, a driver that feeds
// input to a screen while it waits, and readers for the text on the screen.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "board/board_reset.h"
#include "board/game_session.h"
#include "board/random.h"
#include "board/variant.h"
#include "display/devices.h"
#include "display/display_reset.h"
#include "display/mouse.h"
#include "display/sprites.h"
#include "display/text.h"
#include "display/video.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/png.h"
#include "screens/coded_text.h"
#include "screens/screens_reset.h"
#include "screens/tile_border.h"
#include "tests/snapshots.h"

namespace screens_test {

inline pc::Machine& m() { return pc::machine(); }

inline void reset_all(VideoMode kind = VGA, bool mouse_driver = true) {
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Script;
  cfg.mouse_installed = mouse_driver;
  m().reset(cfg);
  reset_board_state();
  reset_display_state();
  reset_screens_state();
  display.video_mode = kind;
  mouse_reset();
}

// ---- input while the screen waits ------------------------------------------

// One step of the input: it acts once the program waits for input (Idle),
// once `ticks` timer ticks have passed (Wait; for loops that poll only the
// mouse, such as the wait for a released button), or at whichever of the two
// comes first (Settle, which ends every run so the last input is taken).
struct Step {
  enum Kind { Idle, Wait, Settle } kind;
  int ticks;
  std::function<void()> act;
};

inline Step idle(std::function<void()> act) { return {Step::Idle, 0, std::move(act)}; }
inline Step after(int ticks, std::function<void()> act) { return {Step::Wait, ticks, std::move(act)}; }

inline Step key(uint8_t ch) {
  return idle([ch] { m().push_key(ch, 0x20); });
}
inline Step extended(uint8_t scan) {
  return idle([scan] { m().push_key(0, scan); });
}
inline Step buttons(int held) {
  return idle([held] { m().set_mouse_buttons(held); });
}
// Buttons that change while the program polls only the mouse.
inline Step buttons_later(int held) {
  return after(2, [held] { m().set_mouse_buttons(held); });
}

struct Outcome {
  bool returned = false; // the screen returned before the input ran out
  int16_t result = 0;
  std::string error;
};

class Driver {
 public:
  explicit Driver(std::vector<Step> steps) : steps_(std::move(steps)) {
    steps_.push_back({Step::Settle, 50, [] {}});
  }

  void on_poll() {
    while (next_ < steps_.size()) {
      const Step& s = steps_[next_];
      const int64_t now = m().now_us();
      if (!started_) {
        started_ = true;
        const int64_t span = s.kind == Step::Idle ? HANG_US : int64_t(s.ticks * 1e6 / pc::TICKS_PER_SECOND);
        target_us_ = now + span;
        return; // the program polls once more after a step began
      }
      const bool waiting = m().keys_waiting() == 0 &&
                           (m().empty_key_polls() >= 3 || m().quiet_key_polls() >= 200);
      if (s.kind == Step::Settle) {
        if (!waiting && now < target_us_) return;
      } else if (s.kind == Step::Idle) {
        if (!waiting) {
          if (now > target_us_) {
            error_ = "step " + std::to_string(next_) + ": the screen never waited for input";
            break;
          }
          return;
        }
      } else if (now < target_us_) {
        return;
      }
      s.act();
      ++next_;
      started_ = false;
    }
    // Input spent (or a hang): the screen is stopped where it waits.
    m().request_stop();
  }
  const std::string& error() const { return error_; }

 private:
  static constexpr int64_t HANG_US = 600LL * 1'000'000;
  std::vector<Step> steps_;
  size_t next_ = 0;
  bool started_ = false;
  int64_t target_us_ = 0;
  std::string error_;
};

inline std::function<int16_t()>& screen_body() {
  static std::function<int16_t()> body;
  return body;
}
inline Outcome& last_outcome() {
  static Outcome outcome;
  return outcome;
}

// Runs a screen on the machine as the program would, feeding it the steps.
// After it, only the front end's side of the machine may be used (frames,
// the text screen): the program's side stops once the input is spent.
inline Outcome run_screen(std::function<int16_t()> body, std::vector<Step> steps) {
  Driver driver(std::move(steps));
  m().set_poll_hook([&](pc::PollKind) { driver.on_poll(); });
  screen_body() = std::move(body);
  last_outcome() = Outcome{};
  pc::run_program([]() -> int {
    last_outcome().result = screen_body()();
    last_outcome().returned = true;
    return 0;
  });
  m().set_poll_hook(nullptr);
  last_outcome().error = driver.error();
  return last_outcome();
}

// ---- reading the screen back -------------------------------------------------

inline int pixel_at(const pc::Frame& f, int x, int y) {
  return f.pixels[size_t(y) * size_t(f.width) + size_t(x)];
}

inline int cell_height(const pc::Frame& f) { return f.mode == pc::MODE_CGA_HI ? 8 : 16; }
inline int text_rows(const pc::Frame& f) { return f.height / cell_height(f); }

// The glyph bytes of a text cell (from 1), lit where the colour is not 0.
inline std::vector<uint8_t> cell_bits(const pc::Frame& f, int column, int row) {
  const int h = cell_height(f);
  std::vector<uint8_t> bits(size_t(h), 0);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x)
      if (pixel_at(f, (column - 1) * 8 + x, (row - 1) * h + y) != 0) bits[size_t(y)] |= uint8_t(0x80 >> x);
  return bits;
}

// The character of a text cell, '?' for a picture that is no glyph.
inline char cell_char(const pc::Frame& f, int column, int row) {
  const int h = cell_height(f);
  static std::map<std::string, int> by_glyph[2];
  auto& table = by_glyph[h == 16];
  if (table.empty()) {
    const uint8_t* font = pc::font(h);
    // Printable ASCII last, so that it wins over look-alike glyphs.
    for (int pass = 0; pass < 2; ++pass)
      for (int ch = 255; ch >= 0; --ch) {
        const bool ascii = ch >= 32 && ch < 127;
        if (ascii != (pass == 1)) continue;
        table[std::string(font + ch * h, font + ch * h + h)] = ch;
      }
  }
  const std::vector<uint8_t> bits = cell_bits(f, column, row);
  auto it = table.find(std::string(bits.begin(), bits.end()));
  return it == table.end() ? '?' : char(it->second);
}

// A text row (from 1) of a frame, 80 characters.
inline std::string row_text(const pc::Frame& f, int row) {
  std::string out;
  for (int c = 1; c <= 80; ++c) out += cell_char(f, c, row);
  return out;
}

inline std::string trim_right(std::string s) {
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// The colour of the first lit pixel of a text cell, or 0.
inline int cell_colour(const pc::Frame& f, int column, int row) {
  const int h = cell_height(f);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < 8; ++x)
      if (int p = pixel_at(f, (column - 1) * 8 + x, (row - 1) * h + y)) return p;
  return 0;
}

// Writes the picture to the build folder's snapshots/NAME.png for looking at.
inline bool snap(const pc::Frame& f, const std::string& name) { return write_snapshot(f, name); }

} // namespace screens_test
