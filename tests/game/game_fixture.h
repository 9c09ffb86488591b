// Games played on a fresh headless machine with the script clock: the state
// of every layer reset to its start values, a script of keys and clicks, and
// readers for the board, the record and the text on the screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/board.h"
#include "display/board_drawing.h"
#include "display/devices.h"
#include "display/mouse.h"
#include "display/sprites.h"
#include "display/text.h"
#include "display/video.h"
#include "engine/engine_settings.h"
#include "engine/iterative_deepening.h"
#include "engine/path_table.h"
#include "engine/search_state.h"
#include "game/command_loop.h"
#include "game/main_flow.h"
#include "game/game_reset.h"
#include "game/search_report.h"
#include "game/undo.h"
#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "screens/coded_text.h"
#include "screens/tile_border.h"
#include "tests/snapshots.h"

namespace game_test {

// What a game needs before run_game, as the main flow leaves it after its
// start: board and engine displays connected, mouse reset, far block and
// path table, graphics mode of the chosen kind.
struct GameSetUp {
  VideoMode kind = VGA;
  int16_t width = 8, height = 8;
  int16_t men = -1;  // -1: the default for the size
  // Easy mode: the computer answers with a one-pass search, fast and with
  // few polls, so that scripts stay in step with it.
  bool easy_computer = true;
};
inline GameSetUp set_up;

inline void prepare_game_state() {
  reset_game_state();
  install_board_display();
  install_engine_display();
  detect_retrace();
  mouse_reset();
  display.video_mode = set_up.kind;
  variant.width = set_up.width;
  variant.height = set_up.height;
  variant.men_per_side = set_up.men >= 0 ? set_up.men : default_men(set_up.width, set_up.height);
  far_memory.far_block = pc::far_alloc(FAR_BLOCK_BYTES);
  attach_path_table(far_memory.far_block);
  clear_path_table();
  if (set_up.easy_computer) {
    engine_settings.time_per_move = 0;
    engine_settings.iq_level = 0;
  }
  load_sprites(0);
  set_graphics_mode();
}

// The status when run_game returned before the script's end.
inline constexpr int GAME_LEFT = 42;

inline int game_entry() {
  prepare_game_state();
  run_game();
  return GAME_LEFT;
}


struct RunResult {
  int status = -1;
  std::string error;
};

// Plays the script against `entry`; the script's end stops the program, and
// the state it reached stays in the globals for the test to read.
inline RunResult run_script(int (*entry)(), const std::string& script, pc::HeadlessOptions options = {}) {
  std::vector<pc::ScriptCommand> commands;
  RunResult r;
  if (!pc::parse_script(script, commands, r.error)) return r;
  options.out_dir = snapshot_dir("game");  // the build folder's snapshots/game
  r.status = pc::run_headless(entry, commands, options, r.error);
  return r;
}

inline RunResult play(const std::string& script, pc::HeadlessOptions options = {}) {
  return run_script(game_entry, script, options);
}

// A position given as a picture, top row (the highest) first, one character
// per square: "w" "W" white man and king, "b" "B" black, anything else empty.
// Only playable squares are read.
struct Layout {
  std::vector<std::string> rows;
  Side to_move = WHITE;
};

// Puts the layout on the board as an edited start (the record restarted
// from it), the way the editing keys leave a game.
inline void apply_layout(const Layout& layout) {
  const int h = int(layout.rows.size());
  for (int r = 1; r <= variant.height; ++r)
    for (int c = 1; c <= variant.width; ++c) {
      const Square s = square_at(c, r);
      if (position.board[s] == OFF_BOARD) continue;
      const std::string& line = layout.rows[size_t(h - r)];
      const char ch = c <= int(line.size()) ? line[size_t(c - 1)] : '.';
      position.board[s] = ch == 'w' ? WHITE_MAN : ch == 'W' ? WHITE_KING : ch == 'b' ? BLACK_MAN
                        : ch == 'B' ? BLACK_KING : EMPTY;
    }
  position.side_to_move = layout.to_move;
  count_pieces();
  save_start_position();
  record.start_side = layout.to_move;
  record.standard_start = 0;
  record.record_length = 0;
  draw_board();
}

// Builds a script while following the board cursor, so that a test names
// squares instead of key paths. Every key is followed by "idle".
struct Script {
  std::string text;
  int cx = 4, cy = 4;      // where the cursor stands
  bool inverted = true;    // the board's orientation as the keys see it

