// The installation and the Debian package: which files go where, that the
// desktop entry, the metainfo and the man pages pass their validators and
// say what the programs do, that the icons are the king at each size, that
// make uninstall takes back what make install put, that the build takes the
// environment's flags, and that the installed programs run.
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <algorithm>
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
constexpr int ICON_SIZES[] = {16, 22, 24, 32, 48, 64, 128, 256};

std::string icon_path(int size) {
  return "share/icons/hicolor/" + std::to_string(size) + "x" + std::to_string(size) + "/apps/" + APP_ID + ".png";
}

// Every file an installation holds, relative to its prefix: the programs in
// `bin` (bin, or games in the Debian package).
std::set<std::string> expected_files(const std::string& bin = "bin") {
  std::set<std::string> files = {
      bin + "/zorbelmantiko",
      bin + "/zorb-engine",
      "share/applications/" + APP_ID + ".desktop",
      "share/metainfo/" + APP_ID + ".metainfo.xml",
      "share/man/man6/zorbelmantiko.6.gz",
      "share/man/man6/zorb-engine.6.gz",
      "share/doc/zorbelmantiko/copyright",
      "share/doc/zorbelmantiko/changelog.gz",
      "share/icons/hicolor/scalable/apps/" + APP_ID + ".svg",
  };
  for (int size : ICON_SIZES) files.insert(icon_path(size));
  return files;
}

std::set<std::string> files_under(const fs::path& root) {
  std::set<std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (!entry.is_directory()) files.insert(fs::relative(entry.path(), root).string());
  return files;
}

