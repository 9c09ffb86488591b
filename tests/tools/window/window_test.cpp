// The game binary in a real X server: Xvfb with SDL's dummy audio, keys typed
// with xdotool, the window read back with XGetImage and compared with what
// the headless machine shows for the same keys, then the window closed as a
// window manager closes it.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/headless/script.h"
#include "platform/machine.h"
#include "platform/png.h"
#include "platform/program.h"
#include "platform/sdl/screenshot.h"
#include "tests/game/game_fixture.h"
#include "tools/xshot.h"

namespace {

using Clock = std::chrono::steady_clock;

struct XServer {
  pid_t pid = 0;
  std::string display;
};
XServer xserver;

std::string snapshot_path(const std::string& name) {
  return (std::filesystem::path(snapshot_dir("window")) / (name + ".png")).string();
}

// Starts Xvfb on the first display number without a lock file.
bool start_xvfb(const char* screen = "1024x768x24") {
  for (int n = 71; n < 99; ++n) {
    if (std::filesystem::exists("/tmp/.X" + std::to_string(n) + "-lock")) continue;
    std::string name = std::to_string(n);
    name.insert(name.begin(), ':');
    const pid_t pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      execlp("Xvfb", "Xvfb", name.c_str(), "-screen", "0", screen, "-nolisten", "tcp", (char*)nullptr);
      _exit(127);
    }
    for (int i = 0; i < 100; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) break;  // it gave up (display taken, or no Xvfb)
      if (display_answers(name)) {
        xserver = {pid, name};
        return true;
      }
    }
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
  }
  return false;
}

// Runs xdotool on the test's display; its first output line.
std::string xdotool(const std::string& args) {
  const std::string cmd = "DISPLAY=" + xserver.display + " timeout 20 xdotool " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return "";
  char buf[256] = {};
  std::string out;
  if (fgets(buf, sizeof buf, p)) {
    out = buf;
  }
  pclose(p);
  while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
  return out;
}

// The games a window keeps go to a folder of the test's, never the user's.
void keep_games_aside() {
  const std::string state = (std::filesystem::temp_directory_path() / "zorb_window_state").string();
  setenv("XDG_STATE_HOME", state.c_str(), 1);
}

// The game in its window.
struct GameProcess {
  pid_t pid = 0;
  unsigned long window = 0;

  bool start() {
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      setenv("DISPLAY", xserver.display.c_str(), 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      keep_games_aside();
      execl(ZORB_GAME, ZORB_GAME, (char*)nullptr);
      _exit(127);
    }
    const std::string id = xdotool("search --sync --onlyvisible --name Zorbelmantiko");
    window = std::strtoul(id.c_str(), nullptr, 10);
    if (window == 0) return false;
    xdotool("windowfocus --sync " + id);
    return true;
  }
  void keys(const std::string& names, int settle_ms = 400) {
    xdotool("key --delay 60 " + names);
    std::this_thread::sleep_for(std::chrono::milliseconds(settle_ms));
  }
  RgbImage shot(const std::string& name) {
    RgbImage image;
    std::string error;
    EXPECT_TRUE(capture_window(xserver.display, window, image, error)) << error;
    if (!image.pixels.empty()) {
      EXPECT_TRUE(write_rgb_png(image, snapshot_path(name)));
    }
    return image;
  }
  // True when the process ended by itself within `limit`, not by a signal.
  bool ends_within(std::chrono::milliseconds limit) {
    const auto until = Clock::now() + limit;
    while (Clock::now() < until) {
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) {
        pid = 0;
        EXPECT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
        return true;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
  ~GameProcess() {
    if (pid > 0) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
  }
};

// ---- what the headless machine shows for the same keys ----------------------

pc::Frame headless_picture(const std::string& script) {
  std::vector<pc::ScriptCommand> commands;
  std::string error;
  EXPECT_TRUE(pc::parse_script(script, commands, error)) << error;
  pc::HeadlessOptions options;
  options.out_dir = std::filesystem::temp_directory_path().string();
  reset_game_state();
  pc::run_headless(pc::program_entry, commands, options, error);
  return pc::machine().frame(false);
}

int luminance(uint32_t rgb) { return int((rgb >> 16) & 255) * 3 + int((rgb >> 8) & 255) * 6 + int(rgb & 255); }
int distance(uint32_t a, uint32_t b) {
  int d = 0;
  for (int s : {0, 8, 16}) d += std::abs(int((a >> s) & 255) - int((b >> s) & 255));
  return d;
}

// The window's pixel over the middle of picture pixel (x, y) of a 640 x 480
// picture, which the window shows on its whole 4:3 area.
uint32_t window_at(const RgbImage& w, int x, int y) {
  const int wx = int((x + 0.5) * w.width / 640.0), wy = int((y + 0.5) * w.height / 480.0);
  return w.at(wx, wy);
}

// How well the window shows the picture's bright pixels in a rectangle:
// the share of picture pixels whose brightness class the window repeats.
double agreement(const RgbImage& w, const pc::Frame& f, int x0, int y0, int width, int height) {
  int same = 0, total = 0;
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x) {
      const uint32_t want = f.rgb[f.pixels[size_t(y) * 640 + size_t(x)] & 15];
      const uint32_t got = window_at(w, x, y);
      if (luminance(want) < 300 && luminance(got) < 300) continue;  // dark in both
      ++total;
      if (distance(want, got) < 150) ++same;
    }
  return total ? double(same) / total : 1.0;
}

// Over the pixels where pictures a and b differ in a rectangle: the share
// that the window shows as a shows them rather than as b does.
double prefers(const RgbImage& w, const pc::Frame& a, const pc::Frame& b, int x0, int y0, int width, int height) {
  int closer_to_a = 0, total = 0;
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x) {
      const uint32_t ca = a.rgb[a.pixels[size_t(y) * 640 + size_t(x)] & 15];
      const uint32_t cb = b.rgb[b.pixels[size_t(y) * 640 + size_t(x)] & 15];
      if (distance(ca, cb) < 150) continue;
      ++total;
      const uint32_t got = window_at(w, x, y);
      if (distance(got, ca) < distance(got, cb)) ++closer_to_a;
    }
  return total ? double(closer_to_a) / total : 0.0;
}

