/*
 * Assigning a fresh struct brings back its member defaults, such as display_kind -1 in kept_game;
 * the saved start of a move is private to move_entry, hence the call.
 */
#include "game/game_reset.h"

#include "board/board_reset.h"
#include "display/display_reset.h"
#include "engine/engine_reset.h"
#include "game/command_loop.h"
#include "game/kept_game.h"
#include "game/main_flow.h"
#include "game/move_entry.h"
#include "screens/screens_reset.h"

void reset_game_state() {
  reset_board_state();
  reset_engine_state();
  reset_display_state();
  reset_screens_state();
  command_loop = CommandLoopState{};
  kept_game = KeptGameState{};
  far_memory = FarBlockState{};
  main_flow_watch = MainFlowWatch{};
  forget_entry_start();
}
