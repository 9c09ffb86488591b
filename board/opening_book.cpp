/*
 * Picks a reply by following stored lines of play against the game record. Each line is compared
 * with the record from its first move; one that agrees with the whole record and still has a word
 * left offers that word. A random draw then decides whether the scan stops there or goes on to
 * look for another.
 */
#include "board/opening_book.h"

#include "board/game_record.h"
#include "board/geometry.h"
#include "board/random.h"

BookState book;

const int16_t opening_book[OPENING_BOOK_WORDS] = {
    0,
    2319, 0,
    2320, 0,
    2118, 0,
    2319, 1014, 1910, 514, 2823, 105, 0,
    2319, 1013, 2823, 1115, 3228, 1317, 1914, 1216, 2319, 0,
    2319, 1115, 2823, 1013, 3228, 1317, 1914, 1216, 2319, 0,
    2319, 1014, 1910, 514, 2420, 105, 2218, 0,
    2320, 1216, 2015, 1120, 2415, 1014, 0,
    2320, 1014, 2823, 1216, 2015, 0,
    2320, 1215, 2118, 1014, 2521, 0,
    2118, 1013, 2319, 510, 2823, 1317, 0,
    2118, 1014, 2521, 610, 2320, 1215, 0,
    2118, 1014, 2521, 510, 2320, 1419, 0,
    2218, 1014, 2320, 510, 2823, 0,
    2219, 1014, 1910, 514, 2319, 1423, 2819, 105, 0,
    2219, 1114, 0,
    2117, 1014, 2219, 510, 0,
    2420, 1216, 2824, 812, 0,
    0,
};

// 2319 splits into 23 and 19, the numbers of the two squares, which are packed as the record packs
// a step.
static uint16_t book_word_as_record(int16_t word) {
  const Square* numbered = geometry.numbered_square;
  return record_word(numbered[word / 100], numbered[word % 100]);
}

void choose_book_move() {
  book.book_choice = 0;
  if (variant.width != 8 || variant.height != 8 || variant.corner != 1 || variant.men_per_side != 12 ||
      variant.game_type != NORMAL || record.standard_start != 1)
    return;
  int i = 1;
  while (opening_book[i] != 0) {
    int j = 1;
    // A line's closing 0 converts to 0, which no record entry equals.
    while (j <= record.record_length && book_word_as_record(opening_book[i]) == record.game_record[j]) {
      ++i;
      ++j;
    }
    // Each later match replaces the choice, so the last one stands when no draw stops the scan.
    if (j > record.record_length && opening_book[i] != 0) {
      book.book_choice = opening_book[i];
      if (next_random() % 2 == 1) return;
    }
    while (opening_book[i] != 0) ++i;
    ++i;
  }
}
