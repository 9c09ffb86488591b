// Counting complete moves from the piece sets without making them, for
// perft. A complete move is an ordinary step, or a capture route as the
// referee lets it be played jump by jump: before every further jump the
// choice among the piece's jumps is made again, on the board with the pieces
// taken so far removed; a man crowned by a jump stops there. The piece sets
// must be in step with the board.
#pragma once

#include <cstdint>

// The number of complete move sequences `depth` levels deep (1 or more)
// from the position, the side to move first.
uint64_t count_complete_moves(int depth);
