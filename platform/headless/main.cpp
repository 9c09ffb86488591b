// zorb-headless: runs the program on the headless machine and plays a script.
//   zorb-headless --script FILE --out DIR [--clock script|real] [--free-memory N] [--no-mouse]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/headless/headless.h"
#include "platform/program.h"

namespace {

int usage(const char* why) {
  std::fprintf(stderr, "zorb-headless: %s\n", why);
  std::fprintf(stderr,
               "usage: zorb-headless --script FILE --out DIR [--clock script|real] [--free-memory N] "
               "[--no-mouse]\n");
  return 2;
}

} // namespace

int main(int argc, char** argv) {
  std::string script_path;
  pc::HeadlessOptions options;
  bool have_out = false;
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    auto value = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    if (a == "--script") {
      const char* v = value();
      if (!v) return usage("--script needs a file");
      script_path = v;
    } else if (a == "--out") {
      const char* v = value();
      if (!v) return usage("--out needs a folder");
      options.out_dir = v;
      have_out = true;
    } else if (a == "--clock") {
      const char* v = value();
      std::string c = v ? v : "";
      if (c == "script") options.clock = pc::ClockKind::Script;
      else if (c == "real") options.clock = pc::ClockKind::Real;
      else return usage("--clock is script or real");
    } else if (a == "--free-memory") {
      const char* v = value();
      char* end = nullptr;
      long long n = v ? std::strtoll(v, &end, 10) : -1;
      if (!v || *end != '\0' || n < 0 || n > 0xFFFFFFFFLL) return usage("--free-memory needs a byte count");
      options.free_memory = uint32_t(n);
    } else if (a == "--no-mouse") {
      options.mouse = false;
    } else {
      return usage(("unknown option " + a).c_str());
    }
  }
  if (script_path.empty() || !have_out) return usage("--script and --out are required");

  std::ifstream in(script_path, std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "zorb-headless: cannot read %s\n", script_path.c_str());
    return 2;
  }
  std::stringstream text;
  text << in.rdbuf();
  std::vector<pc::ScriptCommand> script;
  std::string error;
  if (!pc::parse_script(text.str(), script, error)) {
    std::fprintf(stderr, "zorb-headless: %s: %s\n", script_path.c_str(), error.c_str());
    return 2;
  }
  std::error_code ec;
  std::filesystem::create_directories(options.out_dir, ec);
  if (ec) {
    std::fprintf(stderr, "zorb-headless: cannot create %s: %s\n", options.out_dir.c_str(), ec.message().c_str());
    return 2;
  }
  int status = pc::run_headless(pc::program_entry, script, options, error);
  if (!error.empty()) std::fprintf(stderr, "zorb-headless: %s\n", error.c_str());
  return status;
}
