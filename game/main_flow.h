// The program from start to end: the machine checks, the one block of far
// memory, the display choice, then selection screen and games in turn until
// the user leaves.
#pragma once

#include <cstdint>

// Fewer free bytes refuse the start; the far block is FAR_BLOCK_BYTES
// (engine/path_table.h).
inline constexpr uint32_t MIN_FREE_FAR = 63000;

struct FarBlockState {
  uint8_t* far_block = nullptr;  // kept for the whole run; the path table lies in it
  uint32_t free_at_start = 0;    // the free count that the start wrote
};
extern FarBlockState far_memory;

// Checks the machine, takes the far block and lets the user pick the display
// kind. False (with "Out of memory!" on the text screen) when too little far
// memory is free.
bool start_program();

// The closing pages after ESC on the selection screen, ending on the notice.
void closing_sequence();

// What the main flow tells a watcher (a test) as it goes.
enum class FlowStage { Started, GameStarts, GameEnded };
struct MainFlowWatch {
  void (*stage)(FlowStage) = nullptr;  // nobody watches
};
extern MainFlowWatch main_flow_watch;

// Start, then the selection screen and games in turn. Returns the exit status.
int main_flow();
