// The installation and the Debian package: which files go where, that the
// desktop entry, the metainfo and the man pages pass their validators and
// say what the programs do, that the icons are the king at each size, and
// that the installed programs run.
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scratch_dir.h"
#include "tests/tools/engine_tool_run.h"

namespace {

namespace fs = std::filesystem;

const std::string APP_ID = "io.github.zorbelmantiko.Zorbelmantiko";

// Every file an installation holds, relative to its prefix.
std::set<std::string> expected_files() {
  std::set<std::string> files = {
      "bin/zorbelmantiko",
      "bin/zorb-engine",
      "share/applications/" + APP_ID + ".desktop",
      "share/metainfo/" + APP_ID + ".metainfo.xml",
      "share/man/man6/zorbelmantiko.6.gz",
      "share/man/man6/zorb-engine.6.gz",
      "share/doc/zorbelmantiko/LICENSE",
      "share/doc/zorbelmantiko/copyright",
      "share/doc/zorbelmantiko/changelog.gz",
  };
  for (int size : {48, 64, 128, 256})
    files.insert("share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + APP_ID +
                 ".png");
  return files;
}

std::set<std::string> files_under(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The installed programs answer: the game its version, the engine a perft.
void expect_programs_run(const fs::path& bin) {
  const ToolRun version = run_command((bin / "zorbelmantiko").string() + " --version");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("zorbelmantiko ") + ZORB_VERSION + "\n");
  const ToolRun perft = run_command((bin / "zorb-engine").string() + " perft --depth 3");
  EXPECT_EQ(perft.status, 0) << perft.err;
  EXPECT_EQ(perft.out, "perft 1 7\nperft 2 49\nperft 3 302\n");
}

// A scratch folder per test and process.
class Installed : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fresh_scratch_dir("zorb_install");
  }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path install() {
    const fs::path prefix = dir_ / "prefix";
    const ToolRun r = run_command("cmake --install " + std::string(ZORB_BUILD_DIR) + " --prefix " + prefix.string());
    EXPECT_EQ(r.status, 0) << r.err;
    return prefix;
  }
  fs::path dir_;
};

TEST_F(Installed, CmakeInstallPutsEveryFileUnderThePrefix) {
  const fs::path prefix = install();
  EXPECT_EQ(files_under(prefix), expected_files());
  expect_programs_run(prefix / "bin");
}

TEST_F(Installed, MakeInstallTakesPrefix) {
  const fs::path prefix = dir_ / "made";
  const ToolRun r = run_command("make -s -C " + std::string(ZORB_SOURCE_DIR) + " install BUILD=" + ZORB_BUILD_DIR +
                                " PREFIX=" + prefix.string());
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(files_under(prefix), expected_files());
}

TEST_F(Installed, DesktopEntryAndMetainfoPassTheirValidators) {
  const fs::path prefix = install();
  const fs::path desktop = prefix / "share/applications" / (APP_ID + ".desktop");
  const ToolRun entry = run_command("desktop-file-validate " + desktop.string());
  EXPECT_EQ(entry.status, 0);
  EXPECT_EQ(entry.out + entry.err, "");
  const std::string text = read_file(desktop);
  EXPECT_NE(text.find("\nExec=zorbelmantiko\n"), std::string::npos);
  EXPECT_NE(text.find("\nIcon=" + APP_ID + "\n"), std::string::npos);

  const fs::path metainfo = prefix / "share/metainfo" / (APP_ID + ".metainfo.xml");
  const ToolRun meta = run_command("appstreamcli validate --no-net " + metainfo.string());
  EXPECT_EQ(meta.status, 0) << meta.out << meta.err;
  const std::string xml = read_file(metainfo);
  for (const std::string& part : {"<id>" + APP_ID + "</id>", std::string("<project_license>MIT</project_license>"),
                                  std::string("<screenshot type=\"default\">"),
                                  "<launchable type=\"desktop-id\">" + APP_ID + ".desktop</launchable>",
                                  std::string("<release version=\"") + ZORB_VERSION + "\""})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
}

