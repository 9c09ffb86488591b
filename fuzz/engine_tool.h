// zorb-engine's command function run in this process for the fuzz targets,
// with what it printed on each stream.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "tools/engine_cli.h"

namespace fuzz {

struct ToolRun {
  int status;
  std::string out, err;
};

inline ToolRun run_engine(const std::vector<std::string>& words) {
  std::vector<const char*> argv{"zorb-engine"};
  for (const std::string& w : words) argv.push_back(w.c_str());
  char *out_text = nullptr, *err_text = nullptr;
  size_t out_length = 0, err_length = 0;
  std::FILE* out = open_memstream(&out_text, &out_length);
  std::FILE* err = open_memstream(&err_text, &err_length);
  const int status = run_engine_tool(int(argv.size()), argv.data(), out, err);
  std::fclose(out);
  std::fclose(err);
  ToolRun run{status, std::string(out_text, out_length), std::string(err_text, err_length)};
  std::free(out_text);
  std::free(err_text);
  return run;
}

} // namespace fuzz
