/*
 * Checks the opening book table and the random choice among its lines. The table starts at index 1
 * and holds moves as from * 100 + to; a zero ends each line and a second zero ends the table.
 * choose_book_move compares the recorded game with the lines and leaves its choice, or 0, in the
 * shared book, using draws from the shared random_generator. The tests therefore set or save the
 * generator's state before they call it.
 */
#include "tests/board/board_fixture.h"

namespace {

using Book = BoardTest;

// The next book choice with the generator set so that its first `even`
// draws are even and the following one odd: the choice is then the
// candidate at that position, or the last one.
int16_t choice_after_even_draws(int even) {
  for (uint32_t state = 1;; ++state) {
    random_generator.state = state;
    int run = 0;
    while (next_random() % 2 == 0) ++run;
    if (run != even) continue;
    // Counting the run has advanced the generator, so the state is put back for choose_book_move
    // to see the same draws.
    random_generator.state = state;
    choose_book_move();
    return book.book_choice;
  }
}

std::vector<int16_t> candidates(int count) {
  std::vector<int16_t> out;
  for (int even = 0; even < count; ++even) out.push_back(choice_after_even_draws(even));
  return out;
}

// Plays one complete move and passes the turn. A failed ASSERT here leaves only this helper; the
// calling test runs on.
void play(int from, int to) {
  ASSERT_EQ(make_move(sq(from), sq(to), 0), 0) << from << "-" << to;
  ASSERT_EQ(record.capture_pending, 0);
  position.side_to_move = opponent(position.side_to_move);
}

TEST_F(Book, EveryLineIsLegalFromTheStart) {
  int lines = 0, moves_in_book = 0;
  for (int i = 1; opening_book[i] != 0; ++i) {
    ++lines;
    setup_new_game();
    // The inner loop stops on the zero that ends the line, and the outer increment then steps to
    // the next line's first move.
    for (; opening_book[i] != 0; ++i) {
      SCOPED_TRACE(testing::Message() << "line " << lines << " move " << opening_book[i]);
      play(opening_book[i] / 100, opening_book[i] % 100);
      ++moves_in_book;
    }
  }
  EXPECT_EQ(lines, 18);
  EXPECT_EQ(moves_in_book, 91);
}

// All 18 lines match an empty record; each draw takes a line with
// probability one half.
TEST_F(Book, FirstMovesInLineOrder) {
  // There is one candidate per line, not per distinct move, so 2319 stands here five times and is
  // chosen more often.
  EXPECT_EQ(candidates(18), (std::vector<int16_t>{2319, 2320, 2118, 2319, 2319, 2319, 2319, 2320, 2320, 2320, 2118,
                                                  2118, 2118, 2218, 2219, 2219, 2117, 2420}));
}

TEST_F(Book, BlacksAnswersAfter23To19) {
  play(23, 19);
  EXPECT_EQ(candidates(5), (std::vector<int16_t>{1014, 1013, 1115, 1014, 1014}));
}

TEST_F(Book, TheChoiceDrawsOnceForEachCandidateSeen) {
  random_generator.state = 1;
  choose_book_move();
  RandomGenerator expected;
  int draws = 0;
  // Replays the expected draws: stop at the first odd one, or after 18. From state 1 the first
  // draw is 346, which is even, so at least a second one is needed.
  do ++draws;
  while ((expected.state = expected.state * 22695477u + 1u, ((expected.state >> 16) & 0x7FFF) % 2 == 0) &&
         draws < 18);
  EXPECT_EQ(random_generator.state, expected.state);
}

TEST_F(Book, NoChoiceOffTheBook) {
  play(23, 19);
  play(9, 13);  // not in any line
  const uint32_t state = random_generator.state;
  choose_book_move();
  EXPECT_EQ(book.book_choice, 0);
  // An unchanged state shows that no draw is made when no line matches.
  EXPECT_EQ(random_generator.state, state);

  setup_new_game();
  play(22, 19);
  play(11, 14);  // the end of line 16, and no other line goes this way
  choose_book_move();
  EXPECT_EQ(book.book_choice, 0);
}

TEST_F(Book, OnlyTheStandardGameFromItsStartUsesTheBook) {
  struct Case {
    const char* name;
    int width, height, corner, men;
    GameType type;
    bool edited;
  };
  const Case cases[] = {
      {"11 men", 8, 8, 1, 11, NORMAL, false},   {"corner 0", 8, 8, 0, 12, NORMAL, false},
      {"10 x 10", 10, 10, 1, 12, NORMAL, false}, {"8 x 9", 8, 9, 1, 12, NORMAL, false},
      {"suicide game", 8, 8, 1, 12, KAMIKAZI, false}, {"king race", 8, 8, 1, 12, KING_RACE, false},
      {"edited start", 8, 8, 1, 12, NORMAL, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    start_variant(c.width, c.height, c.corner, c.men, c.type);
    if (c.edited) record.standard_start = 0;
    // A stale choice that must be cleared to 0 even when the book is not consulted.
    book.book_choice = 1234;
    const uint32_t state = random_generator.state;
    choose_book_move();
    EXPECT_EQ(book.book_choice, 0);
    EXPECT_EQ(random_generator.state, state);
  }
  // The counterpart: the standard game does get a choice, so the zeros above come from the
  // variants.
  start_variant(8, 8, 1, 12);
  choose_book_move();
  EXPECT_NE(book.book_choice, 0);
}

TEST(Random, SequenceFromStateOneAndReset) {
  reset_random();
  uint64_t state = 1;
  for (int i = 0; i < 1000; ++i) {
    // The 64-bit product cannot overflow here, and the modulo gives the wrap-around of a 32-bit
    // state.
    state = (state * 22695477 + 1) % (uint64_t(1) << 32);
    ASSERT_EQ(next_random(), int16_t((state >> 16) % 32768)) << i;
  }
  reset_random();
  EXPECT_EQ(next_random(), 346);  // 22695478 >> 16
  EXPECT_EQ(random_generator.state, 22695478u);
}

} // namespace
