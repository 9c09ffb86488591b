/*
 * Assigns a freshly built default object to each engine global, so a new field with an initializer
 * is reset without further code here.
 */
#include "engine/engine_reset.h"

#include "engine/engine_display.h"
#include "engine/engine_settings.h"
#include "engine/eval_tables.h"
#include "engine/iterative_deepening.h"
#include "engine/path_table.h"
#include "engine/search_state.h"

void reset_engine_state() {
  engine_settings = EngineSettings{};
  time_control = TimeControl{};
  search = SearchState{};
  eval_tables = EvalTables{};
  path_table = PathTable{};
  engine_display = EngineDisplay{};
}
