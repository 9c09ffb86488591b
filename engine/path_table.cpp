/*
 * Remembers the best moves found at a path, so that a later iteration tries them first. A record
 * holds its node's ply p, the move keys of plies 1 to p - 1, then best moves, newest first.
 * attach_path_table must run before clear_path_table, which sizes the records that store and probe
 * locate through path_slot.
 */
#include "engine/path_table.h"

#include "board/geometry.h"
#include "board/move_list.h"
#include "engine/engine_settings.h"
#include "engine/search_state.h"

PathTable path_table;

void attach_path_table(uint8_t* far_block) { path_table.area = far_block + PATH_TABLE_OFFSET; }

void clear_path_table() {
  PathTable& t = path_table;
  t.path_record_size = int16_t(engine_settings.hash_depth + 3);
  t.path_slot_count = int16_t(PATH_TABLE_BYTES / t.path_record_size - 10);
  // Zeroing the ply byte is enough, since store_path rewrites the whole record when it takes one
  // over.
  for (int32_t offset = 0; offset < PATH_TABLE_BYTES; offset += t.path_record_size) t.area[offset] = 0;
}

int16_t path_slot(int16_t p, const uint8_t* keys) {
  if (p == 1) return 0;
  if (p == 2) return keys[1];
  // With p at most 6 and keys up to 255, h stays below 668 million.
  int32_t h = keys[1] * 37 + keys[2];
  for (int k = 3; k <= p - 1; ++k) h = h * (k + 37) + keys[k];
  return int16_t(((h % 4093) + h) % path_table.path_slot_count);
}

namespace {

// The move keys of plies 1 to p, 1-based.
struct PathKeys {
  uint8_t key[MAX_HASH_DEPTH + 2] = {};
  explicit PathKeys(int16_t p) {
    for (int16_t k = 1; k <= p; ++k) key[k] = search.frame[k].path_key;
  }
};

uint8_t* record_of(int16_t p, const PathKeys& keys) {
  return path_table.area + int32_t(path_slot(p, keys.key)) * path_table.path_record_size;
}

// Different paths can share a slot, so the stored keys decide.
bool same_path(const uint8_t* record, int16_t p, const PathKeys& keys) {
  for (int16_t k = 1; k < p; ++k)
    if (record[k] != keys.key[k]) return false;
  return true;
}

} // namespace

void store_path() {
  if (search.shallow_mode) return;
  const int16_t p = moves.ply;
  const int16_t size = path_table.path_record_size;
  const PathKeys keys(p);
  uint8_t* record = record_of(p, keys);
  // Another path already held at the same ply keeps the slot, and this move goes unstored.
  if (record[0] == 0 || record[0] > p) {
    // A path of the same or smaller length takes the record over.
    record[0] = uint8_t(p);
    for (int16_t k = 1; k <= p; ++k) record[k] = keys.key[k];
    for (int16_t k = int16_t(p + 1); k < size; ++k) record[k] = 0;
  } else if (record[0] == p && same_path(record, p, keys)) {
    // At ply 2 with 7-byte records, places 2 to 5 move back one and the move in place 6 drops out.
    for (int16_t k = int16_t(size - 2); k >= p; --k) record[k + 1] = record[k];
    record[p] = keys.key[p];
  }
}

void probe_path_table() {
  const MoveList& m = moves;
  if (search.shallow_mode || m.move_count > MAX_PROBED_MOVES) return;
  const int16_t p = m.ply;
  const PathKeys keys(int16_t(p - 1));
  const uint8_t* record = record_of(p, keys);
  if (record[0] != p || !same_path(record, p, keys)) return;
  int16_t* mark = path_table.mark;
  // Marks outlive the call, so stale ones must go.
  for (int16_t j = 1; j <= m.move_count; ++j) mark[move_key(m.move_from[j], m.move_step[j])] = 0;
  const bool white = position.side_to_move == WHITE;
  // A code that stands twice keeps the mark of its later, older place.
  for (int16_t k = p; k < path_table.path_record_size; ++k) mark[record[k]] = int16_t(white ? PATH_MARK_TOP - k : k - PATH_MARK_TOP);
  for (int16_t j = 1; j <= m.move_count; ++j) {
    const int16_t value = mark[move_key(m.move_from[j], m.move_step[j])];
    // A move without a mark keeps its order value, such as the killer's.
    if (value != 0) m.move_order[j] = value;
  }
}
