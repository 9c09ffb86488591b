// The engine's display hooks: which calls a computer move makes, in which
// order and with what, and that the engine plays alike with no hook filled.
#include <string>
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace {

std::vector<std::string> calls;
// Ticks that each key poll lets pass, to make a search slow on the script clock.
int ticks_per_poll = 0;

void record_start() { calls.push_back("start"); }
void record_iteration() { calls.push_back("iq " + std::to_string(engine_settings.iq_level)); }
void record_root_move(int16_t i) { calls.push_back("root " + std::to_string(i)); }
void record_bad_book() { calls.push_back("bad book"); }
void record_no_move() { calls.push_back("none"); }
void record_give_up() { calls.push_back("give up"); }
void record_move(Square from, Square to, int32_t) {
  calls.push_back("move " + std::to_string(num(from)) + "-" + std::to_string(num(to)));
}
KeyCode record_key() {
  calls.push_back("key");
  for (int k = 0; k < ticks_per_poll; ++k) read_clock();
  return EngineTest::console_key();
}

class EngineDisplayTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    calls.clear();
    ticks_per_poll = 0;
    EngineDisplay& d = engine_display;
    d.move_started = record_start;
    d.iteration_started = record_iteration;
    d.root_move_searched = record_root_move;
    d.book_move_refused = record_bad_book;
    d.no_move = record_no_move;
    d.move_given_up = record_give_up;
    d.move_chosen = record_move;
    d.poll_key = record_key;
    engine_settings.book_mode = 0;
  }

  // What a deepening iteration at IQ iq calls when the search polls after
  // each of the root's moves and is drawn after those in `drawn`.
  static std::vector<std::string> iteration(int iq, int root_moves, const std::vector<int>& drawn) {
    std::vector<std::string> out{"iq " + std::to_string(iq)};
    for (int i = 1; i <= root_moves; ++i) {
      out.push_back("key");
      for (int d : drawn)
        if (d == i) out.push_back("root " + std::to_string(i));
    }
    return out;
  }
};

TEST_F(EngineDisplayTest, CallsOfAMoveWithoutASearch) {
  struct Case { const char* position; GameType type; std::vector<std::string> calls; };
  const Case cases[] = {
      {"W:W22:B18", NORMAL, {"start", "move 22-13"}},          // forced: no search, no key poll
      {"W:W29:B22,25,26", NORMAL, {"start", "none"}},          // White cannot move
      {"W:W22:BK11", KING_RACE, {"start", "none"}},            // a king stands
      {"W:W32,21:B28,19,10,4,12", NORMAL,                      // each jump reported; only one choice
       {"start", "move 32-23", "move 23-14", "move 14-5"}},
  };
  for (const Case& c : cases) {
    start_variant(8, 8, 1, 12, c.type);
    lay_out(c.position);
    calls.clear();
    engine_settings.time_per_move = 1;
    computer_move();
    EXPECT_EQ(calls, c.calls) << c.position;
  }
}

// Four root moves, searched at IQ 10 and 30: a fast search is drawn after the
// first and the last root move only, a slow one after every root move; the
// key is polled after each of them.
TEST_F(EngineDisplayTest, IterationsAndRootMovesOfATimedSearch) {
  struct Case { int ticks_per_poll; std::vector<int> drawn; };
  const Case cases[] = {{0, {1, 4}}, {20, {1, 2, 3, 4}}};
  for (const Case& c : cases) {
    setup_new_game();
    lay_out("W:W26,27:B1,2");
    list_legal_moves();
    ASSERT_EQ(moves.move_count, 4);
    calls.clear();
    ticks_per_poll = c.ticks_per_poll;
    engine_settings.time_per_move = 10;
    engine_settings.test_search = 30;
    computer_move();
    ASSERT_EQ(record.record_length, 1);
    const uint16_t played = record.game_record[1];
    std::vector<std::string> expected{"start"};
    for (int iq : {10, 30})
      for (const std::string& s : iteration(iq, 4, c.drawn)) expected.push_back(s);
    expected.push_back("move " + std::to_string(num(record_from(played))) + "-" +
                       std::to_string(num(record_to(played))));
    EXPECT_EQ(calls, expected) << c.ticks_per_poll;
  }
}

// ESC read by the poll after a book move, or after the first root move: the
// move is given up, and the pending ESC keys are polled away after it.
TEST_F(EngineDisplayTest, EscapeGivesUpAfterTheBookOrARootMove) {
  struct Case { int16_t book; std::vector<std::string> calls; };
  const Case cases[] = {
      {1, {"start", "key", "give up", "key", "key"}},
      {0, {"start", "iq 10", "key", "root 1", "give up", "key", "key"}},
  };
  for (const Case& c : cases) {
    setup_new_game();
    search = SearchState{};
    calls.clear();
    engine_settings.book_mode = c.book;
    engine_settings.time_per_move = 4;
    pc::machine().push_key(27, 0);
    pc::machine().push_key(27, 0);
    computer_move();
    EXPECT_EQ(calls, c.calls) << c.book;
    EXPECT_EQ(record.record_length, 0) << c.book;
  }
}

// Tools and tests run the engine with nothing filled in: it still finds and
// plays its moves, and where the clock has no say the same ones as with
// every hook recording.
TEST_F(EngineDisplayTest, EmptyHooksPlayTheSameMoves) {
  struct Case { const char* position; int16_t book; int32_t seconds; bool timed; };
  const Case cases[] = {
      {"W:W22:B18", 0, 1, false},
      {"W:W32,21:B28,19,10,4,12", 0, 1, false},
      {nullptr, 1, 1, false},  // the start: a book move
      {nullptr, 0, 0, false},  // the start, one pass without a time budget
      {nullptr, 0, 1, true},   // the start, searched by time: the clock may choose
  };
  const EngineDisplay recording = engine_display;
  for (const Case& c : cases) {
    std::vector<uint16_t> played[2];
    for (int run = 0; run < 2; ++run) {
      pc::MachineConfig config;
      config.clock = pc::ClockKind::Script;
      pc::machine().reset(config);
      reset_engine_state();
      if (run == 0) engine_display = recording;
      attach_path_table(pc::far_alloc(FAR_BLOCK_BYTES));
      reset_random();
      setup_new_game();
      if (c.position) lay_out(c.position);
      engine_settings.book_mode = c.book;
      engine_settings.time_per_move = c.seconds;
      if (c.seconds == 0) engine_settings.iq_level = 0;
      const Position before = position;
      computer_move();
      for (int i = 1; i <= record.record_length; ++i) played[run].push_back(record.game_record[i]);
      // The first step was legal where it was made.
      ASSERT_FALSE(played[run].empty()) << run;
      position = before;
      const uint16_t first = played[run][0];
      EXPECT_NE(is_legal_move(record_from(first), record_to(first)), 0) << run;
    }
    const char* what = c.position ? c.position : "start";
    if (!c.timed) {
      EXPECT_EQ(played[0], played[1]) << what << " book " << c.book << " seconds " << c.seconds;
    }
  }
}

} // namespace
