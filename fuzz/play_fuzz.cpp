// The computer's move from any position the reader accepts: zorb-engine's
// play on the script clock, a few moves, on every board size, corner, game
// type and number of men. Every run ends with status 0 and its closing
// totals; each move line's position after the move is one the reader
// accepts again, and a game never lasts longer than asked.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/engine_tool.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Input in{data, size};
  const std::vector<std::string> board = fuzz::board_flags(in);
  const int max_moves = 1 + in.byte() % 6;
  const std::string fen(reinterpret_cast<const char*>(in.data), in.size);
  auto with = [&](const std::string& position, std::vector<std::string> command) {
    std::vector<std::string> words = board;
    words.push_back("--fen");
    words.push_back(position);
    words.insert(words.end(), command.begin(), command.end());
    return fuzz::run_engine(words);
  };
  if (with(fen, {"moves"}).status != 0) return 0;  // the reader refused it
  const fuzz::ToolRun played =
      with(fen, {"play", "--clock", "script", "--time", "0", "--moves", std::to_string(max_moves)});
  if (played.status != 0) std::abort();
  if (played.out.rfind("play games 1 ") == std::string::npos) std::abort();
  int lines = 0;
  for (size_t at = 0; at < played.out.size();) {
    const size_t end = played.out.find('\n', at);
    if (end == std::string::npos) std::abort();  // every line is whole
    const std::string line = played.out.substr(at, end - at);
    at = end + 1;
    const size_t fen_at = line.find(" fen ");
    if (fen_at == std::string::npos) continue;
    if (++lines > max_moves) std::abort();
    if (with(line.substr(fen_at + 5), {"moves"}).status != 0) std::abort();
  }
  return 0;
}
