// zorb-headless: runs the program on the headless machine and plays a script.
//   zorb-headless --script FILE --out DIR [--clock script|real] [--free-memory N] [--no-mouse]
//                 [--state-dir DIR [--resume]]
#include <cstdio>
#include <sstream>
#include <string>

#include "platform/checked_output.h"
#include "platform/cli/command_line.h"
#include "platform/headless/headless.h"
#include "platform/program.h"
#include "platform/safe_text.h"

namespace {

// Exit statuses besides 0 (the script ran to its end) and 2 (bad arguments).
constexpr int COMMAND_FAILED = 1;
constexpr int PROGRAM_ENDED_FIRST = 3;

std::string script_line(const std::string& text, int number) {
  std::istringstream in(text);
  std::string line;
  for (int n = 1; n <= number && std::getline(in, line); ++n) {
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

} // namespace

int main(int argc, char** argv) {
  std::string script_path, clock = "script";
  pc::HeadlessOptions options;
  // Wider than the option's field, so that the whole range up to 4294967295 can be parsed and
  // checked before it is narrowed to 32 bits.
  long long free_memory = options.free_memory;
  CLI::App app("Runs Zorbelmantiko on an emulated PC without a window, played by a script of keys, mouse "
               "events, waits and snapshots (one command a line, see platform/headless/script.h).",
               "zorb-headless");
  cli::add_standard_flags(app);
  // The script's reader names why a path cannot be read (too long, a loop of
  // links, no such file, a folder).
  app.add_option("--script", script_path, "The script to play")->required();
  app.add_option("--out", options.out_dir, "Folder for the snapshots (NAME.png, NAME.txt) and speaker.log")
      ->required();
  app.add_option("--clock", clock,
                 "script (default): time passes as the program polls, the same on every run; real: the wall clock")
      ->check(CLI::IsMember({"script", "real"}));
  cli::whole_number(app.add_option("--free-memory", free_memory, "Free far memory the PC reports, in bytes"), 0,
                    0xFFFFFFFFLL);
  bool no_mouse = false;
  app.add_flag("--no-mouse", no_mouse, "The PC has no mouse driver");
  app.add_option("--state-dir", options.state_dir,
                 "Keep the game in DIR/last-game.pdn after every move, undo, new record and game end (nothing is "
                 "kept without it)");
  app.add_flag("--resume", options.resume,
               "Start with the game kept in the --state-dir, in its display kind and variant; one that cannot be "
               "read is moved aside to last-game.pdn.bad")
      ->needs("--state-dir");
  app.footer("Exit status: 0 when the script ran to its end; 1 when a command could not be carried out or a "
             "file or the output could not be written in full (a full disk: the reason on the error stream, and "
             "no partial file left under its name); 2 for bad arguments, a bad script or an --out folder that "
             "cannot be made or written in; 3 when the program ended before the script did.");
  const int parsed = cli::parse(app, argc, argv, stdout, stderr);
  // A status of 0 or more means that the run ends here. If the text printed so far cannot be
  // flushed, a status of 0 turns into 1, while an error status stays as it is.
  if (parsed >= 0) {
    std::string why;
    if (pc::flush_output(stdout, why)) return parsed;
    std::fprintf(stderr, "zorb-headless: cannot write the output: %s\n", why.c_str());
    return parsed == 0 ? COMMAND_FAILED : parsed;
  }
  options.clock = clock == "real" ? pc::ClockKind::Real : pc::ClockKind::Script;
  options.free_memory = uint32_t(free_memory);
  options.mouse = !no_mouse;

  std::string text, error;
  if (!pc::read_script(script_path, text, error)) {
    std::fprintf(stderr, "zorb-headless: %s\n", error.c_str());
    return 2;
  }
  std::vector<pc::ScriptCommand> script;
  if (!pc::parse_script(text, script, error)) {
    std::fprintf(stderr, "zorb-headless: %s: %s\n", pc::safe_text(script_path, pc::QUOTED_PATH_BYTES).c_str(),
                 error.c_str());
    return 2;
  }
  // The folder is made only after the script has been read and parsed, so a bad script leaves no
  // new folder behind. The assignment also empties `error`, so any text in it after run_headless
  // comes from the run.
  error = pc::prepare_out_dir(options.out_dir);
  if (!error.empty()) {
    std::fprintf(stderr, "zorb-headless: %s\n", error.c_str());
    return 2;
  }
  int unfinished = 0;
  int status = pc::run_headless(pc::program_entry, script, options, error, &unfinished);
  // Tested before the unfinished line: an idle that times out leaves its own line unfinished as
  // well, and that has to end with status 1, not 3.
  if (!error.empty()) {
    std::fprintf(stderr, "zorb-headless: %s\n", error.c_str());
    return COMMAND_FAILED;
  }
  if (unfinished > 0) {
    std::fprintf(stderr, "zorb-headless: the program ended (status %d) before script line %d: %s\n", status,
                 unfinished, pc::safe_text(script_line(text, unfinished)).c_str());
    // The program's own status appears only in the message, so it cannot be confused with the
    // statuses of this tool.
    return PROGRAM_ENDED_FIRST;
  }
  // Reached with 0 when the script ran to its end. An empty script counts as finished from the
  // start, so if the program ends without a single poll, its own status is returned here.
  return status;
}
