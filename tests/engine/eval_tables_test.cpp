// Material and king values, the man and king square tables and their
// corrections.
#include "tests/engine/engine_fixture.h"

namespace {

class EvalTablesTest : public EngineTest {};

TEST_F(EvalTablesTest, MaterialAndKingValues) {
  build_material_tables();
  const EvalTables& t = eval_tables;
  struct Case { int n; int16_t material; int16_t king; };
  // The n-th piece adds 122 - 4n; two kings are worth 110, not the formula's 104.
  const Case cases[] = {{0, 0, 0},     {1, 118, 70},  {2, 232, 110}, {3, 342, 149}, {4, 448, 192},
                        {5, 550, 233}, {12, 1152, 464}, {31, 1798, 597}, {32, 1792, 584}};
  for (const Case& c : cases) {
    EXPECT_EQ(t.material_value[c.n], c.material) << c.n;
    EXPECT_EQ(t.king_bonus[c.n], c.king) << c.n;
  }
  EXPECT_LT(t.material_value[32], t.material_value[31]);
}

// Square (row 3, column 3) of the standard board: not on an edge, not in the
// middle; its man values follow the phase alone.
TEST_F(EvalTablesTest, PhaseTurnsTheMenTablesAtSixteenPieces) {
  struct Case { const char* position; int16_t phase; int16_t white_man; int16_t black_man; };
  const Case cases[] = {
      {"W:W21,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12", 100, 12, 5},
      {"W:W24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8", 70, 12, 5},  // 17 pieces
      {"W:W25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8", 66, 6, 12},     // 16 pieces
  };
  const Square s = square_at(3, 3);
  for (const Case& c : cases) {
    lay_out(c.position);
    build_tables();
    EXPECT_EQ(eval_tables.material_phase, c.phase) << c.position;
    EXPECT_EQ(eval_tables.white_man_value[s], c.white_man) << c.position;
    EXPECT_EQ(eval_tables.black_man_value[s], c.black_man) << c.position;
  }
}

// Row 1, column 7 of a 7 x 8 board is an edge square of a crowning row but no
// corner: empty it loses 2, occupied nothing.
TEST_F(EvalTablesTest, EmptyEdgeSquaresLoseValue) {
  start_variant(7, 8, 1, 10);
  const Square s = square_at(7, 1);
  ASSERT_NE(position.board[s], OFF_BOARD);
  build_tables();
  EXPECT_EQ(eval_tables.white_man_value[s], 16);
  EXPECT_EQ(eval_tables.black_man_value[s], 11);
  position.board[s] = EMPTY;
  build_tables();
  EXPECT_EQ(eval_tables.white_man_value[s], 14);
  EXPECT_EQ(eval_tables.black_man_value[s], 9);
  // A square in the middle of the edge column loses 1.
  const Square middle = square_at(1, 5);
  ASSERT_EQ(position.board[middle], EMPTY);
  EXPECT_EQ(eval_tables.white_man_value[middle], 2 * (8 + 1 - 5) - 1 - 1);
}

// On 8 x 7 with corner 0 the square (1, 1) is unplayable and keeps its zeros,
// while the corner (7, 8) and its neighbour (6, 7) are weakened.
TEST_F(EvalTablesTest, CornersAreWeakenedOnlyWherePlayable) {
  start_variant(8, 7, 0, 8);
  ASSERT_EQ(position.board[square_at(1, 1)], OFF_BOARD);
  build_tables();
  const EvalTables& t = eval_tables;
  const Square unplayable = square_at(1, 1);
  EXPECT_EQ(t.white_man_value[unplayable], 0);
  EXPECT_EQ(t.white_king_value[unplayable], 0);
  const Square corner = square_at(8, 7), inner = square_at(7, 6);
  EXPECT_EQ(t.white_man_value[corner], 7);
  EXPECT_EQ(t.black_man_value[corner], 10);
  EXPECT_EQ(t.white_king_value[corner], 3);
  EXPECT_EQ(t.black_king_value[corner], 3);
  EXPECT_EQ(t.white_king_value[inner], 10);
  EXPECT_EQ(t.black_king_value[inner], 10);
}

TEST_F(EvalTablesTest, KingRingsAndStandardBoardKingSquares) {
  build_tables();  // the standard start: no material balance, no nearness bonus
  const EvalTables& t = eval_tables;
  struct Case { int row, column; int16_t king; };
  const Case cases[] = {
      {4, 4, 17}, {5, 5, 17},  // the middle
      {3, 5, 16},              // one ring out
      {2, 6, 12}, {1, 5, 8},
      {1, 3, 6},  {3, 1, 6}, {6, 8, 6}, {8, 6, 6},    // avoided: 8 - 2
      {1, 7, 12}, {2, 8, 12}, {7, 1, 12}, {8, 2, 12},  // favoured: 8 + 4
      {1, 1, 3},  {2, 2, 10}, {8, 8, 3}, {7, 7, 10},   // corners
  };
  for (const Case& c : cases) {
    const Square s = square_at(c.column, c.row);
    EXPECT_EQ(t.white_king_value[s], c.king) << c.row << "," << c.column;
    EXPECT_EQ(t.black_king_value[s], c.king) << c.row << "," << c.column;
  }
  // The middle squares' men get one point more than the squares beside them.
  EXPECT_EQ(t.white_man_value[square_at(4, 4)], 2 * 5 + 1);
  EXPECT_EQ(add_king_square_bonus(square_at(4, 4), 3), 3);
  EXPECT_EQ(t.white_king_value[square_at(4, 4)], 20);
  EXPECT_EQ(t.black_king_value[square_at(4, 4)], 20);
}

TEST_F(EvalTablesTest, LeadingSideKingsWantToBeNearTheOtherSide) {
  // White leads; squares near the Black man give White's king 5 more.
  lay_out("W:WK22,23:B14");
  build_tables();
  const EvalTables& t = eval_tables;
  const Square near = square_at(4, 4);  // diagonal neighbour of 14 (5, 5)
  const Square far = square_at(2, 2);
  EXPECT_EQ(t.white_king_value[near], 17 + 5);
  EXPECT_EQ(t.black_king_value[near], 17);
  EXPECT_EQ(t.white_king_value[far], 10);
  // Two columns beside in the same row count, and so do two rows up or down.
  EXPECT_EQ(t.white_king_value[square_at(7, 5)], 12 + 5);
  EXPECT_EQ(t.white_king_value[square_at(5, 3)], 16 + 5);
}

} // namespace
