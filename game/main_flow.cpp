#include "game/main_flow.h"

#include "board/game_session.h"
#include "display/board_drawing.h"
#include "display/devices.h"
#include "display/mouse.h"
#include "display/text.h"
#include "display/sprites.h"
#include "display/video.h"
#include "engine/path_table.h"
#include "game/command_loop.h"
#include "game/game_reset.h"
#include "game/kept_game.h"
#include "game/search_report.h"
#include "game/title_screen.h"
#include "platform/key_codes.h"
#include "platform/pc.h"
#include "platform/program.h"
#include "screens/closing_pages.h"
#include "screens/start_page.h"

FarBlockState far_memory;
MainFlowWatch main_flow_watch;

static void tell(FlowStage stage) {
  if (main_flow_watch.stage) main_flow_watch.stage(stage);
}

bool start_program() {
  install_board_display();
  install_engine_display();
  detect_retrace();
  mouse_reset();
  set_display_mode(TEXT_MODE);
  const uint32_t free_bytes = pc::far_free();
  far_memory.free_at_start = free_bytes;
  far_memory.far_block = free_bytes >= MIN_FREE_FAR ? pc::far_alloc(FAR_BLOCK_BYTES) : nullptr;
  if (far_memory.far_block) attach_path_table(far_memory.far_block);
  put_long(int32_t(free_bytes > 0x7FFFFFFF ? 0x7FFFFFFF : free_bytes));
  put_text(" Bytes free. ");
  wait_ticks(20);  // long enough to be read
  if (!far_memory.far_block) {
    put_text("Out of memory!\n");
    return false;
  }
  // A game brought back keeps its display kind; one that names none lets
  // the user choose.
  const bool resuming = take_game_to_resume();
  if (resuming && kept_game.display_kind >= 0) display.video_mode = kept_game.display_kind;
  else show_start_page(START_PAGE_CHOICE);
  set_graphics_mode();
  clear_path_table();
  return true;
}

void closing_sequence() {
  show_closing_pages(1);
  show_start_page(START_PAGE_END);
}

int main_flow() {
  if (!start_program()) return 1;
  tell(FlowStage::Started);
  for (;;) {
    // A game brought back starts without the selection screen, in its own variant.
    if (kept_game.resuming == 1) {
      load_sprites(0);
      session.last_key = keys::SPACE;
    } else {
      title_screen();
    }
    if (session.last_key == keys::CTRL_C) break;
    if (session.last_key == keys::ESC) {
      closing_sequence();
      return 0;
    }
    tell(FlowStage::GameStarts);
    run_game();
    tell(FlowStage::GameEnded);
    if (session.last_key == keys::CTRL_C) break;
  }
  set_display_mode(TEXT_MODE);
  return 0;
}

// Each start of the program finds the state of power-on, also when the same
// process ran it before (a second script, a restart in the page).
int pc::program_entry() {
  reset_game_state();
  return main_flow();
}
