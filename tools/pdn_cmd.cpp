/*
 * Reads, checks, annotates and appends PDN games, working through the global position and record
 * that pdn_read_game fills. Analysis replays the recorded steps on the board, has the engine judge
 * the position before each move and after the last, and then hands these opinions to the PDN
 * writer through the note_move callback. The record is saved before the replay and put back before
 * writing, because the replay works on the same global.
 */
#include "tools/pdn_cmd.h"

#include <cerrno>
#include <cstring>
#include <vector>

#include "board/board.h"
#include "board/pdn.h"
#include "board/position_text.h"
#include "engine/eval_tables.h"
#include "game/undo.h"
#include "platform/safe_text.h"
#include "platform/text_file.h"
#include "tools/engine_run.h"

namespace {

// A game of the full record is some 12 kB; the tags add at most 9 kB.
constexpr size_t GAME_TEXT_BYTES = 64 * 1024;
// Shared by run_analyse and append_pdn_game; each fills it afresh and writes out only the length
// the PDN writer returned.
char game_text[GAME_TEXT_BYTES];

bool read_pdn_file(const std::string& path, std::string& text, std::string& error) {
  return pc::read_text_file(path, PDN_MAX_BYTES, "a PDN file", text, error);
}

int pieces_on(const int16_t* board, Side side) {
  int n = 0;
  // The test for a positive value comes first because a negative cell has high bits set and could
  // pass the side mask.
  for (int i = 1; i <= geometry.playable_count; ++i) n += board[geometry.numbered_square[i]] > 0 &&
                                                            (board[geometry.numbered_square[i]] & side) != 0;
  return n;
}

// The evaluation's material tables count up to MATERIAL_ENTRIES - 1 pieces
// a side; a game's start may not hold more.
bool within_engine(std::string& error) {
  // A game with its own set-up is counted at that start, before captures lower the numbers; for a
  // standard start the current board is counted.
  const int16_t* start = record.standard_start ? position.board : record.start_position;
  for (const Side side : {WHITE, BLACK})
    if (pieces_on(start, side) > MATERIAL_ENTRIES - 1) {
      error = std::string(side == WHITE ? "White" : "Black") + " has more than the " +
              std::to_string(MATERIAL_ENTRIES - 1) + " pieces a side the program counts";
      return false;
    }
  return true;
}

std::string fen_now() {
  char text[400];
  write_position(position.board, position.side_to_move, text, sizeof text);
  return text;
}

// What the engine says of one position: its choice, that choice's score,
// and whether the side to move had a move at all.
struct Opinion {
  Side side = WHITE;
  SearchResult search;
  int score = 0;  // White's favour
};

// Needs position.side_to_move set by the caller.
Opinion judge(const AnalyseOptions& o) {
  Opinion op;
  op.side = position.side_to_move;
  op.search = search_position(o.iq, o.time);
  if (op.search.has_move) {
    op.score = op.search.score;
  } else {
    // No move: the rules of the game type say who has won.
    count_pieces();
    // game_winner takes the number of legal moves, so the list must be made first.
    list_legal_moves();
    const Side winner = game_winner(position.side_to_move, moves.move_count);
    op.score = winner == WHITE ? 32000 : winner == BLACK ? -32000 : 0;
  }
  return op;
}

// With 3 moves, before holds 4 opinions and choice_played 3, so before[k] is also the position
// after move k.
struct Analysis {
  std::vector<Opinion> before;  // before[k]: the position before move k + 1
  std::vector<bool> choice_played;
};

bool note_move(int move, PdnNote& note, void* context) {
  const Analysis& a = *static_cast<const Analysis*>(context);
  // The last opinion has no move after it: with 4 opinions, moves 1 to 3 get a note.
  if (move < 1 || size_t(move) >= a.before.size()) return false;
  const Opinion& here = a.before[size_t(move) - 1];
  const Opinion& after = a.before[size_t(move)];
  if (!here.search.has_move) return false;
  // Scores are in White's favour, so Black loses when they rise: from 30 to 90 is a fall of 60 for
  // Black, from 30 to -40 one of 70 for White.
  const int fall = here.side == WHITE ? here.score - after.score : after.score - here.score;
  // The engine's own choice is never marked, even if the next search thinks less of it.
  if (!a.choice_played[size_t(move) - 1] && fall > BLUNDER_MARGIN) note.mark[0] = '?';
  const Square from = geometry.numbered_square[here.search.from], to = geometry.numbered_square[here.search.to];
  const int16_t step = int16_t(to - from);
  const bool jump = step == geometry.jump_lower_left || step == geometry.jump_lower_right ||
                    step == geometry.jump_higher_left || step == geometry.jump_higher_right;
  std::snprintf(note.comment, sizeof note.comment, "score %d, engine %d%c%d score %d", after.score, here.search.from,
                jump ? 'x' : '-', here.search.to, here.score);
  return true;
}

} // namespace

// By the time within_engine can refuse the game, pdn_read_game has already read it.
bool load_pdn_game(const std::string& path, int game, std::string& error) {
  std::string text;
  if (!read_pdn_file(path, text, error)) return false;
  PdnTags tags;
  PdnResult result;
  PdnError e;
  if (!pdn_read_game(text, game, tags, result, e)) {
    error = pc::safe_text(path, pc::QUOTED_PATH_BYTES) + ": " + e.line;
    return false;
  }
  return within_engine(error);
}

