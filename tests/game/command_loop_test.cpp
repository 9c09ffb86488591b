// The game's command loop: the cursor, the command rows and their order,
// auto-play, the switches, the menu, and leaving the game.
#include "game_fixture.h"

#include "game/menu.h"

namespace {

using namespace game_test;

// SetUp puts set_up back to its defaults before each test, so a board size, video kind or
// easy_computer setting made by one test cannot reach the next. Within a test, each play() starts
// a new game from set_up, and the tests lean on that when they run a longer script after a shorter
// one.
class CommandLoop : public ::testing::Test {
 protected:
  void SetUp() override { set_up = GameSetUp{}; }
};

TEST_F(CommandLoop, TheCursorStartsInTheMiddle) {
  // The start square is half of each dimension, rounded down: 5 x 7 gives 2,3 and 4 x 10 gives
  // 2,5.
  struct Case {
    int16_t width, height, x, y;
  } cases[] = {{8, 8, 4, 4}, {5, 7, 2, 3}, {10, 4, 5, 2}, {4, 10, 2, 5}};
  for (const Case& c : cases) {
    set_up.width = c.width;
    set_up.height = c.height;
    ASSERT_EQ(play("idle\n").error, "");
    EXPECT_EQ(session.cursor_x, c.x) << c.width << "x" << c.height;
    EXPECT_EQ(session.cursor_y, c.y) << c.width << "x" << c.height;
    EXPECT_EQ(session.two_player, 0);
  }
}

// From 4,4. On the turned board "8" is up on the screen, which is row + 1.
TEST_F(CommandLoop, CursorKeysMoveThePictureWayAndStopAtTheEdges) {
  // On the turned board left on the screen is column + 1 and up is row + 1, so "7" leads from 4,4
  // to 5,5. A diagonal step is taken whole or not at all: after four "8" the cursor stands on 4,8,
  // and "9" would need row 9, so the column stays 4 too.
  struct Case {
    bool inverted;
    std::vector<const char*> keys;
    int16_t x, y;
  } cases[] = {
      {true, {"8"}, 4, 5},
      {true, {"Up"}, 4, 5},
      {true, {"KP8"}, 4, 5},
      {true, {"2"}, 4, 3},
      {true, {"4"}, 5, 4},
      {true, {"Left"}, 5, 4},
      {true, {"6"}, 3, 4},
      {true, {"7"}, 5, 5},
      {true, {"Home"}, 5, 5},
      {true, {"9"}, 3, 5},
      {true, {"1"}, 5, 3},
      {true, {"3"}, 3, 3},
      {false, {"8"}, 4, 3},
      {false, {"4"}, 3, 4},
      {false, {"9"}, 5, 3},
      // The top row of the screen: "9" stays although "6" alone could go on.
      {true, {"8", "8", "8", "8", "9"}, 4, 8},
      {true, {"8", "8", "8", "8", "6"}, 3, 8},
      {true, {"6", "6", "6", "6", "6", "3"}, 1, 4},
      {false, {"8", "8", "8", "8", "7", "7"}, 4, 1},
      {true, {"4", "4", "4", "4", "4"}, 8, 4},
  };
  for (const Case& c : cases) {
    Script s;
    // The game starts with the board turned, so the cases that are not inverted need one F6 before
    // their keys.
    if (!c.inverted) s.key("F6");
    for (const char* k : c.keys) s.key(k);
    ASSERT_EQ(play(s.text).error, "");
    EXPECT_EQ(session.cursor_x, c.x) << c.keys.back() << " inverted " << c.inverted;
    EXPECT_EQ(session.cursor_y, c.y) << c.keys.back() << " inverted " << c.inverted;
  }
}

TEST_F(CommandLoop, ScanCodesAreTheCharactersOfTheSameValue) {
  // F1 has scan code 59, which is also the character code of ";", and the loop looks both up as
  // the same value. F10 with scan code 68 and "D" form the second such pair below.
  for (const char* key : {"F1", ";"}) {
    Script s;
    s.key(key);
    ASSERT_EQ(play(s.text).error, "");
    EXPECT_TRUE(contains(panel_row(frame(), 12), "Try THESE!")) << key;
    EXPECT_TRUE(contains(panel_row(frame(), 13), "Hit SPACE...")) << key;
  }
  for (const char* key : {"F10", "D"}) {
    Script s;
    s.key(key);
    ASSERT_EQ(play(s.text).error, "");
    EXPECT_TRUE(contains(screen_text(frame(), 1, 7, 80), "DRAUGHTS is traditionally played")) << key;
  }
}

TEST_F(CommandLoop, ShowMovesWaitsForSpaceThenClearsItsLines) {
  Script s;
  // The "a" falls into the wait for SPACE and must neither end it nor act as a command afterwards.
  s.keys({"F1", "a", "Space"});
  ASSERT_EQ(play(s.text).error, "");
  EXPECT_FALSE(contains(panel_row(frame(), 12), "Try THESE!"));
  EXPECT_EQ(session.cursor_x, 4);
}

TEST_F(CommandLoop, WithoutTheCursorEnterDoesNothingButAClickStillMoves) {
  Script s;
  // F5 switches to two players, so the move counted further down is the scripted one; F9 turns the
  // flashing cursor off, and with it Enter's power to select.
  s.key("F5").key("F9").cursor_to(1, 3).key("Enter");
  ASSERT_EQ(play(s.text).error, "");
  EXPECT_EQ(session.flashing_cursor, 0);
  EXPECT_EQ(at(1, 3), WHITE_MAN);
  EXPECT_EQ(record.record_length, 0);
  // The script's text grows, so the next play() runs the F5, F9 and Enter part again in a new game
  // before it clicks.
  s.click_select(1, 3);
  ASSERT_EQ(play(s.text).error, "");
  EXPECT_EQ(at(2, 4), WHITE_MAN);
  EXPECT_EQ(record.record_length, 1);
}

// A tap's press and release arrive together, between two reads of the
// mouse: the driver still reports the press once, so the square is chosen.
TEST_F(CommandLoop, AClickWhosePressAndReleaseComeTogetherSelects) {
  const std::string at_1_3 = click_square(1, 3);  // "click X Y\n"
  // Cuts "X Y" out of the click line: "click " takes 6 characters and the newline one more, so
  // "click 10 20\n" with its 12 characters leaves 5, "10 20".
  const std::string xy = at_1_3.substr(6, at_1_3.size() - 7);
  for (const std::string& tap : {at_1_3, "mouse " + xy + "\npress left\nrelease left\n"}) {
    Script s;
    // The man on 1,3 has a single step, to 2,4, so choosing its square is enough to play the move
    // and no target has to be given. The tap already ends its own line, so "wait 10" becomes the
    // next one.
    s.key("F5").line(tap + "wait 10").line("idle");
    ASSERT_EQ(play(s.text).error, "") << tap;
    EXPECT_EQ(at(2, 4), WHITE_MAN) << tap;
    EXPECT_EQ(at(1, 3), EMPTY) << tap;
    EXPECT_EQ(record.record_length, 1) << tap;
  }
}

// A click the loop could not see (the mouse turned off, the computer
// thinking) is not taken by a later read of the buttons: the square under
// the pointer is not chosen, the cursor stays where it was.
TEST_F(CommandLoop, AClickTheLoopDidNotSeeChoosesNothingLater) {
  const std::string on_1_3 = click_square(1, 3);
  const std::string away = "mouse " + click_square(2, 3).substr(6);
  struct Case {
    const char* name;
    int16_t men;
    std::string script;
  } cases[] = {
      {"mouse off, click, wait, mouse on", -1,
       "key Ctrl+T\nidle\n" + on_1_3 + "idle\nwait 5\n" + away + "key Ctrl+T\nidle\nwait 5\n"},
      {"mouse off, click, mouse on at once", -1, "key Ctrl+T\nidle\n" + on_1_3 + "key Ctrl+T\nidle\nwait 5\n"},
      // Eight men a side leave the opening book out; one second a move. The
      // click comes at the search's first look at the keyboard.
      {"a click while the computer thinks", 8,
       "idle\nkey -\nidle\nkey -\nidle\nkey -\nidle\nkey g\nframes 3\n" + on_1_3 + "idle\nwait 5\n"},
  };
  set_up.easy_computer = false;
  for (const Case& c : cases) {
    set_up.men = c.men;
    ASSERT_EQ(play(c.script).error, "") << c.name;
    EXPECT_EQ(mouse.mouse_enabled, 1) << c.name;
    EXPECT_EQ(session.cursor_x, 4) << c.name;
    EXPECT_EQ(session.cursor_y, 4) << c.name;
    EXPECT_FALSE(contains(panel_row(frame(), 20), "Select Direction")) << c.name;
  }
  // The same click with the mouse on and the program looking chooses.
  set_up.men = -1;
  ASSERT_EQ(play("idle\n" + on_1_3 + "idle\n").error, "");
  EXPECT_EQ(session.cursor_x, 1);
  EXPECT_EQ(session.cursor_y, 3);
}

TEST_F(CommandLoop, TimePerMoveStaysWithinZeroToTen) {
  set_up.easy_computer = false;
  struct Case {
    // The time starts at 4 seconds: one "+" gives 5, three "-" give 1, and eleven "+" would give
    // 15 but stop at 10. At 0 there is no time control and the IQ level drops from 20 to 0 with
    // it; further "-" presses change nothing.
    const char* key;
    int times;
    int32_t time;
    int16_t iq;
  } cases[] = {
      {"+", 11, 10, 20}, {"+", 1, 5, 20}, {"-", 3, 1, 20}, {"-", 4, 0, 0}, {"-", 6, 0, 0},
  };
  for (const Case& c : cases) {
    Script s;
    s.repeat(c.key, c.times);
    ASSERT_EQ(play(s.text).error, "");
    EXPECT_EQ(engine_settings.time_per_move, c.time) << c.key << " x" << c.times;
    EXPECT_EQ(engine_settings.iq_level, c.iq) << c.key << " x" << c.times;
    EXPECT_EQ(session.moves_made, 0);
  }
}

TEST_F(CommandLoop, XTakesTheOtherColourAndEmptiesTheRecord) {
  Script s;
  s.key("F5").select(3, 3).key("7").key("x");
  ASSERT_EQ(play(s.text).error, "");
  EXPECT_EQ(position.side_to_move, WHITE);  // Black was to move
  EXPECT_EQ(record.record_length, 0);
  EXPECT_EQ(record.standard_start, 0);
  EXPECT_TRUE(heard_nominal(1000));
  s.key("u");
  ASSERT_EQ(play(s.text).error, "");
  EXPECT_EQ(at(4, 4), WHITE_MAN);
  EXPECT_EQ(at(3, 3), EMPTY);
  EXPECT_EQ(position.side_to_move, WHITE);
}

TEST_F(CommandLoop, TheEditingKeysRestartTheRecordWithoutChangingTheSide) {
  for (const char* key : {"k", "e", "w", "b", "W", "B"}) {
    Script s;
    s.key("F5").select(3, 3).key("7").key(key);
    ASSERT_EQ(play(s.text).error, "") << key;
    EXPECT_EQ(record.record_length, 0) << key;
    EXPECT_EQ(position.side_to_move, BLACK) << key;
    EXPECT_EQ(record.start_side, BLACK) << key;
    EXPECT_EQ(at(4, 4), WHITE_MAN) << key;
  }
}

TEST_F(CommandLoop, F2WithoutALegalMoveShowsTheResultAndSwapsTheSide) {
  // The white man's only diagonal neighbour holds a black man and the square behind that one is
  // taken as well, so there is neither a step nor a jump. The turn still passes to Black, although
  // no move enters the record.
  const Layout blocked = {{
      "........",
      "........",
      "........",
      "........",
      "........",
      "..b.....",
      ".b......",
      "w.......",
  }};
  Script s;
  s.key("F2");
  ASSERT_EQ(play_from(blocked, s.text).error, "");
  EXPECT_TRUE(contains(panel_row(frame(), 12), "Black Wins!")) << panel_row(frame(), 12);
  EXPECT_EQ(position.side_to_move, BLACK);
  EXPECT_EQ(record.record_length, 0);
}

TEST_F(CommandLoop, F2AndGMakeTheComputerTakeTheTurn) {
  // "<" has character code 60, the scan code of F2, so it reaches the same command.
  for (const char* key : {"F2", "g", "<"}) {
    ASSERT_EQ(play(Script().key(key).text).error, "") << key;
    EXPECT_EQ(record.record_length, 1) << key;
    EXPECT_EQ(position.side_to_move, BLACK) << key;
    EXPECT_EQ(session.moves_made, 1) << key;
  }
}

TEST_F(CommandLoop, EscEndsAutoPlayAndASecondEscLeavesTheGame) {
  set_up.easy_computer = false;
  engine_settings.time_per_move = 1;
  const std::string auto_then_esc = "key F3\nwait 40\nkey Esc\nidle\n";
  RunResult run = play(auto_then_esc);
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.status, 0);  // still in the game at the script's end
  EXPECT_EQ(session.auto_play, 0);
  EXPECT_GT(record.record_length, 0);
  // The whole script runs again with one more ESC: the first is used up by ending auto-play, and
  // only the second leaves the game.
  run = play(auto_then_esc + "key Esc\nidle\n");
  EXPECT_EQ(run.status, GAME_LEFT);
  EXPECT_EQ(session.last_key, 27);
}

