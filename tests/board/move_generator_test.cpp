#include <algorithm>
#include <random>

#include "tests/board/board_fixture.h"

namespace {

using Generator = BoardTest;

// Reads through the current move_from pointer, so while a nested list is open it returns the
// nested entries, not the parent's.
std::vector<std::pair<Square, int16_t>> entries() {
  std::vector<std::pair<Square, int16_t>> out;
  for (int i = 1; i <= moves.move_count; ++i) out.push_back({moves.move_from[i], moves.move_step[i]});
  return out;
}

// Starts from the first list with the capture flag cleared, so nothing from an earlier generation
// can affect the result.
void generate_all() {
  reset_move_lists();
  moves.capture_found = 0;
  generate_moves();
}

TEST_F(Generator, StartPositionListsWhitesRowThreeFromTheHighColumn) {
  generate_all();
  EXPECT_EQ(moves.capture_found, 0);
  // Row 3 holds 31, 33, 35 and 37, and steps of 9 and 11 lead up to row 4. The man on 31 has one
  // step only, because 31 + 9 = 40 is a border square in column 0.
  EXPECT_EQ(entries(), (std::vector<std::pair<Square, int16_t>>{
                           {37, 9}, {37, 11}, {35, 9}, {35, 11}, {33, 9}, {33, 11}, {31, 11}}));
  for (int i = 1; i <= moves.move_count; ++i) EXPECT_EQ(moves.move_order[i], 0);
}

// The standard board's scans: Black by square numbers, White row by row from
// the highest column; other boards walk the numbers for both sides.
TEST_F(Generator, ScanOrders) {
  struct Case {
    const char* name;
    int width, height, corner;
    Side side;
  };
  const Case cases[] = {
      {"standard white", 8, 8, 1, WHITE},
      {"standard black", 8, 8, 1, BLACK},
      {"8x8 corner 0 white", 8, 8, 0, WHITE},
      {"10x10 white", 10, 10, 1, WHITE},
      {"7x9 black", 7, 9, 1, BLACK},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_variant(c.width, c.height, c.corner, 1);
    // One king on every other row's squares leaves every piece a step.
    for (int n = 1; n <= geometry.playable_count; ++n) position.board[sq(n)] = EMPTY;
    std::vector<Square> placed;
    for (int n = 1; n <= geometry.playable_count; ++n)
      if (row_of(sq(n)) % 2 == 0) {
        // The side's bit joined with KING_BIT is the king's code. Kings are used because they can
        // step both ways, into the empty odd rows.
        position.board[sq(n)] = int16_t(c.side | KING_BIT);
        placed.push_back(sq(n));
      }
    position.side_to_move = c.side;
    generate_all();
    // Neighbouring entries of the same piece collapse into one. A piece whose moves were split
    // across the list would appear twice and fail the comparison.
    std::vector<Square> order;
    for (auto [from, step] : entries())
      if (order.empty() || order.back() != from) order.push_back(from);
    std::vector<Square> expected = placed;  // by number: decreasing index
    // Of the cases above, only standard White meets this condition. Its order begins 28, 26, 24,
    // 22 for row 2 and goes on with 48 in row 4.
    if (c.width == 8 && c.corner == 1 && c.side == WHITE)
      std::stable_sort(expected.begin(), expected.end(), [](Square a, Square b) {
        return row_of(a) != row_of(b) ? row_of(a) < row_of(b) : a > b;
      });
    EXPECT_EQ(order, expected);
  }
}

struct PositionCase {
  const char* name;
  const char* position;
  Steps expected;
  int capture_found;
};

// Edge cases of the generator on the standard board, as the referee lists them.
TEST_F(Generator, RulesOfSteppingAndCapturing) {
  // In the case of the later capture, the man on 32 (index 11) is scanned first and lists 32-28.
  // Then 22 (index 35) can jump 18 (index 46) to 13 (index 57), so the earlier step is dropped. In
  // the last case the man on 24 lists nothing, since he has a step but no capture.
  const PositionCase cases[] = {
      {"a man on its crowning row has no step", "W:W1:B32", {}, 0},
      {"a white man may not take a king", "W:W22:BK18", {"22-19"}, 0},
      {"a black man facing a white man with the border behind it", "B:W29:B26", {"26-30"}, 0},
      {"a later capture discards the steps listed before it", "W:W32,22:B18", {"22-13"}, 1},
      {"a king captures backward", "B:W14:BK18", {"18-11"}, 1},
      {"a man never captures backward", "B:W14:B18", {"18-22", "18-21"}, 0},
      {"a side without pieces has no move", "W:W:B1,2", {}, 0},
      {"every piece that can capture lists its captures, row by row", "W:W22,24,K27:B18,19,K23",
       {"27-20", "22-15", "22-13"}, 1},
  };
  for (const PositionCase& c : cases) {
    SCOPED_TRACE(c.name);
    lay_out(c.position);
    generate_all();
    EXPECT_EQ(listed(), c.expected);
    EXPECT_EQ(moves.capture_found, c.capture_found);
  }
}

// An independent generator by coordinates, for comparison on random boards.
struct Reference {
  std::vector<std::pair<Square, int16_t>> moves;
  int captures;
};

// Walks the pieces by number and keeps steps and jumps apart, so that it can drop the steps at the
// end without depending on the scan order.
Reference reference_moves() {
  const int stride = geometry.stride;
  const Side side = position.side_to_move, enemy = opponent(side);
  std::vector<std::pair<Square, int16_t>> steps, jumps;
  auto inside = [&](int c, int r) { return c >= 1 && c <= variant.width && r >= 1 && r <= variant.height; };
  for (int n = 1; n <= geometry.playable_count; ++n) {
    const Square s = sq(n);
    const int16_t code = position.board[s];
    // A piece has a positive code, so the sign is tested before the side's bit; a negative number
    // could match by its bits alone.
    if (!(code > 0 && (code & side))) continue;
    const bool king = code & KING_BIT;
    const int forward = side == WHITE ? 1 : -1;
    // Forward means higher rows for White and lower rows for Black. Only a king goes on to the
    // backward pass.
    for (int dr : {forward, -forward}) {
      if (dr != forward && !king) continue;
      for (int dc : {-1, 1}) {
        const int c = column_of(s), r = row_of(s);
        if (!inside(c + dc, r + dr)) continue;
        const int16_t next = position.board[s + dr * stride + dc];
        if (next == EMPTY) {
          // A jump needs an enemy next to the piece, which a man may take only if it is no king,
          // and an empty landing square inside the border.
          steps.push_back({s, int16_t(dr * stride + dc)});
        } else if (next > 0 && (next & enemy) && (king || !(next & KING_BIT)) && inside(c + 2 * dc, r + 2 * dr) &&
                   position.board[s + 2 * (dr * stride + dc)] == EMPTY) {
          jumps.push_back({s, int16_t(2 * (dr * stride + dc))});
        }
      }
    }
  }
  // Capturing is compulsory: one possible jump anywhere removes every plain step.
  if (jumps.empty()) return {steps, 0};
  return {jumps, 1};
}

// Each playable square is filled with the given chance, by one of the four piece codes. The board
// is written directly, so count_pieces must follow, or the generator would work with the counts of
// the previous position.
void random_position(std::mt19937& rng, int fill_percent) {
  const int16_t codes[] = {BLACK_MAN, BLACK_KING, WHITE_MAN, WHITE_KING};
  for (int n = 1; n <= geometry.playable_count; ++n)
    position.board[sq(n)] = int(rng() % 100) < fill_percent ? codes[rng() % 4] : EMPTY;
  position.side_to_move = rng() % 2 ? WHITE : BLACK;
  count_pieces();
}

// Same moves as the reference on every variant; the scan may end early on
// an exact piece count and the count-only scan agrees with the list.
TEST_F(Generator, AgreesWithAReferenceOnRandomPositions) {
  // The fixed seed makes every run test the same positions, so the trial number in a failure
  // message is enough to find one again.
  std::mt19937 rng(12345);
  const int variants[][3] = {{8, 8, 1}, {8, 8, 0}, {10, 10, 1}, {4, 4, 1}, {5, 7, 0}, {9, 6, 1}, {7, 10, 0}};
  for (const auto& v : variants) {
    start_variant(v[0], v[1], v[2], 1);
    for (int trial = 0; trial < 400; ++trial) {
      // The fill runs from 20 to 79 percent, from open boards with many steps to crowded ones.
      random_position(rng, 20 + trial % 60);
      SCOPED_TRACE(testing::Message() << v[0] << "x" << v[1] << " corner " << v[2] << " trial " << trial);
      const Reference reference = reference_moves();
      auto expected = reference.moves;
      generate_all();
      auto actual = entries();
      // Kept in a local because the flag is cleared again before the count-only scan.
      const int16_t found = moves.capture_found;
      EXPECT_EQ(found, reference.captures);
      // The two generators may scan in different orders, so both lists are sorted. The unsorted
      // one is kept for the check of count_moves.
      std::sort(expected.begin(), expected.end());
      std::vector<std::pair<Square, int16_t>> sorted = actual;
      std::sort(sorted.begin(), sorted.end());
      ASSERT_EQ(sorted, expected);

      reset_move_lists();
      moves.capture_found = 0;
          EXPECT_EQ(count_moves(), int16_t(actual.size()));
      EXPECT_EQ(moves.capture_found, found);
      // With captures the count-only scan leaves the same list in the same order; without them it
      // returns the number of steps but stores none.
      if (found)
        EXPECT_EQ(entries(), actual) << "count_moves lists the captures";
      else
        EXPECT_EQ(moves.move_count, 0);
    }
  }
}

TEST_F(Generator, PieceQueries) {
  // The man on 22 can jump 18, while the king on 27 has three steps and no capture. Each query
  // looks at its own piece, so list_continuation still lists the king's steps although a capture
  // exists elsewhere.
  lay_out("W:W22,K27:B18,11");
  reset_move_lists();
  generate_piece_moves(sq(22));
  EXPECT_EQ(listed(), (Steps{"22-13"}));
  generate_piece_moves(sq(18));  // not a piece of the side to move
  EXPECT_EQ(moves.move_count, 0);
  EXPECT_EQ(moves.capture_found, 0);
  list_piece_captures(sq(27));
  EXPECT_EQ(moves.move_count, 0);  // the king has steps but no capture
  list_continuation(sq(27));
  EXPECT_EQ(listed(), (Steps{"27-23", "27-31", "27-30"}));
  EXPECT_EQ(moves.capture_found, 0);
}

// A nested list starts after its parent and gives the parent back unchanged.
TEST_F(Generator, NestedListsStackBehindTheirParent) {
  generate_all();
  const auto parent = entries();
  const int16_t* parent_start = moves.move_from;
  EXPECT_EQ(moves.move_count, 7);
  {
    NestedList list;
    EXPECT_EQ(moves.move_from, parent_start + 7);
    position.side_to_move = BLACK;
    moves.capture_found = 0;
    generate_moves();
    EXPECT_EQ(listed(), (Steps{"9-13", "10-14", "10-13", "11-15", "11-14", "12-16", "12-15"}));
    // A report of the parent in between gives the child's starts back.
    int16_t seen = 0;
    list.with_parent([&] { seen = moves.move_count; });
    EXPECT_EQ(seen, 7);
    EXPECT_EQ(moves.move_from, parent_start + 7);
  }
  EXPECT_EQ(moves.move_from, parent_start);
  EXPECT_EQ(entries(), parent);
}

// Collects the text shown and answers each poll with a nonzero key, so that a wait for a key can
// end.
struct OverflowScreen {
  static inline std::vector<std::string> texts;
  static void put_text(const char* text) { texts.push_back(text); }
  static int16_t poll_key() { return 32; }
};

// Full lists nested on each other, each with its capture values.
void stack_full_list(int level) {
  moves.move_count = MAX_LIST_LENGTH;
  const NestedList<true> list;
  if (level < 1000) stack_full_list(level + 1);
}

int stack_full_lists() {
  reset_move_lists();
  stack_full_list(0);
  return 1;
}

// Lists stacked past their regions stop the program instead of overwriting
// memory; the room holds the deepest search with the deepest walk on top.
TEST_F(Generator, StackedListsStopBeforeTheirRegionsEnd) {
  // Lists start at entry 1, so MAX_LEVELS + 1 full lists end at index (MAX_LEVELS + 1) *
  // MAX_LIST_LENGTH, and the array needs one element more.
  EXPECT_GE(MOVE_REGION_SIZE, (MAX_LEVELS + 1) * MAX_LIST_LENGTH + 1);
  board_display.put_text = OverflowScreen::put_text;
  board_display.poll_key = OverflowScreen::poll_key;
  OverflowScreen::texts.clear();
  EXPECT_EQ(pc::run_program(stack_full_lists), 0);
  EXPECT_EQ(OverflowScreen::texts, (std::vector<std::string>{MOVE_LIST_OVERFLOW}));
  EXPECT_LE(moves.move_base + MAX_LIST_LENGTH, MOVE_REGION_SIZE);
  reset_move_lists();
}

} // namespace
