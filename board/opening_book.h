// Opening lines for the standard board, both sides, from the start position.
#pragma once

#include <cstdint>

// Word 0 unused; then lines of move words (from-number x 100 + to-number),
// each ended by 0; an empty line ends the book.
inline constexpr int OPENING_BOOK_WORDS = 111;
extern const int16_t opening_book[OPENING_BOOK_WORDS];

struct BookState {
  int16_t book_choice = 0;  // the last consultation's move word, 0 for none
};

extern BookState book;

// Sets book_choice to the next move of a line that the game so far follows,
// one of several picked at random; 0 off the book, on other variants and
// after an edited start.
void choose_book_move();