int run_pdn_check(const std::string& path, std::FILE* out, std::FILE* err) {
  std::string text, error;
  if (!read_pdn_file(path, text, error)) {
    std::fprintf(err, "pdn: %s\n", error.c_str());
    return 2;
  }
  const int games = pdn_count_games(text);
  if (games == 0) {
    std::fprintf(err, "pdn: %s holds no game\n", pc::safe_text(path, pc::QUOTED_PATH_BYTES).c_str());
    return 2;
  }
  for (int g = 1; g <= games; ++g) {
    PdnTags tags;
    PdnResult result;
    PdnError e;
    if (!pdn_read_game(text, g, tags, result, e)) {
      std::fprintf(err, "pdn: %s\n", e.line);
      return 2;
    }
    // Both the move count and the position come from the globals the read has just filled.
    std::fprintf(out, "game %d: %d moves, %s, %s\n", g, pdn_move_count(), pdn_result_text(result), fen_now().c_str());
  }
  return 0;
}

// Returns 2 when the file or game cannot be used, 1 when the replay or the writing fails, and 0
// otherwise.
int run_analyse(const std::string& path, const AnalyseOptions& o, std::FILE* out, std::FILE* err) {
  std::string text, error;
  if (!read_pdn_file(path, text, error)) {
    std::fprintf(err, "analyse: %s\n", error.c_str());
    return 2;
  }
  static PdnTags tags;
  PdnResult result;
  PdnError e;
  if (!pdn_read_game(text, o.game, tags, result, e)) {
    std::fprintf(err, "analyse: %s\n", e.line);
    return 2;
  }
  if (!within_engine(error)) {
    std::fprintf(err, "analyse: %s\n", error.c_str());
    return 2;
  }
  static GameRecord played;
  // Kept aside because the engine start and the replay below work on the global record.
  played = record;
  const int total = pdn_move_count();
  start_engine_run(true, {});
  Analysis a;
  // Replayed step by step from the start; the engine judges the position
  // before every move and the one after the last.
  replay_record(0);
  bool move_starts = true;
  // One pass per step, not per move: a capture of three jumps takes three passes but gets one
  // opinion, at its first jump.
  for (int16_t i = 1; i <= played.record_length; ++i) {
    const Square from = record_from(played.game_record[i]), to = record_to(played.game_record[i]);
    if (move_starts) {
      // Whose move it is: the piece's owner (a side without a move passes).
      position.side_to_move = Side(position.board[from] & 6);
      a.before.push_back(judge(o));
      // This reference lasts only until the next push_back on a.before.
      const SearchResult& s = a.before.back().search;
      // Only the first step is compared, so captures that start alike and part later count as the
      // engine's choice.
      a.choice_played.push_back(s.has_move && geometry.numbered_square[s.from] == from &&
                                geometry.numbered_square[s.to] == to);
      // Progress goes to err, which leaves out with nothing but the game.
      if (total > 20 && a.before.size() % 10 == 0)
        std::fprintf(err, "analyse: move %zu of %d\n", a.before.size(), total);
    }
    if (make_move(from, to, 0) != 0) {
      std::fprintf(err, "analyse: the record does not replay at step %d\n", i);
      return 1;
    }
    // While a capture is pending the same side jumps again, so neither the turn nor the move count
    // advances.
    move_starts = record.capture_pending == 0;
    if (move_starts) position.side_to_move = opponent(position.side_to_move);
  }
  // Gives the last move an "after" score; for a game without moves it is the only opinion.
  a.before.push_back(judge(o));
  record = played;
  const size_t n = pdn_write_game_noted(game_text, sizeof game_text, tags, result, note_move, &a);
  if (n == 0) {
    std::fprintf(err, "analyse: the annotated game does not fit in %zu bytes\n", sizeof game_text);
    return 1;
  }
  std::fwrite(game_text, 1, n, out);
  return 0;
}

bool append_pdn_game(const std::string& path, int16_t game_end, std::string& error) {
  // Built before the file is opened, so a game that does not fit leaves the file untouched.
  const size_t n = pdn_write_game(game_text, sizeof game_text, PdnTags{}, pdn_result_of(game_end));
  const std::string where = "cannot write " + pc::safe_text(path, pc::QUOTED_PATH_BYTES) + ": ";
  if (n == 0) {
    error = where + "the game does not fit";
    return false;
  }
  std::FILE* f = std::fopen(path.c_str(), "ab");
  if (!f) {
    error = where + std::strerror(errno);
    return false;
  }
  // The seek makes ftell report the file's size; a new or empty file gets no blank line.
  const bool separate = std::fseek(f, 0, SEEK_END) == 0 && std::ftell(f) > 0;
  bool ok = (!separate || std::fputc('\n', f) != EOF) && std::fwrite(game_text, 1, n, f) == n;
  // fclose stands first so that it runs even after a failed write; it can itself fail when it
  // flushes the buffered text.
  ok = std::fclose(f) == 0 && ok;
  if (!ok) error = where + std::strerror(errno);
  return ok;
}
