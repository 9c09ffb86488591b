// The window's key mapping and picture placement, as pure functions.
#include <gtest/gtest.h>

#include "platform/sdl/keymap.h"
#include "platform/view.h"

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
      // Malformed text gives nothing: overlong "A" (two and three bytes), a
      // five-byte lead, lone continuation bytes (not "\xC2\xA2\xC2\xA3"), a
      // surrogate, a code point past U+10FFFF.
      {"\xC1\x81" "b\xE0\x81\x81", {'b'}},
      {"\xF8\x80\x80\xBF" "c", {'c'}},
      {"\xA2\xA3", {}},
      {"\xED\xA0\x80\xF4\x90\x80\x80", {}},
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

// The window at the start: the factor asked for when it fits below a title
// bar of 40 pixels, else the largest that does, centred in the usable area.
TEST(View, StartWindowFitsTheUsableArea) {
  struct Case {
    const char* what;
    int scale;
    pc::ViewRect usable;
    pc::ViewRect want;
    int scale_used;
  } cases[] = {
      {"default on 1920 x 1080", 0, {0, 0, 1920, 1080}, {480, 160, 960, 720}, 0},
      {"--scale 3 on 1920 x 1080 (1440 rows do not fit)", 3, {0, 0, 1920, 1080}, {320, 40, 1280, 960}, 2},
      {"--scale 8 on 1280 x 1024", 8, {0, 0, 1280, 1024}, {0, 12, 1280, 960}, 2},
      {"--scale 2 below a panel of 32 rows", 2, {0, 32, 1920, 1048}, {320, 56, 1280, 960}, 2},
      {"--scale 1 on a second screen", 1, {1920, 0, 1024, 768}, {2112, 124, 640, 480}, 1},
      {"--scale 1 larger than the screen stays 1", 1, {0, 0, 600, 400}, {0, 0, 640, 480}, 1},
      {"default on 800 x 600", 0, {0, 0, 800, 600}, {27, 0, 746, 560}, 0},
  };
  for (const auto& c : cases) {
    const pc::StartPlace p = pc::start_place(c.scale, c.usable, 40);
    EXPECT_EQ(p.rect.x, c.want.x) << c.what;
    EXPECT_EQ(p.rect.y, c.want.y) << c.what;
    EXPECT_EQ(p.rect.w, c.want.w) << c.what;
    EXPECT_EQ(p.rect.h, c.want.h) << c.what;
    EXPECT_EQ(p.scale, c.scale_used) << c.what;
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

// ---- drawing the picture on the processor -------------------------------------

// A frame of the given size with a pattern of colours and a palette.
pc::Frame pattern_frame(int width, int height, int mode) {
  pc::Frame f;
  f.width = width;
  f.height = height;
  f.mode = mode;
  f.pixels.resize(size_t(width) * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) f.pixels[size_t(y) * size_t(width) + size_t(x)] = uint8_t((x / 3 + y / 2) & 15);
  for (int c = 0; c < 16; ++c) f.rgb[c] = uint32_t(c * 0x101010 + 0x0F);
  return f;
}

struct Picture {
  int w, h;
  std::vector<uint32_t> pixels;
  Picture(int width, int height) : w(width), h(height), pixels(size_t(width) * size_t(height), 0xDEADBEEF) {}
  uint32_t at(int x, int y) const { return pixels[size_t(y) * size_t(w) + size_t(x)]; }
};

pc::ViewRect draw(pc::SoftwareScaler& s, const pc::Frame& f, Picture& p) {
  return s.draw(f, p.pixels.data(), p.w, p.h, p.w, pc::PixelLayout{});
}

// At a whole factor every mode pixel becomes a block of one colour; the
// bars around the 4:3 view are black.
TEST(SoftwareScaler, WholeFactorsGiveCrispBlocksInsideBlackBars) {
  const pc::Frame f = pattern_frame(640, 480, 0x12);
  Picture p(1280 + 200, 960);  // 100 columns of bar each side
  pc::SoftwareScaler s;
  const pc::ViewRect r = draw(s, f, p);
  EXPECT_EQ(r.w, p.w);
  EXPECT_EQ(r.h, p.h);
  for (int y = 0; y < 960; y += 7)
    for (int x = 0; x < 1280; x += 5)
      ASSERT_EQ(p.at(100 + x, y), f.rgb[f.pixels[size_t(y / 2) * 640 + size_t(x / 2)]]) << x << "," << y;
  for (int y = 0; y < 960; y += 11) {
    EXPECT_EQ(p.at(0, y), 0u);
    EXPECT_EQ(p.at(99, y), 0u);
    EXPECT_EQ(p.at(100 + 1280, y), 0u);
  }
}

// A canvas's RGBA bytes: red first, and every pixel opaque, the bars' too,
// blended ones included.
TEST(SoftwareScaler, AnOpaqueLayoutSetsTheAlphaOfEveryPixel) {
  const pc::Frame f = pattern_frame(640, 200, 6);
  Picture p(1024 + 40, 768);  // x 1.6, with bars and blended rows
  pc::SoftwareScaler s;
  s.draw(f, p.pixels.data(), p.w, p.h, p.w, pc::PixelLayout{0, 8, 16, 0xFF000000u});
  for (const uint32_t px : p.pixels) ASSERT_EQ(px >> 24, 0xFFu);
  EXPECT_EQ(p.at(0, 0), 0xFF000000u);
  const uint32_t rgb = f.rgb[f.pixels[0]];
  EXPECT_EQ(p.at(20, 0), 0xFF000000u | (rgb & 255) << 16 | (rgb & 0xFF00) | (rgb >> 16 & 255));
}

// Drawing change after change sends only a small rectangle around each, and
// leaves exactly the picture that drawing the last frame afresh gives, at
// sizes that blend neighbouring pixels too.
TEST(SoftwareScaler, ChangesRedrawOnlyTheirPlaceAndMatchAFreshPicture) {
  struct Case {
    int mode, width, height, out_w, out_h;
  } cases[] = {{0x12, 640, 480, 960, 720}, {6, 640, 200, 1000, 700}, {3, 640, 400, 500, 380}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << " in " << c.out_w << "x" << c.out_h);
    pc::Frame f = pattern_frame(c.width, c.height, c.mode);
    Picture step(c.out_w, c.out_h);
    pc::SoftwareScaler stepwise;
    draw(stepwise, f, step);
    EXPECT_EQ(draw(stepwise, f, step).w, 0) << "an unchanged frame changes nothing";
    const pc::ViewRect view = pc::fit_picture(c.out_w, c.out_h);
    uint32_t seed = 7;
    for (int change = 0; change < 40; ++change) {
      seed = seed * 1103515245u + 12345u;
      const int x = int(seed >> 8) % (c.width - 8), y = int(seed >> 20) % (c.height - 4);
      for (int dy = 0; dy < 4; ++dy)
        for (int dx = 0; dx < 8; ++dx) f.pixels[size_t(y + dy) * size_t(c.width) + size_t(x + dx)] ^= 9;
      const pc::ViewRect r = draw(stepwise, f, step);
      // The changed block, mapped to the window, with a pixel of blending
      // around it.
      const double kx = double(view.w) / c.width, ky = double(view.h) / c.height;
      EXPECT_LE(r.w, int(10 * kx) + 4);
      EXPECT_LE(r.h, int(6 * ky) + 4);
      EXPECT_LE(r.x, view.x + int(x * kx) + 1);
      EXPECT_GE(r.x + r.w, view.x + int((x + 8) * kx) - 1);
    }
    Picture fresh(c.out_w, c.out_h);
    pc::SoftwareScaler once;
    draw(once, f, fresh);
    EXPECT_EQ(step.pixels, fresh.pixels);
  }
}

// A new palette or a resize redraws the whole picture.
TEST(SoftwareScaler, PaletteAndSizeChangesRedrawEverything) {
  pc::Frame f = pattern_frame(640, 480, 0x12);
  Picture p(960, 720);
  pc::SoftwareScaler s;
  draw(s, f, p);
  f.rgb[3] = 0xFF0000;
  EXPECT_EQ(draw(s, f, p).w, 960);
  Picture bigger(1024, 768);
  const pc::ViewRect r = draw(s, f, bigger);
  EXPECT_EQ(r.w, 1024);
  EXPECT_EQ(r.h, 768);
  s.invalidate();
  EXPECT_EQ(draw(s, f, bigger).h, 768);
}

} // namespace
