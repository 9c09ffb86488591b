#include "engine/search_state.h"

#include "display/text.h"
#include "platform/pc.h"

SearchState search;

void engine_fatal_stop(const char* message) {
  search.fatal_message = message;
  put_text(message);
  pc::exit_program(0);
}