// Mean colour distance over a board cell of the window against a cell of
// the picture.
double cell_distance(const RgbImage& w, int wx0, int wy0, const pc::Frame& f, int fx0, int fy0) {
  long sum = 0;
  for (int y = 4; y < 44; ++y)
    for (int x = 4; x < 44; ++x)
      sum += distance(window_at(w, wx0 + x, wy0 + y), f.rgb[f.pixels[size_t(fy0 + y) * 640 + size_t(fx0 + x)] & 15]);
  return double(sum) / (40.0 * 40.0);
}

// Pixel corner of board cell (column, row) on the turned 8 by 8 VGA board.
int cell_x(int column) { return 8 + (8 - column) * 48; }
int cell_y(int row) { return 18 + (8 - row) * 48; }

class GameWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!start_xvfb()) xserver = {};
  }
  static void TearDownTestSuite() {
    if (xserver.pid > 0) {
      kill(xserver.pid, SIGTERM);
      waitpid(xserver.pid, nullptr, 0);
    }
    xserver = {};
  }
  void SetUp() override {
    if (xserver.pid == 0) GTEST_SKIP() << "Xvfb could not be started";
  }
};

TEST_F(GameWindow, TitleBoardAndClosingPagesThenTheWindowCloses) {
  GameProcess game;
  ASSERT_TRUE(game.start());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));  // the memory line's pause
  game.shot("start_page");

  // The title screen's settings line, before and after F4.
  game.keys("v");
  RgbImage w = game.shot("title");
  const pc::Frame title = headless_picture("idle\nkey v\nidle\n");
  const pc::Frame wider = headless_picture("idle\nkey v\nidle\nkey F4\nidle\n");
  const int line_y = (26 - 1) * 16;
  EXPECT_GT(agreement(w, title, 40, line_y, 580, 16), 0.9);
  EXPECT_GT(agreement(w, title, 40, 8 * 16, 560, 160), 0.9);  // the introduction text
  game.keys("F4");
  w = game.shot("title_width_9");
  EXPECT_GT(agreement(w, wider, 40, line_y, 580, 16), 0.9);
  EXPECT_GT(prefers(w, wider, title, 40, line_y, 580, 16), 0.8);  // "Width:9" and "Men:13"
  game.keys("F3");

  // The board, then White's man from 5,3 to 6,4 and the computer's answer.
  game.keys("space", 800);
  const pc::Frame board = headless_picture("idle\nkey v\nidle\nkey Space\nidle\n");
  w = game.shot("board");
  EXPECT_GT(agreement(w, board, 8, 18, 384, 384), 0.9);
  EXPECT_GT(agreement(w, board, 8 * 51, 0, 8 * 28, 16 * 22), 0.9);  // the panel
  game.keys("1 Return 7", 3000);
  game.keys("8 8");  // the cursor off the squares compared
  w = game.shot("board_after_move");
  const double white_man = cell_distance(w, cell_x(6), cell_y(4), board, cell_x(5), cell_y(3));
  const double empty = cell_distance(w, cell_x(5), cell_y(3), board, cell_x(6), cell_y(4));
  const double unchanged = cell_distance(w, cell_x(6), cell_y(4), board, cell_x(6), cell_y(4));
  EXPECT_LT(white_man, 30) << "the man on 6,4";
  EXPECT_LT(empty, 30) << "5,3 empty";
  EXPECT_GT(unchanged, 60) << "6,4 changed";
  // The computer's report appeared in the panel (rows 5 to 10), which was
  // empty before the move.
  EXPECT_LT(agreement(w, board, 8 * 51, 4 * 16, 8 * 20, 6 * 16), 0.5);

  // ESC leaves the game, ESC on the title screen starts the closing pages.
  game.keys("Escape", 800);
  w = game.shot("title_again");
  EXPECT_GT(agreement(w, title, 40, line_y, 580, 16), 0.9);
  game.keys("Escape", 800);
  w = game.shot("advert_page");
  const pc::Frame advert = headless_picture("idle\nkey v\nidle\nkey Esc\nidle\n");
  EXPECT_GT(agreement(w, advert, 0, 0, 640, 448), 0.9);

  std::string error;
  ASSERT_TRUE(send_close_request(xserver.display, game.window, error)) << error;
  EXPECT_TRUE(game.ends_within(std::chrono::milliseconds(3000)));
}

// Alt+Enter on a bare X server (no window manager): the window covers the
// screen and shows the whole picture, then comes back with it, each time.
TEST_F(GameWindow, AltEnterShowsTheWholePictureBothWays) {
  GameProcess game;
  ASSERT_TRUE(game.start());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  game.keys("v");
  const pc::Frame title = headless_picture("idle\nkey v\nidle\n");
  const int line_y = (26 - 1) * 16;
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    game.keys("alt+Return", 800);
    RgbImage w = game.shot("fullscreen_" + std::to_string(round));
    EXPECT_EQ(w.width, 1024);
    EXPECT_EQ(w.height, 768);
    EXPECT_GT(agreement(w, title, 40, 8 * 16, 560, 160), 0.9);  // the introduction text
    EXPECT_GT(agreement(w, title, 40, line_y, 580, 16), 0.9);   // the settings line
    game.keys("alt+Return", 800);
    w = game.shot("windowed_" + std::to_string(round));
    EXPECT_EQ(w.width, 960);
    EXPECT_EQ(w.height, 720);
    EXPECT_GT(agreement(w, title, 40, 8 * 16, 560, 160), 0.9);
    EXPECT_GT(agreement(w, title, 40, line_y, 580, 16), 0.9);
  }
}

