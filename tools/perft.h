// Move-path enumeration from the current position: counts the positions at
// each depth, as a check of the rules and as their benchmark.
#pragma once

#include <cstdint>

// A move is a complete move: a capture of k jumps counts once per distinct
// jump sequence, each jump filtered by the capture precedence as a played
// move is. The side to move must have no capture pending.
uint64_t perft_complete(int depth);

// Every single step or jump is one level; the same side moves again while a
// capture is pending (the tree the search walks).
uint64_t perft_steps(int depth);
