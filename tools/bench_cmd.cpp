#include "tools/bench_cmd.h"

#include <chrono>
#include <string>

#include "board/board.h"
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
    {8, 8, 1, 12, NORMAL, nullptr, 200},
    {8, 8, 1, 12, KAMIKAZI, nullptr, 160},
    {8, 8, 1, 12, KING_RACE, nullptr, 160},
    {10, 10, 1, 20, NORMAL, nullptr, 140},
    {6, 6, 0, 6, NORMAL, nullptr, 200},
    {8, 8, 0, 12, NORMAL, nullptr, 160},
};

} // namespace

int run_bench(const SearchOptions& o, std::FILE* out, std::FILE* err) {
  uint64_t total = 0;
  double seconds = 0;
  for (const BenchPosition& b : POSITIONS) {
    variant = VariantSettings{b.width, b.height, b.corner, b.men, b.type};
    setup_new_game();
    if (b.fen) {
      std::string error;
      if (!set_position(b.fen, error)) {
        std::fprintf(err, "bench position %s: %s\n", b.fen, error.c_str());
        return 1;
      }
    }
    start_engine_run(true, o.settings);
    const auto start = std::chrono::steady_clock::now();
    const SearchResult r = search_position(b.iq, 0);
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    total += r.positions;
    std::fprintf(out, "%s\n", result_line(r).c_str());
    std::fflush(out);
  }
  const double rate = seconds > 0 ? double(total) / seconds : 0;
  std::fprintf(out, "bench %llu nodes %llu nps %.0f\n", static_cast<unsigned long long>(total),
               static_cast<unsigned long long>(total), rate);
  return 0;
}
