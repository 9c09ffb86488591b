#include "board/board_display.h"

#include "platform/pc.h"

BoardDisplay board_display;

namespace {

// The message on its way to the fresh stack.
struct FatalStop {
  const char* message = nullptr;
};
FatalStop fatal;

void finish_fatal_stop() {
  if (board_display.draw_board) board_display.draw_board();
  if (board_display.put_text) board_display.put_text(fatal.message);
  if (board_display.poll_key)
    while (board_display.poll_key() != 32) {
    }
  pc::exit_program(0);
}

} // namespace

// The stop may come deep in a search whose frames cannot wait, so the wait
// for SPACE runs on a fresh stack.
void fatal_stop(const char* message) {
  fatal.message = message;
  pc::end_on_fresh_stack(finish_fatal_stop);
}
