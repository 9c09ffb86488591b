// The node rules: win scores, the leaf test, the king endings, the ply
// limits, captures across plies and crowning; the killer and Doublegen.
#include <cstring>

#include "tests/engine/engine_fixture.h"

namespace {

class SearchTest : public EngineTest {};

TEST_F(SearchTest, WinScoresFollowThePly) {
  struct Case { const char* position; GameType type; int16_t ply; int16_t expected; const char* why; };
  const Case cases[] = {
      {"B:W18:B14", NORMAL, 2, -31998, "Black can take White's last piece"},
      {"W:W18:B14", NORMAL, 2, 31998, "White can take Black's last piece"},
      {"B:W18:B14", KAMIKAZI, 2, 31998, "suicide: taking the last piece loses"},
      {"W:W29:B22,25,26", NORMAL, 3, -31997, "White has no move"},
      {"B:W7,8,11:B4", NORMAL, 3, 31997, "Black has no move"},
      {"W:W29:B22,25,26", KAMIKAZI, 3, 31997, "suicide: no move wins"},
      {"W:WK22:BK11,5", KING_RACE, 2, 31998, "White owns a king, so does Black"},
      {"B:W22:BK11", KING_RACE, 4, -31996, "Black owns the only king"},
  };
  for (const Case& c : cases) {
    start_variant(8, 8, 1, 12, c.type);
    lay_out(c.position);
    EXPECT_EQ(search_node_at(c.ply, 0), c.expected) << c.why;
  }
}

TEST_F(SearchTest, LeafTestComesBeforeTheNoMoveTest) {
  lay_out("W:W29:B22,25,26");  // White has no move
  const int16_t leaf = search_node_at(3, 25);  // effort 25 > iq 20
  EXPECT_EQ(leaf, evaluate_here());
  EXPECT_NE(leaf, -31997);
  // The root is never a leaf, whatever the effort.
  EXPECT_EQ(search_node_at(1, 25), 1 - 32000);
}

// Black to move against a lone White piece (and the mirror), at ply 2 with
// iq 30: the rules start once 2 x effort > 30; two kings against a king
// only once 3 x effort > 60.
TEST_F(SearchTest, KingEndingsAgainstALonePiece) {
  engine_settings.iq_level = 30;
  struct Case { const char* position; int16_t effort; int16_t rules; int offset; const char* why; };
  constexpr int SEARCHED = 1;  // no rule: the node is searched
  const Case cases[] = {
      {"B:WK29:BK2,K3", 15, 1, SEARCHED, "2 x 15 is not above 30"},
      {"B:WK29:BK2,K3", 16, 1, SEARCHED, "two kings against a king: 3 x 16 is not above 60"},
      {"B:WK29:BK2,K3", 21, 1, -30, "two kings against a king"},
      {"B:WK29:BK2,K3,12", 21, 1, -30, "two kings and a man against a king"},
      {"B:W29:BK2,K3", 16, 1, -10000, "two kings against a man"},
      {"B:WK29:BK2,K3,K4", 16, 1, -10000, "three kings against a king"},
      {"W:WK29:BK2,K3", 21, 1, SEARCHED, "the lone side to move"},
      {"B:WK29:BK2,K3", 21, 0, SEARCHED, "rules off"},
      {"W:WK29,K30:BK2", 21, 1, 30, "mirror: two White kings against a king"},
      {"W:WK29,K30:B2", 16, 1, 10000, "mirror: two White kings against a man"},
  };
  for (const Case& c : cases) {
    engine_settings.endgame_rules = c.rules;
    lay_out(c.position);
    const int16_t static_score = evaluate_here();
    search.positions_evaluated = 0;
    const int16_t score = search_node_at(2, c.effort);
    if (c.offset == SEARCHED) {
      EXPECT_GT(search.positions_evaluated, 1u) << c.why;
    } else {
      EXPECT_EQ(search.positions_evaluated, 1u) << c.why;
      EXPECT_EQ(score, static_score + c.offset) << c.why;
    }
  }
}

TEST_F(SearchTest, NodeEffortGrowsWithTheMoves) {
  struct Case { int16_t moves; int16_t effort; };
  const Case cases[] = {{0, 0}, {1, 0}, {2, 6}, {5, 9}, {7, 11}, {8, 11}, {11, 11}, {12, 12},
                        {15, 12}, {16, 13}, {20, 14}};
  for (const Case& c : cases) EXPECT_EQ(node_effort(c.moves), c.effort) << c.moves;
}

// Every jump of a capture is a ply of its own with the same side moving; a
// man crowned by a jump stops there, though the king could jump on.
TEST_F(SearchTest, CapturesTakeOnePlyPerJumpAndCrowningEndsThem) {
  struct Case { const char* position; int16_t jumps; int16_t max_ply; const char* why; };
  const Case cases[] = {
      {"W:W32:B28,19,10,4", 3, 5, "three jumps at plies 2 to 4, then Black"},
      {"B:W26,27:B21", 1, 3, "crowned on 30, the king may not take 27"},
  };
  for (const Case& c : cases) {
    lay_out(c.position);
    search = SearchState{};
    search_node_at(2, 25);
    EXPECT_EQ(search.max_ply_reached, c.max_ply) << c.why;
    for (int j = 2; j < 2 + c.jumps; ++j) {
      const uint16_t step = search.best_line[2][j];
      ASSERT_NE(step, 0) << c.why << " jump " << j;
      // Each jump starts where the one before landed.
      if (j > 2) {
        EXPECT_EQ(step & 0xFF, search.best_line[2][j - 1] >> 8) << c.why;
      }
    }
    EXPECT_EQ(search.best_line[2][2 + c.jumps], 0) << c.why;
  }
}

// A node at the last ply, or one whose capture walk could pass the walk's
// last level, is scored where it stands instead of stopping the program.
TEST_F(SearchTest, NodesAtTheSharedPlyLimitAreLeaves) {
  lay_out("W:W22,23:B11,12");
  EXPECT_EQ(search_node_at(MAX_PLY, 0), evaluate_here());
  EXPECT_EQ(search.depth_guard_leaves, 1u);
  search = SearchState{};
  search_node_at(MAX_PLY - 1, 0);
  EXPECT_GT(search.depth_guard_leaves, 0u);
  EXPECT_EQ(search.max_ply_reached, MAX_PLY);
  // Two captures of a White man while nine Black pieces stand: a walk from
  // ply 60 could reach level 68.
  lay_out("W:W18,19:B14,1,2,3,4,5,6,7,8");
  search = SearchState{};
  EXPECT_EQ(search_node_at(MAX_PLY, 0), evaluate_here());
  EXPECT_EQ(search.depth_guard_leaves, 1u);
  // With eight the walk fits and the captures are searched.
  lay_out("W:W18,19:B14,1,2,3,4,5,6,7");
  search = SearchState{};
  search_node_at(MAX_PLY - 8, 100);
  EXPECT_EQ(search.depth_guard_leaves, 0u);
}

// Four king moves from 19 tie on flat tables, so the first one searched stays
// best: the killer (19-22, generated last) goes first at a node of four
// moves, but not at a node of two.
TEST_F(SearchTest, KillerGoesFirstOnlyAtNodesOfMoreThanTwoMoves) {
  struct Case { const char* position; int killer_from, killer_to; int16_t mode; const char* best; };
  const Case cases[] = {
      {"W:WK19:B1", 19, 22, 1, "19-22"},
      {"W:WK19:B1", 19, 22, 0, "19-15"},
      {"W:WK16:B1", 16, 20, 1, "16-12"},
  };
  for (const Case& c : cases) {
    engine_settings.killer_mode = c.mode;
    lay_out(c.position);
    search = SearchState{};
    search.killer_from[2] = sq(c.killer_from);
    search.killer_step[2] = int16_t(sq(c.killer_to) - sq(c.killer_from));
    search_node_at(2, 20, true);
    const Square f = search.killer_from[2];
    EXPECT_EQ(std::to_string(num(f)) + "-" + std::to_string(num(Square(f + search.killer_step[2]))), c.best)
        << c.position << " mode " << c.mode;
  }
}

TEST_F(SearchTest, DoubleGenerationChangesNothing) {
  struct Case { int width, height, corner, men; int16_t iq; };
  const Case cases[] = {{8, 8, 1, 12, 70}, {10, 10, 1, 20, 50}, {6, 6, 0, 6, 90}};
  for (const Case& c : cases) {
    uint32_t positions[2];
    std::string best[2];
    int16_t score[2];
    for (int16_t twice = 0; twice <= 1; ++twice) {
      start_variant(c.width, c.height, c.corner, c.men);
      engine_settings = EngineSettings{};
      engine_settings.double_generation = twice;
      reset_random();
      search_root(c.iq);
      positions[twice] = search.positions_evaluated;
      best[twice] = best_move();
      score[twice] = search.best_score[1];
    }
    EXPECT_GT(positions[0], 1000u);
    EXPECT_EQ(positions[1], positions[0]) << c.width;
    EXPECT_EQ(best[1], best[0]) << c.width;
    EXPECT_EQ(score[1], score[0]) << c.width;
  }
}

TEST_F(SearchTest, RootCapturesOfTheLastPieceAreSearchedAndTheFirstBestPlayed) {
  lay_out("W:W22,23:B19");
  search_root(20);
  EXPECT_EQ(best_move(), "22-15");
  EXPECT_EQ(search.best_score[1], 31998);
  EXPECT_GT(search.positions_evaluated, 0u);
}

// A search leaves the position, the counts and the root list as it found them.
TEST_F(SearchTest, SearchRestoresThePosition) {
  const char* positions[] = {"W:W21,22,23,24,K26,29:B5,7,9,10,K14,17", "B:W18,19,30:BK1,5,6,14"};
  for (const char* text : positions) {
    lay_out(text);
    Position before = position;
    search_root(80);
    EXPECT_EQ(std::memcmp(before.board, position.board, sizeof(Board)), 0) << text;
    EXPECT_EQ(before.side_to_move, position.side_to_move) << text;
    for (int code = BLACK_MAN; code <= WHITE_KING; ++code)
      EXPECT_EQ(before.piece_count[code], position.piece_count[code]) << text;
    EXPECT_EQ(moves.ply, 1) << text;
    EXPECT_EQ(moves.move_base, 0) << text;
    EXPECT_GT(search.positions_evaluated, 100u) << text;
  }
}

} // namespace
