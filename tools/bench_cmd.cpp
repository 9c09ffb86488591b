/*
 * Runs the engine over a fixed table of positions and adds up the positions evaluated. Each entry
 * sets the global variant and board, resets the engine and then searches to its own level, so no
 * entry builds on the one before. A position that cannot be set, or a write error, ends the run
 * with status 1 before the closing line.
 */
#include "tools/bench_cmd.h"

#include <chrono>
#include <string>

#include "board/board.h"
#include "platform/checked_output.h"
#include "tools/engine_run.h"
#include "tools/fen.h"

namespace {

struct BenchPosition {
  int16_t width, height, corner, men;
  GameType type;
  const char* fen;  // nullptr: the start position
  int iq;
};

// Start positions of several variants and game types, and middle games and
// endings from games the engine played against itself.
constexpr BenchPosition POSITIONS[] = {
    {8, 8, 1, 12, NORMAL, nullptr, 115},
    {8, 8, 1, 12, KAMIKAZI, nullptr, 120},
    {8, 8, 1, 12, KING_RACE, nullptr, 115},
    {10, 10, 1, 20, NORMAL, nullptr, 105},
    {6, 6, 1, 6, NORMAL, nullptr, 130},
    {8, 8, 0, 12, NORMAL, nullptr, 110},
    {8, 8, 1, 12, NORMAL, "W:W18,20,21,24,25,26,27,29,30,31,32:B2,3,4,6,7,8,9,10,11,14,15", 110},
    {8, 8, 1, 12, NORMAL, "W:WK7,18,26,29,30:B2,6,9,10,K31", 110},
    {8, 8, 1, 12, NORMAL, "W:WK4,K15,23:B5,9,26,K29", 110},
    {8, 8, 1, 12, NORMAL, "W:WK4,K6,K14:B9,K22,K25,K29", 115},
    {10, 10, 1, 20, NORMAL,
     "W:W21,24,28,29,31,32,34,35,36,37,38,39,40,42,45,46,48:B2,3,5,7,8,10,11,12,13,14,15,16,17,18,20,23,30", 95},
    {8, 8, 1, 12, KAMIKAZI, "B:W17,22,24,25,28,30,31,32:B1,2,3,5,6,7,9,10,12", 115},
    {6, 6, 1, 6, NORMAL, "W:WK2,K3,16:B15,K17,K18", 120},
};

} // namespace

int run_bench(const SearchOptions& o, std::FILE* out, std::FILE* err) {
  uint64_t total = 0;
  double seconds = 0;
  for (const BenchPosition& b : POSITIONS) {
    // The variant comes first: the new game is laid out on it, and a FEN then replaces the start
    // position.
    variant = VariantSettings{b.width, b.height, b.corner, b.men, b.type};
    setup_new_game();
    if (b.fen) {
      std::string error;
      if (!set_position(b.fen, error)) {
        std::fprintf(err, "bench position %s: %s\n", b.fen, error.c_str());
        return 1;
      }
    }
    // The script clock keeps the node total independent of the machine's speed.
    start_engine_run(true, o.settings);
    const auto start = std::chrono::steady_clock::now();
    const SearchResult r = search_position(b.iq, 0);
    // Only the search is timed, not the set-up or the printing.
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    total += r.positions;
    std::fprintf(out, "%s\n", result_line(r).c_str());
    std::string unused;
    pc::flush_output(out, unused);  // a fault stops the command below
    if (std::ferror(out)) return 1;  // the caller names the fault
  }
  // A total of 5000 in 2 seconds gives 2500; no measured time gives 0.
  const double rate = seconds > 0 ? double(total) / seconds : 0;
  std::fprintf(out, "bench %llu nodes %llu nps %.0f\n", static_cast<unsigned long long>(total),
               static_cast<unsigned long long>(total), rate);
  return 0;
}
