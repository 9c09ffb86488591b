/*
 * Checks poll_key against keys pushed into the simulated keyboard: a character takes one poll, an
 * extended key two, and an empty queue yields 0.
 */
#include <vector>

#include "display_fixture.h"

namespace {

struct KeyCase {
  const char* name;
  std::vector<std::pair<uint8_t, uint8_t>> pressed; // (character, scan code); 0 = extended
  std::vector<KeyCode> polls;
};

// For an extended key, -1 comes first and the scan code on the next poll. The marker is what tells
// F1 from a semicolon, since both yield 59. The closing 0 shows that the queue is drained.
const KeyCase KEY_CASES[] = {
    {"nothing waiting", {}, {0, 0}},
    {"F1 over two polls", {{0, 59}}, {-1, 59, 0}},
    {"semicolon in one poll", {{';', 39}}, {59, 0}},
    {"keypad Up", {{0, 72}}, {-1, 72, 0}},
    {"Ctrl-C is a plain key", {{3, 46}}, {3, 0}},
    {"Esc, Enter, Backspace", {{27, 1}, {13, 28}, {8, 14}}, {27, 13, 8, 0}},
    {"queued keys keep their order", {{'a', 30}, {0, 68}, {'b', 48}}, {'a', -1, 68, 'b', 0}},
    {"pound sign above 127", {{0x9C, 0}}, {0x9C, 0}},
};

TEST(PollKey, ReturnsCharactersAndExtendedKeys) {
  for (const KeyCase& c : KEY_CASES) {
    SCOPED_TRACE(c.name);
    reset_machine();
    for (auto [ch, scan] : c.pressed) pc::machine().push_key(ch, scan);
    std::vector<KeyCode> got;
    for (size_t i = 0; i < c.polls.size(); ++i) got.push_back(poll_key());
    EXPECT_EQ(got, c.polls);
  }
}

TEST(PollKey, CtrlCDoesNotStopTheProgram) {
  reset_machine();
  pc::machine().push_key(3, 46);
  pc::machine().push_key('x', 45);
  EXPECT_EQ(poll_key(), 3);
  EXPECT_FALSE(pc::machine().stop_requested());
  EXPECT_EQ(poll_key(), 'x');
}

} // namespace
