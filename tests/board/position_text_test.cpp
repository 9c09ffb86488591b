#include <cstring>

#include "tests/board/board_fixture.h"

namespace {

using PositionText = BoardTest;

struct Faulty {
  const char* text;
  PositionFault fault;
  int at, number;  // compared where the fault names them
};

// Every fault names where it stands, and leaves the board, the side to move
// and the counts as they were.
TEST_F(PositionText, FaultsNameTheirPlaceAndChangeNothing) {
  const Faulty cases[] = {
      {"", PositionFault::NO_SIDE_TO_MOVE, 1, 0},
      {"X:W1", PositionFault::NO_SIDE_TO_MOVE, 1, 0},
      {"W:W21B9", PositionFault::NO_SECOND_COLON, 0, 0},
      {"W:X21", PositionFault::NO_LIST, 3, 0},
      {"W:W21:W22", PositionFault::SIDE_TWICE, 0, 0},
      {"W:W21,:B9", PositionFault::NO_NUMBER, 7, 0},
      {"W:WK:B9", PositionFault::NO_NUMBER, 5, 0},
      {"W:W33:B9", PositionFault::OUT_OF_RANGE, 0, 33},
      {"W:W0:B9", PositionFault::OUT_OF_RANGE, 0, 0},
      {"W:W99999:B9", PositionFault::OUT_OF_RANGE, 0, 9999},
      {"W:W21:B21", PositionFault::SQUARE_TWICE, 0, 21},
      {"W:W21:B9 ", PositionFault::TRAILING_TEXT, 9, 0},
      {"W:W1:B9", PositionFault::MAN_ON_CROWNING_ROW, 0, 1},
      {"B:W21:B30", PositionFault::MAN_ON_CROWNING_ROW, 0, 30},
      {"W:W21,22,23,24,25,26,27,28,29,30,31,32,K1,K2:B9", PositionFault::TOO_MANY_PIECES, 0, 14},
  };
  for (const Faulty& c : cases) {
    SCOPED_TRACE(c.text);
    Board before;
    std::memcpy(before, position.board, sizeof before);
    int16_t counts[6];
    std::memcpy(counts, position.piece_count, sizeof counts);
    const Side to_move = position.side_to_move;
    const PositionReading r = read_position(c.text, 13);
    EXPECT_EQ(int(r.fault), int(c.fault));
    if (c.at) {
      EXPECT_EQ(r.at, c.at);
    }
    if (c.number || c.fault == PositionFault::OUT_OF_RANGE) {
      EXPECT_EQ(r.number, c.number);
    }
    EXPECT_EQ(std::memcmp(before, position.board, sizeof before), 0);
    EXPECT_EQ(std::memcmp(counts, position.piece_count, sizeof counts), 0);
    EXPECT_EQ(position.side_to_move, to_move);
  }
}

TEST_F(PositionText, LaysOutPiecesSideAndCounts) {
  const PositionReading r = read_position("B:W21,K2:BK30,9,10", 12);
  ASSERT_EQ(int(r.fault), int(PositionFault::NONE));
  EXPECT_EQ(position.side_to_move, BLACK);
  EXPECT_EQ(position.board[sq(21)], WHITE_MAN);
  EXPECT_EQ(position.board[sq(2)], WHITE_KING);
  EXPECT_EQ(position.board[sq(30)], BLACK_KING);
  EXPECT_EQ(position.board[sq(9)], BLACK_MAN);
  EXPECT_EQ(position.board[sq(1)], EMPTY);  // the start's men are gone
  EXPECT_EQ(position.piece_count[WHITE_MAN], 1);
  EXPECT_EQ(position.piece_count[BLACK_MAN], 2);
  EXPECT_EQ(record.standard_start, 0);
  // Either list may be empty; a side alone is at its limit, not past it.
  EXPECT_EQ(int(read_position("W:W:B9", 12).fault), int(PositionFault::NONE));
  EXPECT_EQ(pieces_of(WHITE), 0);
  EXPECT_EQ(int(read_position("W:W21,22:B9", 2).fault), int(PositionFault::NONE));
  // The rules' tests may set a man on its crowning row.
  EXPECT_EQ(int(read_position("W:W1:B9", 12, true).fault), int(PositionFault::NONE));
}

} // namespace
