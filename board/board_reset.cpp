/*
 * Puts the shared rules state back to its default values. The display hooks are emptied too, so a
 * display has to install its own again before anything is drawn.
 */
#include "board/board_reset.h"

#include "board/board_display.h"
#include "board/game_record.h"
#include "board/game_session.h"
#include "board/geometry.h"
#include "board/move_list.h"
#include "board/opening_book.h"
#include "board/piece_sets.h"
#include "board/position.h"
#include "board/random.h"
#include "board/variant.h"

void reset_board_state() {
  variant = VariantSettings{};
  position = Position{};
  record = GameRecord{};
  session = GameSession{};
  geometry = BoardGeometry{};
  piece_sets = PieceSets{};
  book = BookState{};
  board_display = BoardDisplay{};
  reset_random();
  clear_move_lists();
}
