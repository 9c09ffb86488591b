// Making and taking back one step or one jump of a listed move: on the
// board, in the piece sets and in the piece counts at once, so that the
// three stay in step for the move generator. A man that reaches its
// crowning row becomes a king.
#pragma once

#include "board/geometry.h"
#include "board/piece_sets.h"
#include "board/position.h"

// What take_back_step needs to undo a step.
struct MadeStep {
  Square from, to, middle;  // middle: the jumped square of a jump
  int16_t mover;            // the code on `from` before the step
  int16_t piece;            // the code on `to` after it (a king when crowned)
  int16_t taken;            // the jumped piece's code, or EMPTY for a step
  bool crowned;
};

// A jump's offset is twice a direction, so its half is the direction to
// the jumped square.
inline Square jumped_square(Square from, int16_t step) { return Square(from + (step >> 1)); }

// Makes the listed step `step` from `from`; `jump`: it is a capture.
[[gnu::always_inline]] inline MadeStep make_step(Square from, int16_t step, bool jump) {
  int16_t* board = position.board;
  int16_t* count = position.piece_count;
  MadeStep made{from, Square(from + step), jumped_square(from, step), board[from], board[from], EMPTY, false};
  if (geometry.crown_row[made.to] == 1 && !(made.mover & KING_BIT)) {
    made.piece = int16_t(made.mover | KING_BIT);
    --count[made.mover];
    ++count[made.piece];
    made.crowned = true;
  }
  board[from] = EMPTY;
  board[made.to] = made.piece;
  move_in_sets(from, made.to, made.mover, made.piece);
  if (jump) {
    made.taken = board[made.middle];
    --count[made.taken];
    board[made.middle] = EMPTY;
    toggle_piece(made.middle, made.taken);
  }
  return made;
}

// Undoes make_step: the board, the sets and the counts as they were.
[[gnu::always_inline]] inline void take_back_step(const MadeStep& made) {
  int16_t* board = position.board;
  int16_t* count = position.piece_count;
  board[made.to] = EMPTY;
  board[made.from] = made.mover;
  move_in_sets(made.from, made.to, made.mover, made.piece);
  if (made.taken) {
    board[made.middle] = made.taken;
    toggle_piece(made.middle, made.taken);
    ++count[made.taken];
  }
  if (made.crowned) {
    ++count[made.mover];
    --count[made.piece];
  }
}
