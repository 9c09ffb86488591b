// The robustness run: a long stream of random keys and mouse events against
// the headless game on the script clock, across every screen and variant,
// with the game's invariants checked as it goes. Used by a short test and by
// the zorb-robustness tool for long runs.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "board/board.h"
#include "display/mouse.h"
#include "display/video.h"
#include "engine/search_state.h"
#include "game/command_loop.h"
#include "game/game_reset.h"
#include "game/main_flow.h"
#include "game/undo.h"
#include "platform/key_codes.h"
#include "platform/machine.h"
#include "platform/pc.h"

namespace robustness {

struct Report {
  uint64_t events = 0;        // keys and mouse events sent
  uint64_t polls = 0;
  uint64_t checks = 0;        // full invariant checks (board, pieces, replay)
  uint64_t programs = 0;      // program runs (each ends by CTRL-C or the closing pages)
  uint64_t games = 0;
  uint64_t moves_seen = 0;    // sum over checks of the record length, a measure of play
  uint64_t variants[11][11] = {};  // games per width x height
  uint64_t modes[3] = {};     // program runs per display kind
  std::string failure;        // empty while every invariant held
  // The first events sent, as "key CH", "scan SC", "mouse X Y", "buttons B"
  // with the machine time: as many as run() was asked to keep.
  std::vector<std::string> first_events;
  size_t events_to_keep = 0;
};

// What the checks need to know about the program's state.
struct Probe {
  bool in_game = false;
  bool start_taken = false;
  int64_t next_check_us = 0;  // full checks at most every few milliseconds of machine time
  int16_t start_pieces[6] = {};
  Report* report = nullptr;
  std::atomic<int64_t> last_poll_ns{0};
};
inline Probe probe;

// What the main flow tells of its course: the display kind once it started,
// and when a game runs.
inline void watch_flow(FlowStage stage) {
  switch (stage) {
    case FlowStage::Started:
      probe.report->modes[display.video_mode % 3]++;
      break;
    case FlowStage::GameStarts:
      probe.in_game = true;
      probe.start_taken = false;
      probe.report->games++;
      probe.report->variants[variant.width][variant.height]++;
      break;
    case FlowStage::GameEnded:
      probe.in_game = false;
      break;
  }
}

inline bool valid_code(int16_t c) {
  return c == EMPTY || c == OFF_BOARD || c == BLACK_MAN || c == BLACK_KING || c == WHITE_MAN || c == WHITE_KING;
}

// Everything a replay of the record touches, kept aside and put back, so
// that the check leaves the program exactly as it found it.
struct SavedState {
  Position position;
  GameRecord record;
  GameSession session;
  BoardGeometry geometry;
  MoveList moves;
  std::vector<int16_t> lists[4];
};

inline void save(SavedState& s) {
  s.position = position;
  s.record = record;
  s.session = session;
  s.geometry = geometry;
  s.moves = moves;
  int16_t* starts[4] = {moves.move_from - moves.move_base, moves.move_step - moves.move_base,
                        moves.move_order - moves.move_base, moves.capture_value - moves.capture_base};
  for (int k = 0; k < 4; ++k) s.lists[k].assign(starts[k], starts[k] + MOVE_REGION_SIZE);
}

inline void restore(const SavedState& s) {
  position = s.position;
  record = s.record;
  session = s.session;
  geometry = s.geometry;
  moves = s.moves;
  int16_t* starts[4] = {moves.move_from - moves.move_base, moves.move_step - moves.move_base,
                        moves.move_order - moves.move_base, moves.capture_value - moves.capture_base};
  for (int k = 0; k < 4; ++k) std::copy(s.lists[k].begin(), s.lists[k].end(), starts[k]);
}

inline void fail(const std::string& what) {
  if (probe.report->failure.empty()) probe.report->failure = what;
  pc::machine().request_stop();
}

// The checks. The search never reads the mouse, so at a mouse poll no trial
// move is on the board and the record describes the position.
inline void check_invariants(pc::PollKind kind) {
  const Side side = position.side_to_move;
  if (side != BLACK && side != WHITE) fail("side_to_move is " + std::to_string(side));
  if (!probe.in_game || kind != pc::PollKind::Mouse) return;
  const int64_t now = pc::machine().now_us();
  if (probe.start_taken && now < probe.next_check_us) return;
  probe.next_check_us = now + 5000;
  probe.report->checks++;
  const BoardGeometry& g = geometry;
  for (Square s = 0; s <= g.last_square; ++s) {
    const int16_t c = position.board[s];
    if (!valid_code(c)) fail("code " + std::to_string(c) + " on square " + std::to_string(s));
    const int col = s % g.stride, row = s / g.stride;
    const bool inside = col >= 1 && col <= variant.width && row >= 1 && row <= variant.height;
    const bool playable = inside && g.square_number[s] > 0;
    if (!playable && c != OFF_BOARD) fail("a piece off the playable squares at " + std::to_string(s));
    if (playable && c == OFF_BOARD) fail("playable square " + std::to_string(s) + " marked off the board");
  }
  count_pieces();
  if (!probe.start_taken) {
    for (int k = 0; k < 6; ++k) probe.start_pieces[k] = position.piece_count[k];
    probe.start_taken = true;
  }
  for (Side s : {BLACK, WHITE}) {
    const int held = pieces_of(s);
    const int start = probe.start_pieces[s] + probe.start_pieces[s + 1];
    if (held > start)
      fail(std::string(s == WHITE ? "White" : "Black") + " has " + std::to_string(held) + " pieces, started with " +
           std::to_string(start));
  }
  probe.report->moves_seen += uint64_t(record.record_length);
  // The record replays to the board (steps beyond the record's 1997 are not
  // recorded and cannot be replayed).
  if (record.record_length >= MAX_RECORD) return;
  static SavedState saved;
  save(saved);
  replay_record(record.record_length);
  bool same = true;
  for (Square s = 0; s <= g.last_square; ++s) same = same && position.board[s] == saved.position.board[s];
  restore(saved);
  if (!same) fail("the record of " + std::to_string(record.record_length) + " steps does not replay to the board");
}

// The game as it stood, for a failure's report.
inline std::string describe_game() {
  std::string d = "variant " + std::to_string(variant.width) + "x" + std::to_string(variant.height) + " corner " +
                  std::to_string(variant.corner) + " men " + std::to_string(variant.men_per_side) + " type " +
                  std::to_string(int(variant.game_type)) + ", side " + std::to_string(position.side_to_move) +
                  ", standard start " + std::to_string(record.standard_start) + ", capture pending " +
                  std::to_string(record.capture_pending) + ", record";
  for (int i = 1; i <= record.record_length && i <= MAX_RECORD; ++i)
  {
    d += ' ';
    d += std::to_string(record_from(record.game_record[i]));
    d += '-';
    d += std::to_string(record_to(record.game_record[i]));
  }
  d += "\nboard (top row first):";
  for (int r = variant.height; r >= 1; --r) {
    d += "\n  ";
    for (int c = 1; c <= variant.width; ++c) {
      const int16_t code = position.board[square_at(c, r)];
      d += code == OFF_BOARD ? ' ' : code == EMPTY ? '.' : code == WHITE_MAN ? 'w' : code == WHITE_KING ? 'W'
         : code == BLACK_MAN ? 'b' : code == BLACK_KING ? 'B' : '?';
    }
  }
  d += "\ncomputer's choice " + std::to_string(search.killer_from[1]) + " step " + std::to_string(search.killer_step[1]);
  return d;
}

// ---- the input stream --------------------------------------------------------

// Every key the program knows, and then some: scan codes come as extended keys.
inline const char KNOWN_CHARACTERS[] = "12346789OPQKMGHI!$^%*dgaip+-wbWBekx&coruslm/.;<=>?@ACDqvcCeEV 05jJ";
inline const uint8_t KNOWN_SCANS[] = {59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83};

class Stream {
 public:
  explicit Stream(uint32_t seed) : rng_(seed) {}

