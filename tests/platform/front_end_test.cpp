// The window's key mapping and picture placement, as pure functions.
#include <gtest/gtest.h>

#include "platform/sdl/keymap.h"
#include "platform/sdl/view.h"

namespace {

struct KeyCase {
  const char* what;
  SDL_Keycode key;
  SDL_Scancode scan;
  uint16_t mod;
  int count;  // 0: nothing here (the key types text, or means nothing)
  uint8_t ch, code;
};

TEST(KeyMap, KeyPressesGiveThePcCodes) {
  const KeyCase cases[] = {
      {"Enter", SDLK_RETURN, SDL_SCANCODE_RETURN, 0, 1, 13, 0},
      {"keypad Enter", SDLK_KP_ENTER, SDL_SCANCODE_KP_ENTER, KMOD_NUM, 1, 13, 0},
      {"Esc", SDLK_ESCAPE, SDL_SCANCODE_ESCAPE, 0, 1, 27, 0},
      {"Backspace", SDLK_BACKSPACE, SDL_SCANCODE_BACKSPACE, 0, 1, 8, 0},
      {"F1", SDLK_F1, SDL_SCANCODE_F1, 0, 1, 0, 59},
      {"F10", SDLK_F10, SDL_SCANCODE_F10, 0, 1, 0, 68},
      {"Ctrl+A", SDLK_a, SDL_SCANCODE_A, KMOD_LCTRL, 1, 1, 0},
      {"Ctrl+C", SDLK_c, SDL_SCANCODE_C, KMOD_RCTRL, 1, 3, 0},
      {"Ctrl+T", SDLK_t, SDL_SCANCODE_T, KMOD_LCTRL, 1, 20, 0},
      // AZERTY: the key at the place of Q types 'a'; Ctrl with it is CTRL-A.
      {"Ctrl+A on AZERTY", SDLK_a, SDL_SCANCODE_Q, KMOD_LCTRL, 1, 1, 0},
      // A layout without Latin letters: the key's place decides.
      {"Ctrl+F on a Cyrillic layout", SDL_Keycode(0x0430), SDL_SCANCODE_F, KMOD_LCTRL, 1, 6, 0},
      {"Up", SDLK_UP, SDL_SCANCODE_UP, 0, 1, 0, 72},
      {"Home", SDLK_HOME, SDL_SCANCODE_HOME, 0, 1, 0, 71},
      {"PgDn", SDLK_PAGEDOWN, SDL_SCANCODE_PAGEDOWN, KMOD_NUM, 1, 0, 81},
      {"keypad 7, NumLock off", SDLK_KP_7, SDL_SCANCODE_KP_7, 0, 1, 0, 71},
      {"keypad 8, NumLock off", SDLK_KP_8, SDL_SCANCODE_KP_8, 0, 1, 0, 72},
      {"keypad 9, NumLock off", SDLK_KP_9, SDL_SCANCODE_KP_9, 0, 1, 0, 73},
      {"keypad 4, NumLock off", SDLK_KP_4, SDL_SCANCODE_KP_4, 0, 1, 0, 75},
      {"keypad 6, NumLock off", SDLK_KP_6, SDL_SCANCODE_KP_6, 0, 1, 0, 77},
      {"keypad 1, NumLock off", SDLK_KP_1, SDL_SCANCODE_KP_1, 0, 1, 0, 79},
      {"keypad 2, NumLock off", SDLK_KP_2, SDL_SCANCODE_KP_2, 0, 1, 0, 80},
      {"keypad 3, NumLock off", SDLK_KP_3, SDL_SCANCODE_KP_3, 0, 1, 0, 81},
      {"keypad 8, NumLock on (types 8)", SDLK_KP_8, SDL_SCANCODE_KP_8, KMOD_NUM, 0, 0, 0},
      {"letter (types text)", SDLK_v, SDL_SCANCODE_V, 0, 0, 0, 0},
      {"Space (types text)", SDLK_SPACE, SDL_SCANCODE_SPACE, 0, 0, 0, 0},
      {"keypad + (types text)", SDLK_KP_PLUS, SDL_SCANCODE_KP_PLUS, KMOD_NUM, 0, 0, 0},
      {"Shift (nothing)", SDLK_LSHIFT, SDL_SCANCODE_LSHIFT, 0, 0, 0, 0},
      {"F11 (nothing)", SDLK_F11, SDL_SCANCODE_F11, 0, 0, 0, 0},
  };
  for (const auto& c : cases) {
    pc::PcKey k{0xEE, 0xEE};
    int n = pc::map_key_down(c.key, c.scan, c.mod, &k);
    ASSERT_EQ(n, c.count) << c.what;
    if (n) {
      EXPECT_EQ(k.ch, c.ch) << c.what;
      EXPECT_EQ(k.scan, c.code) << c.what;
    }
  }
}

TEST(KeyMap, TypedTextGivesCharactersOfThePcSet) {
  struct Case {
    const char* utf8;
    std::vector<uint8_t> codes;
  } cases[] = {
      {"+", {'+'}}, {"-*.!\"", {'-', '*', '.', '!', '"'}}, {"\xC2\xA3", {0x9C}},  // pound sign
      {"\xC3\xA9", {0x82}},                                                      // e acute
      {"\xE2\x82\xAC", {}},                                                      // euro: not in the set
      {"a\xF0\x9F\x98\x80z", {'a', 'z'}},                                        // emoji dropped
  };
  for (const auto& c : cases) {
    pc::PcKey keys[8];
    int n = pc::map_text_input(c.utf8, keys, 8);
    std::vector<uint8_t> got;
    for (int i = 0; i < n; ++i) {
      got.push_back(keys[i].ch);
      EXPECT_EQ(keys[i].scan, 0);
    }
    EXPECT_EQ(got, c.codes) << c.utf8;
  }
}

TEST(View, PictureIsTheLargestCentred4By3Rectangle) {
  struct Case {
    int w, h;
    pc::ViewRect want;
  } cases[] = {
      {640, 480, {0, 0, 640, 480}},
      {1920, 1080, {240, 0, 1440, 1080}},  // bars left and right
      {800, 1000, {0, 200, 800, 600}},     // bars above and below
      {1, 1, {0, 0, 1, 0}},
  };
  for (const auto& c : cases) {
    pc::ViewRect r = pc::fit_picture(c.w, c.h);
    EXPECT_EQ(r.x, c.want.x) << c.w << "x" << c.h;
    EXPECT_EQ(r.y, c.want.y) << c.w << "x" << c.h;
    EXPECT_EQ(r.w, c.want.w) << c.w << "x" << c.h;
    EXPECT_EQ(r.h, c.want.h) << c.w << "x" << c.h;
  }
}

TEST(View, WindowPositionsMapToPixelsOfTheMode) {
  const pc::ViewRect wide = pc::fit_picture(1920, 1080);  // 1440 x 1080 at x 240
  struct Case {
    int wx, wy, mode_h, x, y;
  } cases[] = {
      {240, 0, 480, 0, 0},            // top-left corner of the picture
      {240 + 1439, 1079, 480, 639, 479},
      {240 + 720, 540, 480, 320, 240},  // centre
      {240 + 720, 540, 200, 320, 100},  // the 200-line mode stretched to 4:3
      {240 + 2, 5, 200, 0, 0},          // 5.4 window rows per mode row
      {240 + 2, 6, 200, 0, 1},
      {10, 0, 480, 0, 0},               // on the left bar: clamped to the edge
      {1900, 1079, 200, 639, 199},      // on the right bar
  };
  for (const auto& c : cases) {
    int x, y;
    pc::window_to_mode(c.wx, c.wy, wide, 640, c.mode_h, x, y);
    EXPECT_EQ(x, c.x) << c.wx << "," << c.wy;
    EXPECT_EQ(y, c.y) << c.wx << "," << c.wy;
  }
}

} // namespace
