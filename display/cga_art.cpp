// The two-colour images: pieces as coins seen at a slant, grey (alternate
// pixels) for Black and white for White, kings as two coins stacked; and the
// three title tiles on a dotted ground.
#include "display/sprite_art.h"

namespace {

constexpr int W = 56, H = 23;
constexpr double CENTRE_X = 28.0; // the coin spans pixel columns 8 to 48
constexpr double HALF_W = 20.5;
constexpr double FACE_HALF_H = 4.5; // the top face is 9 rows, the edge 2 more
constexpr int EDGE = 2;

bool grey(int x, int y) { return (x + y) % 2 == 0; }

bool in_face(int x, int y, double centre_y) {
  const double u = (x - CENTRE_X) / HALF_W, v = (y - centre_y) / FACE_HALF_H;
  return u * u + v * v <= 1.0;
}

// One coin whose top face is centred on row centre_y; it covers rows
// centre_y - 4 to centre_y + 6. Drawn over what is there.
void draw_coin(bool white, int centre_y, uint8_t* px) {
  auto in_coin = [&](int x, int y) {
    for (int s = 0; s <= EDGE; ++s)
      if (in_face(x, y - s, centre_y)) return true;
    return false;
  };
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      if (!in_coin(x, y)) continue;
      const bool border = !in_coin(x - 1, y) || !in_coin(x + 1, y) || !in_coin(x, y - 1) ||
                          !in_coin(x, y + 1);
      const bool face = in_face(x, y, centre_y);
      // The rim of the face, where it meets the coin's edge below it.
      const bool face_rim = face && !in_face(x, y + 1, centre_y);
      bool on;
      if (white) on = border ? 1 : face_rim ? 0 : 1;
      else on = border || face_rim ? 1 : face ? grey(x, y) : x % 2 == 0; // edge: vertical hatching
      px[y * W + x] = on;
    }
}

void draw_piece(bool white, bool king, uint8_t* px) {
  for (int i = 0; i < W * H; ++i) px[i] = 0;
  if (!king) {
    draw_coin(white, 11, px); // rows 7 to 17
    return;
  }
  draw_coin(white, 12, px); // rows 8 to 18
  draw_coin(white, 8, px);  // rows 4 to 14, on top
}

constexpr int TW = 24, TH = 10;

// The dotted ground, then a small mark, a raised block or an outlined block.
void draw_tile(int kind, uint8_t* px) {
  for (int y = 0; y < TH; ++y)
    for (int x = 0; x < TW; ++x) px[y * TW + x] = grey(x, y);
  auto box = [&](int x0, int y0, int x1, int y1, uint8_t v) {
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) px[y * TW + x] = v;
  };
  switch (kind) {
  case 0: // a small white diamond ringed in black
    box(7, 2, 16, 7, 0);
    box(11, 3, 12, 6, 1);
    box(9, 4, 14, 5, 1);
    break;
  case 1: // a white block raised over its black shadow
    box(5, 2, 20, 8, 0);
    box(3, 1, 18, 7, 1);
    break;
  default: // an outlined block with its shadow
    box(5, 2, 20, 8, 0);
    box(3, 1, 18, 7, 1);
    box(4, 2, 17, 6, 0);
    break;
  }
}

} // namespace

void draw_cga_art(SpriteArt& art) {
  uint8_t px[W * H];
  for (int k = 0; k < 4; ++k) {
    draw_piece(k >= 2, k % 2 == 1, px);
    pack_bits(px, W, H, art.cga_board[k]);
  }
  uint8_t tile[TW * TH];
  for (int k = 0; k < 3; ++k) {
    draw_tile(k, tile);
    pack_bits(tile, TW, TH, art.cga_decoration[k]);
  }
}
