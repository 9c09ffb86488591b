#include <cstring>
#include <string>

#include "board/pdn.h"
#include "tests/board/board_fixture.h"

namespace {

using Pdn = BoardTest;

// A deterministic game of the rules: each complete move picked from the
// legal ones by a small generator; stops at the end of the game.
void play_moves(int count, uint32_t seed) {
  for (int m = 0; m < count; ++m) {
    list_legal_moves();
    if (moves.move_count == 0 || game_winner(position.side_to_move, moves.move_count) != NO_WINNER) return;
    seed = seed * 1103515245u + 12345u;
    int16_t i = int16_t(1 + (seed >> 16) % uint32_t(moves.move_count));
    Square from = moves.move_from[i], to = Square(from + moves.move_step[i]);
    ASSERT_EQ(make_move(from, to, 0), 0);
    while (record.capture_pending) {
      is_legal_move(to, -1);
      seed = seed * 1103515245u + 12345u;
      i = int16_t(1 + (seed >> 16) % uint32_t(moves.move_count));
      from = to;
      to = Square(from + moves.move_step[i]);
      ASSERT_EQ(make_move(from, to, 0), 0);
    }
    position.side_to_move = opponent(position.side_to_move);
  }
}

// What a reading must bring back: the variant, the record with its start,
// the position and the side to move.
struct Game {
  VariantSettings variant;
  int16_t standard_start, record_length;
  Side start_side, side_to_move;
  std::string start, now;
  std::vector<uint16_t> steps;

  static Game current() {
    Game g{::variant, record.standard_start, record.record_length, record.start_side, position.side_to_move, "", "", {}};
    char text[400];
    if (!g.standard_start) {
      write_position(record.start_position, record.start_side, text, sizeof text);
      g.start = text;
    }
    write_position(position.board, position.side_to_move, text, sizeof text);
    g.now = text;
    g.steps.assign(record.game_record + 1, record.game_record + 1 + record.record_length);
    return g;
  }
  bool operator==(const Game& o) const {
    return std::memcmp(&variant, &o.variant, sizeof variant) == 0 && standard_start == o.standard_start &&
           record_length == o.record_length && (standard_start || start_side == o.start_side) &&
           side_to_move == o.side_to_move && start == o.start && now == o.now && steps == o.steps;
  }
};

std::string write_current(PdnResult result = PdnResult::UNKNOWN) {
  static char text[64 * 1024];
  const size_t n = pdn_write_game(text, sizeof text, PdnTags{}, result);
  EXPECT_GT(n, 0u);
  return std::string(text, n);
}

TEST_F(Pdn, Smoke) {
  play_moves(40, 7);
  const Game before = Game::current();
  const std::string text = write_current();
  std::printf("%s", text.c_str());
  start_variant(5, 5, 0, 3);
  PdnTags tags;
  PdnResult result;
  PdnError error;
  ASSERT_TRUE(pdn_read_game(text, 1, tags, result, error)) << error.line;
  const Game after = Game::current();
  EXPECT_TRUE(before == after) << before.now << " / " << after.now;
}

} // namespace
