// What the machine runs. Until the main flow of the game is part of this
// build, the program shows which layers exist and waits for a key.
#include "platform/pc.h"
#include "platform/program.h"

namespace {

void write(const char* s) {
  for (; *s; ++s) {
    pc::teletype(uint8_t(*s), 7);
    if (*s == '\n') pc::teletype('\r', 7);
  }
}

} // namespace

int pc::program_entry() {
  pc::set_mode(pc::MODE_TEXT);
  write("This build holds the emulated PC and the layers built on it so far;\n"
        "the game itself is not part of it yet.\n\n"
        "Press any key to end.");
  uint8_t ch;
  while (!pc::console_input(ch)) {
  }
  pc::set_mode(pc::MODE_TEXT);
  return 0;
}
