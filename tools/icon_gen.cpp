// zorb-icongen FOLDER: the desktop icons, drawn at build time from the game's
// own VGA sprite art: a white king on its square, written as FOLDER/48.png,
// 64.png, 128.png and 256.png. The 48-pixel square is enlarged by whole
// factors, the rest of each size framed in the square's own dark colour.
#include <cstdio>
#include <string>
#include <vector>

#include "board/variant.h"
#include "display/sprites.h"
#include "display/video.h"
#include "platform/cli/command_line.h"
#include "platform/headless/png.h"
#include "platform/machine.h"

namespace {

constexpr int ICON_SIZES[] = {48, 64, 128, 256};

// The king's cell of the VGA board set in 0xRRGGBB, rows top first.
std::vector<uint32_t> king_cell(int& side) {
  pc::MachineConfig config;
  config.clock = pc::ClockKind::Script;
  pc::machine().reset(config);
  display.video_mode = VGA;
  variant.width = 8;
  variant.height = 8;
  load_sprites(0);
  set_graphics_mode();
  load_palette();
  draw_cell_image(1, 1, IMAGE_WHITE_KING);
  const pc::Frame f = pc::machine().frame(false);
  side = sprites.cell_height;
  const int x0 = screen.board_left * 8, y0 = screen.board_top;
  std::vector<uint32_t> cell(size_t(side) * size_t(side));
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      cell[size_t(y * side + x)] = f.rgb[f.pixels[size_t((y0 + y) * f.width + x0 + x)] & 15];
  return cell;
}

} // namespace

int main(int argc, char** argv) {
  std::string folder;
  CLI::App app("Draws the desktop icons from the game's sprite art: FOLDER/48.png, 64.png, 128.png, 256.png.",
               "zorb-icongen");
  cli::add_standard_flags(app);
  app.add_option("FOLDER", folder, "An existing folder for the icons")->required()->check(CLI::ExistingDirectory);
  const int parsed = cli::parse(app, argc, argv, stdout, stderr);
  if (parsed >= 0) return parsed;
  int side = 0;
  const std::vector<uint32_t> cell = king_cell(side);
  const uint32_t frame_colour = cell[0];  // the square's corner
  for (int size : ICON_SIZES) {
    const int k = size / side, margin = (size - k * side) / 2;
    std::vector<uint32_t> icon(size_t(size) * size_t(size), frame_colour);
    for (int y = 0; y < side * k; ++y)
      for (int x = 0; x < side * k; ++x)
        icon[size_t((margin + y) * size + margin + x)] = cell[size_t((y / k) * side + x / k)];
    const std::string path = folder + "/" + std::to_string(size) + ".png";
    if (!pc::write_rgb_png(size, size, icon.data(), path)) {
      std::fprintf(stderr, "zorb-icongen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
