// The generator on piece sets against today's square-by-square scans and
// capture walk (reference_scan.h) on random positions of every board size,
// both corners and every game type: the lists entry for entry and in order,
// capture_found, the count-only scan, the single-piece queries, the capture
// values and the precedence, and the complete-move counts.
#include <random>
#include <tuple>

#include "tests/board/board_fixture.h"
#include "tests/board/reference_scan.h"

namespace {

using GeneratorReference = BoardTest;

struct Listed {
  std::vector<std::tuple<Square, int16_t, int16_t>> entries;  // from, step, order
  int16_t capture_found;
  int16_t move_count;
  int16_t result;  // what count_moves returned
  bool operator==(const Listed&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Listed& l) {
  out << "captures " << l.capture_found << " count " << l.move_count << " result " << l.result << ":";
  for (auto [from, step, order] : l.entries) out << " " << num(from) << "/" << step << "/" << order;
  return out;
}

Listed taken(int16_t result = 0) {
  Listed l{{}, moves.capture_found, moves.move_count, result};
  for (int i = 1; i <= moves.move_count; ++i)
    l.entries.emplace_back(moves.move_from[i], moves.move_step[i], moves.move_order[i]);
  return l;
}

// A fresh list at the start of the regions; stale entries in it show a
// generator that does not write every field.
void start_list(int16_t captures_only) {
  reset_move_lists();
  for (int i = 0; i <= MAX_LIST_LENGTH; ++i) moves.move_order[i] = 77;
  moves.move_count = 0;
  moves.capture_found = captures_only;
}

// Half-filled boards give plenty of captures, kings give every direction;
// men may stand anywhere, their crowning row included.
void random_position(std::mt19937& rng) {
  const int16_t codes[] = {BLACK_MAN, BLACK_KING, WHITE_MAN, WHITE_KING};
  const int fill = 15 + int(rng() % 70);
  const int king_share = int(rng() % 4);  // quarters of the pieces that are kings
  for (int n = 1; n <= geometry.playable_count; ++n) {
    int16_t code = EMPTY;
    if (int(rng() % 100) < fill) code = codes[(rng() % 2) * 2 + (int(rng() % 4) < king_share ? 1 : 0)];
    position.board[sq(n)] = code;
  }
  position.side_to_move = rng() % 2 ? WHITE : BLACK;
  count_pieces();
}

// Every variant of board size and corner, with the game types in turn.
template <class Check>
void on_every_board(int positions, Check check) {
  std::mt19937 rng(20261222);
  int turn = 0;
  for (int width = MIN_BOARD_SIDE; width <= MAX_BOARD_SIDE; ++width)
    for (int height = MIN_BOARD_SIDE; height <= MAX_BOARD_SIDE; ++height)
      for (int corner = 0; corner <= 1; ++corner) {
        const GameType type = GameType(turn++ % 3);
        BoardTest::start_variant(width, height, corner, 1, type);
        for (int trial = 0; trial < positions; ++trial) {
          random_position(rng);
          SCOPED_TRACE(testing::Message() << width << "x" << height << " corner " << corner << " type " << type
                                          << " trial " << trial << (position.side_to_move == WHITE ? " white" : " black"));
          check();
          if (testing::Test::HasFatalFailure()) return;
        }
      }
}

TEST_F(GeneratorReference, ScansListTheSameEntriesInTheSameOrder) {
  int with_captures = 0, with_steps = 0;
  on_every_board(60, [&] {
    for (int16_t captures_only = 0; captures_only <= 1; ++captures_only) {
      SCOPED_TRACE(testing::Message() << "captures only " << captures_only);
      start_list(captures_only);
      reference_scan::generate_moves();
      const Listed expected = taken();
      if (!captures_only) (expected.capture_found ? with_captures : with_steps) += 1;

      start_list(captures_only);
      generate_moves();
      ASSERT_EQ(taken(), expected) << "generate_moves";
      start_list(captures_only);
      generate_moves_from_sets();
      ASSERT_EQ(taken(), expected) << "generate_moves_from_sets";

      start_list(captures_only);
      const int16_t counted = reference_scan::count_moves();
      const Listed expected_count = taken(counted);
      start_list(captures_only);
      ASSERT_EQ(taken(count_moves()), expected_count) << "count_moves";
      start_list(captures_only);
      ASSERT_EQ(taken(count_moves_from_sets()), expected_count) << "count_moves_from_sets";

      // The leaf query is the count-only scan without its count.
      if (!captures_only) {
        Listed want = expected_count;
        if (!want.capture_found) want.result = 0;
        start_list(0);
        list_captures_from_sets();
        ASSERT_EQ(taken(want.capture_found ? counted : 0), want) << "list_captures_from_sets";
      }
    }
  });
  // The random boards cover both kinds of list.
  EXPECT_GT(with_captures, 1000);
  EXPECT_GT(with_steps, 1000);
}

// After a jump the search and perft ask for the landing piece alone.
TEST_F(GeneratorReference, PieceQueriesMatch) {
  on_every_board(20, [&] {
    for (int n = 1; n <= geometry.playable_count; ++n) {
      const Square s = sq(n);
      SCOPED_TRACE(testing::Message() << "square " << n);
      start_list(0);
      reference_scan::generate_piece_moves(s);
      const Listed expected = taken();
      start_list(0);
      generate_piece_moves(s);
      ASSERT_EQ(taken(), expected) << "generate_piece_moves";
      if (!(position.board[s] & position.side_to_move)) continue;
      start_list(0);
      list_continuation(s);
      ASSERT_EQ(taken(), expected) << "list_continuation";
      start_list(0);
      list_further_jumps(s);
      ASSERT_EQ(taken(), (expected.capture_found ? expected : Listed{{}, 0, 0, 0})) << "list_further_jumps";
    }
    // Appending piece by piece, the way a scan builds its list: a jump
    // discards the steps listed before it, later steps are not listed.
    for (int16_t captures_only = 0; captures_only <= 1; ++captures_only) {
      start_list(captures_only);
      for (int n = geometry.playable_count; n >= 1; --n)
        if (position.board[sq(n)] & position.side_to_move) reference_scan::add_piece_moves(sq(n));
      const Listed expected = taken();
      start_list(captures_only);
      for (int n = geometry.playable_count; n >= 1; --n)
        if (position.board[sq(n)] & position.side_to_move) add_piece_moves(sq(n));
      ASSERT_EQ(taken(), expected) << "add_piece_moves, captures only " << captures_only;
    }
  });
}

// The capture values of every listed jump, the best value and the jumps
// kept, from a level in the middle of the search's plies.
TEST_F(GeneratorReference, CaptureValuesAndPrecedenceMatch) {
  int walked = 0;
  on_every_board(60, [&] {
    start_list(0);
    generate_moves();
    if (!moves.capture_found) return;
    ++walked;
    moves.ply = 9;
    Board before;
    std::copy(std::begin(position.board), std::end(position.board), std::begin(before));
    const Listed listed = taken();
    reset_capture_values();
    const int16_t expected_best = reference_scan::score_capture_sequences();
    const std::vector<int16_t> expected(moves.capture_value + 1, moves.capture_value + 1 + moves.move_count);
    reset_capture_values();
    ASSERT_EQ(score_capture_sequences(), expected_best);
    ASSERT_EQ(std::vector<int16_t>(moves.capture_value + 1, moves.capture_value + 1 + moves.move_count), expected);
    ASSERT_TRUE(std::equal(std::begin(before), std::end(before), std::begin(position.board)));
    ASSERT_EQ(taken(), listed);
    ASSERT_EQ(moves.ply, 9);

    Listed kept = listed;
    if (listed.entries.size() >= 2) {
      kept.entries.clear();
      for (size_t i = 0; i < expected.size(); ++i)
        if (expected[i] == expected_best) kept.entries.push_back(listed.entries[i]);
      kept.move_count = int16_t(kept.entries.size());
    }
    keep_best_captures();
    ASSERT_EQ(taken(), kept);
    moves.ply = 0;
  });
  EXPECT_GT(walked, 1000);
}

// Complete moves counted on the board with the reference: the referee's
// way, jump by jump, each further jump chosen again with the pieces taken so
// far removed, and a man crowned by a jump stopping there.
struct ReferenceCount {
  static void keep_best() {
    MoveList& m = moves;
    if (m.move_count < 2) return;
    reset_capture_values();
    const int16_t best = reference_scan::score_capture_sequences();
    int16_t kept = 0;
    for (int16_t i = 1; i <= m.move_count; ++i) {
      if (m.capture_value[i] != best) continue;
      ++kept;
      m.move_from[kept] = m.move_from[i];
      m.move_step[kept] = m.move_step[i];
    }
    m.move_count = kept;
  }

