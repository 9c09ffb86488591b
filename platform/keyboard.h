// The keyboard: the queue of bytes that direct console input returns, filled
// by the face from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace pc {

class Keyboard {
 public:
  // A player's press is taken while fewer bytes than this wait (an extended
  // key is two); further presses are dropped, as the BIOS drops them, so a
  // held key cannot pile up while the program computes.
  static constexpr size_t BUFFER_LIMIT = 15;

  void reset();
  // Any thread: ch 0 = extended key with `scan`. Every key is queued (a
  // script's keys).
  void push(uint8_t ch, uint8_t scan);
  // Any thread: a player's press, queued as push does unless the buffer is
  // full; false when it was dropped.
  bool press(uint8_t ch, uint8_t scan);
  size_t waiting();
  // Program thread: the next byte of the queue; false when it is empty.
  bool next(uint8_t& ch);

 private:
  void append(uint8_t ch, uint8_t scan);  // under the lock

  std::mutex mutex_;
  std::vector<uint8_t> queue_;  // bytes as console input returns them
  size_t head_ = 0;
};

} // namespace pc
