// zorb-engine's position parser on any text, on every board size, corner,
// game type and number of men, and on what it accepts the moves, a shallow
// perft in complete moves and in steps, the evaluation and a small search.
// A refusal is one safe line with status 2.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/engine_tool.h"

namespace {

// Runs the tool; returns its status and checks what it says on errors.
int run(const std::vector<std::string>& words) {
  const fuzz::ToolRun r = fuzz::run_engine(words);
  const int status = r.status;
  const std::string& said = r.err;
  if (status == 2) {
    // One line, nothing raw from the input, and short.
    if (said.empty() || said.back() != '\n' || said.find('\n') != said.size() - 1 || said.size() > 400) std::abort();
    for (const char c : said.substr(0, said.size() - 1))
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
  }
  return status;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in{data, size};
  std::vector<std::string> board = fuzz::board_flags(in);
  board.push_back("--fen");
  board.push_back(std::string(reinterpret_cast<const char*>(in.data), in.size));
  auto with = [&](std::vector<std::string> command) {
    std::vector<std::string> words = board;
    words.insert(words.end(), command.begin(), command.end());
    return run(words);
  };
  if (with({"moves"}) != 0) return 0;
  with({"perft", "--depth", "3"});
  with({"perft", "--depth", "3", "--steps"});
  with({"eval"});
  with({"search", "--iq", "8"});
  return 0;
}
