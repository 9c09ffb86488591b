// A tour of every screen in each display kind, played as a user would from
// the start page, with a picture of each under build/snapshots/game/.
#include "game_fixture.h"

#include "platform/program.h"

namespace {

using namespace game_test;

int program() {
  reset_game_state();
  return pc::program_entry();
}

struct Shot {
  std::string name;
  int mode;
  int colours;  // fewest distinct colours the picture must show
};

// The picture right after the script so far, in the expected mode.
void check_shot(const std::string& script, const Shot& shot) {
  pc::HeadlessOptions options;
  const RunResult r = run_script(program, script + "snap " + shot.name + "\n", options);
  ASSERT_EQ(r.error, "") << shot.name;
  const pc::Frame f = frame();
  EXPECT_EQ(f.mode, shot.mode) << shot.name;
  bool used[16] = {};
  int distinct = 0;
  for (uint8_t p : f.pixels)
    if (!used[p & 15]) {
      used[p & 15] = true;
      ++distinct;
    }
  EXPECT_GE(distinct, shot.colours) << shot.name;
}

TEST(ScreensTour, EveryScreenInEveryDisplayKind) {
  check_shot("idle\n", {"tour_start_page", pc::MODE_TEXT, 2});
  struct Kind {
    const char* key;
    const char* name;
    int mode;
    int colours;
  } kinds[] = {{"v", "vga", pc::MODE_VGA_HI, 6}, {"e", "ega", pc::MODE_CGA_HI, 2}, {"c", "cga", pc::MODE_CGA_HI, 2}};
  for (const Kind& k : kinds) {
    const std::string n = k.name;
    std::string s = std::string("idle\nkey ") + k.key + "\nidle\n";
    check_shot(s, {"tour_" + n + "_title", k.mode, k.colours});
    const std::string title = s;
    s += "key F10\nidle\n";
    check_shot(s, {"tour_" + n + "_help_rules", k.mode, 2});
    s += "key Space\nidle\n";
    check_shot(s, {"tour_" + n + "_help_playing", k.mode, 2});
    s += "key Space\nidle\n";
    check_shot(s, {"tour_" + n + "_help_commands", k.mode, 2});
    s = title + "key F4\nidle\nkey F2\nidle\nkey Space\nidle\n";
    check_shot(s, {"tour_" + n + "_board_9x8_kamikazi", k.mode, k.colours});
    check_shot(s + "key Enter\nidle\n", {"tour_" + n + "_bad_move", k.mode, k.colours});
    check_shot(s + "key F1\nidle\n", {"tour_" + n + "_show_moves", k.mode, k.colours});
    check_shot(s + "mouse 40 40\npress right\nwait 2\nmouse 40 60\nwait 2\n", {"tour_" + n + "_menu", k.mode, 2});
    check_shot(s + "key 1\nidle\nkey Enter\nidle\n", {"tour_" + n + "_select", k.mode, k.colours});
    check_shot(s + "key F6\nidle\nkey Ctrl+B\nidle\nkey F2\nidle\n", {"tour_" + n + "_upright_after_f2", k.mode, k.colours});
    check_shot(s + "key m\nidle\n", {"tour_" + n + "_alt_colours", k.mode, k.colours});
    // Auto-play to the end in the easy mode.
    s = title + "key F3\nidle\nkey F3\nidle\nkey F3\nidle\nkey F3\nidle\nkey F5\nidle\nkey F5\nidle\nkey F5\nidle\n"
                "key F5\nidle\nkey Space\nidle\nkey -\nidle\nkey -\nidle\nkey -\nidle\nkey -\nidle\n"
                "key F3\nwait 400\nidle\n";
    check_shot(s, {"tour_" + n + "_game_end_4x4", k.mode, k.colours});
    s = title + "key Esc\nidle\n";
    check_shot(s, {"tour_" + n + "_advert_1", k.mode, 2});
    s += "key Space\nidle\n";
    check_shot(s, {"tour_" + n + "_advert_2", k.mode, 2});
    s += "key Space\nidle\n";
    check_shot(s, {"tour_" + n + "_offer", k.mode, 2});
    s += "key Space\nidle\ntext Typed here.\nidle\n";
    check_shot(s, {"tour_" + n + "_free_typing", pc::MODE_TEXT, 2});
    check_shot(s + "key Esc\nidle\n", {"tour_" + n + "_end_notice", pc::MODE_TEXT, 2});
  }
  check_shot("idle\nkey v\nidle\nkey Space\nidle\nkey .\nidle\n", {"tour_vga_board_numbers", pc::MODE_VGA_HI, 6});
  check_shot("idle\nkey v\nidle\nkey Space\nidle\nkey *\nidle\n", {"tour_vga_about", pc::MODE_TEXT, 2});
}

} // namespace
