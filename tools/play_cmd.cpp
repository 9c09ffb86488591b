#include "tools/play_cmd.h"

#include <algorithm>
#include <string>

#include "board/board.h"
#include "engine/computer_move.h"
#include "engine/engine_settings.h"
#include "engine/iterative_deepening.h"
#include "engine/search_state.h"
#include "tools/engine_run.h"
#include "tools/pdn_cmd.h"

namespace {

// Sums and maxima for one whole run: play_game adds to them and never clears them. worst_ratio
// stays 0 when no move had a positive budget.
struct PlayTotals {
  int games = 0, white_wins = 0, black_wins = 0, unfinished = 0;
  long moves = 0;
  long over_budget = 0;   // moves that took longer than their budget
  long over_limit = 0;    // longer than the hard limit's widest reach
  double worst_ratio = 0; // the longest move as a multiple of its budget
  int max_iq = 0;
  int max_ply = 0;
  unsigned long guard_leaves = 0;
};

// Joins the record entries first to last, both included, into one move: the start square comes
// from the first entry, then each entry adds its target. Entries 11 to 18 and 18 to 25 give
// 11-18x25; an empty range gives an empty text.
std::string steps_text(int16_t first, int16_t last) {
  std::string text;
  for (int16_t i = first; i <= last; ++i) {
    const uint16_t word = record.game_record[i];
    if (text.empty()) text = std::to_string(geometry.square_number[record_from(word)]);
    text += i == first ? '-' : 'x';
    text += std::to_string(geometry.square_number[record_to(word)]);
  }
  return text;
}

// The position in the --fen notation, with the side that moves next.
std::string position_text() {
  // List 0 is White's and list 1 Black's. Walking the square numbers upwards keeps both sorted, so
  // a white man on 21, a white king on 30 and a black man on 5, White to move, give W:W21,K30:B5.
  std::string side_lists[2];
  for (int n = 1; n <= geometry.playable_count; ++n) {
    const int16_t code = position.board[geometry.numbered_square[n]];
    if (code <= 0) continue;
    std::string& list = side_lists[(code & WHITE) ? 0 : 1];
    if (!list.empty()) list += ',';
    if (code & KING_BIT) list += 'K';
    list += std::to_string(n);
  }
  return std::string(position.side_to_move == WHITE ? "W" : "B") + ":W" + side_lists[0] + ":B" + side_lists[1];
}

// Whether `start` is the position that setup_new_game laid out.
bool is_laid_out_start(const Position& start) {
  if (start.side_to_move != WHITE) return false;
  for (int i = 0; i <= geometry.last_square; ++i)
    if (start.board[i] != position.board[i]) return false;
  return true;
}

// False when the game could not be saved (`error` says why).
bool play_game(const SearchOptions& o, const Position& start, PlayTotals& totals, std::FILE* out, std::string& error) {
  setup_new_game();
  // A game from another position records it as its start, and leaves the
  // opening book out, as the editing keys do.
  const bool edited = !is_laid_out_start(start);
  position = start;
  if (edited) {
    save_start_position();
    record.start_side = position.side_to_move;
    record.standard_start = 0;
  }
  const int seconds = o.time < 0 ? 1 : o.time;
  engine_settings.time_per_move = seconds;
  int moves_played = 0;
  int16_t result = 0;
  for (; moves_played < o.max_moves; ++moves_played) {
    result = check_game_end();
    if (result != 0) break;
    const Side side = position.side_to_move;
    const int16_t before = record.record_length;
    const Ticks start_ticks = read_clock();
    computer_move();
    const Ticks used = read_clock() - start_ticks;
    position.side_to_move = opponent(position.side_to_move);
    if (record.record_length == before) {
      result = check_game_end();
      break;
    }
    const SearchState& st = search;
    const Ticks budget = time_control.time_budget;
    totals.max_iq = std::max<int>(totals.max_iq, engine_settings.iq_level);
    totals.max_ply = std::max<int>(totals.max_ply, st.max_ply_reached);
    // Each jump of a capture is a decision of its own with the whole budget.
    const Ticks decisions = record.record_length - before;
    if (budget > 0) {
      if (used > budget * decisions) ++totals.over_budget;
      // A falling score stretches the limit to 43 ticks per second of
      // time_unit; one tick more is the clock's own grain.
      const Ticks limit = std::max<Ticks>(budget, 43 * time_control.time_unit);
      if (used > (limit + 1) * decisions) ++totals.over_limit;
      totals.worst_ratio = std::max(totals.worst_ratio, double(used) / double(budget * decisions));
    }
    if (!o.quiet)
      std::fprintf(out, "%d. %s %s score %d pos %u maxply %u iq %d ticks %d budget %d fen %s\n", moves_played + 1,
                   side == WHITE ? "white" : "black", steps_text(int16_t(before + 1), record.record_length).c_str(),
                   st.best_score[1], st.positions_evaluated, unsigned(st.max_ply_reached), engine_settings.iq_level,
                   int(used), int(budget), position_text().c_str());
  }
  totals.moves += moves_played;
  ++totals.games;
  if (result == 2) ++totals.white_wins;
  else if (result == 1) ++totals.black_wins;
  else ++totals.unfinished;
  std::fprintf(out, "game %d %s after %d moves\n", totals.games,
               result == 2 ? "white wins" : result == 1 ? "black wins" : "unfinished", moves_played);
  std::fflush(out);
  return o.save.empty() || append_pdn_game(o.save, result, error);
}

} // namespace

int run_play(const SearchOptions& o, std::FILE* out, std::FILE* err) {
  const Position start = position;
  start_engine_run(o.script_clock, o.settings);
  PlayTotals totals;
  for (int g = 0; g < o.games; ++g) {
    std::string error;
    if (!play_game(o, start, totals, out, error)) {
      std::fprintf(err, "play: %s\n", error.c_str());
      return 1;
    }
  }
  totals.guard_leaves = search.depth_guard_leaves;
  std::fprintf(out,
               "play games %d white %d black %d unfinished %d moves %ld over_budget %ld over_limit %ld worst %.2f max_iq %d "
               "max_ply %d guard_leaves %lu\n",
               totals.games, totals.white_wins, totals.black_wins, totals.unfinished, totals.moves,
               totals.over_budget, totals.over_limit, totals.worst_ratio, totals.max_iq, totals.max_ply, totals.guard_leaves);
  return 0;
}