// The folders, relative to `root`.
std::set<std::string> folders_under(const fs::path& root) {
  std::set<std::string> folders;
  for (const auto& entry : fs::recursive_directory_iterator(root))
    if (entry.is_directory()) folders.insert(fs::relative(entry.path(), root).string());
  return folders;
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

ToolRun make(const std::string& target, const std::string& variables) {
  return run_command("make -s -C " + std::string(ZORB_SOURCE_DIR) + " " + target + " " + variables);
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
  EXPECT_EQ(read_file(prefix / "share/doc/zorbelmantiko/copyright"),
            read_file(fs::path(ZORB_SOURCE_DIR) / "debian/copyright"));
}

// Two prefixes installed one after the other: each uninstall takes back its
// own files only, leaves the shared folders, and a second one has nothing
// left to remove.
TEST_F(Installed, MakeUninstallRemovesWhatMakeInstallPutWithTheSamePrefix) {
  const fs::path first = dir_ / "first", second = dir_ / "second";
  const auto with_prefix = [](const fs::path& prefix) {
    return "BUILD=" + std::string(ZORB_BUILD_DIR) + " PREFIX=" + prefix.string();
  };
  for (const fs::path& prefix : {first, second}) {
    const ToolRun r = make("install", with_prefix(prefix));
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(files_under(prefix), expected_files()) << prefix;
  }

  const ToolRun removed = make("uninstall", with_prefix(first));
  ASSERT_EQ(removed.status, 0) << removed.out << removed.err;
  EXPECT_EQ(files_under(first), std::set<std::string>());
  for (const std::string& folder : folders_under(first))
    EXPECT_EQ(folder.find("zorbelmantiko"), std::string::npos) << folder;
  EXPECT_TRUE(fs::is_directory(first / "share/applications"));
  EXPECT_EQ(files_under(second), expected_files());

  const ToolRun again = make("uninstall", with_prefix(first));
  EXPECT_NE(again.status, 0);
  EXPECT_NE((again.out + again.err).find("nothing was installed under"), std::string::npos)
      << again.out << again.err;

  ASSERT_EQ(make("uninstall", with_prefix(second)).status, 0);
  EXPECT_EQ(files_under(second), std::set<std::string>());
}

// CMake reads CFLAGS, CXXFLAGS and LDFLAGS itself; CPPFLAGS the project
// reads, once, also when CXXFLAGS holds it already (as under debhelper).
TEST_F(Installed, BuildTakesTheCompilerAndLinkerFlagsOfTheEnvironment) {
  const fs::path build = dir_ / "build";
  const ToolRun configured = run_command(
      "CXXFLAGS='-DZORB_FROM_CXXFLAGS -D_FORTIFY_SOURCE=2' CPPFLAGS='-DZORB_FROM_CPPFLAGS -D_FORTIFY_SOURCE=2' "
      "LDFLAGS='-Wl,-z,now' cmake -S " + std::string(ZORB_SOURCE_DIR) + " -B " + build.string() +
      " -DBUILD_TESTING=OFF -DCMAKE_EXPORT_COMPILE_COMMANDS=ON");
  ASSERT_EQ(configured.status, 0) << configured.out << configured.err;
  const std::string commands = read_file(build / "compile_commands.json");
  const size_t game = commands.find("\"file\": \"" + std::string(ZORB_SOURCE_DIR) + "/game/");
  ASSERT_NE(game, std::string::npos) << commands.substr(0, 2000);
  const size_t start = commands.rfind("\"command\"", game), end = commands.find('\n', start);
  const std::string command = commands.substr(start, end - start);
  EXPECT_NE(command.find(" -DZORB_FROM_CXXFLAGS "), std::string::npos) << command;
  EXPECT_NE(command.find(" -DZORB_FROM_CPPFLAGS "), std::string::npos) << command;
  size_t fortify = 0;
  for (size_t at = command.find("-D_FORTIFY_SOURCE=2"); at != std::string::npos;
       at = command.find("-D_FORTIFY_SOURCE=2", at + 1))
    ++fortify;
  EXPECT_EQ(fortify, 1u) << command;
  EXPECT_NE(read_file(build / "CMakeCache.txt").find("CMAKE_EXE_LINKER_FLAGS:STRING=-Wl,-z,now"), std::string::npos);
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
  const ToolRun meta = run_command("appstreamcli validate --pedantic --no-net " + metainfo.string());
  EXPECT_EQ(meta.status, 0) << meta.out << meta.err;
  // Its remarks, one a line. The one left: the id keeps the reverse-DNS form
  // with the program's name capitalised, as the desktop entry and the icons
  // are named.
  std::string remarks;
  std::istringstream report(meta.out);
  for (std::string line; std::getline(report, line);)
    if (line.size() > 2 && line[1] == ':' && line[2] == ' ') remarks += line + "\n";
  EXPECT_EQ(remarks, "P: " + APP_ID + ":3: cid-contains-uppercase-letter\n") << meta.out;
  const std::string xml = read_file(metainfo);
  for (const std::string& part :
       {"<id>" + APP_ID + "</id>", std::string("<project_license>MIT</project_license>"),
        "<launchable type=\"desktop-id\">" + APP_ID + ".desktop</launchable>",
        std::string("<binary>zorbelmantiko</binary>"), std::string("<binary>zorb-engine</binary>"),
        std::string("<control>keyboard</control>"), std::string("<control>pointing</control>"),
        std::string("<control>touch</control>"), std::string("<content_rating type=\"oars-1.1\""),
        std::string("<release version=\"") + ZORB_VERSION + "\" date=\"2026-12-22\">\n      <description>"})
    EXPECT_NE(xml.find(part), std::string::npos) << part;
  // No address of a site that nothing publishes (ZORB_HOMEPAGE is empty).
  EXPECT_EQ(xml.find("http"), std::string::npos) << xml;
}

// The metainfo's releases from a change log of two entries, with characters
// that XML and CMake's lists treat specially.
TEST_F(Installed, ReleasesComeFromTheChangeLog) {
  const fs::path changelog = dir_ / "changelog", out = dir_ / "releases.xml";
  std::ofstream(changelog) << "zorbelmantiko (1.1.0) unstable; urgency=medium\n\n"
                              "  * One; two [three] & <four>.\n"
                              "  * A longer item\n    on two lines.\n\n"
                              " -- A B <a@b.example>  Sat, 2 Jan 2027 10:00:00 +0000\n\n"
                              "zorbelmantiko (1.0.0) unstable; urgency=low\n\n"
                              "  * First.\n\n"
                              " -- A B <a@b.example>  Tue, 22 Dec 2026 08:00:00 +0000\n";
  const ToolRun r = run_command("cmake -D CHANGELOG=" + changelog.string() + " -D OUT=" + out.string() + " -P " +
                                ZORB_SOURCE_DIR + "/desktop/releases.cmake");
  ASSERT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(read_file(out),
            "    <release version=\"1.1.0\" date=\"2027-01-02\">\n"
            "      <description>\n        <ul>\n"
            "          <li>One; two [three] &amp; &lt;four&gt;.</li>\n"
            "          <li>A longer item on two lines.</li>\n"
            "        </ul>\n      </description>\n    </release>\n"
            "    <release version=\"1.0.0\" date=\"2026-12-22\">\n"
            "      <description>\n        <ul>\n"
            "          <li>First.</li>\n"
            "        </ul>\n      </description>\n    </release>\n");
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
  for (const char* command : {"perft", "moves", "search", "eval", "bench", "play", "pdn", "analyse"}) {
    EXPECT_NE(engine.find(command), std::string::npos) << command;
    for (const std::string& option : help_options(tool + " " + command)) engine_options.insert(option);
  }
  EXPECT_GE(engine_options.size(), 18u);
  for (const std::string& option : engine_options) EXPECT_NE(engine.find(option), std::string::npos) << option;
}

struct Picture {
  int width = 0, height = 0;
  std::vector<uint32_t> argb;  // 0 where nothing is drawn
  uint32_t at(int x, int y) const { return argb[size_t(y) * size_t(width) + size_t(x)]; }
};

bool read_png(const fs::path& path, Picture& out) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = PNG_FORMAT_RGBA;
  std::vector<png_byte> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return false;
  out.width = int(image.width);
  out.height = int(image.height);
  out.argb.resize(size_t(out.width) * size_t(out.height));
  for (size_t i = 0; i < out.argb.size(); ++i) {
    const png_byte* p = &bytes[i * 4];
    out.argb[i] = p[3] == 0 ? 0 : uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | p[2];
  }
  return true;
}

