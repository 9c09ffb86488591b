/*
 * Assigns a freshly built value to each record, so the starting values are those of the types' own
 * initialisers. A new field with an initialiser needs no change here; a new record needs a line of
 * its own.
 */
#include "game/program_state.h"

#include "board/board.h"
#include "board/game_record.h"
#include "board/game_session.h"
#include "board/opening_book.h"
#include "display/devices.h"
#include "display/mouse.h"
#include "display/text.h"
#include "display/video.h"
#include "engine/engine_settings.h"
#include "engine/iterative_deepening.h"
#include "engine/search_state.h"
#include "game/command_loop.h"
#include "game/main_flow.h"
#include "game/undo.h"
#include "screens/coded_text.h"
#include "screens/tile_border.h"

void reset_to_power_on() {
  session = GameSession{};
  variant = VariantSettings{};
  position = Position{};
  record = GameRecord{};
  display = DisplaySettings{};
  screen = ScreenGeometry{};
  text = TextOutput{};
  devices = Devices{};
  mouse = MouseState{};
  engine_settings = EngineSettings{};
  time_control = TimeControl{};
  search = SearchState{};
  record_start = RecordStart{};
  command_loop = CommandLoopState{};
  tile_border = TileBorder{};
  coded_text = CodedTextState{};
  // The pointer to the far block becomes null; start_program is what takes a block and attaches
  // the path table to it.
  far_memory = FarMemory{};
  book = BookState{};
  reset_random();
  reset_move_lists();
}
