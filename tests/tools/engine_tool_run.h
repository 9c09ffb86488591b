// Runs the engine tool's command function in this process and keeps what it
// printed.
#pragma once

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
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

// Runs a shell command line; its exit status (-1 when a signal ended it) and
// what it printed on each stream.
inline ToolRun run_command(const std::string& command_line) {
  // Tests may run as parallel processes: each run gets its own files.
  static int runs = 0;
  const std::string stem = testing::TempDir() + "zorb_run_" + std::to_string(getpid()) + "_" + std::to_string(++runs);
  const std::string out = stem + ".out", err = stem + ".err";
  const int raw = std::system((command_line + " >" + out + " 2>" + err + " </dev/null").c_str());
  std::stringstream os, es;
  {
    std::ifstream o(out), e(err);
    os << o.rdbuf();
    es << e.rdbuf();
  }
  std::remove(out.c_str());
  std::remove(err.c_str());
  return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, os.str(), es.str()};
}
