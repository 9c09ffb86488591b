// The game file reader on any bytes: every game of the text read on the
// rules. A refusal is one line of safe bytes naming its game and leaves the
// current game exactly as it was; a game read is written back, and the
// text written reads back as the same game.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "board/board.h"
#include "board/board_reset.h"
#include "board/pdn.h"
#include "board/position_text.h"

namespace {

struct Seen {
  VariantSettings variant;
  Position position;
  GameRecord record;
};

Seen seen() { return {variant, position, record}; }

// Compared over the variant's squares: a smaller board leaves the rest of
// the arrays as they were.
bool same(const Seen& a, const Seen& b) {
  if (std::memcmp(&a.variant, &b.variant, sizeof a.variant) != 0) return false;
  const size_t squares = sizeof(int16_t) * size_t((a.variant.height + 2) * (a.variant.width + 2));
  if (a.position.side_to_move != b.position.side_to_move) return false;
  if (std::memcmp(a.position.board, b.position.board, squares) != 0) return false;
  const GameRecord &p = a.record, &q = b.record;
  if (p.standard_start != q.standard_start || p.record_length != q.record_length ||
      p.capture_pending != q.capture_pending)
    return false;
  if (!p.standard_start && (p.start_side != q.start_side ||
                            std::memcmp(p.start_position, q.start_position, squares) != 0))
    return false;
  return std::memcmp(p.game_record + 1, q.game_record + 1, sizeof(uint16_t) * size_t(p.record_length)) == 0;
}

char written[64 * 1024];

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool ready = false;
  if (!ready) {
    reset_board_state();
    ready = true;
  }
  variant = VariantSettings{};
  setup_new_game();
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const int games = pdn_count_games(text);
  for (int g = 1; g <= games && g <= 4; ++g) {
    const Seen before = seen();
    PdnTags tags;
    PdnResult result = PdnResult::UNKNOWN;
    PdnError error;
    if (!pdn_read_game(text, g, tags, result, error)) {
      if (!same(before, seen())) std::abort();
      const size_t n = std::strlen(error.line);
      if (n == 0 || n >= sizeof error.line || std::strncmp(error.line, "game ", 5) != 0) std::abort();
      for (size_t i = 0; i < n; ++i)
        if (static_cast<unsigned char>(error.line[i]) < 0x20 || error.line[i] == 0x7F) std::abort();
      continue;
    }
    const Seen read = seen();
    const size_t n = pdn_write_game(written, sizeof written, tags, result);
    if (n == 0 || !same(read, seen())) std::abort();
    variant = VariantSettings{5, 5, 0, 3, KAMIKAZI};
    setup_new_game();
    PdnTags again;
    PdnResult result_again;
    if (!pdn_read_game(std::string_view(written, n), 1, again, result_again, error)) std::abort();
    // Steps past a full record are made but not kept, so not written.
    if (read.record.record_length == MAX_RECORD) continue;
    if (!same(read, seen()) || result_again != result) std::abort();
  }
  return 0;
}