// The computer thinks for seconds on a board without opening book; closing
// the window ends the program long before that.
TEST_F(GameWindow, ClosingWhileTheComputerThinksEndsAtOnce) {
  GameProcess game;
  ASSERT_TRUE(game.start());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  game.keys("v F4 space", 800);
  game.keys("1 Return 7", 1000);
  game.shot("thinking");
  std::string error;
  const auto asked = Clock::now();
  ASSERT_TRUE(send_close_request(xserver.display, game.window, error)) << error;
  EXPECT_TRUE(game.ends_within(std::chrono::milliseconds(1500)));
  EXPECT_LT(Clock::now() - asked, std::chrono::milliseconds(1500));
}

// Quick clicks, press and release sent together as a touchpad's tap sends
// them, each on another empty square of the board: every one moves the
// cursor there (and tries a move, which the panel refuses).
TEST_F(GameWindow, EveryZeroGapClickOnTheBoardSelects) {
  GameProcess game;
  ASSERT_TRUE(game.start());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  game.keys("v");
  game.keys("space", 800);
  const pc::Frame board = headless_picture("idle\nkey v\nidle\nkey Space\nidle\n");
  RgbImage w = game.shot("clicks_board");
  ASSERT_GT(agreement(w, board, 8, 18, 384, 384), 0.9);
  // Empty playable squares of the start position, away from the cursor's 4,4.
  const int squares[][2] = {{2, 4}, {5, 5}, {8, 4}, {1, 5}, {6, 4}, {3, 5}, {7, 5}};
  int selected = 0;
  for (int i = 0; i < 30; ++i) {
    const int c = squares[i % 7][0], r = squares[i % 7][1];
    const int wx = (cell_x(c) + 24) * w.width / 640, wy = (cell_y(r) + 24) * w.height / 480;
    xdotool("mousemove --window " + std::to_string(game.window) + " " + std::to_string(wx) + " " +
            std::to_string(wy) + " click 1");
    // The cursor blinks: look a few times within a second.
    bool seen = false;
    for (int look = 0; look < 12 && !seen; ++look) {
      std::this_thread::sleep_for(std::chrono::milliseconds(80));
      RgbImage now;
      std::string error;
      if (!capture_window(xserver.display, game.window, now, error)) continue;
      seen = cell_distance(now, cell_x(c), cell_y(r), board, cell_x(c), cell_y(r)) > 30;
    }
    if (seen) ++selected;
    else ADD_FAILURE() << "click " << i << " on " << c << "," << r << " was lost";
  }
  std::printf("zero-gap clicks that selected: %d of 30\n", selected);
  EXPECT_EQ(selected, 30);
  std::string error;
  ASSERT_TRUE(send_close_request(xserver.display, game.window, error)) << error;
  EXPECT_TRUE(game.ends_within(std::chrono::milliseconds(3000)));
}

// ---- options, screenshots and sound of the desktop program ------------------

