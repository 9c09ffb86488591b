// zorb-engine's command function run in this process for the fuzz targets,
// with what it printed on each stream.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/utf8_reference.h"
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

// The board flags from the input's next five bytes: width - 4, height - 4,
// corner, game type, men (0: the board's usual number).
inline std::vector<std::string> board_flags(Input& in) {
  const int width = 4 + in.byte() % 7, height = 4 + in.byte() % 7, corner = in.byte() % 2;
  const char* types[] = {"normal", "kamikazi", "kingrace"};
  const char* type = types[in.byte() % 3];
  const int men = in.byte() % 26;
  std::vector<std::string> board = {"--width", std::to_string(width), "--height", std::to_string(height),
                                    "--corner", std::to_string(corner), "--type", type};
  if (men > 0) {
    board.push_back("--men");
    board.push_back(std::to_string(men));
  }
  return board;
}

} // namespace fuzz
