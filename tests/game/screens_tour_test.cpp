// A tour of every screen in each display kind, played as a user would from
// the start page, with a picture of each under the build folder's
// snapshots/game/. Each picture must hash to its expected value, so that a
// change of any pixel shows; a change made on purpose takes the new hash
// that the failure prints.
#include <cinttypes>
#include <cstdio>
#include <set>

#include "game_fixture.h"

#include "platform/program.h"

namespace {

using namespace game_test;

// Each call of check_shot runs the program anew within this one process, so the game's global
// state is reset before the entry point; otherwise one shot's game would leak into the next.
int program() {
  reset_game_state();
  return pc::program_entry();
}

// One name serves three ends: it goes into the script's snap command, finds the row in EXPECTED
// and labels the failures.
struct Shot {
  std::string name;
  int mode;
  int colours;  // fewest distinct colours the picture must show
};

// FNV-1a (64 bits) of the picture as shown: its width and height, then each
// pixel's colour as red, green, blue, as its PNG holds it.
uint64_t picture_hash(const pc::Frame& f) {
  // In the 1a form the byte is mixed in by XOR before the multiplication; swapping the two steps
  // would change every hash in the table.
  uint64_t h = 14695981039346656037ULL;
  auto add = [&h](uint8_t byte) {
    h ^= byte;
    h *= 1099511628211ULL;
  };
  // Each size goes in as four bytes, low byte first, whatever the host's byte order: a width of
  // 640 adds 128, 2, 0, 0.
  for (int v : {f.width, f.height})
    for (int shift = 0; shift < 32; shift += 8) add(uint8_t(uint32_t(v) >> shift));
  for (uint8_t p : f.pixels) {
    // The palette's colour is hashed and not the index, so a changed palette shows even where the
    // pixels keep their indices.
    const uint32_t c = f.rgb[p & 15];
    add(uint8_t(c >> 16));
    add(uint8_t(c >> 8));
    add(uint8_t(c));
  }
  return h;
}

struct Expected {
  const char* name;
  uint64_t hash;
};

// The tour's pictures: every one of them, and nothing else.
constexpr Expected EXPECTED[] = {
    {"tour_start_page", 0x39d451442f9eae31},
    {"tour_vga_title", 0xe559910cb9950d77},
    {"tour_vga_help_rules", 0x91f5abc9e9e87c28},
    {"tour_vga_help_playing", 0xef0f0d9805120bae},
    {"tour_vga_help_commands", 0x346cb046be4d8662},
    {"tour_vga_board_9x8_kamikazi", 0x600c21be48b29edf},
    {"tour_vga_bad_move", 0x884072d2a48867ce},
    {"tour_vga_show_moves", 0x29a36c8c3b645827},
    {"tour_vga_menu", 0x76e117a798fd2262},
    {"tour_vga_select", 0x23bcd5cd20bef4c6},
    {"tour_vga_upright_after_f2", 0xc4f549123a9d2e6e},
    {"tour_vga_alt_colours", 0x8a069280490c6b49},
    {"tour_vga_game_end_4x4", 0xea963884cc895456},
    {"tour_vga_advert_1", 0x9278a1afa4d66ef5},
    {"tour_vga_advert_2", 0x741da84fc1504008},
    {"tour_vga_offer", 0xe6a6cded617389dc},
    {"tour_vga_free_typing", 0x756818c79fc57d93},
    {"tour_vga_end_notice", 0xb941dab7777489c1},
    {"tour_ega_title", 0x922f5dddadec8c0c},
    {"tour_ega_help_rules", 0xb07c947ce4a88934},
    {"tour_ega_help_playing", 0x08a46c664e4abb8d},
    {"tour_ega_help_commands", 0x1be130a78449b530},
    {"tour_ega_board_9x8_kamikazi", 0x5168648d1b8ae20f},
    {"tour_ega_bad_move", 0x95c9ac87cd69e880},
    {"tour_ega_show_moves", 0x292dcd214e006946},
    {"tour_ega_menu", 0xe959753ab2af9f1a},
    {"tour_ega_select", 0x71957d8337ceb0f3},
    {"tour_ega_upright_after_f2", 0x2baf62d4eede793c},
    {"tour_ega_alt_colours", 0xd03469ae92a07ebf},
    {"tour_ega_game_end_4x4", 0xdae5442a8465cb48},
    {"tour_ega_advert_1", 0xef768a7374f03027},
    {"tour_ega_advert_2", 0x70f4ff42f0727eeb},
    {"tour_ega_offer", 0x3e6616b80a11d171},
    {"tour_ega_free_typing", 0x756818c79fc57d93},
    {"tour_ega_end_notice", 0xb941dab7777489c1},
    {"tour_cga_title", 0x922f5dddadec8c0c},
    {"tour_cga_help_rules", 0xb07c947ce4a88934},
    {"tour_cga_help_playing", 0x08a46c664e4abb8d},
    {"tour_cga_help_commands", 0x1be130a78449b530},
    {"tour_cga_board_9x8_kamikazi", 0x5168648d1b8ae20f},
    {"tour_cga_bad_move", 0x95c9ac87cd69e880},
    {"tour_cga_show_moves", 0x292dcd214e006946},
    {"tour_cga_menu", 0xe959753ab2af9f1a},
    {"tour_cga_select", 0x71957d8337ceb0f3},
    {"tour_cga_upright_after_f2", 0x2baf62d4eede793c},
    {"tour_cga_alt_colours", 0xd03469ae92a07ebf},
    {"tour_cga_game_end_4x4", 0xdae5442a8465cb48},
    {"tour_cga_advert_1", 0xef768a7374f03027},
    {"tour_cga_advert_2", 0x70f4ff42f0727eeb},
    {"tour_cga_offer", 0x3e6616b80a11d171},
    {"tour_cga_free_typing", 0x756818c79fc57d93},
    {"tour_cga_end_notice", 0xb941dab7777489c1},
    {"tour_vga_board_numbers", 0xa74b936915ae4264},
    {"tour_vga_about", 0x58f97e153315e9c1},
};

// The names gathered over all shots of the process; the end of the tour compares them with
// EXPECTED to find rows that no shot used.
std::set<std::string>& checked() {
  static std::set<std::string> names;
  return names;
}

void expect_picture(const pc::Frame& f, const std::string& name) {
  // Noted before the comparison, so that a picture with a wrong hash is not reported a second time
  // as missing from the tour.
  checked().insert(name);
  const uint64_t got = picture_hash(f);
  char line[128];
  // Written as a row of EXPECTED, ready to paste; the padding to 16 digits keeps a leading zero,
  // as in 0x08a46c664e4abb8d.
  std::snprintf(line, sizeof line, "{\"%s\", 0x%016" PRIx64 "},", name.c_str(), got);
  for (const Expected& e : EXPECTED)
    if (name == e.name) {
      EXPECT_EQ(got, e.hash) << name << ": the picture changed; if on purpose, its line in EXPECTED becomes\n    "
                             << line;
      return;
    }
  ADD_FAILURE() << name << ": no expected hash; its line in EXPECTED would be\n    " << line;
}

// The picture right after the script so far, in the expected mode.
void check_shot(const std::string& script, const Shot& shot) {
  pc::HeadlessOptions options;
  const RunResult r = run_script(program, script + "snap " + shot.name + "\n", options);
  // A failed ASSERT leaves only this function: the shot is given up before its name is noted, and
  // the tour goes on with the next one.
  ASSERT_EQ(r.error, "") << shot.name;
  const pc::Frame f = frame();
  EXPECT_EQ(f.mode, shot.mode) << shot.name;
  expect_picture(f, shot.name);
  // A floor under the hash: a blank picture uses one palette entry, so it fails the minimum of 2
  // even if its hash had been copied into EXPECTED.
  bool used[16] = {};
  int distinct = 0;
  for (uint8_t p : f.pixels)
    if (!used[p & 15]) {
      used[p & 15] = true;
      ++distinct;
    }
  EXPECT_GE(distinct, shot.colours) << shot.name;
}

// Every shot replays its whole script from the program's start, so no shot depends on an earlier
// one having passed. A new picture needs both a check_shot ahead of the closing loop and a row in
// EXPECTED: 17 shots for each of three kinds and 3 single ones make the 54 rows.
TEST(ScreensTour, EveryScreenInEveryDisplayKind) {
  check_shot("idle\n", {"tour_start_page", pc::MODE_TEXT, 2});
  // The e and c keys are expected to end in the same mode, which is why the ega and cga rows of
  // EXPECTED hold equal hashes.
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
    // The script up to the title screen is kept as a branching point; the help pages, the board,
    // the auto-play and the closing pages each continue from it.
    const std::string title = s;
    s += "key F10\nidle\n";
    check_shot(s, {"tour_" + n + "_help_rules", k.mode, 2});
    s += "key Space\nidle\n";
    check_shot(s, {"tour_" + n + "_help_playing", k.mode, 2});
    s += "key Space\nidle\n";
    check_shot(s, {"tour_" + n + "_help_commands", k.mode, 2});
    s = title + "key F4\nidle\nkey F2\nidle\nkey Space\nidle\n";
    check_shot(s, {"tour_" + n + "_board_9x8_kamikazi", k.mode, k.colours});
    // From here to the alternative colours the keys are added to a copy, so s still ends at the
    // fresh board and each shot starts there.
    check_shot(s + "key Enter\nidle\n", {"tour_" + n + "_bad_move", k.mode, k.colours});
    check_shot(s + "key F1\nidle\n", {"tour_" + n + "_show_moves", k.mode, k.colours});
    // The script never releases the right button, so the picture is taken while it is held.
    check_shot(s + "mouse 40 40\npress right\nwait 2\nmouse 40 60\nwait 2\n", {"tour_" + n + "_menu", k.mode, 2});
    check_shot(s + "key 1\nidle\nkey Enter\nidle\n", {"tour_" + n + "_select", k.mode, k.colours});
    check_shot(s + "key F6\nidle\nkey Ctrl+B\nidle\nkey F2\nidle\n", {"tour_" + n + "_upright_after_f2", k.mode, k.colours});
    check_shot(s + "key m\nidle\n", {"tour_" + n + "_alt_colours", k.mode, k.colours});
    // Auto-play to the end in the easy mode.
    s = title + "key F3\nidle\nkey F3\nidle\nkey F3\nidle\nkey F3\nidle\nkey F5\nidle\nkey F5\nidle\nkey F5\nidle\n"
                "key F5\nidle\nkey Space\nidle\nkey -\nidle\nkey -\nidle\nkey -\nidle\nkey -\nidle\n"
                "key F3\nwait 400\nidle\n";
    // This picture shows where the moves led, so a change in how the computer plays can alter its
    // hash with the drawing untouched.
    check_shot(s, {"tour_" + n + "_game_end_4x4", k.mode, k.colours});
    s = title + "key Esc\nidle\n";
    check_shot(s, {"tour_" + n + "_advert_1", k.mode, 2});
    s += "key Space\nidle\n";
    check_shot(s, {"tour_" + n + "_advert_2", k.mode, 2});
    s += "key Space\nidle\n";
    check_shot(s, {"tour_" + n + "_offer", k.mode, 2});
    s += "key Space\nidle\ntext Typed here.\nidle\n";
    // Back in text mode the display kind no longer matters: this picture and the end notice have
    // the same hash in all three kinds.
    check_shot(s, {"tour_" + n + "_free_typing", pc::MODE_TEXT, 2});
    check_shot(s + "key Esc\nidle\n", {"tour_" + n + "_end_notice", pc::MODE_TEXT, 2});
  }
  // The last two pictures are taken in the VGA kind alone, so they stand outside the loop and
  // spell out their scripts from the start.
  check_shot("idle\nkey v\nidle\nkey Space\nidle\nkey .\nidle\n", {"tour_vga_board_numbers", pc::MODE_VGA_HI, 6});
  // Although the game runs in the VGA mode, this page is expected in text mode.
  check_shot("idle\nkey v\nidle\nkey Space\nidle\nkey *\nidle\n", {"tour_vga_about", pc::MODE_TEXT, 2});
  // A line left for a picture the tour no longer takes.
  for (const Expected& e : EXPECTED) EXPECT_TRUE(checked().count(e.name)) << e.name << " is not in the tour";
}

} // namespace