// The game started with arguments and an environment of its own, its
// standard error kept in `err_path`.
bool start_game(GameProcess& game, const std::vector<std::string>& args,
                const std::vector<std::pair<std::string, std::string>>& env, const std::string& err_path) {
  game.pid = fork();
  if (game.pid < 0) return false;
  if (game.pid == 0) {
    setenv("DISPLAY", xserver.display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    keep_games_aside();
    for (const auto& [name, value] : env) setenv(name.c_str(), value.c_str(), 1);
    if (!freopen(err_path.c_str(), "w", stderr)) _exit(126);
    std::vector<char*> argv{const_cast<char*>(ZORB_GAME)};
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(ZORB_GAME, argv.data());
    _exit(127);
  }
  const std::string id = xdotool("search --sync --onlyvisible --name Zorbelmantiko");
  game.window = std::strtoul(id.c_str(), nullptr, 10);
  if (game.window == 0) return false;
  xdotool("windowfocus --sync " + id);
  return true;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A scratch folder for one test of this process.
std::filesystem::path scratch(const std::string& name) {
  const std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("zorb_window_" + std::to_string(getpid()) + "_" + name);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void close_game(GameProcess& game) {
  std::string error;
  EXPECT_TRUE(send_close_request(xserver.display, game.window, error)) << error;
  EXPECT_TRUE(game.ends_within(std::chrono::milliseconds(3000)));
}

// Starts the game with `pictures` (made here) as the folder the screenshot
// key saves to, its home in `dir` and its standard error in dir/err.txt.
bool start_with_pictures_folder(GameProcess& game, const std::filesystem::path& dir,
                                const std::filesystem::path& pictures) {
  std::filesystem::create_directories(pictures);
  return start_game(game, {}, {{"HOME", dir.string()}, {"XDG_PICTURES_DIR", pictures.string()}},
                    (dir / "err.txt").string());
}

// The files of a folder.
std::vector<std::filesystem::path> files_in(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

// PrintScreen saves the start page, byte for byte the PNG that a headless
// snapshot of it is, in the pictures folder, and says where.
TEST_F(GameWindow, PrintScreenSavesTheModesPicture) {
  const std::filesystem::path dir = scratch("print");
  const std::filesystem::path pictures = dir / "pictures";
  GameProcess game;
  ASSERT_TRUE(start_with_pictures_folder(game, dir, pictures));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  game.keys("Print", 800);
  close_game(game);

  const std::vector<std::filesystem::path> shots = files_in(pictures);
  ASSERT_EQ(shots.size(), 1u);
  EXPECT_EQ(shots[0].filename().string().rfind("zorbelmantiko-", 0), 0u) << shots[0];
  const std::filesystem::path snap = dir / "snap.png";
  ASSERT_TRUE(pc::write_png(headless_picture("idle\n"), snap.string()));
  EXPECT_EQ(read_file(shots[0]), read_file(snap));
  EXPECT_EQ(read_file(dir / "err.txt"), "zorbelmantiko: screenshot saved as " + shots[0].string() + "\n");
  std::filesystem::remove_all(dir);
}

// The window's title now.
std::string window_title(const GameProcess& game) {
  WindowProperty name;
  std::string error;
  EXPECT_TRUE(window_property(xserver.display, game.window, "_NET_WM_NAME", name, error)) << error;
  return name.text;
}

// In CGA the screenshot holds the 640 x 200 picture with each row twice, as
// the screen shows it; the title says where it went for about two seconds.
TEST_F(GameWindow, ScreenshotOfTheCgaModeHasItsRowsDoubledAndTheTitleSaysSo) {
  const std::filesystem::path dir = scratch("print_cga");
  const std::filesystem::path pictures = dir / "pictures";
  GameProcess game;
  ASSERT_TRUE(start_with_pictures_folder(game, dir, pictures));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  game.keys("c", 800);
  EXPECT_EQ(window_title(game), "Zorbelmantiko");
  game.keys("Print", 300);
  const std::string title = window_title(game);
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  const std::string title_later = window_title(game);
  close_game(game);

  const std::vector<std::filesystem::path> shots = files_in(pictures);
  ASSERT_EQ(shots.size(), 1u);
  // Each row twice; and the title screen's picture (whose heading moves on
  // the real clock) on most rows.
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&png, shots[0].c_str()));
  png.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> rgb(PNG_IMAGE_SIZE(png));
  ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr));
  ASSERT_EQ(png.width, 640u);
  ASSERT_EQ(png.height, 400u);
  const pc::Frame cga = headless_picture("idle\nkey c\nidle\n");
  ASSERT_EQ(cga.height, 200);
  const auto row = [&](int y) { return std::vector<uint8_t>(rgb.begin() + y * 1920, rgb.begin() + (y + 1) * 1920); };
  int doubled = 0, as_headless = 0;
  for (int y = 0; y < 200; ++y) {
    doubled += row(2 * y) == row(2 * y + 1);
    std::vector<uint8_t> want;
    for (int x = 0; x < 640; ++x) {
      const uint32_t c = cga.rgb[cga.pixels[size_t(y) * 640 + size_t(x)] & 15];
      want.insert(want.end(), {uint8_t(c >> 16), uint8_t(c >> 8), uint8_t(c)});
    }
    as_headless += row(2 * y) == want;
  }
  EXPECT_EQ(doubled, 200);
  EXPECT_GT(as_headless, 150) << "rows of the mode's picture";
  EXPECT_EQ(title, "Zorbelmantiko - screenshot saved as " + shots[0].string());
  EXPECT_EQ(title_later, "Zorbelmantiko");
  std::filesystem::remove_all(dir);
}

// A folder that cannot take the file: the line and the title name the
// system's reason.
TEST_F(GameWindow, FailedScreenshotNamesTheReason) {
  const std::filesystem::path dir = scratch("print_fail");
  GameProcess game;
  // No pictures folder, and a home where even root cannot create a file.
  ASSERT_TRUE(start_game(game, {}, {{"HOME", "/sys"}, {"XDG_CONFIG_HOME", dir.string()}},
                         (dir / "err.txt").string()));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  game.keys("Print", 300);
  const std::string title = window_title(game);
  close_game(game);
  // "no screenshot: cannot write /sys/zorbelmantiko-DATE.png: Permission denied"
  const std::string said = read_file(dir / "err.txt");
  const std::string start = "zorbelmantiko: no screenshot: cannot write /sys/zorbelmantiko-";
  const std::string end = ".png: Permission denied\n";
  EXPECT_EQ(said.rfind(start, 0), 0u) << said;
  ASSERT_GE(said.size(), end.size()) << said;
  EXPECT_EQ(said.substr(said.size() - end.size()), end) << said;
  EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
  EXPECT_EQ("Zorbelmantiko - " + said.substr(15, said.size() - 16), title);
  std::filesystem::remove_all(dir);
}

// Over a rectangle of the 640 x 480 picture: the share of pixels that two
// shots of the window show alike.
double shots_agree(const RgbImage& a, const RgbImage& b, int x0, int y0, int width, int height) {
  int same = 0;
  for (int y = y0; y < y0 + height; ++y)
    for (int x = x0; x < x0 + width; ++x) same += distance(window_at(a, x, y), window_at(b, x, y)) < 150;
  return double(same) / (width * height);
}

