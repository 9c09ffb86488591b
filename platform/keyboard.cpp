/*
 * Keeps keystrokes in a byte vector read from a moving head, with a lock around every public call
 * so faces can add while the program reads.
 */
#include "platform/keyboard.h"

namespace pc {

void Keyboard::reset() {
  std::lock_guard lock(mutex_);
  queue_.clear();
  queue_.reserve(1024);
  head_ = 0;
}

void Keyboard::append(uint8_t ch, uint8_t scan) {
  // Drop what has been read, so the queue stays small.
  if (head_ > 0 && head_ == queue_.size()) {
    queue_.clear();
    head_ = 0;
  }
  queue_.push_back(ch);
  if (ch == 0) queue_.push_back(scan);
}

void Keyboard::push(uint8_t ch, uint8_t scan) {
  std::lock_guard lock(mutex_);
  append(ch, scan);
}

bool Keyboard::press(uint8_t ch, uint8_t scan) {
  std::lock_guard lock(mutex_);
  // Checked before the new key's own size counts: with 14 bytes waiting an extended key still goes
  // in, making 16.
  if (queue_.size() - head_ >= BUFFER_LIMIT) return false;
  append(ch, scan);
  return true;
}

size_t Keyboard::waiting() {
  std::lock_guard lock(mutex_);
  return queue_.size() - head_;
}

bool Keyboard::next(uint8_t& ch) {
  std::lock_guard lock(mutex_);
  if (head_ >= queue_.size()) return false;
  ch = queue_[head_++];
  return true;
}

} // namespace pc
