// The time budget, the deepening steps, the stops of the deepening loop, the
// keys after a root move and the hard limit, on the script clock.
#include <vector>

#include "tests/engine/engine_fixture.h"

namespace {

class TimeControlTest : public EngineTest {
 protected:
  void TearDown() override {
    pc::machine().set_poll_hook(nullptr);
    EngineTest::TearDown();
  }

  // The IQ levels of the iterations, as every root move's clock read sees them.
  std::vector<int16_t> levels;
  void watch_levels() {
    pc::machine().set_poll_hook([this](pc::PollKind kind) {
      if (kind != pc::PollKind::Ticks) return;
      if (levels.empty() || levels.back() != engine_settings.iq_level) levels.push_back(engine_settings.iq_level);
    });
  }

  // The computer's search with a time per move, without the book.
  void timed_search(int32_t seconds) {
    engine_settings.book_mode = 0;
    engine_settings.time_per_move = seconds;
    compute_time_budget();
    record.capture_pending = 0;
    start_search_clock();
    levels.clear();  // the start's clock read saw the level before the search
    prepare_search();
  }
};

TEST_F(TimeControlTest, BudgetAdaptsToTheTimeSavedOrLost) {
  struct Case { int32_t per_move; int16_t made; int32_t thought; Ticks budget; int32_t unit; };
  const Case cases[] = {
      {4, 0, 0, 72, 4},     // no adaptation on the first move
      {4, 1, 1, 76, 4},     // (4 - 1) x 2 + 36 = 42 tenths
      {4, 1, 100, 50, 2},   // overran: at least 0.7 times, 28 tenths
      {4, 5, 0, 138, 7},    // 76 tenths
      {4, 10, 0, 145, 8},   // at most twice the nominal time
      {1, 3, 5, 12, 0},     // 7 tenths: less than a whole second
      {0, 3, 5, 0, 0},      // no time control
      {10, 0, 0, 182, 10},
  };
  for (const Case& c : cases) {
    engine_settings.time_per_move = c.per_move;
    session.moves_made = c.made;
    session.thinking_seconds = c.thought;
    compute_time_budget();
    EXPECT_EQ(time_control.time_budget, c.budget) << c.per_move << " " << c.made << " " << c.thought;
    EXPECT_EQ(time_control.time_unit, c.unit) << c.per_move << " " << c.made << " " << c.thought;
  }
}

TEST_F(TimeControlTest, TestSearchStepsByTwentyUpToItsLevel) {
  struct Case { int16_t z; std::vector<int16_t> levels; };
  const Case cases[] = {{45, {10, 30, 46}}, {20, {10, 21}}, {10, {10}}, {70, {10, 30, 50, 70}}};
  watch_levels();
  for (const Case& c : cases) {
    setup_new_game();
    search = SearchState{};
    engine_settings.test_search = c.z;
    timed_search(10);
    EXPECT_EQ(levels, c.levels) << c.z;
    EXPECT_EQ(engine_settings.iq_level, c.levels.back()) << c.z;
    EXPECT_EQ(search.abort_state, SEARCHING) << c.z;
  }
}

TEST_F(TimeControlTest, DeepeningByTimeStepsFasterWhileLittleTimeIsUsed) {
  watch_levels();
  timed_search(4);
  ASSERT_GE(levels.size(), 3u);
  EXPECT_EQ(levels[0], 10);
  // The script clock moves a tick per clock read: 8 of 72 ticks (11 %) after
  // the first iteration (the loop's read and seven root moves) give a step
  // of 7 + 2 + 2 + 2 + 3 + 3 + 2.
  EXPECT_EQ(levels[1], 10 + 21);
  for (size_t k = 1; k < levels.size(); ++k) EXPECT_GE(levels[k] - levels[k - 1], 7) << k;
  EXPECT_EQ(engine_settings.iq_level, levels.back());
  EXPECT_GT(time_control.time_used_percent, 74);
}

TEST_F(TimeControlTest, AForcedWinEndsTheDeepening) {
  lay_out("W:W22,23:B19");
  watch_levels();
  timed_search(4);
  EXPECT_EQ(levels, std::vector<int16_t>{10});
  EXPECT_EQ(search.best_score[1], 31998);
}

TEST_F(TimeControlTest, ControlFStopsOnlyATimedSearch) {
  // Untimed: the key is read and dropped, the result is the search's own.
  engine_settings.iq_level = 20;
  search_root(20);
  const std::string untouched = best_move();
  const uint32_t positions = search.positions_evaluated;
  setup_new_game();
  search = SearchState{};
  reset_random();
  pc::machine().push_key(6, 0);
  search_root(20);
  EXPECT_EQ(best_move(), untouched);
  EXPECT_EQ(search.positions_evaluated, positions);
  EXPECT_EQ(pc::machine().keys_waiting(), 0u);
  // Timed: the search ends after the first root move, which is played.
  setup_new_game();
  search = SearchState{};
  watch_levels();
  pc::machine().push_key(6, 0);
  timed_search(4);
  EXPECT_EQ(search.abort_state, ABORT_BY_TIME);
  EXPECT_EQ(levels, std::vector<int16_t>{10});
  EXPECT_EQ(best_move(), "21-18");  // White's first listed move
}

TEST_F(TimeControlTest, EscapeLeavesNoMove) {
  pc::machine().push_key(27, 0);
  timed_search(4);
  EXPECT_EQ(search.abort_state, ABORT_BY_USER);
  EXPECT_EQ(search.killer_from[1], -1);
}

// ESC read after a root move that also ran past the hard limit: the search
// is abandoned, not ended with the best move, which ESC has just cleared.
TEST_F(TimeControlTest, EscapeWinsOverTheHardLimitAtTheSameRootMove) {
  engine_settings.time_per_move = 1;
  compute_time_budget();
  start_search_clock();
  while (read_clock() - time_control.search_start <= 43) {
  }
  reset_move_lists();
  generate_moves();
  search.frame[1].move_count = moves.move_count;
  pc::machine().push_key(27, 0);
  after_root_move(1);
  EXPECT_EQ(search.abort_state, ABORT_BY_USER);
  EXPECT_EQ(search.killer_from[1], -1);
}

// Inside the tree the clock is read every 4096 positions once an iteration
// has finished. A root move that runs past the hard limit's widest reach
// (the budget, and 43 ticks per second of time_unit) is cut short; one cut
// inside an iteration's first root move leaves the last iteration's move.
TEST_F(TimeControlTest, HardLimitHoldsInsideALongRootMove) {
  struct Case { bool first_root_move; };
  for (const Case c : {Case{true}, Case{false}}) {
    start_variant(10, 10, 1, 20);
    search = SearchState{};
    reset_random();
    // The first iteration's move, from a test search that stops after it.
    engine_settings.test_search = 10;
    timed_search(10);
    const std::string first_iteration = best_move();
    engine_settings.test_search = 0;
    setup_new_game();
    search = SearchState{};
    reset_random();
    // At the chosen clock read inside the tree 600 ticks pass: beyond the
    // budget of 182 and 43 x 10.
    bool jumped = false;
    Ticks jump_end = 0;
    pc::machine().set_poll_hook([&](pc::PollKind kind) {
      if (kind != pc::PollKind::Ticks || moves.ply == 1 || jumped) return;
      if ((search.frame[1].index == 1) != c.first_root_move) return;
      jumped = true;
      for (int k = 0; k < 600; ++k) pc::read_ticks();
      jump_end = Ticks(pc::read_ticks());
    });
    timed_search(10);
    pc::machine().set_poll_hook(nullptr);
    ASSERT_TRUE(jumped);
    EXPECT_EQ(search.abort_state, ABORT_BY_TIME);
    // The search ends at the clock read right after the jump.
    EXPECT_LE(read_clock() - jump_end, 3);
    const Square f = search.killer_from[1];
    ASSERT_GT(f, 0);
    if (c.first_root_move) {
      EXPECT_EQ(best_move(), first_iteration);
    }
    EXPECT_NE(is_legal_move(f, Square(f + search.killer_step[1])), 0);
  }
}

// A host that shares the program's thread (a browser page) gets turns inside
// the tree, where it can resume the search, and the search goes as without it.
TEST_F(TimeControlTest, ASingleThreadedHostGetsTurnsInTheTreeAndChangesNothing) {
  struct Run { std::string move; uint32_t positions; };
  auto run = [&] {
    start_variant(10, 10, 1, 20);
    search = SearchState{};
    reset_random();
    engine_settings.test_search = 130;
    // Time enough that the clock, read in the tree without the host's
    // polls, stops neither run.
    timed_search(600);
    engine_settings.test_search = 0;
    return Run{best_move(), search.positions_evaluated};
  };
  const Run alone = run();
  static int turns_in_tree = 0;
  turns_in_tree = 0;
  pc::SingleThreadHost host;
  host.yield_if_due = [] {
    if (moves.ply > 1) ++turns_in_tree;
  };
  host.rest = [](double, bool) {};
  pc::machine().set_single_thread_host(host);
  const Run hosted = run();
  pc::machine().set_single_thread_host({});
  EXPECT_GT(alone.positions, 50 * HOST_TURN_INTERVAL);
  EXPECT_GT(turns_in_tree, 0);
  EXPECT_EQ(hosted.move, alone.move);
  EXPECT_EQ(hosted.positions, alone.positions);
}

TEST_F(TimeControlTest, ClockInsideTheTreeStopsOnlyPastTheWidestLimit) {
  struct Case { Ticks budget; int32_t unit; int16_t armed; int passed; int16_t abort; };
  const Case cases[] = {
      {72, 4, 1, 100, SEARCHING},      // over the budget, within 4 x 43 = 172
      {72, 4, 1, 180, ABORT_BY_TIME},  // past both
      {72, 4, 0, 180, SEARCHING},      // no iteration finished yet
      {12, 0, 1, 14, ABORT_BY_TIME},   // under a second: the budget alone
      {0, 0, 1, 50, SEARCHING},        // no time control
  };
  for (const Case& c : cases) {
    search = SearchState{};
    time_control.time_budget = c.budget;
    time_control.time_unit = c.unit;
    time_control.search_start = read_clock();
    for (int k = 0; k < c.passed; ++k) read_clock();
    search.clock_armed = c.armed;
    search.positions_evaluated = 5000;
    check_clock_in_tree();
    EXPECT_EQ(search.abort_state, c.abort) << c.budget << " " << c.passed;
    EXPECT_EQ(search.next_clock_check, 5000u + CLOCK_CHECK_INTERVAL);
  }
}

} // namespace
