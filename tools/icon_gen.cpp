// zorb-icongen FOLDER: the desktop icons, drawn at build time from the game's
// own VGA sprite art: the white king alone, transparent around it, written as
// FOLDER/SIZE.png for every size a desktop asks for (the sprite's pixels at
// 32 and its multiples, the same piece drawn for the size below 32 and at
// 48) and FOLDER/icon.svg, the sprite's pixels as squares of colour.
#include <algorithm>
// zorb-icongen --window-icon FILE: the same picture at the window icon's size
// as a C++ source that the window compiles in (platform/sdl/window_icon.h).
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "board/variant.h"
#include "display/sprites.h"
#include "display/video.h"
#include "platform/cli/command_line.h"
#include "platform/machine.h"
#include "platform/png.h"

namespace {

constexpr int ICON_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};
// The size the SVG names for itself; whole multiples of the sprite are crisp.
constexpr int SVG_SIZE = 256;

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

// The piece without its square, in 0xAARRGGBB: the square's colour reached
// from the cell's edge becomes transparent, and the picture is cut to the
// smallest square around the piece, so that at 16 pixels the piece is all
// there is (a square behind it sits as a block in a dock).
std::vector<uint32_t> king_sprite(int& side) {
  int cell_side = 0;
  std::vector<uint32_t> cell = king_cell(cell_side);
  const uint32_t square = cell[0];
  std::vector<uint32_t> argb(cell.size());
  for (size_t i = 0; i < cell.size(); ++i) argb[i] = 0xFF000000u | cell[i];
  std::vector<int> todo;
  const auto reach = [&](int x, int y) {
    const size_t i = size_t(y * cell_side + x);
    if (argb[i] >> 24 && cell[i] == square) {
      argb[i] = 0;
      todo.push_back(int(i));
    }
  };
  for (int i = 0; i < cell_side; ++i) {
    reach(i, 0);
    reach(i, cell_side - 1);
    reach(0, i);
    reach(cell_side - 1, i);
  }
  while (!todo.empty()) {
    const int i = todo.back(), x = i % cell_side, y = i / cell_side;
    todo.pop_back();
    if (x > 0) reach(x - 1, y);
    if (x + 1 < cell_side) reach(x + 1, y);
    if (y > 0) reach(x, y - 1);
    if (y + 1 < cell_side) reach(x, y + 1);
  }
  int left = cell_side, top = cell_side, right = -1, bottom = -1;
  for (int y = 0; y < cell_side; ++y)
    for (int x = 0; x < cell_side; ++x)
      if (argb[size_t(y * cell_side + x)] >> 24) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
      }
  side = std::max(right - left, bottom - top) + 1;
  const int x0 = left - (side - (right - left + 1)) / 2, y0 = top - (side - (bottom - top + 1)) / 2;
  std::vector<uint32_t> sprite(size_t(side) * size_t(side), 0);
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x)
      if (x0 + x >= 0 && y0 + y >= 0 && x0 + x < cell_side && y0 + y < cell_side)
        sprite[size_t(y * side + x)] = argb[size_t((y0 + y) * cell_side + x0 + x)];
  return sprite;
}

// One icon of size x size pixels in 0xAARRGGBB, rows top first: the sprite
// stretched over the whole icon, each pixel the mean of the sprite's pixels
// under it weighted by the area they cover (colours weighted by their
// alpha), as a renderer draws the SVG. At whole multiples of the sprite's
// side every pixel lies in one sprite pixel and keeps its colour exactly.
std::vector<uint32_t> icon_pixels(int size) {
  int side = 0;
  const std::vector<uint32_t> sprite = king_sprite(side);
  // Lengths in units of 1 / (side * size) of the icon: a sprite pixel spans
  // `size` units, an icon pixel `side`.
  const auto overlap = [](int a0, int a1, int b0, int b1) { return std::max(0, std::min(a1, b1) - std::max(a0, b0)); };
  std::vector<uint32_t> icon(size_t(size) * size_t(size));
  for (int oy = 0; oy < size; ++oy)
    for (int ox = 0; ox < size; ++ox) {
      uint64_t a = 0, r = 0, g = 0, b = 0;
      for (int sy = oy * side / size; sy < side && sy * size < (oy + 1) * side; ++sy)
        for (int sx = ox * side / size; sx < side && sx * size < (ox + 1) * side; ++sx) {
          const uint64_t w = uint64_t(overlap(sx * size, (sx + 1) * size, ox * side, (ox + 1) * side)) *
                             uint64_t(overlap(sy * size, (sy + 1) * size, oy * side, (oy + 1) * side));
          const uint32_t c = sprite[size_t(sy * side + sx)];
          const uint64_t wa = w * (c >> 24);
          a += wa;
          r += wa * (c >> 16 & 255);
          g += wa * (c >> 8 & 255);
          b += wa * (c & 255);
        }
      const uint64_t area = uint64_t(side) * uint64_t(side);
      const uint32_t alpha = uint32_t((a + area / 2) / area);
      if (alpha == 0) {
        icon[size_t(oy * size + ox)] = 0;
        continue;
      }
      const auto mean = [&](uint64_t sum) { return uint32_t((sum + a / 2) / a); };
      icon[size_t(oy * size + ox)] = alpha << 24 | mean(r) << 16 | mean(g) << 8 | mean(b);
    }
  return icon;
}

