// The keyboard: the queue of bytes that direct console input returns, filled
// by the front end from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <vector>

namespace pc {

class Keyboard {
 public:
  void reset();
  // Any thread: ch 0 = extended key with `scan`.
  void push(uint8_t ch, uint8_t scan);
  size_t waiting();
  // Program thread: the next byte of the queue; false when it is empty.
  bool next(uint8_t& ch);

 private:
  std::mutex mutex_;
  std::vector<uint8_t> queue_;  // bytes as console input returns them
  size_t head_ = 0;
};

} // namespace pc
