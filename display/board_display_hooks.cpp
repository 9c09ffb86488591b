// Connects the rules' display record to this folder's drawing and sound.
#include "board/board_display.h"
#include "display/board_drawing.h"
#include "display/devices.h"
#include "display/text.h"
#include "display/video.h"

void install_board_display() {
  board_display.wait_retrace = wait_retrace;
  board_display.draw_square_index = draw_square_index;
  board_display.play_tone = play_tone;
  board_display.set_text_colour = set_text_colour;
  board_display.panel_line = panel_line;
  board_display.draw_board = draw_board;
  board_display.put_text = put_text;
  board_display.poll_key = poll_key;
}
