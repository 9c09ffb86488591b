#include "tools/search_cmd.h"

#include <cstdlib>

#include "board/board.h"
#include "engine/engine_settings.h"
#include "engine/eval_tables.h"
#include "engine/evaluate.h"
#include "engine/search_state.h"
#include "platform/machine.h"
#include "tools/bench_cmd.h"
#include "tools/engine_run.h"
#include "tools/play_cmd.h"

namespace {

bool to_int(const char* text, int& value) {
  char* end = nullptr;
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < -100000 || v > 100000) return false;
  value = int(v);
  return true;
}

void run_search(const SearchOptions& o, std::FILE* out) {
  std::vector<std::pair<std::string, int>> settings = o.settings;
  if (o.z != 0) settings.emplace_back("test_search", o.z);
  start_engine_run(true, settings);
  const SearchResult r = search_position(o.iq, o.time < 0 ? 0 : o.time);
  std::fprintf(out, "%s\n", result_line(r).c_str());
}

void run_eval(std::FILE* out) {
  count_pieces();
  build_material_tables();
  build_square_tables();
  search.positional_score = 0;
  moves.ply = 1;
  std::fprintf(out, "eval %d\n", evaluate());
}

} // namespace

bool is_search_command(const std::string& command) {
  return command == "search" || command == "eval" || command == "bench" || command == "play";
}

bool is_search_flag(const std::string& flag) {
  return flag == "--iq" || flag == "--time" || flag == "--z" || flag == "--set" || flag == "--games" ||
         flag == "--moves" || flag == "--clock" || flag == "--quiet";
}

std::string parse_search_flag(const std::string& flag, const char* value, SearchOptions& o) {
  if (flag == "--quiet") {
    o.quiet = true;
    return "";
  }
  if (flag == "--clock") {
    const std::string v = value;
    if (v != "real" && v != "script") return "--clock must be real or script";
    o.script_clock = v == "script";
    return "";
  }
  if (flag == "--set") {
    const std::string text = value;
    const size_t eq = text.find('=');
    int number = 0;
    if (eq == std::string::npos || !to_int(text.c_str() + eq + 1, number))
      return "--set needs name=value, not '" + text + "'";
    const std::string name = text.substr(0, eq);
    const std::string why = setting_in_range(name, number);
    if (!why.empty()) return why;
    o.settings.emplace_back(name, number);
    return "";
  }
  int number = 0;
  if (!to_int(value, number)) return "bad number '" + std::string(value) + "' for " + flag;
  if (flag == "--iq") {
    if (number < 0 || number > IQ_CEILING) return "--iq must be 0 to " + std::to_string(IQ_CEILING);
    o.iq = number;
  } else if (flag == "--time") {
    if (number < 0 || number > 60) return "--time must be 0 to 60";
    o.time = number;
  } else if (flag == "--z") {
    if (number < 0 || number >= IQ_CEILING) return "--z must be 0 to " + std::to_string(IQ_CEILING - 1);
    o.z = number;
  } else if (flag == "--games") {
    if (number < 1 || number > 10000) return "--games must be 1 to 10000";
    o.games = number;
  } else if (flag == "--moves") {
    if (number < 1 || number > 1000) return "--moves must be 1 to 1000";
    o.max_moves = number;
  }
  return "";
}

std::string check_search_options(const std::string& command, const SearchOptions& o) {
  if (command != "search" && (o.iq != 20 || o.z != 0)) return "--iq and --z belong to search";
  if (command != "play" && (o.games != 1 || o.max_moves != 200 || o.script_clock || o.quiet))
    return "--games, --moves, --clock and --quiet belong to play";
  if ((command == "eval" || command == "bench") && o.time >= 0) return "--time belongs to search and play";
  if (command == "eval" && !o.settings.empty()) return "eval takes no --set";
  return "";
}

int run_search_command(const std::string& command, const SearchOptions& o, std::FILE* out, std::FILE* err) {
  try {
    if (command == "search")
      run_search(o, out);
    else if (command == "eval")
      run_eval(out);
    else if (command == "bench")
      return run_bench(o, out, err);
    else
      return run_play(o, out, err);
  } catch (const pc::ProgramExit&) {
    std::fprintf(err, "fatal stop: %s\n", search.fatal_message ? search.fatal_message : "in the rules");
    return 1;
  }
  return 0;
}