// The small sizes drawn for their size rather than resampled from the
// sprite: the same piece in the sprite's three colours, whole pixels only.
// Rings by the distance of each pixel's centre from the middle: a dark
// outline (so that the piece reads on a light panel), a light rim (on a
// dark one), the grey body with its inner light ring, and the dark crown.
struct DrawnIcon {
  int size;
  double outline, rim;            // widths from the edge inward
  double ring_outer, ring_inner;  // the inner ring's radii; equal: none
  const char* const* crown;       // rows of '#' (dark) and '.', centred
  int crown_rows;
};

constexpr const char* CROWN_16[] = {
    "#..##..#",
    "##.##.##",
    "########",
    "########",
    "........",
    "########",
};
constexpr const char* CROWN_22[] = {
    "#..##..#",
    "#..##..#",
    "##.##.##",
    "########",
    "########",
    "........",
    "########",
};
constexpr const char* CROWN_24[] = {
    "#...##...#",
    "#...##...#",
    "##.####.##",
    "##########",
    "##########",
    "..........",
    "##########",
};
constexpr const char* CROWN_48[] = {
    "##......##......##",
    "##......##......##",
    "##......##......##",
    "###....####....###",
    "####..######..####",
    "#####.######.#####",
    "##################",
    "##################",
    "##################",
    "##################",
    "..................",
    "##################",
    "##################",
};

constexpr DrawnIcon DRAWN_ICONS[] = {
    {16, 1, 1, 0, 0, CROWN_16, 6},
    {22, 1, 1, 7.5, 6.5, CROWN_22, 7},
    {24, 1, 2, 7.5, 6.5, CROWN_24, 7},
    {48, 2, 3, 15.5, 14, CROWN_48, 13},
};

// The sprite's colours, darkest to lightest (outline and crown, body, rim).
void sprite_colours(uint32_t& dark, uint32_t& body, uint32_t& light) {
  int side = 0;
  const std::vector<uint32_t> sprite = king_sprite(side);
  const auto brightness = [](uint32_t c) { return (c >> 16 & 255) + (c >> 8 & 255) + (c & 255); };
  std::vector<uint32_t> colours;
  for (uint32_t c : sprite)
    if (c >> 24 && std::find(colours.begin(), colours.end(), c) == colours.end()) colours.push_back(c);
  std::sort(colours.begin(), colours.end(), [&](uint32_t a, uint32_t b) { return brightness(a) < brightness(b); });
  dark = colours.front();
  light = colours.back();
  body = colours[colours.size() / 2];
}

std::vector<uint32_t> drawn_icon(const DrawnIcon& d) {
  uint32_t dark = 0, body = 0, light = 0;
  sprite_colours(dark, body, light);
  const int n = d.size;
  const double radius = n / 2.0, middle = n / 2.0;
  std::vector<uint32_t> icon(size_t(n) * size_t(n), 0);
  for (int y = 0; y < n; ++y)
    for (int x = 0; x < n; ++x) {
      const double r = std::hypot(x + 0.5 - middle, y + 0.5 - middle);
      uint32_t c = 0;
      if (r > radius) c = 0;
      else if (r > radius - d.outline) c = dark;
      else if (r > radius - d.outline - d.rim) c = light;
      else if (r > d.ring_outer || r <= d.ring_inner) c = body;
      else c = light;
      icon[size_t(y * n + x)] = c;
    }
  const int width = int(std::strlen(d.crown[0]));
  const int left = (n - width) / 2, top = (n - d.crown_rows) / 2;
  for (int row = 0; row < d.crown_rows; ++row)
    for (int col = 0; col < width; ++col)
      if (d.crown[row][col] == '#') icon[size_t((top + row) * n + left + col)] = dark;
  return icon;
}

// The icon of a size: drawn for it when it is small, the sprite's own
// pixels (repeated at its whole multiples) otherwise.
std::vector<uint32_t> icon_for(int size) {
  for (const DrawnIcon& d : DRAWN_ICONS)
    if (d.size == size) return drawn_icon(d);
  return icon_pixels(size);
}