  // At each poll: sends the next event once its time has come.
  void on_poll(pc::Machine& m, Report& r) {
    const int64_t now = m.now_us();
    if (now < next_us_) return;
    // One draw a statement: the order of draws is the stream, whatever order a
    // compiler gives the operands of one expression.
    const int64_t spread = pick(300);
    const int64_t divisor = 1 + pick(8);
    next_us_ = now + spread * 1000 / divisor;  // up to 0.3 s, mostly sooner
    const int kind = pick(100);
    if (kind < 61 && m.keys_waiting() > 8) return;  // a full keyboard buffer drops keys
    ++r.events;
    auto note = [&](const char* what, int a, int b = -1) {
      if (r.first_events.size() >= r.events_to_keep) return;
      char line[64];
      if (b >= 0) std::snprintf(line, sizeof line, "%lld %s %d %d", (long long)now, what, a, b);
      else std::snprintf(line, sizeof line, "%lld %s %d", (long long)now, what, a);
      r.first_events.push_back(line);
    };
    auto key = [&](uint8_t ch) {
      m.push_key(ch, 0);
      note("key", ch);
    };
    auto scan = [&](uint8_t sc) {
      m.push_key(0, sc);
      note("scan", sc);
    };
    auto move = [&](int x, int y) {
      m.set_mouse_position(x, y);
      note("mouse", x + 20, y + 20);  // shifted so that no number is negative
    };
    auto buttons = [&](int b) {
      m.set_mouse_buttons(b);
      note("buttons", b);
    };
    if (kind < 30) {
      key(uint8_t(KNOWN_CHARACTERS[pick(sizeof KNOWN_CHARACTERS - 1)]));
    } else if (kind < 42) {
      scan(KNOWN_SCANS[pick(sizeof KNOWN_SCANS)]);
    } else if (kind < 50) {
      static const uint8_t common[] = {13, 13, 13, 32, 32, 27, 8, 9, 2, 20, 16, 19, 34, 6};
      key(common[pick(sizeof common)]);
    } else if (kind < 51) {
      key(keys::CTRL_C);  // ends the program; it starts again
    } else if (kind < 58) {
      key(uint8_t(1 + pick(255)));  // any byte, most of them meaningless here
    } else if (kind < 61) {
      scan(uint8_t(pick(256)));  // any extended key
    } else if (kind < 72) {
      int w = 640, h = 480;
      m.mode_size(w, h);
      const int x = pick(w + 40) - 20;  // now and then just off the picture
      const int y = pick(h + 40) - 20;
      move(x, y);
    } else if (kind < 80) {
      const int x = pick(180);  // over the menu's corner
      const int y = pick(170);
      move(x, y);
    } else if (kind < 90) {
      buttons(m.mouse_buttons_held() ^ 1);
    } else if (kind < 98) {
      buttons(m.mouse_buttons_held() ^ 2);
    } else {
      buttons(0);
    }
  }

