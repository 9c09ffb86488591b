/*
 * Holds the newest game text under a mutex for readers on other threads; the flag, the resume text
 * and the listeners are used without the lock.
 */
#include "platform/game_keeper.h"

namespace pc {

void GameKeeper::reset(bool keeping, const ResumeGame& resume) {
  keeping_ = keeping;
  resume_ = resume;
  listener_ = nullptr;
  refusal_listener_ = nullptr;
  std::lock_guard<std::mutex> lock(mutex_);
  current_.clear();
}

std::string GameKeeper::current() {
  std::lock_guard<std::mutex> lock(mutex_);
  return current_;
}

void GameKeeper::keep(const char* text, size_t size) {
  if (!keeping_) return;
  std::string copy;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    current_.assign(text, size);
    if (listener_) copy = current_;
  }
  // The listener gets a copy after the lock is released, so it can call current() without
  // deadlocking on mutex_.
  if (listener_) listener_(copy);
}

bool GameKeeper::resume_game(const char*& text, size_t& size, int& number) const {
  if (resume_.text.empty()) return false;
  text = resume_.text.data();
  size = resume_.text.size();
  number = resume_.number;
  return true;
}

void GameKeeper::refuse(const char* why) {
  resume_.text.clear();
  if (refusal_listener_) refusal_listener_(why);
}

} // namespace pc
