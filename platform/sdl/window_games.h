// The window's games: the kept game in the state folder
// ($XDG_STATE_HOME/zorbelmantiko/last-game.pdn), the game it starts with
// (--resume, --load), and Ctrl+S, which saves the current game in the
// documents folder. Ctrl+S is a key the program reads but gives no command.
#pragma once

#include <SDL2/SDL_keyboard.h>

#include <string>

#include "platform/machine.h"

namespace pc {

// The folder of the kept game: $XDG_STATE_HOME/zorbelmantiko, or
// ~/.local/state/zorbelmantiko when that is unset.
std::string state_folder();

bool is_save_key(const SDL_Keysym& key);

class WindowGames {
 public:
  // `load`: a game file to start with (game `game` in it); else `resume`
  // starts with the kept game.
  WindowGames(bool resume, const std::string& load, int game);
  // Fills the machine's configuration: keep games, and the one to start with.
  void configure(MachineConfig& config);
  // After the machine's reset: hears the program's refusal of that game.
  void listen(Machine& m);
  // Writes the kept game when the program handed over a new one (window
  // thread); a failed write is said once on standard error.
  void write_kept(Machine& m);
  // Ctrl+S: saves the current game in the documents folder and says where,
  // or why not, on standard error; returns that message.
  std::string save(Machine& m);

 private:
  std::string kept_path_;
  bool resume_ = false;
  std::string load_;
  int game_ = 1;
  std::string written_;  // the text the kept file holds
  bool write_failed_ = false;
};

} // namespace pc
