#include "tools/engine_cli.h"

#include <chrono>
#include <cstdlib>
#include <string>

#include "board/board.h"
#include "platform/machine.h"
#include "tools/fen.h"
#include "tools/perft.h"
#include "tools/search_cmd.h"

namespace {

constexpr int MAX_PERFT_DEPTH = 30;

struct Arguments {
  std::string command;
  int width = 8, height = 8, corner = 1;
  int men = -1;  // the variant's default
  GameType type = NORMAL;
  bool has_fen = false;
  std::string fen;
  int depth = -1;
  bool steps = false;
  SearchOptions search;
};

struct Tool {
  std::FILE* out;
  std::FILE* err;

  int usage(const std::string& why) {
    std::fprintf(err, "zorb-engine: %s\n", why.c_str());
    return 2;
  }
};

bool parse_int(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < -100000 || v > 100000) return false;
  value = int(v);
  return true;
}

// Returns an empty string on success, else the reason.
std::string parse_arguments(int argc, const char* const* argv, Arguments& a) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg.rfind("--", 0) != 0) {
      if (!a.command.empty()) return "unexpected argument '" + arg + "'";
      if (arg != "perft" && arg != "moves" && !is_search_command(arg)) return "unknown command '" + arg + "'";
      a.command = arg;
      continue;
    }
    if (arg == "--steps") {
      a.steps = true;
      continue;
    }
    if (arg == "--quiet") {
      a.search.quiet = true;
      continue;
    }
    if (i + 1 >= argc) return "missing value after " + arg;
    const char* value = argv[++i];
    int* number = nullptr;
    if (arg == "--width") number = &a.width;
    else if (arg == "--height") number = &a.height;
    else if (arg == "--corner") number = &a.corner;
    else if (arg == "--men") number = &a.men;
    else if (arg == "--depth") number = &a.depth;
    if (number) {
      if (!parse_int(value, *number)) return "bad number '" + std::string(value) + "' for " + arg;
    } else if (arg == "--type") {
      const std::string t = value;
      if (t == "normal") a.type = NORMAL;
      else if (t == "kamikazi") a.type = KAMIKAZI;
      else if (t == "kingrace") a.type = KING_RACE;
      else return "unknown game type '" + t + "' (normal, kamikazi or kingrace)";
    } else if (arg == "--fen") {
      a.has_fen = true;
      a.fen = value;
    } else if (is_search_flag(arg)) {
      const std::string why = parse_search_flag(arg, value, a.search);
      if (!why.empty()) return why;
    } else {
      return "unknown flag " + arg;
    }
  }
  if (a.command.empty()) return "no command (perft, moves, search, eval, bench or play)";
  if (a.width < MIN_BOARD_SIDE || a.width > MAX_BOARD_SIDE) return "width must be 4 to 10";
  if (a.height < MIN_BOARD_SIDE || a.height > MAX_BOARD_SIDE) return "height must be 4 to 10";
  if (a.corner != 0 && a.corner != 1) return "corner must be 0 or 1";
  const int most_men = a.width * a.height / 4;
  if (a.men == -1) a.men = default_men(int16_t(a.width), int16_t(a.height));
  if (a.men < 1 || a.men > most_men) return "men must be 1 to " + std::to_string(most_men);
  if (a.command == "perft") {
    if (a.depth < 1 || a.depth > MAX_PERFT_DEPTH)
      return "perft needs --depth 1 to " + std::to_string(MAX_PERFT_DEPTH);
  } else if (a.depth != -1 || a.steps) {
    return "--depth and --steps belong to perft";
  }
  if (is_search_command(a.command) || a.command == "perft" || a.command == "moves") {
    const std::string why = check_search_options(a.command, a.search);
    if (!why.empty()) return why;
  }
  return "";
}

void run_perft(const Tool& tool, const Arguments& a) {
  for (int d = 1; d <= a.depth; ++d) {
    const auto start = std::chrono::steady_clock::now();
    const uint64_t count = a.steps ? perft_steps(d) : perft_complete(d);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(tool.out, "perft %d %llu\n", d, static_cast<unsigned long long>(count));
    std::fflush(tool.out);
    std::fprintf(tool.err, "time %d %.3f s\n", d, seconds);
  }
}

void run_moves(const Tool& tool) {
  reset_move_lists();
  moves.capture_found = 0;
  moves.pieces_to_visit = -1;
  generate_moves();
  if (moves.capture_found) keep_best_captures();
  const int16_t* number = geometry.square_number;
  for (int16_t i = 1; i <= moves.move_count; ++i) {
    const Square from = moves.move_from[i];
    std::fprintf(tool.out, "move %d-%d\n", number[from], number[from + moves.move_step[i]]);
  }
  std::fprintf(tool.out, "captures %d\n", moves.capture_found);
}

std::FILE* fatal_output = stderr;
void print_fatal(const char* text) { std::fprintf(fatal_output, "%s\n", text); }

} // namespace

int run_engine_tool(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  Tool tool{out, err};
  Arguments a;
  const std::string problem = parse_arguments(argc, argv, a);
  if (!problem.empty()) return tool.usage(problem);

  variant = VariantSettings{int16_t(a.width), int16_t(a.height), int16_t(a.corner), int16_t(a.men), a.type};
  setup_new_game();
  if (a.has_fen) {
    std::string error;
    if (!set_position(a.fen, error)) return tool.usage("bad position: " + error);
  }
  // A fatal stop of the rules ends the command with its message.
  const BoardDisplay saved = board_display;
  board_display = BoardDisplay{};
  fatal_output = err;
  board_display.put_text = print_fatal;
  int status = 0;
  try {
    if (a.command == "perft")
      run_perft(tool, a);
    else if (a.command == "moves")
      run_moves(tool);
    else
      status = run_search_command(a.command, a.search, out, err);
  } catch (const pc::ProgramExit& stop) {
    status = stop.status == 0 ? 1 : stop.status;
  }
  board_display = saved;
  return status;
}