// The kept game: moves, the window closed, the game started again with
// --resume shows the same board and panel as before the close and as the
// headless machine shows the same kept game; undo then goes on from there.
// Ctrl+S saved the same game in the documents folder.
TEST_F(GameWindow, ResumeAfterTheCloseShowsTheSameGame) {
  const std::filesystem::path dir = scratch("resume");
  const std::filesystem::path docs = dir / "docs";
  std::filesystem::create_directories(docs);
  const std::vector<std::pair<std::string, std::string>> env = {
      {"XDG_STATE_HOME", (dir / "state").string()}, {"XDG_DOCUMENTS_DIR", docs.string()}};
  const std::filesystem::path kept = dir / "state" / "zorbelmantiko" / "last-game.pdn";
  RgbImage before;
  {
    GameProcess game;
    ASSERT_TRUE(start_game(game, {}, env, (dir / "err1.txt").string()));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    game.keys("v space", 800);
    game.keys("minus minus minus minus 1 Return 7", 1500);
    game.keys("g g g", 1500);
    game.keys("ctrl+s", 300);
    before = game.shot("resume_before_close");
    close_game(game);
  }
  const std::string kept_text = read_file(kept);
  ASSERT_NE(kept_text.find("[ZorbDisplay \"VGA\"]"), std::string::npos) << kept_text;
  const std::vector<std::filesystem::path> saved = files_in(docs);
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0].extension(), ".pdn");
  EXPECT_EQ(read_file(saved[0]), kept_text);
  EXPECT_EQ(read_file(dir / "err1.txt"), "zorbelmantiko: game saved as " + saved[0].string() + "\n");

  GameProcess game;
  ASSERT_TRUE(start_game(game, {"--resume"}, env, (dir / "err2.txt").string()));
  std::this_thread::sleep_for(std::chrono::milliseconds(1800));
  const RgbImage resumed = game.shot("resume_after_start");
  // The board (its cursor square flashes) and the panel's fixed rows 14 to 20.
  EXPECT_GT(shots_agree(before, resumed, 8, 18, 384, 384), 0.97);
  EXPECT_GT(shots_agree(before, resumed, 8 * 51, 13 * 16, 8 * 28, 7 * 16), 0.97);
  // The headless machine shows the same kept game alike.
  const std::filesystem::path state = dir / "headless";
  std::filesystem::create_directories(state);
  std::filesystem::copy_file(kept, state / "last-game.pdn");
  std::vector<pc::ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(pc::parse_script("idle\n", commands, error));
  pc::HeadlessOptions options;
  options.out_dir = dir.string();
  options.state_dir = state.string();
  options.resume = true;
  reset_game_state();
  pc::run_headless(pc::program_entry, commands, options, error);
  const pc::Frame headless = pc::machine().frame(false);
  EXPECT_GT(agreement(resumed, headless, 8, 18, 384, 384), 0.95);
  // Where the game differs from a new one, the window shows the game.
  const pc::Frame fresh = headless_picture("idle\nkey v\nidle\nkey Space\nidle\n");
  EXPECT_GT(prefers(resumed, headless, fresh, 8, 18, 384, 384), 0.9);

  // Undo takes the computer's last step back, in the window as in the file.
  game.keys("u", 800);
  EXPECT_LT(shots_agree(before, game.shot("resume_undone"), 8, 18, 384, 384), 0.99);
  close_game(game);
  EXPECT_NE(read_file(kept), kept_text);
  EXPECT_EQ(read_file(dir / "err2.txt"), "");
  std::filesystem::remove_all(dir);
}

// A kept file that does not read: moved aside, one line, the start page.
TEST_F(GameWindow, AKeptFileThatDoesNotReadIsMovedAside) {
  const std::filesystem::path dir = scratch("resume_bad");
  const std::filesystem::path kept = dir / "zorbelmantiko" / "last-game.pdn";
  std::filesystem::create_directories(kept.parent_path());
  std::ofstream(kept, std::ios::binary) << "[GameType \"22\"]\n1. 9-13 *\n";
  const std::filesystem::path pictures = dir / "pictures";
  std::filesystem::create_directories(pictures);
  GameProcess game;
  ASSERT_TRUE(start_game(game, {"--resume"}, {{"XDG_STATE_HOME", dir.string()}, {"XDG_PICTURES_DIR", pictures}},
                         (dir / "err.txt").string()));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  game.keys("Print", 800);
  close_game(game);
  // The start page, byte for byte as the headless machine shows it.
  const std::vector<std::filesystem::path> shots = files_in(pictures);
  ASSERT_EQ(shots.size(), 1u);
  ASSERT_TRUE(pc::write_png(headless_picture("idle\n"), (dir / "snap.png").string()));
  EXPECT_EQ(read_file(shots[0]), read_file(dir / "snap.png"));
  std::string said = read_file(dir / "err.txt");
  said = said.substr(0, said.find("zorbelmantiko: screenshot saved"));
  EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
  EXPECT_NE(said.find("moved to " + kept.string() + ".bad"), std::string::npos) << said;
  EXPECT_EQ(read_file(kept.string() + ".bad"), "[GameType \"22\"]\n1. 9-13 *\n");
  EXPECT_FALSE(std::filesystem::exists(kept));
  std::filesystem::remove_all(dir);
}

// --load FILE --game N starts with game N of the file, as --resume does;
// a file that cannot be read is named in one line, left where it is, and
// the program starts as usual.
TEST_F(GameWindow, LoadStartsWithTheGameOfAFile) {
  const std::filesystem::path dir = scratch("load");
  // The second game: the headless machine's, after a move and its answer.
  const std::filesystem::path state = dir / "headless";
  std::filesystem::create_directories(state);
  std::vector<pc::ScriptCommand> commands;
  std::string error;
  ASSERT_TRUE(pc::parse_script("idle\nkey v\nidle\nkey Space\nidle\nkey -\nidle\nkey -\nidle\nkey -\nidle\nkey -\n"
                               "idle\nkey 1\nidle\nkey Enter\nidle\nkey 7\nidle\nkey g\nidle\n",
                               commands, error));
  pc::HeadlessOptions options;
  options.out_dir = dir.string();
  options.state_dir = state.string();
  reset_game_state();
  pc::run_headless(pc::program_entry, commands, options, error);
  const pc::Frame played = pc::machine().frame(false);
  const std::string second = read_file(state / "last-game.pdn");
  ASSERT_FALSE(second.empty());
  const std::filesystem::path file = dir / "two games.pdn";
  std::ofstream(file, std::ios::binary) << "[GameType \"22\"]\n[ZorbDisplay \"VGA\"]\n1. 22-18 *\n\n" << second;

  GameProcess game;
  ASSERT_TRUE(start_game(game, {"--load", file.string(), "--game", "2"}, {{"XDG_STATE_HOME", dir.string()}},
                         (dir / "err.txt").string()));
  std::this_thread::sleep_for(std::chrono::milliseconds(1800));
  const RgbImage w = game.shot("load_game_2");
  close_game(game);
  EXPECT_GT(agreement(w, played, 8, 18, 384, 384), 0.95);
  EXPECT_EQ(read_file(dir / "err.txt"), "");
  EXPECT_EQ(read_file(dir / "zorbelmantiko" / "last-game.pdn"), second) << "kept as it was loaded";

  GameProcess missing;
  const std::string gone = (dir / "gone.pdn").string();
  ASSERT_TRUE(start_game(missing, {"--load", gone}, {{"XDG_STATE_HOME", dir.string()}}, (dir / "err2.txt").string()));
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  close_game(missing);
  EXPECT_EQ(read_file(dir / "err2.txt"),
            "zorbelmantiko: cannot read " + gone + ": No such file or directory; starting as usual\n");
  std::filesystem::remove_all(dir);
}

