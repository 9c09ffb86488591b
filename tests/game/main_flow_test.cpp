// The whole program: the memory check, the display choice, the title screen
// and games in turn, and the ways it ends.
#include <algorithm>

#include "game_fixture.h"

#include "platform/program.h"

namespace {

using namespace game_test;

int program() {
  reset_game_state();
  return pc::program_entry();
}

RunResult run(const std::string& script, uint32_t free_memory = pc::DEFAULT_FREE_FAR_MEMORY) {
  pc::HeadlessOptions options;
  options.free_memory = free_memory;
  return run_script(program, script, options);
}

std::string text_line(int row) {
  const std::vector<uint8_t> s = pc::machine().text_screen();
  return std::string(s.begin() + (row - 1) * 81, s.begin() + (row - 1) * 81 + 80);
}

bool ended_by_itself() { return !pc::machine().stop_requested(); }

// Every start of the program finds the state of power-on, whatever an
// earlier run in the same process left: a second script is played against
// the program as the first one was.
TEST(MainFlow, EachStartBeginsFromThePowerOnState) {
  reset_game_state();
  variant.width = 5;
  variant.game_type = KAMIKAZI;
  engine_settings.iq_level = 77;
  session.moves_made = 9;
  std::vector<pc::ScriptCommand> script;
  std::string error;
  ASSERT_TRUE(pc::parse_script("idle\nkey Space\nidle\n", script, error)) << error;
  pc::HeadlessOptions options;
  options.out_dir = testing::TempDir();
  ASSERT_EQ(pc::run_headless(pc::program_entry, script, options, error), 0) << error;
  EXPECT_EQ(variant.width, VariantSettings{}.width);
  EXPECT_EQ(variant.game_type, NORMAL);
  EXPECT_EQ(engine_settings.iq_level, EngineSettings{}.iq_level);
  EXPECT_EQ(session.moves_made, 0);
}

// What a run leaves behind in any folder (board sets and geometry of another
// size, the engine's tables, sprites of another display kind, the path table)
// does not reach the next run: the same script gives the same picture before
// and after a different game.
TEST(MainFlow, ARunPlaysAlikeWhateverRanBeforeIt) {
  const std::string vga_game = "idle\nkey v\nidle\nkey F4\nidle\nkey F2\nidle\nkey Space\nidle\n"
                               "key Enter\nidle\nkey F1\nidle\n";
  const std::string cga_auto_play = "idle\nkey c\nidle\nkey F5\nidle\nkey F5\nidle\nkey F5\nidle\n"
                                    "key Space\nidle\nkey -\nidle\nkey -\nidle\nkey F3\nwait 300\nidle\n";
  ASSERT_EQ(run(vga_game).error, "");
  const pc::Frame first = frame();
  EXPECT_EQ(first.mode, pc::MODE_VGA_HI);
  ASSERT_EQ(run(cga_auto_play).error, "");
  EXPECT_EQ(frame().mode, pc::MODE_CGA_HI);  // the game between was another
  ASSERT_EQ(run(vga_game).error, "");
  const pc::Frame again = frame();
  EXPECT_EQ(again.mode, first.mode);
  EXPECT_EQ(again.pixels, first.pixels);
  EXPECT_TRUE(std::equal(std::begin(again.rgb), std::end(again.rgb), std::begin(first.rgb)));
}

// The emulated machine hands out no more than it reports free, so the block
// of 64,000 bytes is what decides above the 63,000 of the check.
TEST(MainFlow, TheStartNeedsEnoughFarMemory) {
  struct Case {
    uint32_t free;
    bool starts;
  } cases[] = {{pc::DEFAULT_FREE_FAR_MEMORY, true}, {64000, true}, {63999, false}, {63000, false}, {62999, false}, {0, false}};
  for (const Case& c : cases) {
    RunResult r = run("wait 10\n", c.free);
    EXPECT_FALSE(ended_by_itself()) << c.free;
    const std::string count = std::to_string(c.free) + " Bytes free. ";
    EXPECT_EQ(text_line(1).substr(0, count.size()), count) << text_line(1);
    EXPECT_FALSE(contains(text_line(1), "Out of memory!")) << "before the pause " << c.free;

    r = run("idle\n", c.free);
    EXPECT_EQ(ended_by_itself(), !c.starts) << c.free;
    EXPECT_EQ(pc::machine().mode(), pc::MODE_TEXT);
    if (c.starts) {
      EXPECT_TRUE(contains(text_line(23), "(You can now hit SPACE for default VGA, or select CGA,EGA,VGA modes)"));
      ASSERT_NE(far_memory.far_block, nullptr);
      EXPECT_EQ(path_table.area, far_memory.far_block + PATH_TABLE_OFFSET);
    } else {
      EXPECT_EQ(r.status, 1);
      const std::string line = count + "Out of memory!";
      EXPECT_EQ(text_line(1), line + std::string(80 - line.size(), ' '));
    }
  }
}

TEST(MainFlow, TheStartPageChoosesTheDisplay) {
  struct Case {
    const char* input;
    VideoMode kind;
    int mode;
  } cases[] = {
      {"key v\n", VGA, pc::MODE_VGA_HI}, {"key V\n", VGA, pc::MODE_VGA_HI},
      {"key Space\n", VGA, pc::MODE_VGA_HI}, {"click 10 10\n", VGA, pc::MODE_VGA_HI},
      {"key e\n", EGA, pc::MODE_CGA_HI}, {"key C\n", CGA, pc::MODE_CGA_HI},
      {"key F9\n", CGA, pc::MODE_CGA_HI}, {"key x\nidle\nkey Enter\nidle\nkey Esc\nidle\nkey e\n", EGA, pc::MODE_CGA_HI},
  };
  for (const Case& c : cases) {
    const RunResult r = run(std::string("idle\n") + c.input + "idle\n");
    ASSERT_EQ(r.error, "") << c.input;
    EXPECT_EQ(display.video_mode, c.kind) << c.input;
    EXPECT_EQ(pc::machine().mode(), c.mode) << c.input;
  }
  // Ignored keys leave the page waiting.
  run("idle\nkey x\nidle\nkey Esc\nidle\n");
  EXPECT_EQ(pc::machine().mode(), pc::MODE_TEXT);
}

TEST(MainFlow, EscInAGameReturnsToTheTitleScreen) {
  const RunResult r = run("idle\nkey Space\nidle\nkey Space\nidle\nkey Esc\nidle\nkey F4\nidle\n");
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(ended_by_itself());
  EXPECT_EQ(variant.width, 9);
  EXPECT_TRUE(contains(screen_text(frame(), 6, 26, 72), "Width:9"));
}

TEST(MainFlow, CtrlCEndsAtOnceInTextMode) {
  for (const char* script : {"idle\nkey Space\nidle\nkey Space\nidle\nkey Ctrl+C\nidle\nkey a\nidle\n",
                             "idle\nkey Space\nidle\nkey Ctrl+C\nidle\nkey a\nidle\n"}) {
    run(script);
    EXPECT_TRUE(ended_by_itself()) << script;
    EXPECT_EQ(pc::machine().mode(), pc::MODE_TEXT) << script;
    EXPECT_FALSE(contains(text_line(1) + text_line(2) + text_line(3), "Z O R B")) << script;
  }
}

TEST(MainFlow, QuitFromTheMenuReturnsToTheTitleScreen) {
  const RunResult r = run("idle\nkey Space\nidle\nkey Space\nidle\nmouse 40 40\npress right\nwait 2\n"
                          "mouse 40 132\nwait 2\nrelease right\nwait 2\nidle\nkey F3\nidle\n");
  ASSERT_EQ(r.error, "");
  EXPECT_FALSE(ended_by_itself());
  EXPECT_EQ(variant.width, 7);
}

TEST(MainFlow, EscOnTheTitleScreenShowsTheClosingPages) {
  struct Case {
    const char* what;
    const char* script;
  } cases[] = {
      {"offer left with ESC", "key Space\nidle\nkey Esc\nidle\nkey Space\nidle\nkey Space\nidle\nkey Esc\nidle\n"},
      {"free typing, then the pages again",
       "key Space\nidle\nkey Esc\nidle\nkey Space\nidle\nkey Space\nidle\nkey Space\nidle\ntext hello!\nidle\n"
       "key Space\nidle\nkey Space\nidle\nkey Esc\nidle\n"},
      {"free typing left with ESC", "key Space\nidle\nkey Esc\nidle\nkey Space\nidle\nkey Space\nidle\nkey Space\nidle\n"
                                    "key Esc\nidle\n"},
  };
  for (const Case& c : cases) {
    run(std::string("idle\n") + c.script + "key a\nidle\n");
    EXPECT_TRUE(ended_by_itself()) << c.what;
    EXPECT_EQ(pc::machine().mode(), pc::MODE_TEXT) << c.what;
    EXPECT_TRUE(contains(text_line(2), "Z O R B E L M A N T I K O")) << c.what << ": " << text_line(2);
    EXPECT_FALSE(contains(text_line(23), "You can now hit SPACE")) << c.what;
  }
  // Before its last key the sequence is still under way.
  run("idle\nkey Space\nidle\nkey Esc\nidle\nkey Space\nidle\nkey Space\nidle\n");
  EXPECT_FALSE(ended_by_itself());
  EXPECT_NE(pc::machine().mode(), pc::MODE_TEXT);  // the offer page
}

} // namespace
