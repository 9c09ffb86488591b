// The program's view of the machine: thin calls into the one Machine.
#include "platform/pc.h"

#include "platform/font.h"
#include "platform/machine.h"

namespace pc {

void set_mode(int mode) { machine().api_set_mode(mode); }
// This reads the same accessor that the window thread polls in show_machine, so both threads may
// ask for the mode at once.
int current_mode() { return machine().mode(); }
void set_cursor(int column, int row) { machine().api_set_cursor(column, row); }
void get_cursor(int& column, int& row) { machine().api_get_cursor(column, row); }
void teletype(uint8_t ch, uint8_t colour) { machine().api_teletype(ch, colour); }
// Any height but 16 yields the 8-byte glyphs: a caller passing 14 and stepping 14 bytes per glyph
// would land inside the wrong characters.
const uint8_t* font(int height) { return height == 16 ? FONT_8X16 : FONT_8X8; }
void set_palette_register(int reg, int value) { machine().api_set_palette_register(reg, value); }
void set_dac_register(int reg, int red, int green, int blue) {
  machine().api_set_dac_register(reg, red, green, blue);
}
// A sum past 65535 wraps to the start of the segment when narrowed to `offset`; one plane of mode
// 0x12 takes 640 / 8 * 480 = 38400 bytes and fits.
void poke(uint16_t segment, uint16_t offset, uint8_t value) { machine().api_poke(segment, offset, value); }
uint8_t peek(uint16_t segment, uint16_t offset) { return machine().api_peek(segment, offset); }
void port_out(uint16_t port, uint8_t value) { machine().api_port_out(port, value); }
uint8_t port_in(uint16_t port) { return machine().api_port_in(port); }
uint32_t read_ticks() { return machine().api_read_ticks(); }
uint32_t read_ticks_in_turn() { return machine().api_read_ticks_in_turn(); }
void host_turn() { machine().api_host_turn(); }
void idle_until_tick(uint32_t tick, bool then_retrace) { machine().api_idle_until_tick(tick, then_retrace); }
// An extended key queued as ch 0, scan 72 takes two calls, giving 0 and then 72.
bool console_input(uint8_t& ch) { return machine().api_console_input(ch); }
int mouse_reset() { return machine().api_mouse_reset(); }
void mouse_show() { machine().api_mouse_show(); }
void mouse_hide() { machine().api_mouse_hide(); }
// The button bits add up, so left and right held together give 1 | 2 = 3.
int mouse_state(int& x, int& y) { return machine().api_mouse_state(x, y); }
void mouse_drop_presses() { machine().api_mouse_drop_presses(); }
uint32_t far_free() { return machine().api_far_free(); }
uint8_t* far_alloc(uint32_t bytes) { return machine().api_far_alloc(bytes); }
bool games_kept() { return machine().api_games_kept(); }
void keep_game(const char* text, size_t size) { machine().api_keep_game(text, size); }
bool game_to_resume(const char*& text, size_t& size, int& number) {
  return machine().api_game_to_resume(text, size, number);
}
void resume_refused(const char* why) { machine().api_resume_refused(why); }
void resume_taken() { machine().api_resume_taken(); }
// The header declares this [[noreturn]], so end_program must never come back: returning from here
// would be undefined behaviour.
void exit_program(int status) { machine().end_program(status); }
void end_on_fresh_stack(void (*finish)()) { machine().end_on_fresh_stack(finish); }

} // namespace pc
