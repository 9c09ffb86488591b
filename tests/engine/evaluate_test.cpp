// The static score: material, double corners, formations, the standard
// board's traps, the suicide game's reversal and the damping.
#include "tests/engine/engine_fixture.h"

namespace {

class EvaluateTest : public EngineTest {};

// Standard board numbers: the double corners are {29, 25} on row 1 and
// {4, 8} on row 8; the Black men below stay clear of every anchor.
TEST_F(EvaluateTest, ScoresPositions) {
  struct Case { const char* position; GameType type; int16_t expected; const char* why; };
  const Case cases[] = {
      {"W:WK26:B13,14,15,18", NORMAL, 118 - 448 + 70, "a king outside the double corners"},
      {"W:WK29:B13,14,15,18", NORMAL, 118 - 448 + 70 + 21, "a king in a double corner"},
      {"W:WK29,K8:B13,14,15,18", NORMAL, 232 - 448 + 110 + 42, "two kings in both double corners"},
      {"W:WK29:B13,14,15,18,25", NORMAL, 118 - 550 + 70, "the pair's other square taken"},
      {"W:W22,23,24,28:BK4,11", NORMAL, 448 - 232 - 70 - 21, "a Black king in a double corner"},
      {"W:W9:B2,4", NORMAL, 118 - 232 - 20 - 16, "Black's back corner men, one attacked"},
      {"W:W29,31,27,30:B18", NORMAL, 448 - 118 + 16 + 12, "White's back corner formation"},
      {"W:WK23:B24", NORMAL, 118 - 118 + 70 + 18, "a man trapped at the side"},
      {"W:WK23,32:B24", NORMAL, 232 - 118 + 70, "the trap guarded from the back row"},
      {"W:WK26:B13,14,15,18", KAMIKAZI, -(118 - 448 + 70) - 300, "suicide: reversed, White down to one piece"},
      {"W:W22,23:B13,14,15,18", KAMIKAZI, -(232 - 448), "suicide: reversed"},
  };
  for (const Case& c : cases) {
    start_variant(8, 8, 1, 12, c.type);
    lay_out(c.position);
    EXPECT_EQ(evaluate_here(), c.expected) << c.why;
  }
}

TEST_F(EvaluateTest, SuicideGameNegatesTheNormalScore) {
  const char* position = "W:W22,23,28:B5,7,13";
  lay_out(position);
  build_tables();
  search.positional_score = 7;
  const int16_t normal = evaluate();
  start_variant(8, 8, 1, 12, KAMIKAZI);
  lay_out(position);
  build_tables();
  search.positional_score = 7;
  EXPECT_EQ(normal, 342 - 342 + 7);
  EXPECT_EQ(evaluate(), -normal);
}

// With kings on both sides e - (e >> 2) keeps three quarters, rounding
// towards plus infinity for negative scores.
TEST_F(EvaluateTest, DampingWithKingsOnBothSides) {
  lay_out("W:WK19:BK14");
  build_tables();
  struct Case { int16_t positional; int16_t expected; };
  const Case cases[] = {{-1, 0}, {5, 4}, {-5, -3}, {0, 0}, {8, 6}, {-8, -6}};
  for (const Case& c : cases) {
    search.positional_score = c.positional;
    EXPECT_EQ(evaluate(), c.expected) << c.positional;
  }
  // With a king on one side only there is no damping.
  lay_out("W:WK19:B14");
  build_tables();
  search.positional_score = -5;
  EXPECT_EQ(evaluate(), 118 + 70 - 118 - 5);
}

TEST_F(EvaluateTest, CountsPositionsAndRecordsTheDeepestPly) {
  lay_out("W:W22:B11");
  build_tables();
  moves.ply = 7;
  evaluate();
  moves.ply = 3;
  evaluate();
  EXPECT_EQ(search.positions_evaluated, 2u);
  EXPECT_EQ(search.max_ply_reached, 7);
  EXPECT_EQ(search.eval_score, 0);
}

} // namespace