int channel(uint32_t c, int shift) { return int(c >> shift & 255); }

// The 32-pixel icon is the king's sprite pixel for pixel: a round piece of
// several colours, transparent around it. The larger whole multiples repeat
// each of its pixels, the 16 averages each 2 by 2 of them, and every size
// is transparent in its corners and opaque in its middle.
TEST_F(Installed, IconsAreTheKingAloneAtEverySize) {
  const fs::path prefix = install();
  Picture sprite;
  ASSERT_TRUE(read_png(prefix / icon_path(32), sprite));
  ASSERT_EQ(sprite.width, 32);
  ASSERT_EQ(sprite.height, 32);
  std::set<uint32_t> colours;
  int transparent = 0;
  for (uint32_t c : sprite.argb) {
    EXPECT_TRUE(c >> 24 == 0 || c >> 24 == 255) << std::hex << c;
    if (c >> 24) colours.insert(c);
    transparent += c == 0;
  }
  EXPECT_GE(colours.size(), 3u);
  EXPECT_GT(transparent, 32 * 32 / 8);  // the corners outside the round piece
  for (int size : ICON_SIZES) {
    Picture icon;
    ASSERT_TRUE(read_png(prefix / icon_path(size), icon)) << size;
    ASSERT_EQ(icon.width, size);
    ASSERT_EQ(icon.height, size);
    EXPECT_EQ(icon.at(0, 0), 0u) << size;
    EXPECT_EQ(icon.at(size - 1, size - 1), 0u) << size;
    EXPECT_EQ(icon.at(size / 2, size / 2) >> 24, 255u) << size;
    if (size % 32 == 0) {
      const int k = size / 32;
      int wrong = 0;
      for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) wrong += icon.at(x, y) != sprite.at(x / k, y / k);
      EXPECT_EQ(wrong, 0) << size;
    }
  }
  Picture small;
  ASSERT_TRUE(read_png(prefix / icon_path(16), small));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      int alpha = 0, sum[3] = {0, 0, 0};
      for (int dy = 0; dy < 2; ++dy)
        for (int dx = 0; dx < 2; ++dx) {
          const uint32_t c = sprite.at(2 * x + dx, 2 * y + dy);
          alpha += channel(c, 24);
          for (int i = 0; i < 3; ++i) sum[i] += channel(c, 16 - 8 * i) * channel(c, 24);
        }
      const uint32_t c = small.at(x, y);
      EXPECT_NEAR(channel(c, 24), alpha / 4.0, 1.0) << x << "," << y;
      if (alpha == 0) continue;
      for (int i = 0; i < 3; ++i) EXPECT_NEAR(channel(c, 16 - 8 * i), double(sum[i]) / alpha, 1.0) << x << "," << y;
    }
}

