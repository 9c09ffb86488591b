// zorb-icongen FOLDER: the desktop icons, drawn at build time from the game's
// own VGA sprite art: a white king on its square, written as FOLDER/48.png,
// 64.png, 128.png and 256.png. The 48-pixel square is enlarged by whole
// factors, the rest of each size framed in the square's own dark colour.
// zorb-icongen --window-icon FILE: the same picture at the window icon's size
// as a C++ source that the window compiles in (platform/sdl/window_icon.h).
#include <cstdio>
#include <fstream>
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

// The icon of size x size pixels in 0xAARRGGBB, rows top first: the one
// picture behind the installed icons and the window's own.
std::vector<uint32_t> icon_pixels(int size) {
  static int side = 0;
  static const std::vector<uint32_t> cell = king_cell(side);
  const uint32_t frame_colour = cell[0];  // the square's corner
  const int k = size / side, margin = (size - k * side) / 2;
  std::vector<uint32_t> icon(size_t(size) * size_t(size), 0xFF000000u | frame_colour);
  for (int y = 0; y < side * k; ++y)
    for (int x = 0; x < side * k; ++x)
      icon[size_t((margin + y) * size + margin + x)] = 0xFF000000u | cell[size_t((y / k) * side + x / k)];
  return icon;
}

// The window icon's pixels as a C++ source.
bool write_window_icon(const std::string& path) {
  constexpr int SIZE = 64;  // WINDOW_ICON_SIZE of platform/sdl/window_icon.h
  const std::vector<uint32_t> icon = icon_pixels(SIZE);
  std::ofstream out(path);
  out << "// Drawn by zorb-icongen --window-icon from the game's sprite art.\n"
         "#include \"platform/sdl/window_icon.h\"\n\n"
         "namespace pc {\n\n"
         "static_assert(WINDOW_ICON_SIZE == " << SIZE << ");\n"
         "const uint32_t WINDOW_ICON_PIXELS[WINDOW_ICON_SIZE * WINDOW_ICON_SIZE] = {\n";
  char word[16];
  for (size_t i = 0; i < icon.size(); ++i) {
    std::snprintf(word, sizeof word, "0x%08X,", unsigned(icon[i]));
    out << word << ((i + 1) % 8 == 0 ? "\n" : " ");
  }
  out << "};\n\n} // namespace pc\n";
  out.close();
  return bool(out);
}

} // namespace

int main(int argc, char** argv) {
  std::string folder, window_icon;
  CLI::App app("Draws the desktop icons from the game's sprite art: FOLDER/48.png, 64.png, 128.png, 256.png.",
               "zorb-icongen");
  cli::add_standard_flags(app);
  auto* folder_option =
      app.add_option("FOLDER", folder, "An existing folder for the icons")->check(CLI::ExistingDirectory);
  auto* icon_option = app.add_option("--window-icon", window_icon,
                                     "Write instead the window icon's pixels as a C++ source FILE");
  folder_option->excludes(icon_option);
  app.require_option(1);
  const int parsed = cli::parse(app, argc, argv, stdout, stderr);
  if (parsed >= 0) return parsed;
  if (!window_icon.empty()) {
    if (write_window_icon(window_icon)) return 0;
    std::fprintf(stderr, "zorb-icongen: cannot write %s\n", window_icon.c_str());
    return 1;
  }
  for (int size : ICON_SIZES) {
    const std::vector<uint32_t> icon = icon_pixels(size);
    const std::string path = folder + "/" + std::to_string(size) + ".png";
    if (!pc::write_rgb_png(size, size, icon.data(), path)) {
      std::fprintf(stderr, "zorb-icongen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  return 0;
}