  Script& line(const std::string& l) {
    text += l + "\n";
    return *this;
  }
  Script& key(const std::string& name) { return line("key " + name).line("idle"); }
  Script& keys(std::initializer_list<const char*> names) {
    for (const char* n : names) key(n);
    return *this;
  }
  Script& repeat(const char* name, int n) {
    for (int i = 0; i < n; ++i) key(name);
    return *this;
  }
  // Straight cursor keys, in the screen directions of the orientation.
  Script& cursor_to(int c, int r) {
    for (; cx < c; ++cx) key(inverted ? "4" : "6");
    for (; cx > c; --cx) key(inverted ? "6" : "4");
    for (; cy < r; ++cy) key(inverted ? "8" : "2");
    for (; cy > r; --cy) key(inverted ? "2" : "8");
    return *this;
  }
  Script& select(int c, int r) { return cursor_to(c, r).key("Enter"); }
  // The diagonal key that points from a square toward board direction (dc, dr).
  Script& toward(int dc, int dr) {
    const int sx = inverted ? -dc : dc, sy = inverted ? -dr : dr;  // screen: y grows down
    return key(sx < 0 ? (sy > 0 ? "1" : "7") : (sy > 0 ? "3" : "9"));
  }
  // A click on a square: in the loop it also moves the cursor there.
  Script& click_select(int c, int r) {
    cx = c;
    cy = r;
    return click(c, r);
  }
  Script& click(int c, int r) {
    int sc = inverted ? 9 - c : c, sr = inverted ? 9 - r : r;
    // A click leaves the keyboard's idle count as it was, so time passes
    // first for what it started.
    return line("click " + std::to_string(8 + (sc - 1) * 48 + 24) + " " + std::to_string(18 + (sr - 1) * 48 + 24))
        .line("wait 10")
        .line("idle");
  }
  // The cursor after a capture continued from the landing square.
  Script& cursor_now(int c, int r) {
    cx = c;
    cy = r;
    return *this;
  }
};

// Plays the script in a game whose board holds the layout from the first
// moment the loop waits for a key. The script should begin with "F6" twice
// (or any redraw) when the picture matters.
inline RunResult play_from(const Layout& layout, const std::string& script) {
  std::vector<pc::ScriptCommand> commands;
  RunResult r;
  if (!pc::parse_script(script, commands, r.error)) return r;
  pc::Machine& m = pc::machine();
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Script;
  m.reset(cfg);
  pc::ScriptPlayer player(m, commands, snapshot_dir());
  bool placed = false;
  m.set_poll_hook([&](pc::PollKind kind) {
    if (!placed && kind == pc::PollKind::Keyboard) {
      apply_layout(layout);
      placed = true;
    }
    player.on_poll(kind);
  });
  r.status = pc::run_program(game_entry);
  m.set_poll_hook(nullptr);
  r.error = player.error();
  return r;
}

// ---- the screen as the user sees it -----------------------------------------

inline pc::Frame frame() { return pc::machine().frame(false); }

// The characters of text row `row` from `column` (both from 1) in a graphics
// frame, read back by matching each cell against the font; "?" for a cell
// that shows no glyph.
inline std::string screen_text(const pc::Frame& f, int column, int row, int length) {
  const int h = f.height == 480 ? 16 : 8;
  const uint8_t* font = pc::font(h);
  std::string out;
  for (int c = column; c < column + length; ++c) {
    uint8_t cell[16] = {};
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 8; ++x) {
        const size_t at = size_t((row - 1) * h + y) * size_t(f.width) + size_t((c - 1) * 8 + x);
        if (at < f.pixels.size() && f.pixels[at] != 0) cell[y] = uint8_t(cell[y] | (0x80 >> x));
      }
    char found = '?';
    for (int g = 32; g < 127 && found == '?'; ++g) {
      bool same = true;
      for (int y = 0; y < h && same; ++y) same = font[g * h + y] == cell[y];
      if (same) found = char(g);
    }
    out += found;
  }
  return out;
}

inline std::string panel_row(const pc::Frame& f, int row, int length = 20) {
  return screen_text(f, screen.panel_column, row, length);
}

inline bool contains(const std::string& s, const std::string& part) { return s.find(part) != std::string::npos; }

// Whether the speaker sounded a tone of nominal frequency f; the speaker's
// divisor comes from 1,331,000 / f, so it sounds a little lower.
inline bool heard_nominal(int f) {
  const double hz = 1193180.0 / double(1331000 / f);
  for (const pc::Tone& t : pc::machine().tone_log())
    if (t.hz > hz - 0.5 && t.hz < hz + 0.5) return true;
  return false;
}

// ---- the board ----------------------------------------------------------------

inline int16_t at(int column, int row) { return position.board[square_at(column, row)]; }

// The pixel at the middle of board square (column, row) as drawn now.
inline void square_pixel(int column, int row, int& x, int& y) {
  int sc = column, sr = row;
  if (session.board_inverted == 1) {
    sc = variant.width + 1 - column;
    sr = variant.height + 1 - row;
  }
  x = 8 * screen.board_left + (sc - 1) * 8 * sprites.cell_width + 4 * sprites.cell_width;
  y = screen.board_top + (sr - 1) * sprites.cell_height + sprites.cell_height / 2;
}

// The same before a run, for the default VGA layout of an 8 by 8 board.
inline std::string click_square(int column, int row, bool inverted = true) {
  int sc = inverted ? 9 - column : column, sr = inverted ? 9 - row : row;
  return "click " + std::to_string(8 + (sc - 1) * 48 + 24) + " " + std::to_string(18 + (sr - 1) * 48 + 24) + "\n";
}

} // namespace game_test