// The options each program's --help names: every word starting "--".
std::set<std::string> help_options(const std::string& command) {
  const ToolRun help = run_command(command + " --help");
  std::set<std::string> options;
  const std::string& t = help.out;
  for (size_t at = t.find("--"); at != std::string::npos; at = t.find("--", at + 2)) {
    size_t end = at + 2;
    while (end < t.size() && (std::islower(static_cast<unsigned char>(t[end])) || t[end] == '-')) ++end;
    if (end > at + 2 && (at == 0 || !std::isalnum(static_cast<unsigned char>(t[at - 1]))))
      options.insert(t.substr(at, end - at));
    at = end - 2;
  }
  return options;
}

// Whether a line of the rendered page starts, after its indent, with `tag`
// and a space (or ends there): how a command's key heads its paragraph.
bool heads_a_line(const std::string& page, const std::string& tag) {
  std::istringstream lines(page);
  for (std::string line; std::getline(lines, line);) {
    const size_t start = line.find_first_not_of(' ');
    if (start == std::string::npos || start == 0 || line.compare(start, tag.size(), tag) != 0) continue;
    if (start + tag.size() == line.size() || line[start + tag.size()] == ' ') return true;
  }
  return false;
}

std::string rendered_man_page(const fs::path& page) {
  const ToolRun r = run_command("LC_ALL=C MANWIDTH=100 man --warnings -l " + page.string());
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.err, "") << page;
  return r.out;
}

TEST_F(Installed, ManPagesRenderAndNameEveryOptionAndKey) {
  const fs::path prefix = install();
  const fs::path man6 = prefix / "share/man/man6";
  const std::string game = rendered_man_page(man6 / "zorbelmantiko.6.gz");
  const std::set<std::string> game_options = help_options((prefix / "bin/zorbelmantiko").string());
  EXPECT_GE(game_options.size(), 8u);
  for (const std::string& option : game_options) EXPECT_NE(game.find(option), std::string::npos) << option;
  // Every key of the start page, the title screen, the game and the window.
  const char* keys[] = {"F1",   "F2",   "F3",     "F4",     "F5",     "F6",  "F7",       "F9",          "F10",
                        "F12",  "ESC",  "RETURN", "SPACE",  "CTRL-B", "CTRL-T", "CTRL-C", "PrintScreen", "Alt+Enter",
                        "Home", "PgUp", "PgDn",   "right button"};
  for (const char* key : keys) EXPECT_NE(game.find(key), std::string::npos) << key;
  // Keys of one character head their own paragraphs.
  for (const char* letters : {"c, e, v", "F2 or g", "u", "x", "k, e, w, b, W, B", ".", "m", "*", "+, -", "-, +",
                              "1, 2, 3, 4, 6, 7, 8, 9"})
    EXPECT_TRUE(heads_a_line(game, letters)) << letters;

  const std::string engine = rendered_man_page(man6 / "zorb-engine.6.gz");
  const std::string tool = (prefix / "bin/zorb-engine").string();
  std::set<std::string> engine_options = help_options(tool);
  for (const char* command : {"perft", "moves", "search", "eval", "bench", "play"}) {
    EXPECT_NE(engine.find(command), std::string::npos) << command;
    for (const std::string& option : help_options(tool + " " + command)) engine_options.insert(option);
  }
  EXPECT_GE(engine_options.size(), 18u);
  for (const std::string& option : engine_options) EXPECT_NE(engine.find(option), std::string::npos) << option;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[size_t(y) * size_t(width) + size_t(x)]; }
};

bool read_png(const fs::path& path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGB;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  out.width = int(image.width);
  out.height = int(image.height);
  out.rgb.resize(size_t(out.width) * size_t(out.height));
  for (size_t i = 0; i < out.rgb.size(); ++i)
    out.rgb[i] = uint32_t(bytes[i * 3]) << 16 | uint32_t(bytes[i * 3 + 1]) << 8 | bytes[i * 3 + 2];
  return true;
}