// The sound library finds no device (ALSA with a configuration it cannot
// read says so at length): one line, none of its messages. --mute opens no
// device at all.
TEST_F(GameWindow, NoSoundDeviceGivesOneLine) {
  const std::filesystem::path dir = scratch("nosound");
  {
    GameProcess game;
    ASSERT_TRUE(start_game(game, {},
                           {{"SDL_AUDIODRIVER", "alsa"}, {"ALSA_CONFIG_PATH", (dir / "missing.conf").string()}},
                           (dir / "alsa.txt").string()));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    close_game(game);
  }
  EXPECT_EQ(read_file(dir / "alsa.txt"), "zorbelmantiko: no sound device, playing silent\n");
  {
    GameProcess game;
    ASSERT_TRUE(start_game(game, {"--mute"}, {{"SDL_AUDIODRIVER", "alsa"}}, (dir / "mute.txt").string()));
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    close_game(game);
  }
  EXPECT_EQ(read_file(dir / "mute.txt"), "");
  std::filesystem::remove_all(dir);
}

// The window's size at the start: whole multiples of 640 x 480. (Fullscreen
// is the window manager's to grant, and Xvfb runs without one.)
TEST_F(GameWindow, ScaleSetsTheStartingSize) {
  struct Case {
    std::vector<std::string> args;
    int width, height;
  } cases[] = {
      {{}, 960, 720},
      {{"--scale", "1"}, 640, 480},  // larger ones do not fit on the X server's screen
  };
  for (const Case& c : cases) {
    GameProcess game;
    ASSERT_TRUE(start_game(game, c.args, {}, "/dev/null"));
    std::this_thread::sleep_for(std::chrono::milliseconds(800));
    const RgbImage w = game.shot("size_" + std::to_string(c.width));
    EXPECT_EQ(w.width, c.width);
    EXPECT_EQ(w.height, c.height);
    close_game(game);
  }
}

// The tones of a move as the sound device gets them on the real clock (SDL's
// disk driver writes the samples to a file): at the level that --volume
// sets, each rising from silence and falling back without a click.
TEST_F(GameWindow, SpeakerTonesAreSoftAndFollowTheVolume) {
  const std::filesystem::path dir = scratch("sound");
  const std::filesystem::path raw = dir / "speaker.raw";
  {
    GameProcess game;
    ASSERT_TRUE(start_game(game, {"--volume", "40"},
                           {{"SDL_AUDIODRIVER", "disk"}, {"SDL_DISKAUDIOFILE", raw.string()}},
                           (dir / "err.txt").string()));
    std::this_thread::sleep_for(std::chrono::milliseconds(1500));
    game.keys("v");
    game.keys("space", 800);
    game.keys("1 Return 7", 3000);
    close_game(game);
  }
  const std::string bytes = read_file(raw);
  std::vector<int16_t> s(bytes.size() / 2);
  std::memcpy(s.data(), bytes.data(), s.size() * 2);
  ASSERT_GT(s.size(), 48000u * 3) << "seconds of samples";
  // Tones: runs of sound apart by at least 5 ms of silence.
  struct Tone {
    size_t start, end;
    int peak;
  };
  std::vector<Tone> tones;
  size_t quiet = 1000000;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == 0) {
      ++quiet;
      continue;
    }
    if (quiet >= 240) tones.push_back({i, i, 0});
    quiet = 0;
    tones.back().end = i;
    tones.back().peak = std::max(tones.back().peak, std::abs(int(s[i])));
  }
  ASSERT_FALSE(tones.empty()) << "no tone at all";
  int loudest = 0;
  int edges = 0;
  for (const Tone& t : tones) {
    loudest = std::max(loudest, t.peak);
    if (t.end - t.start < 48 * 15) continue;  // the fades need a tone of some length
    ++edges;
    int rise = 0, fall = 0;
    for (size_t i = t.start; i < t.start + 24; ++i) rise = std::max(rise, std::abs(int(s[i])));
    for (size_t i = t.end - 24; i <= t.end; ++i) fall = std::max(fall, std::abs(int(s[i])));
    EXPECT_LT(rise, t.peak / 3) << "tone at sample " << t.start;
    EXPECT_LT(fall, t.peak / 3) << "tone at sample " << t.start;
  }
  EXPECT_GT(edges, 0);
  EXPECT_LE(loudest, 12000 * 40 / 100 + 2);
  EXPECT_GT(loudest, 12000 * 40 / 100 * 8 / 10);
  std::filesystem::remove_all(dir);
}

// The desktop entry's key, or "" when it has none.
std::string desktop_entry_key(const std::string& key) {
  std::ifstream in(std::filesystem::path(ZORB_SOURCE_DIR) / "desktop" / "io.github.zorbelmantiko.Zorbelmantiko.desktop");
  for (std::string line; std::getline(in, line);)
    if (line.rfind(key + "=", 0) == 0) return line.substr(key.size() + 1);
  return "";
}

