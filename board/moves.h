// The referee of the real game: legality of a requested step, making it with
// crowning, animation and the record, and the end of the game.
#pragma once

#include <cstdint>

#include "board/position.h"

// The 1-based index of the step from -> to in the list that remains, or 0
// when it is not legal; `to` < 0 asks for any step of that piece. Afterwards
// the list holds exactly the steps the piece on `from` may make now, and
// capture_found tells whether they are captures.
int16_t is_legal_move(Square from, Square to);

// 0 when the step was made, 1 when refused (nothing changes). `show`: 0 no
// animation, 1 three flashes, 2 or more one flash.
int16_t make_move(Square from, Square to, int16_t show);

// 0 while the game goes on, 1 when Black has won, 2 when White has won; a
// finished game is announced in the panel and ends auto-play.
int16_t check_game_end();