  static uint64_t node(int depth) {
    moves.capture_found = 0;
    reference_scan::generate_moves();
    if (moves.capture_found) keep_best();
    return listed(depth);
  }

  static uint64_t listed(int depth) {
    const bool captures = moves.capture_found != 0;
    const int16_t count = moves.move_count;
    uint64_t total = 0;
    for (int16_t i = 1; i <= count; ++i) total += move(moves.move_from[i], moves.move_step[i], captures, depth);
    return total;
  }

  // The step made as the search and perft make it; the rest reads the board.
  static uint64_t move(Square from, int16_t step, bool jump, int depth) {
    const MadeStep made = make_step(from, step, jump);
    const Square to = made.to;
    uint64_t total = 0;
    {
      const NestedList list;
      bool more = false;
      if (jump && !made.crowned) {
        moves.capture_found = 0;
        moves.move_count = 0;
        reference_scan::add_piece_moves(to);
        if (moves.capture_found) {
          keep_best();
          more = true;
          total = listed(depth);
        }
      }
      if (!more) {
        if (depth == 1) {
          total = 1;
        } else {
          position.side_to_move = opponent(position.side_to_move);
          total = node(depth - 1);
          position.side_to_move = opponent(position.side_to_move);
        }
      }
    }
    take_back_step(made);
    return total;
  }
};

TEST_F(GeneratorReference, CompleteMoveCountsMatch) {
  uint64_t positions = 0, routes = 0, several_jumps = 0;
  on_every_board(60, [&] {
    ++positions;
    reset_move_lists();
    const uint64_t one = ReferenceCount::node(1), two = ReferenceCount::node(2), three = ReferenceCount::node(3);
    routes += one;
    count_pieces();
    EXPECT_EQ(count_complete_moves(1), one);
    EXPECT_EQ(count_complete_moves(2), two);
    EXPECT_EQ(count_complete_moves(3), three);
    // Positions where a capture goes on after its first jump.
    moves.capture_found = 0;
    generate_moves();
    if (moves.capture_found && uint64_t(moves.move_count) != one) ++several_jumps;
  });
  EXPECT_GT(routes, 2 * positions);
  EXPECT_GT(several_jumps, positions / 50);
}

} // namespace