TEST_F(CommandLoop, AutoPlayRunsUntilTheGameEnds) {
  // The small board lets the game finish within the scripted wait. No key is pressed after F3, so
  // auto_play has to be cleared by the end of the game itself.
  set_up.width = 6;
  set_up.height = 6;
  RunResult run = play("key F3\nwait 2000\nidle\n");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(session.auto_play, 0);
  EXPECT_TRUE(contains(panel_row(frame(), 12), " Wins!")) << panel_row(frame(), 12);
  EXPECT_GT(record.record_length, 4);
}

TEST_F(CommandLoop, LeavingTheGame) {
  struct Case {
    const char* key;
    int16_t last_key;
  } cases[] = {{"Esc", 27}, {"Ctrl+C", 3}};
  for (const Case& c : cases) {
    const RunResult run = play(Script().key(c.key).text);
    EXPECT_EQ(run.status, GAME_LEFT) << c.key;
    EXPECT_EQ(session.last_key, c.last_key) << c.key;
  }
}

TEST_F(CommandLoop, SwitchesToggle) {
  // The flag points at the global that play() sets, and "once" is its value after a single press:
  // 0 for switches that start on, nonzero for those that start off.
  struct Case {
    const char* key;
    int16_t* flag;
    int16_t once;
  } cases[] = {
      {"F5", &session.two_player, 1},       {"F7", &devices.sound_enabled, 0},
      {"F6", &session.board_inverted, 0},   {"F9", &session.flashing_cursor, 0},
      {"m", &display.alt_colours, 16},      {"Ctrl+B", &time_control.best_line_on, 1},
      {"Ctrl+T", &mouse.mouse_enabled, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(play(Script().key(c.key).text).error, "") << c.key;
    EXPECT_EQ(*c.flag, c.once) << c.key;
    // Copied because the next play() overwrites the flag. That run starts afresh and presses
    // twice, so the value must differ from the one after a single press.
    const int16_t once = *c.flag;
    ASSERT_EQ(play(Script().key(c.key).key(c.key).text).error, "") << c.key;
    EXPECT_NE(*c.flag, once) << c.key << " twice";
  }
}

TEST_F(CommandLoop, BestLineMessageOnTheBottomRow) {
  ASSERT_EQ(play(Script().key("Ctrl+B").text).error, "");
  EXPECT_TRUE(contains(screen_text(frame(), 1, 30, 40), "Best-line ON. (CTRL-B disables)"));
}

TEST_F(CommandLoop, CtrlTDoesNothingWithoutAMouse) {
  pc::HeadlessOptions options;
  options.mouse = false;
  ASSERT_EQ(play(Script().key("Ctrl+T").text, options).error, "");
  // Without a mouse the flag starts at 0, so a toggle would show here as a nonzero value.
  EXPECT_EQ(mouse.mouse_enabled, 0);
  EXPECT_EQ(mouse.mouse_present, 0);
}

// "." waits until a key on VGA, which it takes; an extended key's scan code
// still reaches the loop. On CGA and EGA it does nothing.
TEST_F(CommandLoop, BoardNumbersOnlyOnVga) {
  // The cursor starts in row 4, so y = 4 means the key after "." was swallowed, and y = 5 that the
  // loop still moved the cursor up.
  struct Case {
    VideoMode kind;
    const char* next;
    int16_t y;
  } cases[] = {{VGA, "8", 4}, {VGA, "Up", 5}, {CGA, "8", 5}, {EGA, "8", 5}};
  for (const Case& c : cases) {
    set_up.kind = c.kind;
    ASSERT_EQ(play(Script().key(".").key(c.next).text).error, "");
    EXPECT_EQ(session.cursor_y, c.y) << int(c.kind) << " " << c.next;
  }
}

TEST_F(CommandLoop, InformationPagesReturnToTheBoardInItsColours) {
  ASSERT_EQ(play("idle\n").error, "");
  const pc::Frame before = frame();
  // Notice, two advertising pages, the offer page (ESC leads on here), the
  // free-typing page (ESC), then the board.
  ASSERT_EQ(play(Script().key("*").keys({"Space", "Space", "Space", "Esc", "Esc"}).text).error, "");
  const pc::Frame after = frame();
  EXPECT_EQ(after.mode, pc::MODE_VGA_HI);
  for (int k = 0; k < 16; ++k) EXPECT_EQ(after.rgb[k], before.rgb[k]) << "colour " << k;
  // The cursor's square flashes with the tick count, so it is left out.
  int cx, cy;
  square_pixel(session.cursor_x, session.cursor_y, cx, cy);
  // The cell width counts units of eight pixels, hence 4 times it for half a square, while the
  // height is in pixels.
  const int half_w = 4 * sprites.cell_width, half_h = sprites.cell_height / 2;
  // Takes the frame by value, so blanking the cursor's square leaves the two captured frames as
  // they were.
  auto without_cursor = [&](pc::Frame f) {
    for (int y = cy - half_h; y < cy + half_h; ++y)
      for (int x = cx - half_w; x < cx + half_w; ++x) f.pixels[size_t(y) * 640 + size_t(x)] = 0;
    return f.pixels;
  };
  EXPECT_EQ(without_cursor(after), without_cursor(before));
}

// ---- the pull-down menu ------------------------------------------------------

std::string hold_right_at(int x, int y) {
  // Opens the menu at a fixed point and waits before moving the pointer. The right button is still
  // held at the end; a caller that wants a choice made has to add the release.
  return "mouse 40 40\npress right\nwait 2\nmouse " + std::to_string(x) + " " + std::to_string(y) + "\nwait 2\n";
}

TEST_F(CommandLoop, TheMenuMarksTheItemUnderThePointer) {
  // Text rows are 16 pixels high and item n covers the pixels from 16n on: y = 60 gives 60 / 16 =
  // 3. The row above item 1 (y = 8), the column x = 161 and the last line, y = 143, mark nothing,
  // though 143 / 16 would still be 8.
  struct Case {
    int x, y;
    int marked;  // item, 0 for none
  } cases[] = {
      {40, 20, 1}, {40, 60, 3}, {150, 130, 8}, {40, 16 * 9 - 1, 0}, {161, 60, 0}, {40, 8, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(play(hold_right_at(c.x, c.y)).error, "");
    const pc::Frame f = frame();
    for (int item = 1; item <= 8; ++item) {
      EXPECT_EQ(screen_text(f, 2, item + 1, 1), item == c.marked ? "*" : " ") << c.x << "," << c.y << " item " << item;
      // The labels lie 21 characters apart in one string, of which the first 18 are compared; item
      // 8 starts at 7 x 21 = 147.
      std::string label(MENU_ITEMS + (item - 1) * 21, 18);
      EXPECT_EQ(screen_text(f, 3, item + 1, 18), label);
    }
  }
  // Moving on moves the mark.
  ASSERT_EQ(play(hold_right_at(40, 20) + "mouse 40 100\nwait 2\n").error, "");
  EXPECT_EQ(screen_text(frame(), 2, 2, 1), " ");
  EXPECT_EQ(screen_text(frame(), 2, 7, 1), "*");
}

TEST_F(CommandLoop, MenuChoices) {
  // Q U I T leaves the game with "q".
  RunResult run = play(hold_right_at(40, 8 * 16 + 4) + "release right\nwait 2\nidle\n");
  // The choice is made by the release: y = 8 x 16 + 4 lies four pixels inside item 8. The later
  // runs aim at items 3 and 5 in the same way.
  EXPECT_EQ(run.status, GAME_LEFT);
  EXPECT_EQ(session.last_key, 'q');
  // Computer Go plays the side to move.
  run = play(hold_right_at(40, 3 * 16 + 4) + "release right\nwait 5\nidle\n");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(record.record_length, 1);
  EXPECT_EQ(position.side_to_move, BLACK);
  // 2 Player Mode, then released outside the items: nothing more.
  run = play(hold_right_at(40, 5 * 16 + 4) + "release right\nwait 2\n" + hold_right_at(300, 300) +
             "release right\nwait 2\nidle\n");
  ASSERT_EQ(run.error, "");
  // The menu was opened a second time and released at 300,300; the switch still standing at 1
  // shows that this chose nothing.
  EXPECT_EQ(session.two_player, 1);
  EXPECT_EQ(record.record_length, 0);
  // The box is gone and the board under it is drawn again.
  ASSERT_EQ(play("idle\n").error, "");
  const pc::Frame plain = frame();
  ASSERT_EQ(play(hold_right_at(300, 300) + "release right\nwait 2\nidle\n").error, "");
  const pc::Frame after_menu = frame();
  // These 200 x 200 pixels hold the whole menu box but end just before the flashing cursor's
  // square, which begins at x = 8 + 4 x 48 = 200.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      ASSERT_EQ(after_menu.pixels[size_t(y * 640 + x)], plain.pixels[size_t(y * 640 + x)]) << x << "," << y;
}

TEST_F(CommandLoop, BothButtonsTogetherDoNothing) {
  int x = 0, y = 0;
  // Over square 1,3 (a man with one step) of the turned 8 by 8 board.
  x = 8 + (9 - 1 - 1) * 48 + 24;
  // Squares are 48 pixels wide, the board begins at 8,18 and column 1 is on the right, so the
  // centre of 1,3 is x = 8 + 336 + 24 = 368, y = 18 + 240 + 24 = 282.
  y = 18 + (9 - 3 - 1) * 48 + 24;
  const std::string both = "mouse " + std::to_string(x) + " " + std::to_string(y) +
                           "\npress left\npress right\nwait 3\n";
  ASSERT_EQ(play(both).error, "");
  // With both buttons still down the menu's first label must not be on the screen. The second run
  // adds the releases, which must not count as a click on the man either.
  EXPECT_NE(screen_text(frame(), 3, 2, 18), " Help Screen (F10)");
  ASSERT_EQ(play(both + "release left\nrelease right\nwait 3\nidle\n").error, "");
  EXPECT_EQ(session.cursor_x, 4);
  EXPECT_EQ(session.cursor_y, 4);
  EXPECT_EQ(at(1, 3), WHITE_MAN);
  EXPECT_EQ(record.record_length, 0);
}

TEST(CommandKeys, LookupByTheLowEightBits) {
  // The index is the command's place in the key table, and -1 means no command. 256 + '1' is 305,
  // whose low eight bits are 49, '1' again; -1 becomes 255, which has no entry.
  EXPECT_EQ(command_index('1'), 0);
  EXPECT_EQ(command_index('I'), 15);
  EXPECT_EQ(command_index('D'), 53);
  EXPECT_EQ(command_index(13), 54);
  EXPECT_EQ(command_index(19), 58);
  EXPECT_EQ(command_index(0), -1);
  EXPECT_EQ(command_index(-1), -1);
  EXPECT_EQ(command_index('5'), -1);
  EXPECT_EQ(command_index(256 + '1'), 0);
}

} // namespace
