// The writer: the tags of the variant and of the record's start, then the
// record's steps as moves, a capture of several pieces as one move with
// every landing square. The steps are followed on a board of the writer's
// own, to tell whose move each is and where a capture ends.
#include <cstdio>
#include <cstring>

#include "board/game_record.h"
#include "board/geometry.h"
#include "board/pdn.h"
#include "board/position_text.h"
#include "board/setup.h"
#include "board/step.h"

namespace {

inline constexpr int LINE_WIDTH = 79;

class Out {
 public:
  Out(char* out, size_t capacity) : out_(out), capacity_(capacity) {}
  void put(char c) {
    if (at_ < capacity_) out_[at_] = c;
    ++at_;
    column_ = c == '\n' ? 0 : column_ + 1;
  }
  void text(std::string_view s) {
    for (const char c : s) put(c);
  }
  // A word of the move text, on a new line when this one is full.
  void word(std::string_view s) {
    if (column_ > 0) put(column_ + 1 + int(s.size()) > LINE_WIDTH ? '\n' : ' ');
    text(s);
  }
  void tag(std::string_view name, std::string_view value) {
    put('[');
    text(name);
    text(" \"");
    for (const char c : value) {
      if (c == '"' || c == '\\') put('\\');
      put(c);
    }
    text("\"]\n");
  }
  // The bytes written, with a closing zero where there is room; 0 when
  // they did not fit.
  size_t finish() {
    if (at_ > capacity_) return 0;
    if (at_ < capacity_) out_[at_] = '\0';
    return at_;
  }
  int column() const { return column_; }

 private:
  char* out_;
  size_t capacity_;
  size_t at_ = 0;
  int column_ = 0;
};

constexpr const char* OWN_TAGS[] = {"GameType", "FEN", "SetUp", "Result", PDN_TAG_MEN, PDN_TAG_TYPE};

bool is_own_tag(const char* name) {
  for (const char* own : OWN_TAGS)
    if (std::strcmp(name, own) == 0) return true;
  return false;
}

bool standard_variant() {
  const VariantSettings& v = variant;
  return v.width == 8 && v.height == 8 && v.corner == 1 && v.men_per_side == 12 && v.game_type == NORMAL;
}

void write_tags(Out& out, const PdnTags& extra, PdnResult result) {
  char value[PDN_TAG_VALUE_BYTES];
  if (standard_variant()) {
    out.tag("GameType", "22");
  } else {
    std::snprintf(value, sizeof value, "22,W,%d,%d,N2,%d", variant.width, variant.height, variant.corner);
    out.tag("GameType", value);
    std::snprintf(value, sizeof value, "%d", variant.men_per_side);
    out.tag(PDN_TAG_MEN, value);
    if (variant.game_type != NORMAL) out.tag(PDN_TAG_TYPE, variant.game_type == KAMIKAZI ? "kamikazi" : "kingrace");
  }
  if (record.standard_start == 0 && write_position(record.start_position, record.start_side, value, sizeof value))
    out.tag("FEN", value);
  for (int i = 0; i < extra.count; ++i)
    if (!is_own_tag(extra.tag[i].name)) out.tag(extra.tag[i].name, extra.tag[i].value);
  out.tag("Result", pdn_result_text(result));
  out.put('\n');
}

bool is_jump(int16_t step) {
  const BoardGeometry& g = geometry;
  return step == g.jump_lower_left || step == g.jump_lower_right || step == g.jump_higher_left ||
         step == g.jump_higher_right;
}

// The moves of the record as they are written, one after the other.
class MoveText {
 public:
  MoveText(Out& out, PdnNoteSource notes, void* context) : out_(out), notes_(notes), context_(context) {}