// The window names the desktop entry's StartupWMClass as its class and
// carries the installed icons' picture at 64 x 64, pixel for pixel.
TEST_F(GameWindow, IconAndClassAreTheDesktopEntrys) {
  GameProcess game;
  ASSERT_TRUE(game.start());
  std::string error;
  WindowProperty wm_class, icon;
  ASSERT_TRUE(window_property(xserver.display, game.window, "WM_CLASS", wm_class, error)) << error;
  const std::string startup_class = desktop_entry_key("StartupWMClass");
  ASSERT_NE(startup_class, "");
  EXPECT_EQ(wm_class.text, startup_class + '\0' + startup_class + '\0');  // instance and class
  ASSERT_TRUE(window_property(xserver.display, game.window, "_NET_WM_ICON", icon, error)) << error;
  ASSERT_GE(icon.items.size(), 2u);
  EXPECT_EQ(icon.items[0], 64u);
  EXPECT_EQ(icon.items[1], 64u);
  ASSERT_EQ(icon.items.size(), 2u + 64 * 64) << "one icon of 64 x 64";
  // 0xAARRGGBB, as the installed icons are drawn: transparent around the piece.
  const std::vector<uint32_t> picture(icon.items.begin() + 2, icon.items.end());
  EXPECT_EQ(picture.front() >> 24, 0u) << "the corner is transparent";
  EXPECT_EQ(picture[32 * 64 + 32] >> 24, 0xFFu) << "the piece is opaque";
  const std::filesystem::path shot = scratch("icon") / "window_icon.png";
  ASSERT_TRUE(pc::write_argb_png(64, 64, picture.data(), shot.string()));
  EXPECT_EQ(read_file(shot), read_file(std::filesystem::path(ZORB_ICONS_DIR) / "64.png"))
      << "the window's icon differs from the installed 64 x 64 one";
  std::filesystem::remove_all(shot.parent_path());
  close_game(game);
}

// ---- the window on small screens and under a window manager -----------------

