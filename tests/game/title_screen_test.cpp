// The variant selection screen: its keys and limits, the settings line, the
// ways to leave it, and the click still held from the screen before.
#include "game_fixture.h"

#include "game/title_screen.h"

namespace {

using namespace game_test;

// Read by title_entry on every run, so a test picks the display by setting it before on_title.
inline VideoMode title_kind = VGA;

// Every run starts from a reset game, and the video mode is stored before set_graphics_mode is
// called. GAME_LEFT is returned only once title_screen itself returns, so that status means the
// player left the screen.
int title_entry() {
  reset_game_state();
  install_board_display();
  mouse_reset();
  display.video_mode = title_kind;
  set_graphics_mode();
  title_screen();
  return GAME_LEFT;
}

RunResult on_title(const std::string& script) { return run_script(title_entry, script); }

// The row is counted from the bottom by the current row count, so the same helper serves the VGA
// and the CGA runs.
std::string variant_line() { return screen_text(frame(), 6, screen.screen_rows - 4, 72); }

class TitleScreen : public ::testing::Test {
 protected:
  // The settings line test ends with CGA selected; this keeps that choice out of the next test.
  void SetUp() override { title_kind = VGA; }
};

TEST_F(TitleScreen, KeysChangeTheVariantWithinItsLimits) {
  // Expected values start from the defaults: 8 by 8, 12 men, corner 1, NORMAL. The scan-code row
  // works because ";", "<" and "=" have the codes 59, 60 and 61, the scan codes of F1, F2 and F3:
  // corner 0, KAMIKAZI, width 7 with 10 men, then "-" leaves 9.
  struct Case {
    const char* what;
    std::vector<const char*> keys;
    int16_t width, height, men, corner;
    GameType type;
  } cases[] = {
      {"F3 at width 4", {"F3", "F3", "F3", "F3", "F3"}, 4, 8, 6, 1, NORMAL},
      {"F4 at width 10", {"F4", "F4", "F4"}, 10, 8, 15, 1, NORMAL},
      {"F4 from 8", {"F4"}, 9, 8, 13, 1, NORMAL},
      {"F5 then F6", {"F5", "F5", "F6"}, 8, 7, 8, 1, NORMAL},
      {"F5 at height 4", {"F5", "F5", "F5", "F5", "F5"}, 8, 4, 4, 1, NORMAL},
      {"+ stops at 16", {"+", "+", "+", "+", "+", "+"}, 8, 8, 16, 1, NORMAL},
      {"- stops at 1", std::vector<const char*>(13, "-"), 8, 8, 1, 1, NORMAL},
      {"a size change resets the men", {"+", "+", "+", "+", "F6"}, 8, 9, 12, 1, NORMAL},
      {"F1 once", {"F1"}, 8, 8, 12, 0, NORMAL},
      {"F1 twice", {"F1", "F1"}, 8, 8, 12, 1, NORMAL},
      {"F2 once", {"F2"}, 8, 8, 12, 1, KAMIKAZI},
      {"F2 twice", {"F2", "F2"}, 8, 8, 12, 1, KING_RACE},
      {"F2 three times", {"F2", "F2", "F2"}, 8, 8, 12, 1, NORMAL},
      {"scan-code characters", {";", "<", "=", "-"}, 7, 8, 9, 0, KAMIKAZI},
      {"keys without a meaning", {"a", "Enter", "1", "Up"}, 8, 8, 12, 1, NORMAL},
  };
  for (const Case& c : cases) {
    Script s;
    for (const char* k : c.keys) s.key(k);
    // Stops at a failed script, since the globals checked below would then not belong to this
    // case.
    ASSERT_EQ(on_title(s.text).error, "") << c.what;
    EXPECT_EQ(variant.width, c.width) << c.what;
    EXPECT_EQ(variant.height, c.height) << c.what;
    EXPECT_EQ(variant.men_per_side, c.men) << c.what;
    EXPECT_EQ(variant.corner, c.corner) << c.what;
    EXPECT_EQ(variant.game_type, c.type) << c.what;
  }
}

TEST_F(TitleScreen, TheSettingsLineShowsEveryValueBeforeItsKeys) {
  struct Case {
    std::vector<const char*> keys;
    const char* line;
  } cases[] = {
      {{}, " Corn:1 (F1) Normal   (F2) Width:8 (F3/F4) Up:8 (F5/F6) Men:12 (+/-)  "},
      {{"F1", "F2"}, " Corn:0 (F1) Kamikazi (F2) Width:8 (F3/F4) Up:8 (F5/F6) Men:12 (+/-)  "},
      {{"F2", "F2", "F3"}, " Corn:1 (F1) KingRace (F2) Width:7 (F3/F4) Up:8 (F5/F6) Men:10 (+/-)  "},
      // Two-digit sizes take the leading space.
      {{"F4", "F4"}, "Corn:1 (F1) Normal   (F2) Width:10 (F3/F4) Up:8 (F5/F6) Men:15 (+/-)  "},
      {{"F6", "F6", "F5"}, " Corn:1 (F1) Normal   (F2) Width:8 (F3/F4) Up:9 (F5/F6) Men:12 (+/-)  "},
  };
  for (VideoMode kind : {VGA, CGA}) {
    title_kind = kind;
    for (const Case& c : cases) {
      Script s;
      for (const char* k : c.keys) s.key(k);
      // A case without keys has an empty script, so it idles once to get the screen drawn.
      ASSERT_EQ(on_title(s.text.empty() ? "idle\n" : s.text).error, "");
      // Compares only the length of the expected text, 70 of the 72 characters read.
      EXPECT_EQ(variant_line().substr(0, std::string(c.line).size()), c.line) << int(kind);
    }
  }
}

TEST_F(TitleScreen, WaysToLeave) {
  // The keys leave their character codes in last_key; a left click leaves 32, the same as Space.
  struct Case {
    const char* script;
    int16_t last_key;
  } cases[] = {
      {"key Space\nidle\n", 32},
      {"key Esc\nidle\n", 27},
      {"key Ctrl+C\nidle\n", 3},
      {"idle\nclick 320 100\nwait 2\n", 32},
  };
  for (const Case& c : cases) {
    const RunResult run = on_title(c.script);
    EXPECT_EQ(run.status, GAME_LEFT) << c.script;
    EXPECT_EQ(session.last_key, c.last_key) << c.script;
  }
}

TEST_F(TitleScreen, PlayOrEscLoadsTheBoardSetButCtrlCDoesNot) {
  ASSERT_EQ(on_title("key Space\nidle\n").status, GAME_LEFT);
  EXPECT_EQ(sprites.cell_height, 48);  // the VGA board set for 8 by 8
  ASSERT_EQ(on_title("key Ctrl+C\nidle\n").status, GAME_LEFT);
  // The first run left 48 here, so this also shows that the second run replaced that set.
  EXPECT_NE(sprites.cell_height, 48);  // still the decoration tiles
}

TEST_F(TitleScreen, AClickHeldFromBeforeIsNotTaken) {
  // Held while the screen is drawn, then released and clicked again.
  RunResult run = on_title("mouse 320 100\npress left\nwait 20\n");
  // Status 0 means the script ran out with title_screen still running.
  EXPECT_EQ(run.status, 0);  // still waiting
  run = on_title("mouse 320 100\npress left\nwait 20\nrelease left\nwait 5\npress left\nwait 5\n");
  EXPECT_EQ(run.status, GAME_LEFT);
  EXPECT_EQ(session.last_key, 32);
  // The right button or both buttons play nothing.
  run = on_title("idle\nmouse 320 100\npress right\nwait 5\npress left\nwait 5\n");
  // The left button goes down while the right is still held, which covers both buttons together.
  EXPECT_EQ(run.status, 0);
}

TEST_F(TitleScreen, F10ShowsTheHelpAndComesBack) {
  // The help uses up all three Spaces: one reaching the title screen would start play and end the
  // run with GAME_LEFT. F4 then widens 8 to 9, which proves the title screen has the keys again.
  RunResult run = on_title("key F10\nidle\nkey Space\nidle\nkey Space\nidle\nkey Space\nidle\nkey F4\nidle\n");
  ASSERT_EQ(run.error, "");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(variant.width, 9);
  EXPECT_TRUE(contains(variant_line(), "Width:9"));
}

TEST_F(TitleScreen, TheBorderKeepsChanging) {
  ASSERT_EQ(on_title("idle\n").error, "");
  const pc::Frame first = frame();
  // Both runs start from the same reset and differ only in the wait, so a changed picture comes
  // from time passing.
  ASSERT_EQ(on_title("idle\nwait 40\n").error, "");
  EXPECT_NE(frame().pixels, first.pixels);
}

} // namespace
