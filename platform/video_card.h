// The video card: text and graphics memory, the sequencer and graphics
// controller, the palette and the DAC, the text cursor, the retrace signal
// and the picture that a front end shows.
//
// The program's thread is the only writer; a front end may read memory and
// registers from another thread at any time (they are atomics).
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/clock.h"
#include "platform/pc.h"

namespace pc {

// A picture of the screen in colour indices, as the current mode shows it:
// 640 x 480 (mode 0x12), 640 x 200 (mode 6) or 640 x 400 (text, 8 x 16 cells).
struct Frame {
  int width = 0;
  int height = 0;
  int mode = MODE_NONE;
  std::vector<uint8_t> pixels;  // width x height colour indices
  uint32_t rgb[16] = {};        // colour index -> 0xRRGGBB as displayed
  static constexpr int MODE_NONE = -1;
};

class VideoCard {
 public:
  explicit VideoCard(const Clock& clock) : clock_(clock) {}
  // Empty memory and registers; set_mode then starts a mode.
  void reset(bool has_retrace);

  // ---- the video services and memory (program thread) ----
  void set_mode(int mode);
  void set_cursor(int column, int row);
  void get_cursor(int& column, int& row) const;
  void teletype(uint8_t ch, uint8_t colour);
  void set_palette_register(int reg, int value);
  void set_dac_register(int reg, int r, int g, int b);
  void poke(uint16_t segment, uint16_t offset, uint8_t value);
  uint8_t peek(uint16_t segment, uint16_t offset) const;
  // The sequencer's and graphics controller's ports; false for any other.
  bool port_out(uint16_t port, uint8_t value);
  bool port_in(uint16_t port, uint8_t& value) const;
  // Bit 3 of the input status register (0x3DA) as a read at t_us reports it.
  bool read_retrace_bit(int64_t t_us);

  // True once since the last call if what the screen shows changed.
  bool take_activity() {
    const bool a = activity_;
    activity_ = false;
    return a;
  }

  // ---- what the front end shows (any thread) ----
  Frame frame(bool with_text_cursor = false);
  void frame_into(Frame& out, bool with_text_cursor);
  std::vector<uint8_t> text_screen();
  int mode() const { return mode_.load(std::memory_order_relaxed); }
  uint64_t video_generation() const { return video_generation_.load(std::memory_order_relaxed); }
  void mode_size(int& width, int& height) const;
  void set_change_listener(std::function<void()> listener) { change_listener_ = std::move(listener); }
  void take_change() { change_signalled_.store(false); }
  // Tells the listener that the picture changed (the mouse pointer too).
  void signal_change() {
    if (change_listener_ && !change_signalled_.exchange(true)) change_listener_();
  }
  static constexpr int64_t TEXT_CURSOR_PHASE_US = 266'000;

  // ---- the display's refresh (60 Hz graphics, 70 Hz text) ----
  int64_t frame_period_us() const;
  bool in_retrace(int64_t t_us) const;
  int64_t next_retrace_edge(int64_t t_us) const;
  // True when a status read at t_us would report something other than the
  // last read.
  bool retrace_change_to_see(int64_t t_us) const;
  // The first moment from t_us on at which the retrace signal is on.
  int64_t retrace_from(int64_t t_us) const;
  // The next status read reports the signal as a read at t_us would have
  // (a program woken late for a retrace it was to catch); t_us < 0 cancels.
  void read_next_as_of(int64_t t_us) { next_read_as_of_ = t_us; }

 private:
  static constexpr int TEXT_COLUMNS = 80;

  int64_t retrace_edges_until(int64_t t_us) const;
  void mark_video_change() {
    video_generation_.fetch_add(1, std::memory_order_relaxed);
    activity_ = true;
    signal_change();
  }
  // Marks a change only if a write since the last call altered video memory:
  // a program that redraws the same picture again and again changes nothing.
  void flush_video_change() {
    if (!memory_changed_) return;
    memory_changed_ = false;
    mark_video_change();
  }
  int text_rows() const;
  void clear_screen();
  void draw_glyph_cell(int row, int column, uint8_t ch, uint8_t colour);
  void scroll_up();
  void vga_write(uint32_t offset, uint8_t value);
  uint8_t b800(uint32_t offset) const { return cga_mem_[offset & 0x7FFF].load(std::memory_order_relaxed); }
  void set_b800(uint32_t offset, uint8_t v) {
    auto& cell = cga_mem_[offset & 0x7FFF];
    if (cell.load(std::memory_order_relaxed) == v) return;
    cell.store(v, std::memory_order_relaxed);
    memory_changed_ = true;
  }
  uint8_t plane(int p, uint32_t offset) const {
    return vga_planes_[p][offset & 0xFFFF].load(std::memory_order_relaxed);
  }
  void set_plane(int p, uint32_t offset, uint8_t v) {
    auto& cell = vga_planes_[p][offset & 0xFFFF];
    if (cell.load(std::memory_order_relaxed) == v) return;
    cell.store(v, std::memory_order_relaxed);
    memory_changed_ = true;
  }
  uint32_t rgb_of_dac(int reg) const;

  const Clock& clock_;
  bool has_retrace_ = true;
  std::atomic<int> mode_{3};
  std::atomic<uint8_t> cga_mem_[0x8000];
  std::atomic<uint8_t> vga_planes_[4][0x10000];
  std::atomic<uint8_t> palette_[16];
  std::atomic<uint8_t> dac_[256][3];
  std::atomic<int> cursor_row_{0};
  std::atomic<int> cursor_column_{0};
  std::atomic<uint64_t> video_generation_{0};
  std::atomic<bool> change_signalled_{false};
  std::function<void()> change_listener_;
  bool memory_changed_ = false;
  bool activity_ = false;
  uint8_t seq_index_ = 0;
  uint8_t map_mask_ = 0x0F;
  uint8_t gc_index_ = 0;
  uint8_t set_reset_ = 0;
  uint8_t enable_set_reset_ = 0;
  uint8_t read_map_ = 0;
  // The status bit as the last read reported it.
  bool status_read_ = false;  // since reset or the last mode change
  bool last_status_bit_ = false;
  int64_t last_status_edges_ = 0;
  int64_t next_read_as_of_ = -1;
};

} // namespace pc
