/*
 * Prepares the engine for a run outside the game and performs single searches on the current
 * board. start_engine_run must come before search_position, which relies on the machine, path
 * table and settings it leaves behind. Settings are reached by name through one table, which also
 * holds their ranges.
 */
#include "tools/engine_run.h"

#include <cstdio>

#include "board/board.h"
#include "engine/computer_move.h"
#include "engine/engine_reset.h"
#include "engine/engine_settings.h"
#include "engine/iterative_deepening.h"
#include "engine/path_table.h"
#include "engine/search_state.h"
#include "game/search_report.h"
#include "platform/machine.h"
#include "platform/pc.h"
#include "platform/safe_text.h"

namespace {

// The member pointer lets one table both check and assign a setting.
struct NamedSetting {
  const char* name;
  int16_t EngineSettings::*field;
  int low, high;
};

constexpr NamedSetting SETTINGS[] = {
    {"short_look_ahead", &EngineSettings::short_look_ahead, 0, IQ_CEILING},
    {"killer_mode", &EngineSettings::killer_mode, 0, 1},
    {"deep_scan", &EngineSettings::deep_scan, 0, 1},
    {"varied_play", &EngineSettings::varied_play, 0, 1},
    {"endgame_rules", &EngineSettings::endgame_rules, 0, 1},
    {"best_line_depth", &EngineSettings::best_line_depth, 0, BEST_LINE_SIZE - 1},
    {"double_generation", &EngineSettings::double_generation, 0, 1},
    {"hash_depth", &EngineSettings::hash_depth, 0, MAX_HASH_DEPTH},
    {"test_search", &EngineSettings::test_search, 0, IQ_CEILING - 1},
};

const NamedSetting* find_setting(const std::string& name) {
  for (const NamedSetting& s : SETTINGS)
    if (name == s.name) return &s;
  return nullptr;
}

} // namespace

bool is_setting(const std::string& name) { return find_setting(name) != nullptr; }

// Returns an empty text when the value is fine, otherwise the reason: killer_mode with 2 gives
// "killer_mode must be 0 to 1".
std::string setting_in_range(const std::string& name, int value) {
  const NamedSetting* s = find_setting(name);
  if (!s) return "unknown setting '" + pc::safe_text(name) + "'";
  if (value < s->low || value > s->high)
    return name + " must be " + std::to_string(s->low) + " to " + std::to_string(s->high);
  return "";
}

// Names must already be known settings, because the lookup is not checked here. Overrides come
// after the reset so that it cannot undo them, and a repeated name takes its last value.
void start_engine_run(bool script_clock, const std::vector<std::pair<std::string, int>>& overrides) {
  pc::MachineConfig config;
  config.clock = script_clock ? pc::ClockKind::Script : pc::ClockKind::Real;
  pc::machine().reset(config);
  reset_engine_state();
  // The search draws on the machine's screen and reads its keys as in play:
  // on the script clock its course depends on both.
  install_engine_display();
  attach_path_table(pc::far_alloc(FAR_BLOCK_BYTES));
  for (const auto& [name, value] : overrides) engine_settings.*(find_setting(name)->field) = int16_t(value);
  reset_random();
}

// Searches the board as it stands. The level, time and cleared counters are set before the time
// budget is computed from them.
SearchResult search_position(int iq, int seconds) {
  EngineSettings& es = engine_settings;
  es.book_mode = 0;
  es.time_per_move = seconds;
  es.iq_level = int16_t(iq);
  session.moves_made = 0;
  session.thinking_seconds = 0;
  compute_time_budget();
  record.capture_pending = 0;
  start_search_clock();
  prepare_search();
  SearchResult r;
  r.iq = es.iq_level;
  // Without a move the result carries just the level, and result_line prints "best none".
  if (no_move_to_make()) return r;
  const SearchState& st = search;
  r.has_move = true;
  // Entry 1 holds the move chosen at the root.
  r.from = geometry.square_number[st.killer_from[1]];
  r.to = geometry.square_number[st.killer_from[1] + st.killer_step[1]];
  r.score = st.best_score[1];
  r.positions = st.positions_evaluated;
  r.max_ply = st.max_ply_reached;
  return r;
}

std::string result_line(const SearchResult& r) {
  char line[160];
  if (r.has_move)
    std::snprintf(line, sizeof line, "best %d-%d score %d pos %u maxply %d iq %d", r.from, r.to, r.score,
                  r.positions, r.max_ply, r.iq);
  else
    std::snprintf(line, sizeof line, "best none score 0 pos 0 maxply 0 iq %d", r.iq);
  return line;
}