// The scalable icon renders to the PNGs' very pixels at whole multiples of
// the sprite, and in the sprite's colours only (crisp, no seams) at 48.
TEST_F(Installed, ScalableIconIsThePixelsOfThePngs) {
  const fs::path prefix = install();
  const fs::path svg = prefix / "share/icons/hicolor/scalable/apps" / (APP_ID + ".svg");
  Picture sprite;
  ASSERT_TRUE(read_png(prefix / icon_path(32), sprite));
  const std::set<uint32_t> colours(sprite.argb.begin(), sprite.argb.end());
  for (int size : {32, 48, 256}) {
    const fs::path rendered = dir_ / ("svg" + std::to_string(size) + ".png");
    const ToolRun r = run_command("rsvg-convert -w " + std::to_string(size) + " -h " + std::to_string(size) + " -o " +
                                  rendered.string() + " " + svg.string());
    ASSERT_EQ(r.status, 0) << r.err;
    Picture picture;
    ASSERT_TRUE(read_png(rendered, picture));
    ASSERT_EQ(picture.width, size);
    ASSERT_EQ(picture.height, size);
    if (size % 32 == 0) {
      Picture png;
      ASSERT_TRUE(read_png(prefix / icon_path(size), png));
      EXPECT_TRUE(picture.argb == png.argb) << size;
    } else {
      int foreign = 0;
      for (uint32_t c : picture.argb) foreign += colours.count(c) == 0;
      EXPECT_EQ(foreign, 0) << size;
    }
  }
  EXPECT_LT(fs::file_size(svg), 32u * 1024u);
}

// What lintian reports on a .deb or a .changes, one tag a line: none when
// nothing is amiss (or its override says why).
std::string lintian_tags(const fs::path& file) {
  const ToolRun lint = run_command("lintian --pedantic -I --tag-display-limit 0 " + file.string());
  std::string tags;
  std::istringstream report(lint.out);
  for (std::string line; std::getline(report, line);)
    if (line.size() > 2 && line[1] == ':' && line[2] == ' ') tags += line + "\n";
  return tags;
}

// The package, built by make package (dpkg-buildpackage on a clean copy of
// the source): its metadata and contents, lintian's verdict on it and on the
// .changes, and the programs run from a scratch root it was unpacked into.
TEST_F(Installed, DebianPackageHoldsTheInstallationAndRuns) {
  const long cores = std::max(2L, sysconf(_SC_NPROCESSORS_ONLN));
  const ToolRun built = make("package", "BUILD=" + dir_.string() + " JOBS=" + std::to_string(cores));
  ASSERT_EQ(built.status, 0) << built.out << built.err;
  fs::path deb, changes;
  for (const auto& entry : fs::directory_iterator(dir_))
    if (entry.path().extension() == ".deb") deb = entry.path();
  for (const auto& entry : fs::directory_iterator(dir_ / "deb"))
    if (entry.path().extension() == ".changes") changes = entry.path();
  ASSERT_FALSE(deb.empty()) << built.out;
  ASSERT_FALSE(changes.empty()) << built.out;
  EXPECT_EQ(deb.filename().string().rfind(std::string("zorbelmantiko_") + ZORB_VERSION + "_", 0), 0u) << deb;

  const ToolRun info = run_command("dpkg-deb --field " + deb.string() + " Package Version Section Depends");
  ASSERT_EQ(info.status, 0) << info.err;
  EXPECT_NE(info.out.find("Package: zorbelmantiko\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find(std::string("Version: ") + ZORB_VERSION + "\n"), std::string::npos) << info.out;
  EXPECT_NE(info.out.find("Section: games\n"), std::string::npos) << info.out;
  const std::string depends = info.out.substr(info.out.find("Depends:"));
  for (const char* library : {"libsdl2-2.0-0", "libpng16-16", "libc6", "libstdc++6", "libgcc-s1", "libx11-6"})
    EXPECT_NE(depends.find(library), std::string::npos) << library << " in " << depends;
  EXPECT_EQ(depends.find("-dev"), std::string::npos) << depends;

  const ToolRun contents = run_command("dpkg-deb --contents " + deb.string());
  std::set<std::string> listed;  // the files (not the folders), under usr/
  std::istringstream lines(contents.out);
  for (std::string line; std::getline(lines, line);) {
    const std::string path = line.substr(line.rfind(' ') + 1);
    if (line[0] != 'd' && path.rfind("./usr/", 0) == 0) listed.insert(path.substr(6));
  }
  EXPECT_EQ(listed, expected_files("games"));

  EXPECT_EQ(lintian_tags(deb), "");
  EXPECT_EQ(lintian_tags(changes), "");

  const fs::path root = dir_ / "root";
  const ToolRun unpacked = run_command("dpkg -x " + deb.string() + " " + root.string());
  ASSERT_EQ(unpacked.status, 0) << unpacked.err;
  expect_programs_run(root / "usr/games");
  EXPECT_EQ(read_file(root / "usr/share/doc/zorbelmantiko/copyright"),
            read_file(fs::path(ZORB_SOURCE_DIR) / "debian/copyright"));
}

} // namespace
