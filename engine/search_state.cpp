/*
 * Holds the one shared search state and the fatal stop, which records its message first.
 */
#include "engine/search_state.h"

#include "engine/engine_display.h"
#include "platform/pc.h"

SearchState search;

void engine_fatal_stop(const char* message) {
  search.fatal_message = message;
  if (engine_display.fatal_text) engine_display.fatal_text(message);
  pc::exit_program(0);
}
