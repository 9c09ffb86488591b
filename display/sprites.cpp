// load_sprites, the two shrink steps and draw_cell_image.
#include "display/sprites.h"

#include <cstring>

#include "board/variant.h"
#include "display/graphics.h"
#include "display/sprite_art.h"
#include "display/video.h"

SpriteStore sprites;

namespace {

void use_set(int16_t cell_width, int16_t cell_height, const uint8_t* images, int count) {
  sprites.cell_width = cell_width;
  sprites.cell_height = cell_height;
  sprites.sprite_size = int16_t(cell_width * cell_height * (is_vga() ? 4 : 1));
  std::memcpy(sprites.sprite_store, images, size_t(count) * size_t(sprites.sprite_size));
}

// Crops every block of every image in the store, in place: each output block
// lies at or before its source, so it never overwrites rows still to be read.
void shrink_store(int images, int blocks, int16_t rows_from, int16_t rows) {
  const int16_t src_width = sprites.cell_width, src_height = sprites.cell_height;
  const int16_t out_width = int16_t(src_width - 1);
  uint8_t* out = sprites.sprite_store;
  for (int k = 0; k < images * blocks; ++k) {
    shrink_block(sprites.sprite_store + k * src_width * src_height, src_width, rows_from, rows,
                 out);
    out += out_width * rows;
  }
  sprites.cell_width = out_width;
  sprites.cell_height = rows;
  sprites.sprite_size = int16_t(out_width * rows * blocks);
}

} // namespace

void shrink_block(const uint8_t* src, int16_t src_width, int16_t first_row, int16_t rows,
                  uint8_t* out) {
  // Output byte j takes pixels 8j + 4 to 8j + 11 of the source row. A row's
  // bytes are read before any byte of it is written, so out may equal src.
  uint8_t row[16];
  for (int16_t r = 0; r < rows; ++r) {
    std::memcpy(row, src + (first_row + r) * src_width, size_t(src_width));
    for (int16_t j = 0; j + 1 < src_width; ++j)
      *out++ = uint8_t(row[j] << 4 | row[j + 1] >> 4);
  }
}

void load_sprites(int16_t flag) {
  const SpriteArt& art = sprite_art();
  if (flag) {
    if (is_vga()) use_set(3, 18, art.vga_decoration[0], 3);
    else use_set(3, 10, art.cga_decoration[0], 3);
    return;
  }
  if (is_vga()) {
    use_set(6, 48, art.vga_board[0], 5);
    if (variant.width > 9 || variant.height > 9) shrink_store(5, 4, 4, 40);
    load_palette();
  } else {
    use_set(7, 23, art.cga_board[0], 4);
    if (variant.width > 8 || variant.height > 8) shrink_store(4, 1, 2, 19);
  }
}

void draw_cell_image(int16_t c, int16_t r, int16_t k) {
  // An index outside the set would read past the store.
  if (k < 0 || (k + 1) * sprites.sprite_size > SPRITE_STORE_BYTES) return;
  put_image(int16_t(screen.board_left + (c - 1) * sprites.cell_width),
            int16_t(screen.board_top + (r - 1) * sprites.cell_height), sprites.cell_width,
            sprites.cell_height, sprites.sprite_store + k * sprites.sprite_size);
}
