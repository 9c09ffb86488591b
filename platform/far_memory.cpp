/*
 * Hands out zeroed blocks against a byte budget; each block sizes its own vector once, so its
 * pointer holds until reset.
 */
#include "platform/far_memory.h"

#include <iterator>

namespace pc {

void FarMemory::reset(uint32_t free_bytes) {
  free_ = free_bytes;
  for (auto& b : blocks_) b.clear();
  block_count_ = 0;
}

uint8_t* FarMemory::alloc(uint32_t bytes) {
  if (bytes > free_ || block_count_ >= int(std::size(blocks_))) return nullptr;
  free_ -= bytes;
  auto& block = blocks_[block_count_++];
  block.assign(bytes, 0);
  return block.data();
}

} // namespace pc
