// Shared set-up for the rules' tests: a fresh machine, a chosen variant and
// positions written as "S:W<list>:B<list>" in the variant's square numbers
// (K before a number marks a king).
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_reset.h"
#include "platform/machine.h"

inline Square sq(int number) { return geometry.numbered_square[number]; }
inline int num(Square square) { return geometry.square_number[square]; }

class BoardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    pc::MachineConfig config;
    config.clock = pc::ClockKind::Script;
    pc::machine().reset(config);
    reset_board_state();
    start_variant(8, 8, 1, 12);
  }

 public:
  static void start_variant(int width, int height, int corner, int men, GameType type = NORMAL) {
    variant = VariantSettings{int16_t(width), int16_t(height), int16_t(corner), int16_t(men), type};
    setup_new_game();
  }

  // Test positions are written by hand, so a slip fails the test at once.
  static void lay_out(const std::string& text) {
    for (int n = 1; n <= geometry.playable_count; ++n) position.board[geometry.numbered_square[n]] = EMPTY;
    position.side_to_move = text[0] == 'B' ? BLACK : WHITE;
    Side owner = WHITE;
    bool king = false;
    int number = -1;
    auto flush = [&] {
      if (number < 0) return;
      ASSERT_GE(number, 1) << text;
      ASSERT_LE(number, geometry.playable_count) << text;
      position.board[geometry.numbered_square[number]] = int16_t(owner | (king ? KING_BIT : 0));
      number = -1;
      king = false;
    };
    for (size_t i = 2; i < text.size(); ++i) {
      const char c = text[i];
      if (std::isdigit(static_cast<unsigned char>(c))) {
        number = (number < 0 ? 0 : number * 10) + (c - '0');
      } else {
        flush();
        if (c == 'K') king = true;
        else if (c == 'W' && text[i - 1] == ':') owner = WHITE;
        else if (c == 'B' && text[i - 1] == ':') owner = BLACK;
      }
    }
    flush();
    position.standard_start = 0;
    count_pieces();
  }

  // The current list as "from-to" in square numbers.
  static std::vector<std::string> listed() {
    std::vector<std::string> out;
    for (int i = 1; i <= moves.move_count; ++i) {
      const Square from = moves.move_from[i];
      out.push_back(std::to_string(num(from)) + "-" + std::to_string(num(Square(from + moves.move_step[i]))));
    }
    return out;
  }

  // All legal first steps of the side to move, as the referee filters them.
  static std::vector<std::string> legal_first_steps() {
    reset_move_lists();
    moves.capture_found = 0;
    moves.pieces_to_visit = -1;
    generate_moves();
    if (moves.capture_found) keep_best_captures();
    return listed();
  }
};

using Steps = std::vector<std::string>;
