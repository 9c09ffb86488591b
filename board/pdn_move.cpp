/*
 * Makes a written move by asking the game's own rules, is_legal_move and make_move, instead of
 * working out jumps itself. An ordinary step is made at once. A capture may leave landings out, so
 * walk_routes first plays every route on the real position, taking each jump back, and counts
 * those that fit the text. Only a single fit is then played again for good.
 */
#include "board/pdn_move.h"

#include "board/game_record.h"
#include "board/geometry.h"
#include "board/move_list.h"
#include "board/moves.h"

namespace {

// What a trial jump changes, for taking it back.
struct Saved {
  // The position is copied whole, but of the record only these fields: its entries are not put
  // back, just the length that says how many count.
  Position position;
  int16_t record_length, capture_pending;
  Square last_destination;
};

Saved save() { return {position, record.record_length, record.capture_pending, record.last_destination}; }
void restore(const Saved& s) {
  position = s.position;
  record.record_length = s.record_length;
  record.capture_pending = s.capture_pending;
  record.last_destination = s.last_destination;
}

struct RouteSearch {
  const Square* written;  // [0] the start, then the landings written
  int written_count;
  bool partial_allowed;
  Square path[PDN_MOVE_SQUARES + 1];
  // A copy of the first route that fits, since path is overwritten as the walk goes on.
  Square complete[PDN_MOVE_SQUARES + 1];
  int complete_length = 0, complete_matches = 0;
  int partial_length = 0, partial_matches = 0;
};

// Whether the landings written are those of the route path[1..length] in
// order, some perhaps left out, the last one written.
bool matches(const RouteSearch& s, int length) {
  // The last landing written must end the route. A route landing on A, B, C fits "C", "A C", "B C"
  // and "A B C", but not "A B".
  if (s.written[s.written_count - 1] != s.path[length]) return false;
  int w = 1;
  for (int i = 1; i <= length && w < s.written_count; ++i)
    if (s.path[i] == s.written[w]) ++w;
  return w == s.written_count;
}

bool is_prefix(const RouteSearch& s, int length) {
  if (length != s.written_count - 1) return false;
  for (int i = 1; i <= length; ++i)
    if (s.path[i] != s.written[i]) return false;
  return true;
}

// Every legal route of the piece on path[depth] from here on: the game's
// own jumps, made and taken back.
void walk_routes(RouteSearch& s, int depth) {
  const Square at = s.path[depth];
  is_legal_move(at, -1);
  if (!moves.capture_found) return;
  // The landings are copied out first because the walk below calls is_legal_move again, which
  // refills the shared list.
  Square landing[4];  // a king jumps in four directions at most
  int n = 0;
  for (int16_t i = 1; i <= moves.move_count && n < 4; ++i)
    if (moves.move_from[i] == at) landing[n++] = Square(at + moves.move_step[i]);
  for (int k = 0; k < n; ++k) {
    const Saved saved = save();
    // A refused step has changed nothing, so there is nothing to restore.
    if (make_move(at, landing[k], 0) != 0) continue;
    s.path[depth + 1] = landing[k];
    // No capture pending means that the piece has finished, and only finished routes can be
    // complete matches.
    if (record.capture_pending == 0) {
      if (matches(s, depth + 1) && s.complete_matches++ == 0) {
        s.complete_length = depth + 1;
        for (int i = 0; i <= depth + 1; ++i) s.complete[i] = s.path[i];
      }
    } else {
      if (s.partial_allowed && is_prefix(s, depth + 1)) ++s.partial_matches;
      // Keeps depth + 1 within path, which has one entry more than PDN_MOVE_SQUARES.
      if (depth + 1 < PDN_MOVE_SQUARES) walk_routes(s, depth + 1);
    }
    restore(saved);
  }
}

// A refusal halfway leaves the earlier jumps made; pdn_make_move then restores the state it saved.
bool make_route(const Square* route, int length) {
  for (int i = 1; i <= length; ++i)
    if (make_move(route[i - 1], route[i], 0) != 0) return false;
  return true;
}

} // namespace

PdnMoveOutcome pdn_make_move(const int* number, int count, bool partial_allowed) {
  if (count < 2 || count > PDN_MOVE_SQUARES) return PdnMoveOutcome::ILLEGAL;
  Square square[PDN_MOVE_SQUARES];
  for (int i = 0; i < count; ++i) {
    // The range is checked before the number is used as an index.
    if (number[i] < 1 || number[i] > geometry.playable_count) return PdnMoveOutcome::NO_SQUARE;
    square[i] = geometry.numbered_square[number[i]];
  }
  const int16_t legal = is_legal_move(square[0], square[1]);
  // When a capture is due, `legal` is not looked at: the second square written may be a later
  // landing than the first jump's.
  if (!moves.capture_found) {
    if (legal == 0 || count != 2) return PdnMoveOutcome::ILLEGAL;
    return make_move(square[0], square[1], 0) == 0 ? PdnMoveOutcome::MADE : PdnMoveOutcome::ILLEGAL;
  }
  static RouteSearch s;
  s = RouteSearch{};
  s.written = square;
  s.written_count = count;
  s.partial_allowed = partial_allowed;
  s.path[0] = square[0];
  const Saved before = save();
  walk_routes(s, 0);
  restore(before);
  if (s.complete_matches > 1) return PdnMoveOutcome::AMBIGUOUS;
  // A finished capture wins over one that stops where the text stops; the latter counts only when
  // no complete route fits.
  if (s.complete_matches == 1) {
    if (make_route(s.complete, s.complete_length)) return PdnMoveOutcome::MADE;
  } else if (s.partial_matches == 1) {
    if (make_route(square, count - 1)) return PdnMoveOutcome::PARTIAL;
  }
  restore(before);
  return PdnMoveOutcome::ILLEGAL;
}
