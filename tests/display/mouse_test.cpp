/*
 * Checks how the mouse code reads a simulated driver and keeps the global mouse state. Each test
 * begins with start, which picks a machine with or without a driver, and then calls mouse_reset to
 * detect it. From there mouse_enabled decides whether buttons, position and pointer are touched at
 * all.
 */
#include "display/mouse.h"
#include "display_fixture.h"

namespace {

// The second reset applies the driver choice. Clearing the global state keeps one case from
// leaking into the next.
void start(bool driver) {
  reset_machine();
  pc::MachineConfig cfg;
  cfg.clock = pc::ClockKind::Script;
  cfg.mouse_installed = driver;
  pc::machine().reset(cfg);
  pc::set_mode(pc::MODE_VGA_HI);
  mouse = MouseState{};
}

TEST(MouseReset, FindsTheDriverOrTurnsTheMouseOffForGood) {
  struct Case {
    bool driver;
    int16_t enabled_before;
    int16_t present, enabled;
  };
  // The reset can lower mouse_enabled but does not raise it: with a driver and 0 before, the mouse
  // is present yet stays off.
  const Case cases[] = {{true, 1, 1, 1}, {true, 0, 1, 0}, {false, 1, 0, 0}, {false, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.driver << " " << c.enabled_before);
    start(c.driver);
    mouse.mouse_enabled = c.enabled_before;
    mouse_reset();
    EXPECT_EQ(mouse.mouse_present, c.present);
    EXPECT_EQ(mouse.mouse_enabled, c.enabled);
  }
}

TEST(MouseButtons, ReportsTheBitsAndStoresThePosition) {
  struct Case {
    int x, y, held;
    int16_t bits;
  };
  const Case cases[] = {{8, 18, 1, 1}, {639, 479, 2, 2}, {100, 50, 3, 3}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " held " << c.held);
    start(true);
    mouse_reset();
    pc::machine().set_mouse(c.x, c.y, c.held);
    EXPECT_EQ(mouse_buttons(), c.bits);
    EXPECT_EQ(mouse.mouse_x, c.x);
    EXPECT_EQ(mouse.mouse_y, c.y);
  }
}

TEST(MouseButtons, DisabledOrWithoutDriverReadsNothingAndKeepsThePosition) {
  for (bool driver : {true, false}) {
    SCOPED_TRACE(driver);
    start(driver);
    mouse_reset();
    mouse.mouse_enabled = 0; // CTRL-T, or no driver
    mouse.mouse_x = 33;
    mouse.mouse_y = 44;
    pc::machine().set_mouse(200, 100, 1);
    EXPECT_EQ(mouse_buttons(), 0);
    EXPECT_EQ(mouse.mouse_x, 33);
    EXPECT_EQ(mouse.mouse_y, 44);
  }
}

TEST(MousePointer, ShownOnlyWhileShownAsOftenAsHidden) {
  start(true);
  mouse_reset();
  auto visible = [] { return pc::machine().mouse_pointer_visible(); };
  EXPECT_FALSE(visible()); // the reset leaves it hidden
  mouse_show();
  EXPECT_TRUE(visible());
  // Two hides need two shows, so the first show after them leaves the pointer hidden.
  mouse_hide();
  mouse_hide();
  mouse_show();
  EXPECT_FALSE(visible());
  mouse_show();
  EXPECT_TRUE(visible());
  mouse_show(); // beyond the hides: no effect
  mouse_hide();
  EXPECT_FALSE(visible());
}

TEST(MousePointer, DisabledMouseLeavesThePointerAlone) {
  start(true);
  mouse_reset();
  mouse_show();
  // A hide made while disabled is not counted, so the pointer stays, and one hide after enabling
  // is enough to remove it.
  mouse.mouse_enabled = 0;
  mouse_hide();
  EXPECT_TRUE(pc::machine().mouse_pointer_visible());
  mouse.mouse_enabled = 1;
  mouse_hide();
  EXPECT_FALSE(pc::machine().mouse_pointer_visible());
}

} // namespace
