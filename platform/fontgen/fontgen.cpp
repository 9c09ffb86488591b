// Build-time generator of the PC character set: reads the VGA console fonts
// (PSF with a Unicode table), finds the glyph of each code page 437 character
// through its Unicode code point, and writes them as C++ tables. A character
// that no font has is drawn as a box, so it stays visible.
//
// Usage: zorb-fontgen FONT_DIR OUTPUT.cpp
#include <zlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "platform/cp437.h"

namespace {

struct PsfFont {
  int height = 0;
  int glyph_count = 0;
  std::vector<uint8_t> glyphs;           // glyph_count x height bytes (8 pixels wide)
  std::map<uint32_t, int> glyph_of;      // code point -> glyph
};

bool read_gz(const std::string& path, std::vector<uint8_t>& out) {
  gzFile f = gzopen(path.c_str(), "rb");
  if (!f) return false;
  uint8_t buf[65536];
  int n;
  while ((n = gzread(f, buf, sizeof buf)) > 0) out.insert(out.end(), buf, buf + n);
  gzclose(f);
  return n == 0;
}

// Decodes one UTF-8 sequence at data[i], advancing i.
uint32_t utf8_next(const std::vector<uint8_t>& d, size_t& i) {
  uint8_t b = d[i++];
  int extra = b >= 0xF0 ? 3 : b >= 0xE0 ? 2 : b >= 0xC0 ? 1 : 0;
  uint32_t cp = extra == 3 ? b & 7 : extra == 2 ? b & 15 : extra == 1 ? b & 31 : b;
  while (extra-- > 0 && i < d.size()) cp = (cp << 6) | (d[i++] & 63);
  return cp;
}

bool load_psf(const std::string& path, PsfFont& font) {
  std::vector<uint8_t> d;
  if (!read_gz(path, d) || d.size() < 4) return false;
  size_t table;
  if (d[0] == 0x36 && d[1] == 0x04) {  // PSF version 1
    int mode = d[2];
    font.height = d[3];
    font.glyph_count = (mode & 1) ? 512 : 256;
    size_t start = 4;
    table = start + static_cast<size_t>(font.glyph_count) * static_cast<size_t>(font.height);
    if (d.size() < table) return false;
    font.glyphs.assign(d.data() + start, d.data() + table);
    if (!(mode & 6)) return true;
    size_t i = table;
    for (int g = 0; g < font.glyph_count && i + 1 < d.size(); ++g) {
      bool sequence = false;
      while (i + 1 < d.size()) {
        const auto v = static_cast<uint32_t>(d[i] | (d[i + 1] << 8));
        i += 2;
        if (v == 0xFFFF) break;
        if (v == 0xFFFE) sequence = true;
        if (!sequence && !font.glyph_of.count(v)) font.glyph_of[v] = g;
      }
    }
    return true;
  }
  if (d.size() >= 32 && d[0] == 0x72 && d[1] == 0xB5 && d[2] == 0x4A && d[3] == 0x86) {  // version 2
    auto u32 = [&](size_t at) { return uint32_t(d[at] | d[at + 1] << 8 | d[at + 2] << 16 | d[at + 3] << 24); };
    uint32_t header = u32(8), flags = u32(12), count = u32(16), size = u32(20), height = u32(24), width = u32(28);
    if (width != 8 || size != height) return false;
    font.height = int(height);
    font.glyph_count = int(count);
    table = header + size_t(count) * size;
    if (d.size() < table) return false;
    font.glyphs.assign(d.data() + header, d.data() + table);
    if (!(flags & 1)) return true;
    size_t i = table;
    for (uint32_t g = 0; g < count && i < d.size(); ++g) {
      bool sequence = false;
      while (i < d.size()) {
        if (d[i] == 0xFF) { ++i; break; }
        if (d[i] == 0xFE) { sequence = true; ++i; continue; }
        uint32_t cp = utf8_next(d, i);
        if (!sequence && !font.glyph_of.count(cp)) font.glyph_of[cp] = int(g);
      }
    }
    return true;
  }
  return false;
}

// A hollow box the size of the cell, for characters that no font has.
std::vector<uint8_t> box_glyph(size_t height) {
  std::vector<uint8_t> g(height, 0);
  size_t top = height / 8, bottom = height - 1 - height / 8;
  for (size_t k = top; k <= bottom; ++k) g[k] = (k == top || k == bottom) ? 0x7E : 0x42;
  return g;
}

void write_table(FILE* out, const char* name, const std::vector<uint8_t>& data, int height) {
  std::fprintf(out, "const uint8_t %s[256 * %d] = {\n", name, height);
  for (int c = 0; c < 256; ++c) {
    std::fprintf(out, "  ");
    for (int k = 0; k < height; ++k) std::fprintf(out, "0x%02X,", data[static_cast<size_t>(c * height + k)]);
    std::fprintf(out, "  // 0x%02X\n", c);
  }
  std::fprintf(out, "};\n\n");
}

} // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s FONT_DIR OUTPUT.cpp\n", argv[0]);
    return 2;
  }
  const std::string dir = argv[1];
  // The plain VGA fonts first, then a fuller one of the same design; a glyph
  // that no font of the right height has is taken from the other height,
  // doubled or halved.
  const std::vector<std::string> names8 = {"Uni2-VGA8", "Uni1-VGA8", "FullCyrSlav-VGA8"};
  const std::vector<std::string> names16 = {"Uni2-VGA16", "Uni1-VGA16", "FullCyrSlav-VGA16"};

  auto load_all = [&](const std::vector<std::string>& names, int height, std::vector<PsfFont>& fonts) {
    for (const auto& n : names) {
      PsfFont f;
      std::string path = dir + "/" + n + ".psf.gz";
      if (!load_psf(path, f) || f.height != height) {
        std::fprintf(stderr, "zorb-fontgen: cannot read %s as an 8 x %d font\n", path.c_str(), height);
        return false;
      }
      fonts.push_back(std::move(f));
    }
    return true;
  };
  std::vector<PsfFont> fonts8, fonts16;
  if (!load_all(names8, 8, fonts8) || !load_all(names16, 16, fonts16)) return 1;

  auto find = [](const std::vector<PsfFont>& fonts, uint32_t cp) -> const uint8_t* {
    for (const auto& f : fonts) {
      auto it = f.glyph_of.find(cp);
      if (it != f.glyph_of.end()) return f.glyphs.data() + static_cast<size_t>(it->second) * static_cast<size_t>(f.height);
    }
    return nullptr;
  };

  uint8_t missing[256] = {};
  std::vector<uint8_t> t8(256 * 8, 0), t16(256 * 16, 0);
  for (size_t c = 1; c < 256; ++c) {
    uint32_t cp = pc::CP437_UNICODE[c];
    // Pointers drawn by some fonts under the code points of their solid forms.
    uint32_t alternate = cp == 0x25BA ? 0x25B6 : cp == 0x25C4 ? 0x25C0 : cp;
    const uint8_t* g8 = find(fonts8, cp);
    const uint8_t* g16 = find(fonts16, cp);
    if (!g8) g8 = find(fonts8, alternate);
    if (!g16) g16 = find(fonts16, alternate);
    for (size_t k = 0; k < 8; ++k)
      t8[c * 8 + k] = g8 ? g8[k] : g16 ? uint8_t(g16[2 * k] | g16[2 * k + 1]) : box_glyph(8)[k];
    for (size_t k = 0; k < 16; ++k) t16[c * 16 + k] = g16 ? g16[k] : g8 ? g8[k / 2] : box_glyph(16)[k];
    missing[c] = !g8 && !g16;
  }

  FILE* out = std::fopen(argv[2], "w");
  if (!out) {
    std::perror(argv[2]);
    return 1;
  }
  std::fprintf(out, "// Generated by zorb-fontgen from the console fonts; do not edit.\n");
  std::fprintf(out, "#include \"platform/font.h\"\n\nnamespace pc {\n\n");
  write_table(out, "FONT_8X8", t8, 8);
  write_table(out, "FONT_8X16", t16, 16);
  std::fprintf(out, "const uint8_t FONT_MISSING[256] = {");
  int count = 0;
  for (int c = 0; c < 256; ++c) {
    std::fprintf(out, "%s%s%d", c ? "," : "", c % 32 ? "" : "\n  ", missing[c]);
    count += missing[c];
  }
  std::fprintf(out, "\n};\n\n} // namespace pc\n");
  std::fclose(out);
  std::fprintf(stderr, "zorb-fontgen: %d characters drawn as boxes:", count);
  for (int c = 0; c < 256; ++c)
    if (missing[c]) std::fprintf(stderr, " 0x%02X", c);
  std::fprintf(stderr, "\n");
  return 0;
}
