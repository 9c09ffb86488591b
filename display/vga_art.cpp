// The VGA images: pieces as discs seen from above, the cursor square and the
// bevelled title tiles, drawn as pictures of colour indices and then packed.
#include <algorithm>
#include <cmath>

#include "display/sprite_art.h"

namespace {

constexpr uint8_t OUTLINE = 0;
constexpr uint8_t SQUARE = 3;     // playable square, ground of the pieces
constexpr uint8_t BROWN = 6;
constexpr uint8_t LIGHT_GREY = 7;
constexpr uint8_t DARK_GREY = 8;
constexpr uint8_t ORANGE = 14;
constexpr uint8_t NEAR_WHITE = 15;

constexpr int SIDE = 48;
constexpr double CENTRE = 23.5;   // the disc spans pixels 8 to 39

// Each side's pieces use their body and rim colours alone, so that the
// alternative colour set recolours them whole; grey 8 belongs to the cursor.
struct PieceColours {
  uint8_t body, rim;
};
constexpr PieceColours DARK_PIECE = {BROWN, ORANGE};
constexpr PieceColours LIGHT_PIECE = {LIGHT_GREY, NEAR_WHITE};

// A small crown: three points with knobs over a band, centred on the disc.
constexpr const char* CROWN[] = {
    "X....XX....X",
    "X....XX....X",
    "XX..XXXX..XX",
    "XXX.XXXX.XXX",
    "XXXXXXXXXXXX",
    "XXXXXXXXXXXX",
    "XXXXXXXXXXXX",
    "............",
    "XXXXXXXXXXXX",
};

void draw_piece(const PieceColours& look, bool king, uint8_t* px) {
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x) {
      const double dx = x - CENTRE, dy = y - CENTRE;
      const double d = std::sqrt(dx * dx + dy * dy);
      uint8_t c = SQUARE;
      if (d < 16) c = OUTLINE;
      if (d < 14.9) c = look.rim;             // the rim ring
      if (d < 12.9) c = look.body;
      if (d < 10.6 && d >= 9.4) c = look.rim; // the inner ring
      px[y * SIDE + x] = c;
    }
  if (!king) return;
  const int top = 19, left = 18;
  for (int r = 0; r < 9; ++r)
    for (int k = 0; k < 12; ++k)
      if (CROWN[r][k] == 'X') px[(top + r) * SIDE + left + k] = OUTLINE;
}

// A bevelled frame: dark rim, light band with bright mitred corners, dark
// inner line, then the square's own colour.
void draw_cursor(uint8_t* px) {
  for (int y = 0; y < SIDE; ++y)
    for (int x = 0; x < SIDE; ++x) {
      const int edge = std::min(std::min(x, y), std::min(SIDE - 1 - x, SIDE - 1 - y));
      uint8_t c = SQUARE;
      if (edge == 0 || edge == 7) {
        c = DARK_GREY;
      } else if (edge < 7) {
        const bool mitre = x == y || x == SIDE - 1 - y || x == y + 1 || x + 1 == y ||
                           x == SIDE - y || x == SIDE - 2 - y;
        c = mitre ? NEAR_WHITE : LIGHT_GREY;
      }
      px[y * SIDE + x] = c;
    }
}

constexpr int TILE_W = 24, TILE_H = 18;

// Raised frame lit from the upper left around a sunken centre.
void draw_tile(uint8_t centre, uint8_t* px) {
  for (int y = 0; y < TILE_H; ++y)
    for (int x = 0; x < TILE_W; ++x) {
      const int right = TILE_W - 1 - x, bottom = TILE_H - 1 - y;
      const int edge = std::min(std::min(x, y), std::min(right, bottom));
      // The top line runs the full width; the left one stops above the bottom line.
      const bool upper_left = y == edge || (x == edge && bottom != edge);
      uint8_t c = centre;
      if (edge == 0) c = upper_left ? NEAR_WHITE : OUTLINE;
      else if (edge == 1) c = upper_left ? NEAR_WHITE : DARK_GREY;
      else if (edge < 4) c = LIGHT_GREY;
      else if (edge == 4) c = upper_left ? DARK_GREY : NEAR_WHITE;
      px[y * TILE_W + x] = c;
    }
}

} // namespace

void draw_vga_art(SpriteArt& art) {
  uint8_t px[SIDE * SIDE];
  const PieceColours* colours[4] = {&DARK_PIECE, &DARK_PIECE, &LIGHT_PIECE, &LIGHT_PIECE};
  for (int k = 0; k < 4; ++k) {
    draw_piece(*colours[k], k % 2 == 1, px);
    pack_planes(px, SIDE, SIDE, art.vga_board[k]);
  }
  draw_cursor(px);
  pack_planes(px, SIDE, SIDE, art.vga_board[4]);

  uint8_t tile[TILE_W * TILE_H];
  const uint8_t centres[3] = {DARK_GREY, LIGHT_GREY, NEAR_WHITE};
  for (int k = 0; k < 3; ++k) {
    draw_tile(centres[k], tile);
    pack_planes(tile, TILE_W, TILE_H, art.vga_decoration[k]);
  }
}
