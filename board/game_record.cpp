/*
 * Copies board codes 0 to last_square; later start_position entries stay unchanged.
 */
#include "board/game_record.h"

#include "board/geometry.h"

void save_start_position() {
  for (int i = 0; i <= geometry.last_square; ++i) record.start_position[i] = position.board[i];
}
