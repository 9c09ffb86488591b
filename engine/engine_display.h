// What the engine shows and hears while the computer plays, filled in by the
// layer above, which owns the screen, the keyboard and the speaker. With a
// field left empty the call does nothing (and no key waits), so the engine
// also runs without any display (tests, tools).
//
// The calls come at fixed points of a computer move, in this order: the
// move starts; per search, each iteration of the deepening starts and each
// root move is searched; then either the move is chosen, or it is given up
// (ESC) or there is none to make. The drawing reads the engine's state
// (search, time_control, engine_settings) as it stands at the call.
#pragma once

#include <cstdint>

#include "board/position.h"
#include "platform/key_codes.h"

struct EngineDisplay {
  // A computer move starts, before its time budget is computed.
  void (*move_started)() = nullptr;
  // An iteration of the deepening starts at engine_settings.iq_level;
  // time_control.elapsed_ticks is up to date.
  void (*iteration_started)() = nullptr;
  // Root move i has been searched and the panel is due for a refresh:
  // after the first and the last root move, and whenever more than a second
  // has passed. The search's counters and best move are up to date.
  void (*root_move_searched)(int16_t i) = nullptr;
  // The opening book's move is not legal here; a search follows.
  void (*book_move_refused)() = nullptr;
  // No move to make (no legal move, or a king in a king race), after the
  // end of the game has been announced.
  void (*no_move)() = nullptr;
  // ESC gave up the move, before the pending ESC keys are dropped.
  void (*move_given_up)() = nullptr;
  // A decision is made: the step from -> to, searched in `seconds`, is
  // about to be played. session.thinking_seconds already counts them.
  void (*move_chosen)(Square from, Square to, int32_t seconds) = nullptr;
  // The message of a fatal stop, at the text position, before the end.
  void (*fatal_text)(const char* message) = nullptr;
  KeyCode (*poll_key)() = nullptr;  // 0 when none waits
};

extern EngineDisplay engine_display;

// One poll of the keyboard through the hook: 0 without one.
inline KeyCode engine_poll_key() { return engine_display.poll_key ? engine_display.poll_key() : KeyCode(0); }
