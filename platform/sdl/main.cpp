// The game in a window.
#include <string>

#include "platform/cli/command_line.h"
#include "platform/program.h"
#include "platform/sdl/front.h"

int main(int argc, char** argv) {
  pc::MachineConfig config;
  config.clock = pc::ClockKind::Real;
  pc::WindowOptions window;
  // A signed 64-bit local takes the option, since the accepted range runs to 0xFFFFFFFF, more than
  // an int holds. It begins as the configuration's own default, so a run without the option hands
  // that same value back after parsing.
  long long free_memory = config.free_far_memory;
  bool no_mouse = false;
  CLI::App app("Zorbelmantiko: Italian draughts on boards of 4 to 10 squares a side, on an emulated PC in a "
               "window.",
               "zorbelmantiko");
  cli::add_standard_flags(app);
  app.add_flag("--fullscreen", window.fullscreen, "Start in fullscreen (Alt+Enter switches)");
  cli::whole_number(app.add_option("--scale", window.scale, "Start with a window of N times 640 x 480 pixels"), 1, 8);
  app.add_flag("--mute", window.mute, "No sound");
  cli::whole_number(app.add_option("--volume", window.volume, "Sound volume (default 50)"), 0, 100);
  app.add_flag("--no-mouse", no_mouse, "The PC has no mouse driver");
  app.add_flag("--resume", window.resume,
               "Start with the game kept when the last one ended, in its display kind and variant (the game is "
               "kept after every move in $XDG_STATE_HOME/zorbelmantiko/last-game.pdn)");
  auto* load = app.add_option("--load", window.load, "Start with a game of a PDN file, as --resume does");
  // Tied to --load by needs(), so --game alone is refused by the parser; load in turn excludes
  // --resume, so at most one starting game can be asked for.
  cli::whole_number(app.add_option("--game", window.game, "The game of the --load file, from 1 (default 1)"), 1,
                    1000000)
      ->needs(load);
  load->excludes("--resume");
  cli::whole_number(app.add_option("--free-memory", free_memory, "Free far memory the PC reports, in bytes"), 0,
                    0xFFFFFFFFLL);
  app.footer("PrintScreen (or F12) saves a screenshot in the pictures folder, Ctrl+S the game as PDN in the "
             "documents folder. F10 in a game shows every command; see zorbelmantiko(6).");
  // The options above are bound to the locals, which hold the user's choices only once this
  // returns. A result of zero or more is the exit status and ends the run before a window opens; a
  // negative one means carry on.
  const int parsed = cli::parse(app, argc, argv, stdout, stderr);
  if (parsed >= 0) return parsed;
  config.free_far_memory = uint32_t(free_memory);
  config.mouse_installed = !no_mouse;
  return pc::run_sdl(pc::program_entry, config, window);
}
