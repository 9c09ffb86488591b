// The headless script parser on any bytes: it either takes the script with
// every command in its bounds or refuses it with one safe line.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/script.h"

// Holds the parser to its contract on both outcomes: a refusal needs a printable message, while an
// accepted script must leave the message empty and give commands whose fields fit their kind. The
// commands are inspected, not played. A broken rule aborts, which the fuzzer records as a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  std::vector<pc::ScriptCommand> commands;
  std::string error;
  if (!pc::parse_script(text, commands, error)) {
    if (error.empty() || error.size() > 400) std::abort();
    // The cast below matters where char is signed: bytes of 0x80 and up would be negative there
    // and pass for control characters.
    for (const char c : error)
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
    return 0;
  }
  if (!error.empty()) std::abort();
  for (const pc::ScriptCommand& c : commands) {
    if (c.line < 1) std::abort();
    switch (c.kind) {
      case pc::ScriptCommand::Key:
        if (c.keys.size() != 1) std::abort();
        break;
      case pc::ScriptCommand::Text:
        if (c.keys.empty()) std::abort();
        for (const pc::PcKey& k : c.keys)
          if (k.ch == 0) std::abort();
        break;
      case pc::ScriptCommand::Wait:
        if (c.a < 0 || c.a > 10924) std::abort();
        break;
      case pc::ScriptCommand::Frames:
        if (c.a < 0 || c.a > 36000) std::abort();
        break;
      case pc::ScriptCommand::Mouse:
      case pc::ScriptCommand::Click:
        if (c.a < 0 || c.b < 0) std::abort();
        break;
      case pc::ScriptCommand::Press:
      case pc::ScriptCommand::Release:
        if (c.a != 1 && c.a != 2) std::abort();
        break;
      case pc::ScriptCommand::Snap:
      case pc::ScriptCommand::Save:
        // With no slash and no leading dot, names such as "a/b" and ".." are both ruled out.
        if (c.name.empty() || c.name.size() > 200 || c.name[0] == '.' || c.name.find('/') != std::string::npos)
          std::abort();
        break;
      case pc::ScriptCommand::Idle:
        break;
    }
  }
  return 0;
}
