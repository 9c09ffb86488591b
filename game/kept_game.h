// The game as the faces keep it: the current game in PDN with the program's
// own settings (display kind, level, time per move, the command loop's
// switches) in tags of its own, handed to the machine after every change;
// and a kept game that a face hands back, brought to its last position at
// the start with its whole record, so that undo reaches its first move.
#pragma once

#include <cstdint>

struct KeptGameState {
  uint32_t fingerprint = 0;   // of the game last handed over
  int16_t handed_over = 0;    // 1 once a game was handed over
  int16_t resuming = 0;       // a game to resume was read and waits for the next game's start
  int16_t reply_pending = 0;  // the resumed game waits for the computer's answer
  int16_t display_kind = -1;  // the resumed game's display kind, -1 when it names none
};
extern KeptGameState kept_game;

// Reads the face's game to resume, if there is one: true when it reads (the
// variant is then the game's); false when there is none or it does not read
// (then the face has been told why and the program starts as usual).
bool take_game_to_resume();

// In the set-up of a game, while kept_game.resuming: brings the game to its
// last position with its whole record, start and settings.
void bring_back_game();

// After a change of the game: hands the current game to the face, unless it
// keeps none or nothing changed. `game_end` as check_game_end returns it;
// `reply_pending` when the computer has still to answer the move just made.
void keep_current_game(int16_t game_end, int16_t reply_pending);