// Each size shows the same 48-pixel picture, enlarged by a whole factor and
// framed in the colour of its corner: a drawing of several colours.
TEST_F(Installed, IconsAreOnePictureAtEverySize) {
  const fs::path prefix = install();
  const auto icon = [&](int size) {
    return prefix / "share/icons/hicolor" / (std::to_string(size) + "x" + std::to_string(size)) / "apps" /
           (APP_ID + ".png");
  };
  Picture small;
  ASSERT_TRUE(read_png(icon(48), small));
  ASSERT_EQ(small.width, 48);
  ASSERT_EQ(small.height, 48);
  EXPECT_GE(std::set<uint32_t>(small.rgb.begin(), small.rgb.end()).size(), 4u);
  for (int size : {64, 128, 256}) {
    Picture big;
    ASSERT_TRUE(read_png(icon(size), big)) << size;
    ASSERT_EQ(big.width, size);
    ASSERT_EQ(big.height, size);
    const int k = size / 48, margin = (size - 48 * k) / 2;
    int wrong = 0;
    for (int y = 0; y < size; ++y)
      for (int x = 0; x < size; ++x) {
        const int sx = (x - margin) / k, sy = (y - margin) / k;
        const bool inside = x >= margin && y >= margin && sx < 48 && sy < 48;
        wrong += big.at(x, y) != (inside ? small.at(sx, sy) : small.at(0, 0));
      }
    EXPECT_EQ(wrong, 0) << size;
  }
}

// The package: built by CPack, its metadata and contents, lintian's errors,
// and the programs run from a scratch root it was unpacked into.
TEST_F(Installed, DebianPackageHoldsTheInstallationAndRuns) {
  const ToolRun built = run_command("cd " + std::string(ZORB_BUILD_DIR) + " && cpack -G DEB -B " + dir_.string());
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  fs::path deb;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().extension() == ".deb") deb = entry.path();
  ASSERT_FALSE(deb.empty()) << built.out;
  EXPECT_EQ(deb.filename().string().rfind(std::string("zorbelmantiko_") + ZORB_VERSION + "_", 0), 0u) << deb;

  const ToolRun info = run_command("dpkg-deb --field " + deb.string() + " Package Version Depends");
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Package: zorbelmantiko\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find(std::string("Version: ") + ZORB_VERSION + "\n"), std::string::npos) << info.out;
  const std::string depends = info.out.substr(info.out.find("Depends:"));
  for (const char* library : {"libsdl2-2.0-0", "libpng16-16", "libc6", "libstdc++6"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  EXPECT_EQ(depends.find("-dev"), std::string::npos) << depends;

  const ToolRun contents = run_command("dpkg-deb --contents " + deb.string());
  std::set<std::string> listed;  // the files (not the folders), under usr/
  std::istringstream lines(contents.out);
  for (std::string line; std::getline(lines, line);) {
    const std::string path = line.substr(line.rfind(' ') + 1);
    if (line[0] != 'd' && path.rfind("./usr/", 0) == 0) listed.insert(path.substr(6));
  }
  EXPECT_EQ(listed, expected_files());

  if (run_command("command -v lintian").status == 0) {
    const ToolRun lint = run_command("lintian --no-tag-display-limit " + deb.string());
    std::string errors;
    std::istringstream report(lint.out);
    for (std::string line; std::getline(report, line);)
      if (line.rfind("E: ", 0) == 0) errors += line + "\n";
    EXPECT_EQ(errors, "");
  }

  const fs::path root = dir_ / "root";
  const ToolRun unpacked = run_command("dpkg -x " + deb.string() + " " + root.string());
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  expect_programs_run(root / "usr/bin");
}

} // namespace
