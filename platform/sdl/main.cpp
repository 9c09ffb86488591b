// The game in a window.
#include "platform/program.h"
#include "platform/sdl/front.h"

int main() {
  pc::MachineConfig config;
  config.clock = pc::ClockKind::Real;
  return pc::run_sdl(pc::program_entry, config);
}
