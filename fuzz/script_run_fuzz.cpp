// Short scripts parsed and played on the headless machine against the whole
// program, each from the program's state at power-on. Scripts that would
// only wait long are cut to keep each run short; the seeds stay within the
// limits and reach the board's right-button menu, the end of a game and the
// closing pages.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/program.h"

namespace {

// A fresh folder for each run's snapshots and speaker log, removed after it:
// a long run leaves nothing in the temporary folder.
struct RunFolder {
  std::string path;
  RunFolder() {
    char name[] = "/tmp/zorb-fuzz-XXXXXX";
    if (!mkdtemp(name)) std::abort();
    path = name;
  }
  ~RunFolder() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 4096) return 0;
  std::vector<pc::ScriptCommand> script;
  std::string error;
  if (!pc::parse_script(std::string(reinterpret_cast<const char*>(data), size), script, error)) return 0;
  if (script.size() > 60) return 0;
  int ticks = 0, frames = 0, idles = 0, snaps = 0;
  for (const pc::ScriptCommand& c : script) {
    if (c.kind == pc::ScriptCommand::Wait) ticks += c.a;
    if (c.kind == pc::ScriptCommand::Frames) frames += c.a;
    idles += c.kind == pc::ScriptCommand::Idle;
    snaps += c.kind == pc::ScriptCommand::Snap;
  }
  if (ticks > 400 || frames > 400 || idles > 3 || snaps > 2) return 0;
  const RunFolder folder;
  pc::HeadlessOptions options;
  options.out_dir = folder.path;
  int unfinished = 0;
  error.clear();
  const int status = pc::run_headless(pc::program_entry, script, options, error, &unfinished);
  if (status < 0 || status > 255) std::abort();
  if (error.find('\n') != std::string::npos) std::abort();
  return 0;
}
