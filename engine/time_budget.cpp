#include "board/game_session.h"
#include "engine/engine_settings.h"
#include "engine/iterative_deepening.h"
#include "platform/pc.h"

TimeControl time_control;

Ticks read_clock() { return Ticks(pc::read_ticks()); }
Ticks read_clock_in_turn() { return Ticks(pc::read_ticks_in_turn()); }

void compute_time_budget() {
  TimeControl& tc = time_control;
  const int32_t per_move = engine_settings.time_per_move;
  tc.time_unit = per_move;
  tc.time_budget = pc::seconds_to_ticks(per_move);
  if (session.moves_made == 0 || per_move == 0) return;
  // Tenths of a second: nine tenths of the nominal time plus a fifth of the
  // seconds saved (or lost) on earlier moves, kept within 0.7 and 2 times.
  int32_t t = (session.moves_made * per_move - session.thinking_seconds) * 2 + 9 * per_move;
  if (t < 7 * per_move) t = 7 * per_move;
  if (t > 20 * per_move) t = 20 * per_move;
  tc.time_budget = pc::tenths_to_ticks(t);
  tc.time_unit = t / 10;
}
