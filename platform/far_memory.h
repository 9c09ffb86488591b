// Far memory: a fixed number of free bytes, handed out in blocks that live
// until the program ends.
#pragma once

#include <cstdint>
#include <vector>

namespace pc {

class FarMemory {
 public:
  void reset(uint32_t free_bytes);
  uint32_t free_bytes() const { return free_; }
  // nullptr when fewer than `bytes` are free or every block is taken.
  uint8_t* alloc(uint32_t bytes);

 private:
  uint32_t free_ = 0;
  std::vector<uint8_t> blocks_[4];
  int block_count_ = 0;
};

} // namespace pc
