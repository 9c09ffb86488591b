/*
 * Turns a command name and its options into one engine run and an exit status. Settings are
 * checked one at a time before a run, and the accepted pairs travel in SearchOptions to the
 * command. Search and eval are carried out here and print one line each, while bench and play are
 * handed on. A ProgramExit thrown by any of them ends up as status 1.
 */
#include "tools/search_cmd.h"

#include <cstdlib>

#include "board/board.h"
#include "engine/engine_settings.h"
#include "engine/eval_tables.h"
#include "engine/evaluate.h"
#include "engine/search_state.h"
#include "platform/machine.h"
#include "platform/safe_text.h"
#include "tools/bench_cmd.h"
#include "tools/engine_run.h"
#include "tools/play_cmd.h"

namespace {

// Plain decimal only: no spaces, no '+', no other base.
bool to_int(const char* text, int& value) {
  const char* digits = text[0] == '-' ? text + 1 : text;
  if (*digits < '0' || *digits > '9') return false;
  char* end = nullptr;
  // An overflowing number comes back from strtol as the largest or smallest long, so the range
  // test rejects it too; `value` is written only on success.
  const long v = std::strtol(text, &end, 10);
  if (end == text || *end != '\0' || v < -100000 || v > 100000) return false;
  value = int(v);
  return true;
}

void run_search(const SearchOptions& o, std::FILE* out) {
  // A copy, because the options are const and `z` may add one more entry at the end.
  std::vector<std::pair<std::string, int>> settings = o.settings;
  if (o.z != 0) settings.emplace_back("test_search", o.z);
  start_engine_run(o.script_clock, settings);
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

std::string parse_setting(const std::string& text, std::pair<std::string, int>& setting) {
  const size_t eq = text.find('=');
  if (eq == std::string::npos || eq == 0) return "--set needs name=value, not '" + pc::safe_text(text) + "'";
  const std::string name = text.substr(0, eq), value = text.substr(eq + 1);
  if (!is_setting(name)) return setting_in_range(name, 0);
  // For "-5" the digits start at 1; a bare "-" or an empty value has none and is refused.
  const size_t first_digit = value.rfind('-', 0) == 0 ? 1 : 0;
  if (value.size() == first_digit || value.find_first_not_of("0123456789", first_digit) != std::string::npos)
    return "--set " + name + " needs a whole number, not '" + pc::safe_text(value) + "'";
  // Digits too many for an int are out of every setting's range.
  int number = first_digit ? -100001 : 100001;
  // The result can be ignored: for "999999" to_int fails and `number` keeps 100001, which the
  // range check then judges.
  to_int(value.c_str(), number);
  const std::string why = setting_in_range(name, number);
  if (!why.empty()) return why + ", not '" + pc::safe_text(value) + "'";
  setting = {name, number};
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