// A window manager on the test's display (openbox), or none.
struct WindowManager {
  pid_t pid = 0;
  // Its key for fullscreen, as a user may bind one.
  static constexpr const char* FULLSCREEN_KEY = "super+F11";
  bool start() {
    {
      std::ofstream rc(config_);
      rc << "<?xml version=\"1.0\"?>\n<openbox_config xmlns=\"http://openbox.org/3.4/rc\">\n"
            "<keyboard><keybind key=\"W-F11\"><action name=\"ToggleFullscreen\"/></keybind></keyboard>\n"
            "</openbox_config>\n";
    }
    pid = fork();
    if (pid < 0) return false;
    if (pid == 0) {
      setenv("DISPLAY", xserver.display.c_str(), 1);
      const int null = open("/dev/null", O_WRONLY);
      dup2(null, 1);
      dup2(null, 2);
      execlp("openbox", "openbox", "--sm-disable", "--config-file", config_.c_str(), (char*)nullptr);
      _exit(127);
    }
    // It names itself on the root window once it runs.
    for (int i = 0; i < 100; ++i) {
      WindowProperty check;
      std::string error;
      if (window_property(xserver.display, 0, "_NET_SUPPORTING_WM_CHECK", check, error) && !check.items.empty())
        return true;
      int status = 0;
      if (waitpid(pid, &status, WNOHANG) == pid) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    stop();
    return false;
  }
  void stop() {
    if (pid > 0) {
      kill(pid, SIGTERM);
      waitpid(pid, nullptr, 0);
    }
    pid = 0;
  }
  ~WindowManager() {
    stop();
    std::filesystem::remove(config_);
  }
  const std::string config_ =
      (std::filesystem::temp_directory_path() / ("zorb_openbox_" + std::to_string(getpid()) + ".xml")).string();
};

struct Place {
  int x = 0, y = 0, width = 0, height = 0;
  int frame_top = 0;  // the window manager's title bar and border above it
};
Place window_place(const GameProcess& game) {
  Place p;
  std::string error;
  EXPECT_TRUE(window_geometry(xserver.display, game.window, p.x, p.y, p.width, p.height, error)) << error;
  WindowProperty extents;  // left, right, top, bottom
  if (window_property(xserver.display, game.window, "_NET_FRAME_EXTENTS", extents, error) &&
      extents.items.size() == 4)
    p.frame_top = int(extents.items[2]);
  return p;
}

// A screen of 800 x 600 without a window manager: a --scale that does not fit
// gives the largest that does, with one line; the window stays on the screen.
class SmallScreen : public GameWindow {
 protected:
  static void SetUpTestSuite() {
    if (!start_xvfb("800x600x24")) xserver = {};
  }
};

struct FitCase {
  std::vector<std::string> args;
  int width, height;
  std::string line;
};

void expect_fits(const FitCase& c, int screen_w, int screen_h, bool with_wm) {
  const std::filesystem::path dir = scratch("fit");
  GameProcess game;
  ASSERT_TRUE(start_game(game, c.args, {}, (dir / "err.txt").string()));
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  const Place p = window_place(game);
  std::string what = "zorbelmantiko";
  for (const std::string& a : c.args) what += " " + a;
  EXPECT_EQ(p.width, c.width) << what;
  EXPECT_EQ(p.height, c.height) << what;
  EXPECT_GE(p.x, 0) << what;
  EXPECT_LE(p.x + p.width, screen_w) << what;
  EXPECT_GE(p.y - p.frame_top, 0) << what << ": the title bar is above the screen";
  EXPECT_LE(p.y + p.height, screen_h) << what;
  if (with_wm) {
    EXPECT_GT(p.frame_top, 0) << what << ": no title bar";
  }
  close_game(game);
  EXPECT_EQ(read_file(dir / "err.txt"), c.line) << what;
  std::filesystem::remove_all(dir);
}

TEST_F(SmallScreen, ScaleThatDoesNotFitGivesTheLargestThatDoes) {
  const FitCase cases[] = {
      {{"--scale", "2"}, 640, 480,
       "zorbelmantiko: --scale 2 does not fit on the screen (800 x 600); using --scale 1\n"},
      {{"--scale", "8"}, 640, 480,
       "zorbelmantiko: --scale 8 does not fit on the screen (800 x 600); using --scale 1\n"},
      {{"--scale", "1"}, 640, 480, ""},
      {{}, 746, 560, ""},  // 960 x 720 does not fit either: the largest 4:3 window that does
  };
  for (const FitCase& c : cases) expect_fits(c, 800, 600, false);
}

// Under a window manager (openbox) on 1024 x 768: the same fitting, with the
// title bar on the screen; and fullscreen set or left by the window manager
// keeps Alt+Enter in step.
class UnderWindowManager : public GameWindow {
 protected:
  void SetUp() override {
    GameWindow::SetUp();
    if (IsSkipped()) return;
    if (!wm_.start()) GTEST_SKIP() << "openbox could not be started";
  }
  void TearDown() override { wm_.stop(); }
  WindowManager wm_;
};

TEST_F(UnderWindowManager, WindowFitsWithItsTitleBarOnTheScreen) {
  const FitCase cases[] = {
      {{"--scale", "2"}, 640, 480,
       "zorbelmantiko: --scale 2 does not fit on the screen (1024 x 768); using --scale 1\n"},
      {{}, 960, 720, ""},
  };
  for (const FitCase& c : cases) expect_fits(c, 1024, 768, true);
}

TEST_F(UnderWindowManager, AltEnterFollowsFullscreenSetByTheWindowManager) {
  GameProcess game;
  ASSERT_TRUE(game.start());
  std::this_thread::sleep_for(std::chrono::milliseconds(1500));
  const auto size = [&] {
    const Place p = window_place(game);
    return std::to_string(p.width) + "x" + std::to_string(p.height);
  };
  const std::string windowed = size();
  ASSERT_EQ(windowed, "960x720");
  // The window manager's key makes it fullscreen; the next Alt+Enter leaves.
  game.keys(WindowManager::FULLSCREEN_KEY, 800);
  EXPECT_EQ(size(), "1024x768") << "the window manager's fullscreen";
  game.keys("alt+Return", 800);
  EXPECT_EQ(size(), windowed) << "the first Alt+Enter after it";
  game.keys("alt+Return", 800);
  EXPECT_EQ(size(), "1024x768") << "Alt+Enter again";
  // The window manager's key leaves fullscreen; the next Alt+Enter enters it.
  game.keys(WindowManager::FULLSCREEN_KEY, 800);
  EXPECT_EQ(size(), windowed) << "the window manager left fullscreen";
  game.keys("alt+Return", 800);
  EXPECT_EQ(size(), "1024x768") << "the first Alt+Enter after that";
  game.keys("alt+Return", 800);
  EXPECT_EQ(size(), windowed);
  close_game(game);
}

// ---- no display ---------------------------------------------------------------

// Without a display the game does not fall back to SDL's off-screen driver:
// it names the reason in one line and ends with status 1 at once.
TEST(NoDisplay, OneLineAndStatusOne) {
  int free_display = 90;
  while (free_display < 199 && (std::filesystem::exists("/tmp/.X" + std::to_string(free_display) + "-lock") ||
                                std::filesystem::exists("/tmp/.X11-unix/X" + std::to_string(free_display))))
    ++free_display;
  const std::string display = ":" + std::to_string(free_display);  // a number no X server has
  const std::string no_socket = std::filesystem::temp_directory_path() / "zorb-no-wayland-socket";
  struct Case {
    const char* display;  // nullptr: DISPLAY unset
    const char* wayland;  // WAYLAND_DISPLAY; XDG_RUNTIME_DIR is always unset
    std::string line;
  } cases[] = {
      {nullptr, nullptr, "zorbelmantiko: cannot open a window: no display (is DISPLAY set?)\n"},
      {display.c_str(), nullptr,
       "zorbelmantiko: cannot open a window: no X server answers on display " + display + "\n"},
      // Its library alone would add a line of its own about XDG_RUNTIME_DIR.
      {nullptr, "wayland-9", "zorbelmantiko: cannot open a window: no Wayland compositor answers on wayland-9\n"},
      {nullptr, no_socket.c_str(),
       "zorbelmantiko: cannot open a window: no Wayland compositor answers on " + no_socket + "\n"},
  };
  const std::filesystem::path err =
      std::filesystem::temp_directory_path() / ("zorb_nodisplay_" + std::to_string(getpid()) + ".txt");
  for (const Case& c : cases) {
    const auto started = Clock::now();
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
      if (c.display) setenv("DISPLAY", c.display, 1);
      else unsetenv("DISPLAY");
      for (const char* name : {"SDL_VIDEODRIVER", "WAYLAND_DISPLAY", "XDG_RUNTIME_DIR"}) unsetenv(name);
      if (c.wayland) setenv("WAYLAND_DISPLAY", c.wayland, 1);
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      if (!freopen(err.c_str(), "w", stderr)) _exit(126);
      execl(ZORB_GAME, ZORB_GAME, (char*)nullptr);
      _exit(127);
    }
    int status = 0;
    bool ended = false;
    while (!ended && Clock::now() - started < std::chrono::seconds(5)) {
      ended = waitpid(pid, &status, WNOHANG) == pid;
      if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!ended) {
      kill(pid, SIGKILL);
      waitpid(pid, nullptr, 0);
    }
    const auto took = Clock::now() - started;
    ASSERT_TRUE(ended) << (c.display ? c.display : "no DISPLAY") << ": still running after 5 s";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 1) << "status " << status;
    EXPECT_LT(took, std::chrono::seconds(2));
    std::ifstream in(err);
    std::stringstream text;
    text << in.rdbuf();
    EXPECT_EQ(text.str(), c.line);
  }
  std::filesystem::remove(err);
}

} // namespace
