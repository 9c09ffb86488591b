/*
 * Defines the shared display hooks and the fatal stop, which exits without waiting when poll_key
 * is unset.
 */
#include "board/board_display.h"

#include "platform/pc.h"

BoardDisplay board_display;

void fatal_stop(const char* message) {
  if (board_display.draw_board) board_display.draw_board();
  if (board_display.put_text) board_display.put_text(message);
  if (board_display.poll_key)
    while (board_display.poll_key() != 32) {
    }
  pc::exit_program(0);
}
