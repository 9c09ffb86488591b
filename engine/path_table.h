// The best-move path table: for nodes near the root, identified by the path
// of move keys that leads to them, the moves found best there in earlier
// iterations, most recent first. It lives in far memory, 30,000 bytes from
// offset 31,000 of the program's far block, and serves one search only.
#pragma once

#include <cstdint>

// The program's one block of far memory, which holds the table.
inline constexpr uint32_t FAR_BLOCK_BYTES = 64000;
inline constexpr int32_t PATH_TABLE_OFFSET = 31000;
inline constexpr int32_t PATH_TABLE_BYTES = 30000;
static_assert(PATH_TABLE_OFFSET + PATH_TABLE_BYTES <= int32_t(FAR_BLOCK_BYTES));
inline constexpr int16_t MAX_PROBED_MOVES = 69;
inline constexpr int16_t MAX_HASH_DEPTH = 6;  // the path value stays within 32 bits

// Order values (for White; their negatives for Black). A remembered best move
// at place k of its record (k from the node's ply up to the record's last,
// MAX_HASH_DEPTH + 2 at most, the most recent first) is ordered PATH_MARK_TOP
// - k; the killer move gets KILLER_ORDER, below every mark, so the moves of
// earlier iterations go before it.
inline constexpr int16_t PATH_MARK_TOP = 10020;
inline constexpr int16_t KILLER_ORDER = 10000;
static_assert(KILLER_ORDER < PATH_MARK_TOP - (MAX_HASH_DEPTH + 2), "a remembered move goes before the killer");

struct PathTable {
  uint8_t* area = nullptr;      // PATH_TABLE_BYTES bytes
  int16_t path_record_size = 7; // hash depth + 3
  int16_t path_slot_count = 4275;
  // Ordering marks by move key; working storage of the probe.
  int16_t mark[256] = {};
};

extern PathTable path_table;

// Gives the table its place: byte PATH_TABLE_OFFSET of the far block.
void attach_path_table(uint8_t* far_block);

// Sizes the records from the hash depth setting and empties them.
void clear_path_table();
// Slot of the path to a node at ply p, with the move keys of plies 1 to p - 1.
int16_t path_slot(int16_t p, const uint8_t* keys);
// Records the move made at the current ply as best at its node.
void store_path();
// Gives the current node's remembered best moves their ordering scores.
void probe_path_table();
