#include <cstring>
#include <string>

#include "board/pdn.h"
#include "tests/board/board_fixture.h"

namespace {

using Pdn = BoardTest;

// A deterministic game of the rules: each complete move picked from the
// legal ones by a small generator; stops at the end of the game.
void play_moves(int count, uint32_t seed) {
  count_pieces();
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

// The game read back from `text` on a board set to something else first.
Game read_back(const std::string& text, PdnTags& tags, PdnResult& result) {
  BoardTest::start_variant(5, 5, 0, 3);
  PdnError error;
  EXPECT_TRUE(pdn_read_game(text, 1, tags, result, error)) << error.line << "\n" << text;
  return Game::current();
}

// The record restarts from the position on the board, as the editing keys
// restart it.
void restart_record_here() {
  save_start_position();
  record.start_side = position.side_to_move;
  record.standard_start = 0;
  record.record_length = 0;
}

std::string fen_of(std::initializer_list<std::pair<int, int>> white, std::initializer_list<std::pair<int, int>> black,
                   Side side, bool white_kings = false) {
  std::string text = side == WHITE ? "W" : "B";
  auto list = [&](char name, std::initializer_list<std::pair<int, int>> squares, bool kings) {
    text += ':';
    text += name;
    const char* comma = "";
    for (auto [c, r] : squares) {
      text += comma;
      if (kings) text += 'K';
      text += std::to_string(num(square_at(c, r)));
      comma = ",";
    }
  };
  list('W', white, white_kings);
  list('B', black, false);
  return text;
}

struct RoundTrip {
  int width, height, corner, men;
  GameType type;
  const char* start;  // an edited start, or nullptr for the variant's
  int moves;
  uint32_t seed;
  PdnResult result;
};

// Every variant's game comes back exactly: the variant, the record with its
// start, the position and the side to move, the result.
TEST_F(Pdn, GamesComeBackExactly) {
  const RoundTrip cases[] = {
      {8, 8, 1, 12, NORMAL, nullptr, 60, 1, PdnResult::WHITE_WINS},
      {8, 8, 1, 12, NORMAL, nullptr, 200, 2, PdnResult::DRAW},
      {8, 8, 0, 12, NORMAL, nullptr, 50, 3, PdnResult::BLACK_WINS},
      {4, 4, 1, 2, NORMAL, nullptr, 30, 4, PdnResult::UNKNOWN},
      {5, 7, 0, 5, KAMIKAZI, nullptr, 60, 5, PdnResult::UNKNOWN},
      {6, 10, 1, 12, KING_RACE, nullptr, 60, 6, PdnResult::UNKNOWN},
      {7, 5, 1, 6, NORMAL, nullptr, 60, 7, PdnResult::UNKNOWN},
      {8, 8, 1, 12, KAMIKAZI, nullptr, 80, 8, PdnResult::WHITE_WINS},
      {8, 8, 1, 9, KING_RACE, nullptr, 80, 9, PdnResult::UNKNOWN},
      {9, 6, 0, 8, NORMAL, nullptr, 60, 10, PdnResult::UNKNOWN},
      {10, 10, 1, 20, NORMAL, nullptr, 150, 11, PdnResult::UNKNOWN},
      {10, 4, 0, 5, KAMIKAZI, nullptr, 40, 12, PdnResult::UNKNOWN},
      {4, 10, 0, 8, KING_RACE, nullptr, 40, 13, PdnResult::UNKNOWN},
      // Edited starts, Black to move, kings among the pieces.
      {8, 8, 1, 12, NORMAL, "B:W21,22,K30,14:B9,10,K27,3", 40, 14, PdnResult::UNKNOWN},
      {10, 8, 0, 15, NORMAL, "W:W30,31,K1:B5,6,7,K40", 60, 15, PdnResult::UNKNOWN},
  };
  int several = 0;  // captures of several pieces written in the cases
  for (const RoundTrip& c : cases) {
    SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " corner " << c.corner << " seed " << c.seed);
    start_variant(c.width, c.height, c.corner, c.men, c.type);
    if (c.start) {
      lay_out(c.start);
      restart_record_here();
    }
    play_moves(c.moves, c.seed);
    const Game before = Game::current();
    ASSERT_GT(before.record_length, 0);
    const std::string text = write_current(c.result);
    EXPECT_TRUE(Game::current() == before) << "the writer changed the game";
    for (size_t at = text.find('x'); at != std::string::npos; at = text.find('x', at + 1)) {
      const size_t end = text.find_first_of(" \n", at);
      if (text.substr(at + 1, end - at - 1).find('x') != std::string::npos) ++several;
    }
    PdnTags tags;
    PdnResult result = PdnResult::UNKNOWN;
    const Game after = read_back(text, tags, result);
    EXPECT_TRUE(after == before) << text << "\nread back " << after.now;
    EXPECT_EQ(int(result), int(c.result));
    EXPECT_EQ(record.capture_pending, 0);
  }
  EXPECT_GT(several, 3) << "the games hold too few captures of several pieces";
}

// The 8 x 8 normal game is GameType 22 alone; the others carry the extended
// form and the program's own tags.
TEST_F(Pdn, TagsSayTheVariant) {
  struct Case {
    int width, height, corner, men;
    GameType type;
    const char* tags;
  };
  const Case cases[] = {
      {8, 8, 1, 12, NORMAL, "[GameType \"22\"]\n[Result"},
      {8, 8, 0, 12, NORMAL, "[GameType \"22,W,8,8,N2,0\"]\n[ZorbMen \"12\"]\n[Result"},
      {10, 6, 1, 7, KING_RACE, "[GameType \"22,W,10,6,N2,1\"]\n[ZorbMen \"7\"]\n[ZorbType \"kingrace\"]\n[Result"},
  };
  for (const Case& c : cases) {
    start_variant(c.width, c.height, c.corner, c.men, c.type);
    EXPECT_EQ(write_current().rfind(c.tags, 0), 0u) << write_current();
  }
}

// A full record (1997 steps) and the steps past it: the record comes back
// whole; the steps that were made but not recorded are not in the file.
TEST_F(Pdn, FullRecordComesBack) {
  start_variant(10, 10, 1, 20);
  lay_out("W:WK46:BK5");
  restart_record_here();
  const Square w[2] = {sq(46), sq(41)}, b[2] = {sq(5), sq(10)};
  for (int i = 0; i < MAX_RECORD; ++i) {
    const bool white = i % 2 == 0;
    const int k = (i / 2) % 2;
    ASSERT_EQ(make_move(white ? w[k] : b[k], white ? w[1 - k] : b[1 - k], 0), 0) << i;
    position.side_to_move = opponent(position.side_to_move);
  }
  ASSERT_EQ(record.record_length, MAX_RECORD);
  const Game before = Game::current();
  PdnTags tags;
  PdnResult result;
  const std::string text = write_current();
  EXPECT_TRUE(read_back(text, tags, result) == before);
}

// A side without a move passes its turn (the computer's move does that once
// the game is over), and a capture written only as far as it went stays
// under way: both come back as they were.
TEST_F(Pdn, PassesAndUnfinishedCapturesComeBack) {
  // White's man on (1,1) is blocked by two Black men; Black moves, and then
  // the man can jump.
  lay_out(fen_of({{1, 1}}, {{2, 2}, {3, 3}, {7, 7}}, WHITE));
  restart_record_here();
  position.side_to_move = BLACK;
  ASSERT_EQ(make_move(square_at(3, 3), square_at(4, 2), 0), 0);
  position.side_to_move = WHITE;
  ASSERT_EQ(make_move(square_at(1, 1), square_at(3, 3), 0), 0);
  position.side_to_move = BLACK;
  const Game passed = Game::current();
  PdnTags tags;
  PdnResult result;
  std::string text = write_current();
  EXPECT_NE(text.find("1... "), std::string::npos) << text;
  EXPECT_TRUE(read_back(text, tags, result) == passed) << text;

  // A man that can capture two men, stopped after the first.
  start_variant(8, 8, 1, 12);
  lay_out(fen_of({{1, 1}}, {{2, 2}, {4, 4}, {8, 8}}, WHITE));
  restart_record_here();
  ASSERT_EQ(make_move(square_at(1, 1), square_at(3, 3), 0), 0);
  ASSERT_EQ(record.capture_pending, 1);
  const Game half = Game::current();
  text = write_current();
  EXPECT_TRUE(read_back(text, tags, result) == half) << text;
  EXPECT_EQ(record.capture_pending, 1);
  EXPECT_EQ(is_legal_move(square_at(3, 3), square_at(5, 5)), 1) << "the capture goes on from where it stopped";
}

// A file in the form other programs write: several games, comments (also
// in tags' company and across lines), variations (nested), numeric
// annotations, move numbers against their moves, marks, captures written by
// their first and last squares, results in both scorings.
TEST_F(Pdn, FilesOfOtherProgramsRead) {
  const std::string text =
      "[Event \"Campionato\"]\n[Site \"Società Scacchistica\"]\n[White \"Rossi\"]\n[Black \"Bianchi\"]\n"
      "[Result \"1-0\"]\n[GameType \"22\"]\n\n"
      "1. 21-18 {una apertura} 12-15 2.23-19 (2. 18x11? (2. 18-14 {deeper}) 7x14) 8-12 3. 28-23 $1 15-20!\n"
      "4. 24x8?! { a short capture, and a comment over\n two lines } 11-14 ; to the end of the line 1-0\n"
      "5. 18x11 7x14 1-0\n\n"
      "[Event \"Second\"]\n[GameType \"22,W,8,8,N2,1\"]\n[FEN \"W:W27:B14,15,22,23\"]\n"
      "1. 27x18x11 {every landing: 27x11 matches two routes}\n  1... 15-19 0-2\n"
      "[Event \"Third\"] 1. 22-19 * \n"
      "1. 24-20 2-0\n";
  ASSERT_EQ(pdn_count_games(text), 4);
  struct Expect {
    int game;
    PdnResult result;
    const char* event;
    const char* start;  // nullptr: the 8 x 8 start
    std::vector<std::pair<int, int>> steps;
  };
  const Expect expect[] = {
      {1, PdnResult::WHITE_WINS, "Campionato", nullptr,
       {{21, 18}, {12, 15}, {23, 19}, {8, 12}, {28, 23}, {15, 20}, {24, 15}, {15, 8}, {11, 14}, {18, 11}, {7, 14}}},
      {2, PdnResult::BLACK_WINS, "Second", "W:W27:B14,15,22,23", {{27, 18}, {18, 11}, {15, 19}}},
      {3, PdnResult::UNKNOWN, "Third", nullptr, {{22, 19}}},
      {4, PdnResult::WHITE_WINS, nullptr, nullptr, {{24, 20}}},
  };
  for (const Expect& e : expect) {
    SCOPED_TRACE(e.game);
    // The same steps made with the rules, for the position to expect.
    start_variant(8, 8, 1, 12);
    if (e.start) lay_out(e.start);
    for (size_t i = 0; i < e.steps.size(); ++i) {
      ASSERT_EQ(make_move(sq(e.steps[i].first), sq(e.steps[i].second), 0), 0) << i;
      if (!record.capture_pending) position.side_to_move = opponent(position.side_to_move);
    }
    const std::string expected = Game::current().now;
    PdnTags tags;
    PdnResult result = PdnResult::UNKNOWN;
    PdnError error;
    ASSERT_TRUE(pdn_read_game(text, e.game, tags, result, error)) << error.line;
    EXPECT_EQ(record.record_length, int16_t(e.steps.size()));
    EXPECT_EQ(Game::current().now, expected);
    EXPECT_EQ(int(result), int(e.result));
    const char* event = tags.find("Event");
    EXPECT_STREQ(event ? event : "", e.event ? e.event : "");
    if (e.game == 1) {
      EXPECT_STREQ(tags.find("Site"), "Società Scacchistica");
    }
  }
}

// The same file in Latin-1 reads, its tag values handed on in UTF-8.
TEST_F(Pdn, LatinOneTagsComeInUtf8) {
  const std::string text = "[Site \"Societ\xE0\"]\n1. 22-19 *";
  PdnTags tags;
  PdnResult result;
  PdnError error;
  ASSERT_TRUE(pdn_read_game(text, 1, tags, result, error)) << error.line;
  EXPECT_STREQ(tags.find("Site"), "Societ\xC3\xA0");
}

struct Refusal {
  std::string text;
  int game;
  const char* says;  // a part of the error line
};

// Every refusal is one line naming the game (and the move or the line), in
// bytes safe for a terminal, and leaves the current game as it was.
TEST_F(Pdn, RefusalsSayWhereAndChangeNothing) {
  start_variant(8, 8, 1, 12);
  // A man with two routes over two men each, both ending on (4,6).
  const std::string ambiguous_start = "W:W27:B14,15,22,23";
  std::string huge(PDN_MAX_BYTES + 1, ' ');
  const Refusal cases[] = {
      {"1. 22-19 12-20 2. 21-18", 1, "game 1, move 1 (Black): 12-20 is not a legal move"},
      {"1. 22-19 * 1. 22-19 11-15 19x10", 2, "game 2, move 2 (White): 19x10 is not a legal move"},
      {"[FEN \"" + ambiguous_start + "\"]\n1. 27x11", 1, "27x11 matches several legal captures"},
      {"1. 22-19 11-15 2. 19x10x3", 1, "move 2 (White): 19x10x3 is not a legal move"},
      {"1. 22-19 11-15 2. 19-55", 1, "names a square that is not on this board"},
      {"[GameType \"20\"]\n1. 32-28", 1, "tag GameType \"20\": not Italian draughts (22)"},
      {"[GameType \"22,W,12,8,N2,1\"]", 1, "width and height are 4 to 10"},
      {"[GameType \"22,B,8,8,N2,1\"]", 1, "start with White"},
      {"[GameType \"22,W,8,8,A0,1\"]", 1, "only numbered squares"},
      {"[GameType \"22,W,8,8\"]", 1, "1 or 6 fields"},
      {"[ZorbMen \"17\"]", 1, "1 to 16 men"},
      {"[ZorbType \"suicide\"]", 1, "normal, kamikazi or kingrace"},
      {"[FEN \"W:W33:B1\"]", 1, "tag FEN \"W:W33:B1\": a square that is not on this board"},
      {"[FEN \"white to move\"]", 1, "not in the form"},
      {"[Result \"3-0\"]", 1, "tag Result \"3-0\""},
      {"[Event \"a\"]\n[Event \"b\"]", 1, "line 2: a tag given twice"},
      {"[Event \"not closed]\n1. 22-19", 1, "line 1: a tag value that is not closed"},
      {"[Event \"" + std::string(300, 'e') + "\"]", 1, "longer than 255 bytes"},
      {"1. 22-19 {a comment", 1, "a comment that is not closed"},
      {"1. 22-19 (11-15", 1, "a variation that is not closed"},
      {"1. e3-f4", 1, "line 1: unexpected text: \"e3-f4\""},
      {std::string("1. 22-19\n11-15 \x01 *", 18), 1, "line 2: a control byte, which no PDN text holds: \"\\x01\""},
      {std::string("[Event \"a\0b\"]", 13), 1, "a control byte"},
      {std::string("1. 22-19 {\x1b[31m red} *"), 1, "a control byte"},
      {"1. 22-19 *", 2, "game 2: no such game: the text holds 1"},
      {huge, 1, "more than the 4194304 read"},
      {"[GameType \"22,W,6,6,N2,1\"]\n[ZorbType \"kingrace\"]\n[FEN \"W:WK5:B1\"]\n1. 5-2", 1,
       "comes after the end of the game"},
  };
  for (const Refusal& c : cases) {
    SCOPED_TRACE(c.text.substr(0, 80));
    start_variant(6, 8, 0, 6, KAMIKAZI);
    play_moves(5, 3);
    const Game before = Game::current();
    PdnTags tags;
    PdnResult result = PdnResult::DRAW;
    PdnError error;
    EXPECT_FALSE(pdn_read_game(c.text, c.game, tags, result, error));
    EXPECT_NE(std::string(error.line).find(c.says), std::string::npos) << error.line;
    EXPECT_EQ(std::string(error.line).rfind("game ", 0), 0u) << error.line;
    for (const char* p = error.line; *p; ++p) EXPECT_GE(static_cast<unsigned char>(*p), 0x20) << error.line;
    EXPECT_TRUE(Game::current() == before);
    EXPECT_EQ(int(result), int(PdnResult::DRAW));
    EXPECT_EQ(tags.count, 0);
  }
}

// The writer says when the text does not fit, and a tag that no file can
// hold is refused when it is set.
TEST_F(Pdn, WriterAndTagsKeepTheirBounds) {
  play_moves(20, 5);
  char small[64];
  EXPECT_EQ(pdn_write_game(small, sizeof small, PdnTags{}, PdnResult::UNKNOWN), 0u);
  PdnTags tags;
  EXPECT_TRUE(tags.set("White", "Anna"));
  EXPECT_TRUE(tags.set("White", "Berta"));
  EXPECT_EQ(tags.count, 1);
  EXPECT_STREQ(tags.find("White"), "Berta");
  EXPECT_FALSE(tags.set("Bad name", "x"));
  EXPECT_FALSE(tags.set("Event", "two\nlines"));
  EXPECT_FALSE(tags.set("Event", std::string(PDN_TAG_VALUE_BYTES, 'e')));
  EXPECT_TRUE(tags.set("Event", "say \"hi\" \\ bye"));
  // The caller's own tags are written escaped and read back; tags the writer
  // owns are not written twice.
  EXPECT_TRUE(tags.set("GameType", "21"));
  static char text[16384];
  const size_t n = pdn_write_game(text, sizeof text, tags, PdnResult::UNKNOWN);
  ASSERT_GT(n, 0u);
  const std::string written(text, n);
  EXPECT_EQ(written.find("[GameType \"21"), std::string::npos) << written;
  PdnTags back;
  PdnResult result;
  read_back(written, back, result);
  EXPECT_STREQ(back.find("Event"), "say \"hi\" \\ bye");
  EXPECT_STREQ(back.find("White"), "Berta");
}

} // namespace
