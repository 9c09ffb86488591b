// The emulated PC as the program sees it: video services and memory, the
// display registers, the BIOS tick count, the PC speaker ports, direct
// console input, the mouse driver and far memory; and the game keeper,
// through which the faces keep the current game and hand one back.
//
// The program is single-threaded and calls these functions from its own
// thread; the front end (a window, or the headless machine of the tests)
// reads the machine from its own side. Every function here acts on the one
// machine of the process (pc::machine()).
#pragma once

#include <cstddef>
#include <cstdint>

// Timer ticks as the program counts them, 1,193,180 / 65,536 = 18.2065 a
// second: the BIOS count taken as a signed number.
using Ticks = int32_t;

namespace pc {

// ---- video services -------------------------------------------------------

// Display modes the machine offers.
inline constexpr int MODE_TEXT = 3;      // 80 x 25 text, 16 colours
inline constexpr int MODE_CGA_HI = 6;    // 640 x 200, two colours, interleaved
inline constexpr int MODE_VGA_HI = 0x12; // 640 x 480, 16 colours, four planes

// Sets a display mode and clears the screen. Mode 0x12 also loads the
// standard palette and colour registers. Unknown modes are ignored.
void set_mode(int mode);
int current_mode();

// Cursor of display page 0, column and row counted from 0.
void set_cursor(int column, int row);
void get_cursor(int& column, int& row);

// Teletype output at the cursor: in the graphics modes the glyph pixels take
// `colour` (mode 6: always the foreground) and the rest of the cell colour 0;
// in text mode the character goes into the cell and its attribute stays.
// 8 moves left, 10 down, 13 to column 0; every other code, 7 included, is
// drawn as its glyph. Writing past column 80 wraps, and moving down from the
// last row scrolls the screen up one row.
void teletype(uint8_t ch, uint8_t colour);

// The graphics character set: 256 glyphs of `height` (8 or 16) bytes each,
// bit 7 of a byte the leftmost pixel.
const uint8_t* font(int height);

// VGA attribute palette (16 registers, values 0 to 63) and the 256 colour
// registers of the DAC (six bits per component).
void set_palette_register(int reg, int value);
void set_dac_register(int reg, int red, int green, int blue);

// ---- video memory and ports ----------------------------------------------

inline constexpr uint16_t SEGMENT_CGA = 0xB800; // text cells and mode 6
inline constexpr uint16_t SEGMENT_VGA = 0xA000; // planar mode 0x12

// Byte access to video memory. Writes to segment 0xA000 go through the
// sequencer map mask and the graphics controller's set/reset logic.
void poke(uint16_t segment, uint16_t offset, uint8_t value);
uint8_t peek(uint16_t segment, uint16_t offset);

// I/O ports: 0x3C4/0x3C5 sequencer, 0x3CE/0x3CF graphics controller,
// 0x3DA input status (bit 3 vertical retrace), 0x42/0x43 timer channel 2,
// 0x61 speaker control.
void port_out(uint16_t port, uint8_t value);
uint8_t port_in(uint16_t port);

// ---- timer ----------------------------------------------------------------

inline constexpr double TICKS_PER_SECOND = 1193180.0 / 65536.0;

// The program's own whole seconds: it counts 18.2 ticks a second (182 in ten)
// and rounds toward zero, in both directions.
inline constexpr int32_t TICKS_PER_TEN_SECONDS = 182;
constexpr int32_t ticks_to_seconds(int32_t ticks) { return ticks * 10 / TICKS_PER_TEN_SECONDS; }
constexpr int32_t seconds_to_ticks(int32_t seconds) { return seconds * TICKS_PER_TEN_SECONDS / 10; }
constexpr int32_t tenths_to_ticks(int32_t tenths) { return tenths * TICKS_PER_TEN_SECONDS / 100; }
static_assert(ticks_to_seconds(182) == 10 && ticks_to_seconds(181) == 9 && seconds_to_ticks(1) == 18 &&
              tenths_to_ticks(10) == 18 && tenths_to_ticks(100) == 182);

// The BIOS tick count. It starts at 0 with the program and never restarts.
uint32_t read_ticks();
// The same count read in a loop that must not give a single-threaded host
// its turn (there it skips the poll); elsewhere read_ticks itself.
uint32_t read_ticks_in_turn();
// Gives a single-threaded host its turn when it is due; elsewhere nothing.
void host_turn();
// A loop that waits for input and for the tick count says that it has
// nothing to do before the count reaches `tick`: the machine need not wake it
// for the ticks before (input still wakes it at once). `then_retrace`: what
// it does at that tick begins with a wait for the retrace, so it need not
// wake before the retrace either. It holds until the loop next rests or
// shows, sounds or reads something.
void idle_until_tick(uint32_t tick, bool then_retrace = false);
// Whether this build's program shares its thread with the host (a browser
// page): what only such a host needs can leave the other builds' code as it
// was.
#ifdef __EMSCRIPTEN__
inline constexpr bool SHARES_HOST_THREAD = true;
#else
inline constexpr bool SHARES_HOST_THREAD = false;
#endif

// ---- keyboard: direct console input without waiting or echo ---------------

// Returns false when no key is waiting. Otherwise stores the next byte of the
// input queue in `ch`: a character, or 0 for an extended key whose scan code
// is the byte that the next call returns (platform/key_codes.h names them).
bool console_input(uint8_t& ch);

// ---- mouse driver ---------------------------------------------------------

// Function 0: resets the driver; returns 0 when no driver is installed,
// 0xFFFF otherwise. The pointer is hidden afterwards (hide count 1).
int mouse_reset();
void mouse_show();  // function 1
void mouse_hide();  // function 2
// Function 3: buttons (bit 0 left, bit 1 right) and the pointer position in
// pixels of the current mode.
int mouse_state(int& x, int& y);
// Forgets the presses that no call of function 3 has reported yet, as
// reading a driver's press counts clears them.
void mouse_drop_presses();

// ---- far memory -----------------------------------------------------------

uint32_t far_free();
// Allocates a block that lives until the program ends; nullptr when fewer
// than `bytes` are free.
uint8_t* far_alloc(uint32_t bytes);

// ---- kept games -----------------------------------------------------------

// True when the face keeps the current game; then the program hands it over
// as PDN text after every change (keep_game), else it need not write it.
bool games_kept();
void keep_game(const char* text, size_t size);
// The game the face asks the program to start with: its PDN text (valid
// until resume_taken or resume_refused) and its number in the text, from 1.
// False when there is none.
bool game_to_resume(const char*& text, size_t& size, int& number);
// The program could not read that game (`why`: one line) or is done with it.
void resume_refused(const char* why);
void resume_taken();

// ---- ending ---------------------------------------------------------------

// Ends the program with a status. Does not return.
[[noreturn]] void exit_program(int status);
// Runs `finish`, which ends the program (a fatal stop's last words and wait),
// where a single-threaded host's waits cannot reach the caller's frames: on
// a fresh stack there, in place elsewhere. Whatever the caller was doing is
// dropped.
[[noreturn]] void end_on_fresh_stack(void (*finish)());

} // namespace pc
