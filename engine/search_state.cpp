#include "engine/search_state.h"

#include "engine/engine_display.h"
#include "platform/pc.h"

SearchState search;

namespace {

void finish_fatal_stop() {
  if (engine_display.fatal_text) engine_display.fatal_text(search.fatal_message);
  pc::exit_program(0);
}

} // namespace

// As the board's fatal stops: the search's frames cannot wait.
void engine_fatal_stop(const char* message) {
  search.fatal_message = message;
  pc::end_on_fresh_stack(finish_fatal_stop);
}