  int pick(int n) { return int(rng_() % uint32_t(n)); }
  // A fresh machine starts its clock at 0 again.
  void restart() { next_us_ = 0; }

 private:
  std::mt19937 rng_;
  int64_t next_us_ = 0;
};

// Runs programs one after another until `events` events were sent, or an
// invariant failed, or the program ended by a fatal stop. A stall of
// `stall_seconds` of real time without a poll aborts the process. The report
// keeps the first `events_to_keep` events.
inline Report run(uint32_t seed, uint64_t events, int stall_seconds = 120, size_t events_to_keep = 0) {
  Report report;
  report.events_to_keep = events_to_keep;
  probe.report = &report;
  Stream stream(seed);
  std::atomic<bool> running{true};
  probe.last_poll_ns = std::chrono::steady_clock::now().time_since_epoch().count();
  std::thread watchdog([&] {
    while (running) {
      std::this_thread::sleep_for(std::chrono::milliseconds(200));
      const int64_t idle_ns = std::chrono::steady_clock::now().time_since_epoch().count() - probe.last_poll_ns;
      if (running && idle_ns > int64_t(stall_seconds) * 1'000'000'000) {
        std::fprintf(stderr, "robustness: no poll for %d s (seed %u, %llu events): the program hangs\n",
                     stall_seconds, seed, (unsigned long long)report.events);
        std::abort();
      }
    }
  });
  pc::Machine& m = pc::machine();
  while (report.events < events && report.failure.empty()) {
    pc::MachineConfig cfg;
    cfg.clock = pc::ClockKind::Script;
    cfg.mouse_installed = stream.pick(10) != 0;
    cfg.has_retrace = stream.pick(10) != 0;
    m.reset(cfg);
    stream.restart();
    reset_game_state();
    main_flow_watch.stage = watch_flow;
    // Mostly a variant as the title screen could have left it from before.
    if (stream.pick(10) < 7) {
      variant.width = int16_t(MIN_BOARD_SIDE + stream.pick(7));
      variant.height = int16_t(MIN_BOARD_SIDE + stream.pick(7));
      variant.corner = int16_t(stream.pick(2));
      variant.game_type = GameType(stream.pick(3));
      variant.men_per_side = int16_t(1 + stream.pick(variant.width * variant.height / 4));
    }
    probe.in_game = false;
    probe.next_check_us = 0;
    const uint64_t budget = report.events + 20000;  // one program's share at most
    m.set_poll_hook([&](pc::PollKind kind) {
      probe.last_poll_ns = std::chrono::steady_clock::now().time_since_epoch().count();
      ++report.polls;
      check_invariants(kind);
      if (report.events >= events || report.events >= budget) m.request_stop();
      stream.on_poll(m, report);
    });
    ++report.programs;
    // The program's own flow, after the start's reset (done above, so that
    // the variant can be set as an earlier run could have left it).
    const int status = pc::run_program(main_flow);
    m.set_poll_hook(nullptr);
    const bool stopped = m.stop_requested();
    // Ending by itself the program is back in text mode: CTRL-C or the closing
    // pages. A fatal stop ends it in the graphics mode with its message.
    if (!stopped && report.failure.empty() && (m.mode() != pc::MODE_TEXT || status != 0))
      report.failure = "the program ended in mode " + std::to_string(m.mode()) + " with status " +
                       std::to_string(status) + (search.fatal_message ? std::string(": ") + search.fatal_message : "") +
                       "\n" + describe_game();
  }
  running = false;
  watchdog.join();
  probe.report = nullptr;
  return report;
}

inline void print(const Report& r, FILE* out) {
  std::fprintf(out, "events %llu, polls %llu, checks %llu, programs %llu, games %llu, steps seen %llu\n",
               (unsigned long long)r.events, (unsigned long long)r.polls, (unsigned long long)r.checks,
               (unsigned long long)r.programs, (unsigned long long)r.games, (unsigned long long)r.moves_seen);
  std::fprintf(out, "display kinds: CGA %llu, EGA %llu, VGA %llu\nvariants (width x height: games):",
               (unsigned long long)r.modes[0], (unsigned long long)r.modes[1], (unsigned long long)r.modes[2]);
  for (int w = 4; w <= 10; ++w)
    for (int h = 4; h <= 10; ++h)
      if (r.variants[w][h]) std::fprintf(out, " %dx%d:%llu", w, h, (unsigned long long)r.variants[w][h]);
  std::fprintf(out, "\n%s\n", r.failure.empty() ? "every invariant held" : ("FAILED: " + r.failure).c_str());
}

} // namespace robustness