// The sprite as an SVG: one rectangle for each run of equal colour in a row,
// on a grid of the sprite's own pixels, drawn without smoothing so that the
// pixels stay crisp at any size and meet without seams.
std::string icon_svg() {
  int side = 0;
  const std::vector<uint32_t> sprite = king_sprite(side);
  std::string svg = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" +
                    std::to_string(SVG_SIZE) + "\" height=\"" + std::to_string(SVG_SIZE) + "\" viewBox=\"0 0 " +
                    std::to_string(side) + " " + std::to_string(side) + "\" shape-rendering=\"crispEdges\">\n";
  char rect[160];
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side;) {
      const uint32_t c = sprite[size_t(y * side + x)];
      int run = 1;
      while (x + run < side && sprite[size_t(y * side + x + run)] == c) ++run;
      if (c >> 24) {
        const int n = std::snprintf(rect, sizeof rect, "<rect x=\"%d\" y=\"%d\" width=\"%d\" height=\"1\" fill=\"#%06x\"",
                                    x, y, run, unsigned(c & 0xFFFFFF));
        svg.append(rect, size_t(n));
        if (c >> 24 != 255) {
          std::snprintf(rect, sizeof rect, " fill-opacity=\"%.3f\"", double(c >> 24) / 255.0);
          svg += rect;
        }
        svg += "/>\n";
      }
      x += run;
    }
  return svg + "</svg>\n";
}

// The page's icons for its web app manifest: the piece at 192 and 512
// pixels, transparent around it, and a maskable one, opaque in the page's
// colour, with the piece inside the middle 60 % that any mask leaves.
constexpr int WEB_ICON_SIZES[] = {192, 512};
constexpr int MASKABLE_SIZE = 512;
constexpr uint32_t PAGE_COLOUR = 0xFF111111u;

std::vector<uint32_t> maskable_pixels(int size) {
  const int inner = size * 3 / 5;
  const int at = (size - inner) / 2;
  const std::vector<uint32_t> piece = icon_pixels(inner);
  std::vector<uint32_t> icon(size_t(size) * size_t(size), PAGE_COLOUR);
  for (int y = 0; y < inner; ++y)
    for (int x = 0; x < inner; ++x) {
      const uint32_t c = piece[size_t(y * inner + x)];
      const uint32_t a = c >> 24;
      uint32_t out = 0xFF000000u;
      for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t over = c >> shift & 255, under = PAGE_COLOUR >> shift & 255;
        out |= ((over * a + under * (255 - a) + 127) / 255) << shift;
      }
      icon[size_t((at + y) * size + at + x)] = out;
    }
  return icon;
}

bool write_web_icons(const std::string& folder) {
  for (int size : WEB_ICON_SIZES) {
    const std::vector<uint32_t> icon = icon_pixels(size);
    if (!pc::write_argb_png(size, size, icon.data(), folder + "/icon-" + std::to_string(size) + ".png")) return false;
  }
  const std::vector<uint32_t> maskable = maskable_pixels(MASKABLE_SIZE);
  return pc::write_argb_png(MASKABLE_SIZE, MASKABLE_SIZE, maskable.data(),
                            folder + "/icon-maskable-" + std::to_string(MASKABLE_SIZE) + ".png");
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
  CLI::App app("Draws the desktop icons from the game's sprite art: FOLDER/16.png, 22.png, 24.png, 32.png, "
               "48.png, 64.png, 128.png, 256.png and FOLDER/icon.svg.",
               "zorb-icongen");
  cli::add_standard_flags(app);
  auto* folder_option =
      app.add_option("FOLDER", folder, "An existing folder for the icons")->check(CLI::ExistingDirectory);
  auto* icon_option = app.add_option("--window-icon", window_icon,
                                     "Write instead the window icon's pixels as a C++ source FILE");
  folder_option->excludes(icon_option);
  std::string web_folder;
  auto* web_option = app.add_option("--web", web_folder,
                                    "Write instead the page's icons: FOLDER/icon-192.png, icon-512.png and "
                                    "icon-maskable-512.png")
                         ->check(CLI::ExistingDirectory);
  web_option->excludes(folder_option)->excludes(icon_option);
  app.require_option(1);
  const int parsed = cli::parse(app, argc, argv, stdout, stderr);
  if (parsed >= 0) return parsed;
  if (!window_icon.empty()) {
    if (write_window_icon(window_icon)) return 0;
    std::fprintf(stderr, "zorb-icongen: cannot write %s\n", window_icon.c_str());
    return 1;
  }
  if (!web_folder.empty()) {
    if (write_web_icons(web_folder)) return 0;
    std::fprintf(stderr, "zorb-icongen: cannot write the page's icons in %s\n", web_folder.c_str());
    return 1;
  }
  for (int size : ICON_SIZES) {
    const std::vector<uint32_t> icon = icon_for(size);
    const std::string path = folder + "/" + std::to_string(size) + ".png";
    if (!pc::write_argb_png(size, size, icon.data(), path)) {
      std::fprintf(stderr, "zorb-icongen: cannot write %s\n", path.c_str());
      return 1;
    }
  }
  const std::string path = folder + "/icon.svg";
  FILE* f = std::fopen(path.c_str(), "w");
  const std::string svg = icon_svg();
  if (!f || std::fwrite(svg.data(), 1, svg.size(), f) != svg.size() || std::fclose(f) != 0) {
    std::fprintf(stderr, "zorb-icongen: cannot write %s\n", path.c_str());
    return 1;
  }
  return 0;
}
