/*
 * Runs the start page on the emulated machine in its choice, end and about forms, and checks the
 * returned number, the globals it leaves and the text on the last frame. Input goes in as driver
 * steps, and a screen still waiting when they are spent is stopped, which shows as returned being
 * false. The display and session globals outlive a run, so a reset must come before each one.
 * Expected rows are cut from the program's own text constants, so the row checks follow a reworded
 * notice.
 */
#include <string>
#include <vector>

#include "screens/page_texts.h"
#include "screens/start_page.h"
#include "screens_fixture.h"

namespace screens_test {
namespace {

int16_t start_page_choice() { return show_start_page(START_PAGE_CHOICE); }

// Blank lines inside the text are kept, but a final newline adds none: "a\n\nb\n" gives "a", ""
// and "b". Index i therefore stands for screen row i + 1.
std::vector<std::string> lines_of(const char* s) {
  std::vector<std::string> out;
  std::string line;
  for (; *s; ++s) {
    if (*s == '\n') {
      out.push_back(line);
      line.clear();
    } else {
      line += *s;
    }
  }
  if (!line.empty()) out.push_back(line);
  return out;
}

// Needs at most 80 characters: the subtraction is unsigned and would wrap to a huge count for a
// longer line.
std::string padded(const std::string& s) { return s + std::string(80 - s.size(), ' '); }

// The last three fields are compared only when returned is true; in the other rows they are
// fillers.
struct ChoiceCase {
  const char* name;
  std::vector<Step> input;
  bool returned;
  int16_t choice;
  VideoMode chosen;
  int16_t last_key;
};

TEST(StartPage, KeysChooseTheDisplayKind) {
  const std::vector<ChoiceCase> cases = {
      {"c", {key('c')}, true, 0, CGA, 'C'},
      {"C", {key('C')}, true, 0, CGA, 'C'},
      {"e", {key('e')}, true, 1, EGA, 'E'},
      {"E", {key('E')}, true, 1, EGA, 'E'},
      {"v", {key('v')}, true, 2, VGA, 'V'},
      {"V", {key('V')}, true, 2, VGA, 'V'},
      {"space gives VGA", {key(' ')}, true, 3, VGA, ' '},
      {"left click gives VGA", {buttons(MOUSE_LEFT)}, true, 3, VGA, ' '},
      {"F9: its scan code 67 is C", {extended(67)}, true, 0, CGA, 'C'},
      {"x is ignored", {key('x')}, false, 0, CGA, 0},
      {"Enter and ESC are ignored", {key('\r'), key(27)}, false, 0, CGA, 0},
      {"other function keys are ignored", {extended(61), extended(68)}, false, 0, CGA, 0},
      {"right button and both buttons", {buttons(MOUSE_RIGHT), buttons(3)}, false, 0, CGA, 0},
      {"x, then e", {key('x'), key('e')}, true, 1, EGA, 'E'},
  };
  for (const ChoiceCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Starting from CGA makes EGA and VGA visible changes. The CGA rows rest on returned and
    // last_key, because 0 is also the default result in Outcome.
    reset_all(CGA);
    const Outcome o = run_screen(start_page_choice, c.input);
    EXPECT_EQ(o.error, "");
    ASSERT_EQ(o.returned, c.returned);
    if (!c.returned) continue;
    EXPECT_EQ(o.result, c.choice);
    EXPECT_EQ(display.video_mode, c.chosen);
    EXPECT_EQ(session.last_key, c.last_key);
  }
}

TEST(StartPage, AClickHeldFromBeforeIsNotTaken) {
  reset_all(CGA);
  m().set_mouse_buttons(MOUSE_LEFT);
  // The empty step lets 20 ticks pass with the button down, time enough for a screen that wrongly
  // took it to return.
  Outcome o = run_screen(start_page_choice, {after(20, [] {})});
  EXPECT_FALSE(o.returned);

  reset_all(CGA);
  m().set_mouse_buttons(MOUSE_LEFT);
  // The release is timed because an idle step needs key polls before it acts. The press after it
  // is then a new click.
  o = run_screen(start_page_choice, {buttons_later(0), buttons(MOUSE_LEFT)});
  ASSERT_TRUE(o.returned);
  EXPECT_EQ(display.video_mode, VGA);
}

TEST(StartPage, NoticeAboveTheChoiceOnRowsTwentyThreeAndTwentyFive) {
  reset_all(CGA);
  ASSERT_TRUE(run_screen(start_page_choice, {key('v')}).returned);
  const pc::Frame f = m().frame();
  const std::vector<std::string> notice = lines_of(NOTICE_TEXT);
  // Rows 23 to 25 belong to the prompt, so a longer notice would run into it.
  ASSERT_LE(notice.size(), 22u);
  for (size_t i = 0; i < notice.size(); ++i) EXPECT_EQ(row_text(f, int(i) + 1), padded(notice[i]));
  for (int r = int(notice.size()) + 1; r <= 22; ++r) EXPECT_EQ(trim_right(row_text(f, r)), "");
  const std::vector<std::string> prompt = lines_of(DISPLAY_CHOICE_PROMPT);
  ASSERT_EQ(prompt.size(), 3u);
  EXPECT_EQ(row_text(f, 23), padded(prompt[0]));
  EXPECT_EQ(trim_right(row_text(f, 24)), "");
  EXPECT_EQ(row_text(f, 25), padded(prompt[2]));
  // Yellow page, bright white last row.
  EXPECT_EQ(cell_colour(f, 3, 23), 14);
  // A cell without a lit pixel reads as 0, so the columns picked here must hold a visible
  // character of the prompt.
  EXPECT_EQ(cell_colour(f, 6, 25), 15);
  EXPECT_EQ(m().tone_log().size(), 5u);
  EXPECT_TRUE(snap(f, "start_page"));
}

TEST(StartPage, NoticeTellsWhatTheProgramIsAndItsLicence) {
  const std::string notice = NOTICE_TEXT;
  for (const char* part : {"draughts", "MIT licence", "LICENSE", "console-setup", "F10"})
    EXPECT_NE(notice.find(part), std::string::npos) << part;
}

TEST(StartPage, EndNoticeReturnsAtOnceWithRowsTwentyThreeToTwentyFiveFree) {
  reset_all(VGA);
  // With no steps the driver adds only its closing one, which stops a screen that waits, so
  // returning proves that this form asks for nothing.
  const Outcome o = run_screen([] { return show_start_page(START_PAGE_END); }, {});
  ASSERT_TRUE(o.returned);
  EXPECT_EQ(o.result, 0);
  EXPECT_EQ(display.video_mode, VGA);
  const pc::Frame f = m().frame();
  EXPECT_EQ(f.mode, pc::MODE_TEXT);
  EXPECT_EQ(trim_right(row_text(f, 2)), lines_of(NOTICE_TEXT)[1]);
  for (int r = 23; r <= 25; ++r) EXPECT_EQ(trim_right(row_text(f, r)), "");
  EXPECT_TRUE(m().tone_log().empty());
  EXPECT_TRUE(snap(f, "end_notice"));
}

TEST(StartPage, AboutNoticeWaitsForTheContinuePromptUnderTheText) {
  reset_all(EGA);
  // Both keys would choose a display kind on the choice page; here they must neither end the
  // screen nor change the mode.
  Outcome o = run_screen([] { return show_start_page(START_PAGE_ABOUT); }, {key('v'), key('c')});
  EXPECT_FALSE(o.returned);
  EXPECT_EQ(display.video_mode, EGA);

  reset_all(EGA);
  o = run_screen([] { return show_start_page(START_PAGE_ABOUT); }, {key(' ')});
  ASSERT_TRUE(o.returned);
  EXPECT_EQ(display.video_mode, EGA);
  const pc::Frame f = m().frame();
  const int after_notice = int(lines_of(NOTICE_TEXT).size()) + 1;
  EXPECT_EQ(trim_right(row_text(f, after_notice)), CONTINUE_PROMPT);
  EXPECT_TRUE(snap(f, "about_notice"));
}

} // namespace
} // namespace screens_test
