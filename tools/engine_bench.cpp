// zorb-engine-bench: the cost of the search's inner pieces (move generation,
// the count-only scan, the capture walk, evaluate) and of a whole search, in
// Google Benchmark's figures.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>

#include <string>

#include "board/board.h"
#include "engine/computer_move.h"
#include "engine/eval_tables.h"
#include "engine/evaluate.h"
#include "engine/search_state.h"
#include "platform/cli/command_line.h"
#include "tools/engine_run.h"
#include "tools/fen.h"

namespace {

constexpr const char* MIDDLE_GAME = "W:W18,20,21,24,25,26,27,29,30,31,32:B2,3,4,6,7,8,9,10,11,14,15";
// White's man on 32 has two routes of three jumps and shorter ones besides.
constexpr const char* CAPTURES = "W:W32,30,21:B28,27,19,20,10,12,4";
constexpr const char* KING_ENDING = "W:WK4,K6,K14:B9,K22,K25,K29";

void set_up(const char* fen, int width = 8, int height = 8) {
  variant = VariantSettings{int16_t(width), int16_t(height), 1, default_men(int16_t(width), int16_t(height)), NORMAL};
  setup_new_game();
  std::string error;
  if (fen && !set_position(fen, error)) std::abort();
  start_engine_run(true, {});
  reset_move_lists();
  moves.ply = 1;
}

void generate(benchmark::State& state, const char* fen) {
  set_up(fen);
  for (auto _ : state) {
    moves.capture_found = 0;
    generate_moves();
    benchmark::DoNotOptimize(moves.move_count);
  }
}

void count_only(benchmark::State& state, const char* fen) {
  set_up(fen);
  for (auto _ : state) {
    moves.capture_found = 0;
    benchmark::DoNotOptimize(count_moves());
  }
}

void capture_walk(benchmark::State& state) {
  set_up(CAPTURES);
  for (auto _ : state) {
    moves.capture_found = 0;
    generate_moves();
    keep_best_captures();
    benchmark::DoNotOptimize(moves.move_count);
  }
}

void evaluation(benchmark::State& state, const char* fen) {
  set_up(fen);
  count_pieces();
  build_material_tables();
  build_square_tables();
  search.positional_score = 0;
  for (auto _ : state) benchmark::DoNotOptimize(evaluate());
}

void whole_search(benchmark::State& state, const char* fen, int width, int height) {
  uint64_t nodes = 0;
  for (auto _ : state) {
    set_up(fen, width, height);
    nodes += search_position(int(state.range(0)), 0).positions;
  }
  state.counters["nodes/s"] = benchmark::Counter(double(nodes), benchmark::Counter::kIsRate);
}

BENCHMARK_CAPTURE(generate, start, nullptr);
BENCHMARK_CAPTURE(generate, middle_game, MIDDLE_GAME);
BENCHMARK_CAPTURE(count_only, middle_game, MIDDLE_GAME);
BENCHMARK_CAPTURE(count_only, king_ending, KING_ENDING);
BENCHMARK(capture_walk);
BENCHMARK_CAPTURE(evaluation, middle_game, MIDDLE_GAME);
BENCHMARK_CAPTURE(evaluation, king_ending, KING_ENDING);
BENCHMARK_CAPTURE(whole_search, start, nullptr, 8, 8)->Arg(100)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_search, king_ending, KING_ENDING, 8, 8)->Arg(105)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(whole_search, start_10x10, nullptr, 10, 10)->Arg(90)->Unit(benchmark::kMillisecond);

} // namespace

// Google Benchmark reads its own --benchmark_* flags; --help adds what the
// program measures, --version is the game's, and a flag it does not know
// is a usage error (status 2) as in the other programs.
void print_help() {
  std::printf("zorb-engine-bench: Google Benchmark figures for move generation, the count-only scan, the capture "
              "walk, evaluate and whole searches.\n\n");
  benchmark::PrintDefaultHelp();
}

int main(int argc, char** argv) {
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "--version") == 0) {
      std::printf("zorb-engine-bench %s\n", cli::version());
      return 0;
    }
  benchmark::Initialize(&argc, argv, print_help);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 2;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
