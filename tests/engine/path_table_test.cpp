// The best-move path table: slots, record layout, take-over rules and the
// ordering marks of the probe.
#include "tests/engine/engine_fixture.h"

namespace {

class PathTableTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    clear_path_table();
  }

  // Stores `best` as found at the node of ply p reached by `path`.
  static void store(std::initializer_list<uint8_t> path, uint8_t best) {
    int16_t p = 1;
    for (uint8_t key : path) search.frame[p++].path_key = key;
    search.frame[p].path_key = best;
    moves.ply = p;
    store_path();
  }

  static const uint8_t* record_at(int16_t slot) { return path_table.area + slot * path_table.path_record_size; }

  static std::vector<int> record_bytes(int16_t slot) {
    const uint8_t* r = record_at(slot);
    return std::vector<int>(r, r + path_table.path_record_size);
  }
};

TEST_F(PathTableTest, SizesFollowTheHashDepth) {
  EXPECT_EQ(path_table.path_record_size, 7);
  EXPECT_EQ(path_table.path_slot_count, 4275);
  engine_settings.hash_depth = 6;
  clear_path_table();
  EXPECT_EQ(path_table.path_record_size, 9);
  EXPECT_EQ(path_table.path_slot_count, 3323);
}

TEST_F(PathTableTest, SlotsOfPaths) {
  struct Case { int16_t hash_depth; int16_t p; std::vector<uint8_t> keys; int16_t slot; };
  const Case cases[] = {
      {4, 1, {}, 0},
      {4, 2, {57}, 57},
      {4, 3, {10, 20}, 780},
      {4, 3, {2, 26}, 200},
      {4, 3, {115, 29}, 200},  // 4284 passes 4093: the same slot as above
      {4, 4, {200, 130, 66}, 218},
      {6, 6, {242, 242, 242, 242, 242}, 189},  // the largest path value, 633,847,610
  };
  for (const Case& c : cases) {
    engine_settings.hash_depth = c.hash_depth;
    clear_path_table();
    std::vector<uint8_t> keys(8, 0);
    for (size_t k = 0; k < c.keys.size(); ++k) keys[k + 1] = c.keys[k];
    EXPECT_EQ(path_slot(c.p, keys.data()), c.slot) << c.p << " " << c.keys.size();
  }
}

TEST_F(PathTableTest, RecordsHoldThePathAndTheBestMovesMostRecentFirst) {
  store({}, 33);
  EXPECT_EQ(record_bytes(0), (std::vector<int>{1, 33, 0, 0, 0, 0, 0}));
  store({}, 44);
  store({}, 33);  // the same code may stand twice
  EXPECT_EQ(record_bytes(0), (std::vector<int>{1, 33, 44, 33, 0, 0, 0}));
  for (uint8_t k = 1; k <= 5; ++k) store({}, uint8_t(100 + k));
  EXPECT_EQ(record_bytes(0), (std::vector<int>{1, 105, 104, 103, 102, 101, 33}));
  // At ply 4 a record holds three codes of the path and three best moves.
  store({200, 130, 66}, 9);
  store({200, 130, 66}, 8);
  EXPECT_EQ(record_bytes(218), (std::vector<int>{4, 200, 130, 66, 8, 9, 0}));
}

TEST_F(PathTableTest, ShorterPathsTakeRecordsOverLongerOnesDoNot) {
  store({2, 26}, 5);
  store({115, 29}, 6);  // same length, same slot: left alone
  EXPECT_EQ(record_bytes(200), (std::vector<int>{3, 2, 26, 5, 0, 0, 0}));
  store({200}, 7);  // ply 2, slot 200: a shorter path takes it
  EXPECT_EQ(record_bytes(200), (std::vector<int>{2, 200, 7, 0, 0, 0, 0}));
  store({2, 26}, 5);
  EXPECT_EQ(record_bytes(200), (std::vector<int>{2, 200, 7, 0, 0, 0, 0}));
  // Nothing is stored during shallow iterations.
  search.shallow_mode = 1;
  store({}, 9);
  EXPECT_EQ(record_at(0)[0], 0);
}

// The root's list of the standard start; its moves' keys are marked from the
// record: the most recent best move 10019, the next 10018, and a code that
// stands twice keeps the mark of its older place.
TEST_F(PathTableTest, ProbeMarksTheRememberedMoves) {
  for (const Side side : {WHITE, BLACK}) {
    position.side_to_move = side;
    reset_move_lists();
    moves.capture_found = 0;
      generate_moves();
    ASSERT_EQ(moves.move_count, 7);
    const auto key = [](int j) { return uint8_t(move_key(moves.move_from[j], moves.move_step[j])); };
    clear_path_table();
    store({}, key(2));
    store({}, key(5));
    store({}, key(2));
    moves.ply = 1;
    probe_path_table();
    const int16_t sign = side == WHITE ? 1 : -1;
    EXPECT_EQ(moves.move_order[1], 0);
    EXPECT_EQ(moves.move_order[2], sign * 10017);
    EXPECT_EQ(moves.move_order[5], sign * 10018);
    EXPECT_EQ(moves.move_order[7], 0);
    // Another node's record leaves the list alone.
    for (int j = 1; j <= 7; ++j) moves.move_order[j] = 0;
    search.frame[1].path_key = key(1);
    moves.ply = 2;
    probe_path_table();
    for (int j = 1; j <= 7; ++j) EXPECT_EQ(moves.move_order[j], 0) << j;
  }
}

TEST_F(PathTableTest, NodesOfSeventyMovesAreNotMarked) {
  generate_moves();
  const uint8_t key = uint8_t(move_key(moves.move_from[1], moves.move_step[1]));
  store({}, key);
  moves.ply = 1;
  for (const int16_t count : std::initializer_list<int16_t>{69, 70}) {
    for (int j = 2; j <= count; ++j) {
      moves.move_from[j] = moves.move_from[1];
      moves.move_step[j] = moves.move_step[1];
    }
    for (int j = 1; j <= count; ++j) moves.move_order[j] = 0;
    moves.move_count = count;
    probe_path_table();
    EXPECT_EQ(moves.move_order[count], count == 69 ? 10019 : 0) << count;
  }
}

TEST_F(PathTableTest, ClearingEmptiesEveryRecord) {
  store({}, 1);
  store({200, 130, 66}, 2);
  clear_path_table();
  for (const int16_t slot : std::initializer_list<int16_t>{0, 218}) EXPECT_EQ(record_at(slot)[0], 0);
}

} // namespace
