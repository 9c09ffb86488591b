/*
 * Chooses the game the machine starts with and keeps the current one on disk as it is played. The
 * order matters: configure fills the machine's settings with the text of a saved game, listen then
 * waits for a refusal of it, and write_kept and save read the current text from the machine's
 * keeper. Trouble with a file is told on standard error and does not end the program.
 */
#include "platform/sdl/window_games.h"

#include <cstdio>
#include <cstdlib>

#include "platform/game_file.h"
#include "platform/safe_text.h"
#include "platform/sdl/screenshot.h"

namespace pc {

namespace {
void say(const std::string& line) { std::fprintf(stderr, "zorbelmantiko: %s\n", line.c_str()); }
} // namespace

std::string state_folder() {
  const char* state = std::getenv("XDG_STATE_HOME");
  // A relative path is passed over, as the XDG rules ask, and the home folder is used.
  if (state && *state == '/') return std::string(state) + "/zorbelmantiko";
  const char* home = std::getenv("HOME");
  return std::string(home && *home ? home : ".") + "/.local/state/zorbelmantiko";
}

bool is_save_key(const SDL_Keysym& key) {
  return key.scancode == SDL_SCANCODE_S && (key.mod & KMOD_CTRL) && !(key.mod & (KMOD_ALT | KMOD_SHIFT | KMOD_GUI));
}

WindowGames::WindowGames(bool resume, const std::string& load, int game)
    : kept_path_(state_folder() + "/" + KEPT_GAME_FILE), resume_(resume), load_(load), game_(game) {}

void WindowGames::configure(MachineConfig& config) {
  config.keep_games = true;
  std::string why;
  if (!load_.empty()) {
    if (!read_game_file(load_, config.resume.text, why)) say(why + "; starting as usual");
    config.resume.number = game_;
  } else if (resume_) {
    bool missing = false;
    if (!read_game_file(kept_path_, config.resume.text, why, &missing))
      say((missing ? "no kept game in " + safe_text(kept_path_, QUOTED_PATH_BYTES) : why) + "; starting as usual");
  }
}

void WindowGames::listen(Machine& m) {
  // The listener holds this object's address, so the object has to outlive any call of it. A
  // refused --load file stays where it is; the kept file is moved aside, since write_kept would
  // otherwise write the next game over it.
  m.keeper().set_refusal_listener([this](const std::string& why) {
    if (!load_.empty()) {
      say(safe_text(load_, QUOTED_PATH_BYTES) + ": " + safe_text(why, 200) + "; starting as usual");
      return;
    }
    std::string moved;
    const bool aside = move_game_file_aside(kept_path_, moved);
    say(safe_text(kept_path_, QUOTED_PATH_BYTES) + ": " + safe_text(why, 200) + "; " +
        (aside ? "moved to " + safe_text(kept_path_ + BAD_KEPT_GAME_SUFFIX, QUOTED_PATH_BYTES) : moved));
  });
}

void WindowGames::write_kept(Machine& m) {
  const std::string game = m.keeper().current();
  // written_ starts empty and changes only after a successful write, so the first game is written,
  // an unchanged one is not, and a failed write is tried again on the next call.
  if (game.empty() || game == written_) return;
  std::string why;
  if (write_game_file(kept_path_, game, why)) {
    written_ = game;
  } else if (!write_failed_) {
    write_failed_ = true;
    say("could not keep the game: " + why);
  }
}

std::string WindowGames::save(Machine& m) {
  const std::string game = m.keeper().current();
  std::string why, message;
  if (game.empty()) {
    message = "no game to save yet";
  } else {
    const std::string path = stamped_file_name(user_folder("XDG_DOCUMENTS_DIR"), ".pdn");
    message = write_game_file(path, game, why) ? "game saved as " + safe_text(path, QUOTED_PATH_BYTES)
                                               : "game not saved: " + why;
  }
  say(message);
  return message;
}

} // namespace pc
