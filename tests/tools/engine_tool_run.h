// Runs the engine tool's command function in this process and keeps what it
// printed.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/engine_cli.h"

struct ToolRun {
  int status;
  std::string out, err;
};

inline std::string read_all(std::FILE* f) {
  std::rewind(f);
  std::string text;
  char buffer[4096];
  size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0) text.append(buffer, n);
  std::fclose(f);
  return text;
}

inline ToolRun run(std::vector<const char*> args) {
  args.insert(args.begin(), "zorb-engine");
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  const int status = run_engine_tool(int(args.size()), args.data(), out, err);
  return {status, read_all(out), read_all(err)};
}
