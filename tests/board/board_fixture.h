// Shared set-up for the rules' tests: a fresh machine, a chosen variant and
// positions written as "S:W<list>:B<list>" in the variant's square numbers
// (K before a number marks a king).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "board/board.h"
#include "board/board_reset.h"
#include "board/position_text.h"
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
  // Men may stand on their crowning row, as some rules' tests want.
  static void lay_out(const std::string& diagram) {
    const PositionReading r = read_position(diagram, MAX_PLAYABLE, true);
    ASSERT_EQ(int(r.fault), int(PositionFault::NONE)) << diagram << ": at " << r.at << ", number " << r.number;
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
    list_legal_moves();
    return listed();
  }
};

using Steps = std::vector<std::string>;