  void start(Side first) {
    expected_ = first;
    black_first_ = first == BLACK;
  }
  void begin_move(Side owner, int16_t from_number) {
    finish_move();
    // A side that had no move passed its turn.
    if (owner != expected_) {
      ++ply_;
      expected_ = opponent(expected_);
      number_next_ = true;
    }
    // The move's number stands on the same line as the move.
    const int n = 1 + (ply_ + (black_first_ ? 1 : 0)) / 2;
    length_ = 0;
    if (owner == WHITE || number_next_)
      length_ = std::snprintf(move_, sizeof move_, owner == WHITE ? "%d. " : "%d... ", n);
    number_next_ = false;
    add_number(from_number);
    ++ply_;
    expected_ = opponent(owner);
    open_ = true;
  }
  int moves() const { return moves_; }
  void add_landing(bool jump, int16_t number) {
    move_[length_++] = jump ? 'x' : '-';
    add_number(number);
  }
  void finish_move() {
    if (!open_) return;
    open_ = false;
    ++moves_;
    PdnNote note;
    const bool noted = notes_ && notes_(moves_, note, context_);
    if (noted) {
      for (int i = 0; i < 2 && note.mark[i]; ++i) move_[length_++] = note.mark[i];
    }
    out_.word(std::string_view(move_, size_t(length_)));
    if (noted && note.comment[0]) {
      char comment[PDN_NOTE_BYTES + 2];
      int c = 0;
      comment[c++] = '{';
      for (int i = 0; i < PDN_NOTE_BYTES && note.comment[i]; ++i)
        if (note.comment[i] != '}') comment[c++] = note.comment[i];
      comment[c++] = '}';
      out_.word(std::string_view(comment, size_t(c)));
      number_next_ = true;
    }
  }

 private:
  void add_number(int16_t n) {
    if (n >= 10) move_[length_++] = char('0' + n / 10);
    move_[length_++] = char('0' + n % 10);
  }

  Out& out_;
  PdnNoteSource notes_;
  void* context_;
  Side expected_ = WHITE;
  bool black_first_ = false;
  bool number_next_ = true;
  bool open_ = false;
  int ply_ = 0;
  int moves_ = 0;
  // A move lists at most one square more than the pieces a side has.
  char move_[3 * (MAX_PLAYABLE + 2) + 16] = {};
  int length_ = 0;
};

Board start_board;

void lay_out_start() {
  if (record.standard_start == 0) {
    for (int i = 0; i < BOARD_SIZE; ++i) start_board[i] = record.start_position[i];
    return;
  }
  for (int i = 0; i < BOARD_SIZE; ++i) start_board[i] = OFF_BOARD;
  for (int n = 1; n <= geometry.playable_count; ++n) start_board[geometry.numbered_square[n]] = EMPTY;
  place_men(start_board);
}

// Returns the moves written.
int write_moves(Out& out, PdnNoteSource notes, void* context) {
  lay_out_start();
  int16_t* board = start_board;
  MoveText text(out, notes, context);
  text.start(record.standard_start ? WHITE : record.start_side);
  const int16_t* number = geometry.square_number;
  Square last_to = 0;
  Side last_owner = 0;
  bool goes_on = false;  // the last step was a jump after which the piece may jump on
  for (int16_t i = 1; i <= record.record_length; ++i) {
    const uint16_t word = record.game_record[i];
    const Square from = record_from(word), to = record_to(word);
    const int16_t mover = board[from];
    const Side owner = Side(mover & 6);
    const bool jump = is_jump(int16_t(to - from));
    if (!(goes_on && jump && from == last_to && owner == last_owner)) text.begin_move(owner, number[from]);
    text.add_landing(jump, number[to]);
    board[from] = EMPTY;
    board[to] = mover;
    if (jump) board[jumped_square(from, int16_t(to - from))] = EMPTY;
    // A man crowned by its jump stops there.
    const bool crowned = geometry.crown_row[to] == 1 && !(mover & KING_BIT);
    if (crowned) board[to] = int16_t(mover | KING_BIT);
    goes_on = jump && !crowned;
    last_to = to;
    last_owner = owner;
  }
  text.finish_move();
  return text.moves();
}

} // namespace

size_t pdn_write_game_noted(char* out, size_t capacity, const PdnTags& extra, PdnResult result, PdnNoteSource notes,
                            void* context) {
  Out o(out, capacity);
  write_tags(o, extra, result);
  write_moves(o, notes, context);
  o.word(pdn_result_text(result));
  o.put('\n');
  return o.finish();
}

size_t pdn_write_game(char* out, size_t capacity, const PdnTags& extra, PdnResult result) {
  return pdn_write_game_noted(out, capacity, extra, result, nullptr, nullptr);
}

int pdn_move_count() {
  Out nowhere(nullptr, 0);
  return write_moves(nowhere, nullptr, nullptr);
}
