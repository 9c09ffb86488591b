// The video card: video memory, the display registers, the video services,
// the retrace signal and the picture that a front end shows.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <utility>

#include "platform/font.h"
#include "platform/pc.h"
#include "platform/video_card.h"

namespace pc {

namespace {

constexpr int TEXT_ROWS = 25;
constexpr int BYTES_PER_ROW = 80;
constexpr int VGA_PLANE_BYTES = BYTES_PER_ROW * 480;

// The sixteen colours of the text mode and of the default palette, six bits
// a component: bit 0 blue, 1 green, 2 red at two thirds, bits 3 to 5 the same
// at one third, as the 64 colour registers of mode 0x12 are loaded.
void ega_register_colour(int reg, uint8_t rgb[3]) {
  auto c = [&](int hi, int lo) { return uint8_t(((reg >> hi) & 1) * 42 + ((reg >> lo) & 1) * 21); };
  rgb[0] = c(2, 5);
  rgb[1] = c(1, 4);
  rgb[2] = c(0, 3);
}

constexpr uint8_t DEFAULT_PALETTE[16] = {0, 1, 2, 3, 4, 5, 20, 7, 56, 57, 58, 59, 60, 61, 62, 63};

uint32_t to_rgb888(uint8_t r, uint8_t g, uint8_t b) {
  auto s = [](uint8_t v) { return uint32_t((v & 63) * 255 / 63); };
  return (s(r) << 16) | (s(g) << 8) | s(b);
}

// Text mode colours: the default palette's registers.
uint32_t text_colour_rgb(int colour) {
  uint8_t rgb[3];
  ega_register_colour(DEFAULT_PALETTE[colour & 15], rgb);
  return to_rgb888(rgb[0], rgb[1], rgb[2]);
}

// Offset of byte x of pixel row y in the interleaved two-colour frame buffer.
uint32_t cga_offset(int y, int x) { return static_cast<uint32_t>((y & 1) * 8192 + (y >> 1) * BYTES_PER_ROW + x); }

// Offset of the character of a text cell; its attribute follows it.
uint32_t text_cell(int row, int column) { return static_cast<uint32_t>((row * BYTES_PER_ROW + column) * 2); }

} // namespace

int VideoCard::text_rows() const { return mode() == MODE_VGA_HI ? 30 : TEXT_ROWS; }

void VideoCard::mode_size(int& width, int& height) const {
  width = 640;
  switch (mode()) {
    case MODE_VGA_HI: height = 480; break;
    case MODE_CGA_HI: height = 200; break;
    default: height = 200; break; // the mouse driver reports text mode in 8 x 8 cells
  }
}

int64_t VideoCard::frame_period_us() const {
  return mode() == MODE_TEXT ? 1'000'000 / 70 : 1'000'000 / 60;
}

// Bit 3 of the input status register: set during the vertical retrace, the
// first twentieth of every frame.
bool VideoCard::in_retrace(int64_t t_us) const {
  if (!has_retrace_) return false;
  int64_t period = frame_period_us();
  return t_us % period < period / 20;
}

int64_t VideoCard::next_retrace_edge(int64_t t_us) const {
  int64_t period = frame_period_us();
  int64_t start = t_us - t_us % period;
  if (!has_retrace_) return t_us + period;
  return in_retrace(t_us) ? start + period / 20 : start + period;
}

// ---- modes -----------------------------------------------------------------

void VideoCard::reset(bool has_retrace) {
  has_retrace_ = has_retrace;
  for (auto& b : cga_mem_) b.store(0, std::memory_order_relaxed);
  for (auto& p : vga_planes_)
    for (auto& b : p) b.store(0, std::memory_order_relaxed);
  seq_index_ = gc_index_ = 0;
  map_mask_ = 0x0F;
  set_reset_ = enable_set_reset_ = read_map_ = 0;
  status_read_ = last_status_bit_ = false;
  last_status_edges_ = 0;
  next_read_as_of_ = -1;
  activity_ = false;
  change_listener_ = nullptr;
  change_signalled_.store(false);
}

void VideoCard::clear_screen() {
  if (mode() == MODE_TEXT) {
    for (uint32_t i = 0; i < BYTES_PER_ROW * TEXT_ROWS; ++i) {
      set_b800(2 * i, ' ');
      set_b800(2 * i + 1, 0x07);
    }
  } else if (mode() == MODE_CGA_HI) {
    for (uint32_t i = 0; i < 0x4000; ++i) set_b800(i, 0);
  } else {
    for (int p = 0; p < 4; ++p)
      for (uint32_t i = 0; i < VGA_PLANE_BYTES; ++i) set_plane(p, i, 0);
  }
}

void VideoCard::set_mode(int mode) {
  if (mode != MODE_TEXT && mode != MODE_CGA_HI && mode != MODE_VGA_HI) return;
  mode_.store(mode);
  status_read_ = false;  // the retrace signal starts afresh at the new rate
  next_read_as_of_ = -1;
  map_mask_ = 0x0F;
  set_reset_ = enable_set_reset_ = read_map_ = 0;
  for (int i = 0; i < 16; ++i) palette_[i].store(DEFAULT_PALETTE[i], std::memory_order_relaxed);
  for (int reg = 0; reg < 256; ++reg) {
    uint8_t rgb[3] = {0, 0, 0};
    if (reg < 64) ega_register_colour(reg, rgb);
    for (int c = 0; c < 3; ++c) dac_[reg][c].store(rgb[c], std::memory_order_relaxed);
  }
  clear_screen();
  cursor_row_.store(0);
  cursor_column_.store(0);
  memory_changed_ = false;
  mark_video_change();
}


void VideoCard::set_cursor(int column, int row) {
  row = std::clamp(row, 0, text_rows() - 1);
  column = std::clamp(column, 0, TEXT_COLUMNS - 1);
  // Only the text mode shows the cursor.
  bool moved = row != cursor_row_.load() || column != cursor_column_.load();
  cursor_row_.store(row);
  cursor_column_.store(column);
  if (moved && mode() == MODE_TEXT) mark_video_change();
}

void VideoCard::get_cursor(int& column, int& row) const {
  row = cursor_row_.load();
  column = cursor_column_.load();
}

void VideoCard::set_palette_register(int reg, int value) {
  if (reg < 0 || reg > 15) return;
  if (palette_[reg].exchange(uint8_t(value & 63), std::memory_order_relaxed) != (value & 63)) mark_video_change();
}

void VideoCard::set_dac_register(int reg, int r, int g, int b) {
  if (reg < 0 || reg > 255) return;
  bool changed = false;
  const int rgb[3] = {r & 63, g & 63, b & 63};
  for (int c = 0; c < 3; ++c) changed |= dac_[reg][c].exchange(uint8_t(rgb[c]), std::memory_order_relaxed) != rgb[c];
  if (changed) mark_video_change();
}

// ---- teletype ----------------------------------------------------------------

void VideoCard::draw_glyph_cell(int row, int column, uint8_t ch, uint8_t colour) {
  switch (mode()) {
    case MODE_TEXT:
      set_b800(text_cell(row, column), ch);
      break;
    case MODE_CGA_HI: {
      const uint8_t* g = font(8) + ch * 8;
      for (int k = 0; k < 8; ++k) set_b800(cga_offset(row * 8 + k, column), g[k]);
      break;
    }
    case MODE_VGA_HI: {
      const uint8_t* g = font(16) + ch * 16;
      for (int k = 0; k < 16; ++k) {
        const auto offset = static_cast<uint32_t>((row * 16 + k) * BYTES_PER_ROW + column);
        for (int p = 0; p < 4; ++p) set_plane(p, offset, (colour >> p) & 1 ? g[k] : 0);
      }
      break;
    }
  }
}

void VideoCard::scroll_up() {
  switch (mode()) {
    case MODE_TEXT: {
      int row, column;
      row = cursor_row_.load();
      column = cursor_column_.load();
      uint8_t fill_attr = b800(text_cell(row, column) + 1);
      for (uint32_t i = 0; i < BYTES_PER_ROW * (TEXT_ROWS - 1) * 2; ++i)
        set_b800(i, b800(i + BYTES_PER_ROW * 2));
      for (int c = 0; c < BYTES_PER_ROW; ++c) {
        set_b800(text_cell(TEXT_ROWS - 1, c), ' ');
        set_b800(text_cell(TEXT_ROWS - 1, c) + 1, fill_attr);
      }
      break;
    }
    case MODE_CGA_HI:
      for (int y = 0; y < 200; ++y)
        for (int x = 0; x < BYTES_PER_ROW; ++x)
          set_b800(cga_offset(y, x), y + 8 < 200 ? b800(cga_offset(y + 8, x)) : 0);
      break;
    case MODE_VGA_HI:
      for (int p = 0; p < 4; ++p)
        for (uint32_t i = 0; i < VGA_PLANE_BYTES; ++i)
          set_plane(p, i, i + 16 * BYTES_PER_ROW < VGA_PLANE_BYTES ? plane(p, i + 16 * BYTES_PER_ROW) : 0);
      break;
  }
}

void VideoCard::teletype(uint8_t ch, uint8_t colour) {
  int row = cursor_row_.load();
  int column = cursor_column_.load();
  const int rows = text_rows();
  auto line_feed = [&] {
    if (row + 1 < rows) {
      ++row;
    } else {
      scroll_up();
    }
  };
  switch (ch) {
    case 8: if (column > 0) --column; break;
    case 10: line_feed(); break;
    case 13: column = 0; break;
    default:
      draw_glyph_cell(row, column, ch, colour);
      if (++column >= TEXT_COLUMNS) {
        column = 0;
        line_feed();
      }
  }
  bool moved = row != cursor_row_.load() || column != cursor_column_.load();
  cursor_row_.store(row);
  cursor_column_.store(column);
  if (moved && mode() == MODE_TEXT) memory_changed_ = true;
  flush_video_change();
}

// ---- video memory -------------------------------------------------------------

// Write mode 0: every plane enabled in the map mask receives the byte, or,
// where enable set/reset selects the plane, all ones or all zeros from the
// set/reset value.
void VideoCard::vga_write(uint32_t offset, uint8_t value) {
  for (int p = 0; p < 4; ++p) {
    if (!((map_mask_ >> p) & 1)) continue;
    uint8_t v = value;
    if ((enable_set_reset_ >> p) & 1) v = ((set_reset_ >> p) & 1) ? 0xFF : 0x00;
    set_plane(p, offset, v);
  }
}

void VideoCard::poke(uint16_t segment, uint16_t offset, uint8_t value) {
  if (segment == SEGMENT_CGA && offset < 0x8000) {
    set_b800(offset, value);
  } else if (segment == SEGMENT_VGA) {
    vga_write(offset, value);
  } else {
    return;
  }
  flush_video_change();
}

uint8_t VideoCard::peek(uint16_t segment, uint16_t offset) const {
  if (segment == SEGMENT_CGA && offset < 0x8000) return b800(offset);
  if (segment == SEGMENT_VGA) return plane(read_map_ & 3, offset);
  return 0xFF;
}

// ---- ports ----------------------------------------------------------------------

bool VideoCard::port_out(uint16_t port, uint8_t value) {
  switch (port) {
    case 0x3C4: seq_index_ = value; return true;
    case 0x3C5:
      if (seq_index_ == 2) map_mask_ = value & 0x0F;
      return true;
    case 0x3CE: gc_index_ = value; return true;
    case 0x3CF:
      if (gc_index_ == 0) set_reset_ = value & 0x0F;
      else if (gc_index_ == 1) enable_set_reset_ = value & 0x0F;
      else if (gc_index_ == 4) read_map_ = value & 3;
      return true;
    default: return false;
  }
}

bool VideoCard::port_in(uint16_t port, uint8_t& value) const {
  switch (port) {
    case 0x3C5: value = seq_index_ == 2 ? map_mask_ : 0; return true;
    case 0x3CF:
      if (gc_index_ == 0) value = set_reset_;
      else if (gc_index_ == 1) value = enable_set_reset_;
      else if (gc_index_ == 4) value = read_map_;
      else value = 0;
      return true;
    default: return false;
  }
}

// ---- the retrace bit as the program reads it ----------------------------------

// Edges of the retrace signal (starts and ends) after time 0 up to t_us, in
// the current mode.
int64_t VideoCard::retrace_edges_until(int64_t t_us) const {
  const int64_t period = frame_period_us();
  return 2 * (t_us / period) + (t_us % period >= period / 20 ? 1 : 0);
}

int64_t VideoCard::retrace_from(int64_t t_us) const {
  return !has_retrace_ || in_retrace(t_us) ? t_us : next_retrace_edge(t_us);
}

bool VideoCard::retrace_change_to_see(int64_t t_us) const {
  if (!has_retrace_) return false;  // the bit never changes
  if (!status_read_) return true;
  return in_retrace(t_us) != last_status_bit_ || retrace_edges_until(t_us) - last_status_edges_ >= 2;
}

// A read reports the signal as it is, except that a whole retrace (or a
// whole gap between two) that passed since the previous read, while the
// program was held up, is reported once: a loop that polls the bit sees
// every change, however late its reads come.
bool VideoCard::read_retrace_bit(int64_t t_us) {
  if (!has_retrace_) return false;
  if (next_read_as_of_ >= 0) t_us = std::exchange(next_read_as_of_, -1);
  bool bit = in_retrace(t_us);
  const int64_t edges = retrace_edges_until(t_us);
  if (status_read_ && bit == last_status_bit_ && edges - last_status_edges_ >= 2) bit = !bit;
  status_read_ = true;
  last_status_bit_ = bit;
  last_status_edges_ = edges;
  return bit;
}

// ---- the picture ------------------------------------------------------------------

uint32_t VideoCard::rgb_of_dac(int reg) const {
  return to_rgb888(dac_[reg][0].load(std::memory_order_relaxed), dac_[reg][1].load(std::memory_order_relaxed),
                   dac_[reg][2].load(std::memory_order_relaxed));
}

Frame VideoCard::frame(bool with_text_cursor) {
  Frame f;
  frame_into(f, with_text_cursor);
  return f;
}

void VideoCard::frame_into(Frame& f, bool with_text_cursor) {
  const int m = mode();
  f.mode = m;
  f.width = 640;
  if (m == MODE_VGA_HI) {
    f.height = 480;
    f.pixels.resize(640 * 480);
    for (int c = 0; c < 16; ++c) f.rgb[c] = rgb_of_dac(palette_[c].load(std::memory_order_relaxed) & 63);
    // Eight pixels at a time: each plane's byte spread to one bit in each of
    // eight bytes, the four planes shifted to their bit of the colour index.
    static const auto spread = [] {
      std::array<uint64_t, 256> t{};
      for (int b = 0; b < 256; ++b) {
        uint8_t bytes[8];
        for (int bit = 0; bit < 8; ++bit) bytes[bit] = uint8_t((b >> (7 - bit)) & 1);
        std::memcpy(&t[size_t(b)], bytes, 8);
      }
      return t;
    }();
    for (uint32_t i = 0; i < VGA_PLANE_BYTES; ++i) {
      const uint64_t eight = spread[plane(0, i)] | spread[plane(1, i)] << 1 | spread[plane(2, i)] << 2 |
                             spread[plane(3, i)] << 3;
      std::memcpy(&f.pixels[i * 8], &eight, 8);
    }
  } else if (m == MODE_CGA_HI) {
    f.height = 200;
    f.pixels.resize(640 * 200);
    for (int c = 0; c < 16; ++c) f.rgb[c] = c ? 0xFFFFFF : 0;
    for (int y = 0; y < 200; ++y)
      for (int x = 0; x < BYTES_PER_ROW; ++x) {
        uint8_t b = b800(cga_offset(y, x));
        for (int bit = 0; bit < 8; ++bit) f.pixels[static_cast<size_t>(y * 640 + x * 8 + bit)] = (b >> (7 - bit)) & 1;
      }
  } else {
    f.height = TEXT_ROWS * 16;
    f.pixels.resize(static_cast<size_t>(640 * f.height));
    for (int c = 0; c < 16; ++c) f.rgb[c] = text_colour_rgb(c);
    const uint8_t* glyphs = font(16);
    bool cursor_on = with_text_cursor && (clock_.now_us() / TEXT_CURSOR_PHASE_US) % 2 == 0;
    int crow = cursor_row_.load(), ccol = cursor_column_.load();
    for (int row = 0; row < TEXT_ROWS; ++row)
      for (int col = 0; col < BYTES_PER_ROW; ++col) {
        uint8_t ch = b800(text_cell(row, col));
        uint8_t attr = b800(text_cell(row, col) + 1);
        uint8_t fg = attr & 15, bg = (attr >> 4) & 7;
        for (int k = 0; k < 16; ++k) {
          uint8_t g = glyphs[ch * 16 + k];
          if (cursor_on && row == crow && col == ccol && k >= 14) g = 0xFF;
          uint8_t* out = &f.pixels[static_cast<size_t>((row * 16 + k) * 640 + col * 8)];
          for (int bit = 0; bit < 8; ++bit) out[bit] = (g >> (7 - bit)) & 1 ? fg : bg;
        }
      }
  }
}

std::vector<uint8_t> VideoCard::text_screen() {
  std::vector<uint8_t> out;
  out.reserve(81 * TEXT_ROWS);
  for (int row = 0; row < TEXT_ROWS; ++row) {
    for (int col = 0; col < BYTES_PER_ROW; ++col) out.push_back(b800(text_cell(row, col)));
    out.push_back('\n');
  }
  return out;
}

} // namespace pc
