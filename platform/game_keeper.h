// The game keeper: how the program's current game reaches a face that keeps
// it (a file, the page's storage) and how a face hands the program a game to
// resume. The program writes the game as PDN text after every change; the
// keeper holds the newest copy and tells the face's listener on the
// program's thread. A game to resume comes with the machine's configuration
// and is taken once by the program; when it cannot be read the program says
// why and the face's refusal listener hears it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

namespace pc {

// The PDN text of a game to resume and the game's number in it (from 1).
struct ResumeGame {
  std::string text;
  int number = 1;
};

class GameKeeper {
 public:
  // `keeping`: a face wants the current game; otherwise the program does not
  // even write it. `resume`: the game to start with (an empty text: none).
  // The listeners are dropped.
  void reset(bool keeping, const ResumeGame& resume);

  // ---- the face (set before the program starts, or on its thread) ----
  // Called on the program's thread with each new text of the current game.
  void set_listener(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }
  // Called on the program's thread with the one line that says why the game
  // to resume could not be read.
  void set_refusal_listener(std::function<void(const std::string&)> listener) {
    refusal_listener_ = std::move(listener);
  }
  // The newest text of the current game, empty while there is none (any
  // thread).
  std::string current();

  // ---- the program (its thread) ----
  bool keeping() const { return keeping_; }
  void keep(const char* text, size_t size);
  // The game to resume while the program has not finished with it.
  bool resume_game(const char*& text, size_t& size, int& number) const;
  // The game to resume could not be read: `why` goes to the face, and the
  // game is dropped.
  void refuse(const char* why);
  // The program is done with the game to resume.
  void forget_resume_game() { resume_.text.clear(); }

 private:
  bool keeping_ = false;
  ResumeGame resume_;
  std::mutex mutex_;
  std::string current_;
  std::function<void(const std::string&)> listener_;
  std::function<void(const std::string&)> refusal_listener_;
};

} // namespace pc
