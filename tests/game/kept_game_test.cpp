// The kept game on the headless machine: kept in --state-dir after every
// change, brought back by --resume with the same board and panel and the
// whole record, so that undo goes on as before the close; a kept file that
// does not read moved aside.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "game_fixture.h"
#include "game/kept_game.h"
#include "platform/game_file.h"
#include "platform/program.h"
#include "tests/scratch_dir.h"

namespace {

using namespace game_test;
namespace fs = std::filesystem;

int program() {
  reset_game_state();
  return pc::program_entry();
}

// VGA, the standard board, the easy computer, then White's man from 5,3 to
// 6,4 with its answer and the computer's moves for both sides.
const std::string START = "idle\nkey v\nidle\nkey Space\nidle\n";
std::string played(int computer_moves) {
  Script s;
  s.text = START;
  s.repeat("-", 4).key("1").key("Enter").key("7");
  return s.repeat("g", computer_moves).text;
}

std::string read_text(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

struct Reached {
  pc::Frame frame;
  GameRecord record;
  Position position;
  int16_t cursor_x = 0, cursor_y = 0;
  int status = -1;
};

Reached run(const std::string& script, const fs::path& state_dir, bool resume) {
  pc::HeadlessOptions options;
  options.state_dir = state_dir.string();
  options.resume = resume;
  const RunResult r = run_script(program, script, options);
  EXPECT_EQ(r.error, "");
  return {pc::machine().frame(false), record, position, session.cursor_x, session.cursor_y, r.status};
}

// The picture without the panel's rows 5 to 13 and 21 and the line below the
// board: the last search's report, messages and the last move entered, which
// a game brought back starts without, as every game does. The cursor's
// square flashes with the clock (where the cursor stands is compared apart).
bool transient(int x, int y, int cursor_x, int cursor_y) {
  const int row = y / 16 + 1;
  const int cell_x = 8 + (8 - cursor_x) * 48, cell_y = 18 + (8 - cursor_y) * 48;  // the turned 8 x 8 board
  if (x >= cell_x && x < cell_x + 48 && y >= cell_y && y < cell_y + 48) return true;
  return row == 30 || (x >= 8 * 51 && ((row >= 5 && row <= 13) || row == 21));
}

int differing_pixels(const pc::Frame& a, const pc::Frame& b, int cursor_x, int cursor_y) {
  if (a.width != b.width || a.height != b.height || a.mode != b.mode) return -1;
  int differ = 0, x0 = 9999, y0 = 9999, x1 = -1, y1 = -1;
  for (int y = 0; y < a.height; ++y)
    for (int x = 0; x < a.width; ++x) {
      if (transient(x, y, cursor_x, cursor_y)) continue;
      const size_t i = size_t(y) * size_t(a.width) + size_t(x);
      if (a.rgb[a.pixels[i] & 15] == b.rgb[b.pixels[i] & 15]) continue;
      ++differ;
      x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
    }
  if (differ) ADD_FAILURE() << "differences within " << x0 << "," << y0 << " to " << x1 << "," << y1;
  return differ;
}

void expect_same_game(const Reached& a, const Reached& b) {
  ASSERT_EQ(a.record.record_length, b.record.record_length);
  for (int i = 1; i <= a.record.record_length; ++i) EXPECT_EQ(a.record.game_record[i], b.record.game_record[i]) << i;
  EXPECT_EQ(a.position.side_to_move, b.position.side_to_move);
  for (int i = 0; i < BOARD_SIZE; ++i) EXPECT_EQ(a.position.board[i], b.position.board[i]) << i;
  EXPECT_EQ(a.cursor_x, b.cursor_x);
  EXPECT_EQ(a.cursor_y, b.cursor_y);
  EXPECT_EQ(differing_pixels(a.frame, b.frame, a.cursor_x, a.cursor_y), 0);
}

class KeptGame : public ::testing::Test {
 protected:
  void SetUp() override { dir_ = fresh_scratch_dir("zorb_kept_game"); }
  void TearDown() override { fs::remove_all(dir_); }
  fs::path kept() const { return dir_ / pc::KEPT_GAME_FILE; }
  fs::path dir_;
};

// Closed after some moves, resumed: the same board and panel, the same
// record; undo then takes back step after step as it would have before the
// close, down to the first move.
TEST_F(KeptGame, ResumeShowsTheSameGameAndUndoGoesOnAsBefore) {
  const Reached before = run(played(4), dir_ / "first", false);
  ASSERT_TRUE(fs::exists(dir_ / "first" / pc::KEPT_GAME_FILE));
  ASSERT_GE(before.record.record_length, 6);
  fs::create_directories(dir_ / "again");
  fs::copy_file(dir_ / "first" / pc::KEPT_GAME_FILE, dir_ / "again" / pc::KEPT_GAME_FILE);
  const Reached resumed = run("idle\n", dir_ / "again", true);
  expect_same_game(before, resumed);
  write_snapshot(before.frame, "kept_before_close", "game");
  write_snapshot(resumed.frame, "kept_resumed", "game");

  const std::string undo = "key u\nidle\nkey u\nidle\nkey u\nidle\n";
  const Reached undone_before = run(played(4) + undo, dir_ / "third", false);
  fs::create_directories(dir_ / "fourth");
  fs::copy_file(dir_ / "first" / pc::KEPT_GAME_FILE, dir_ / "fourth" / pc::KEPT_GAME_FILE);
  const Reached undone_resumed = run("idle\n" + undo, dir_ / "fourth", true);
  EXPECT_EQ(undone_before.record.record_length, before.record.record_length - 3);
  write_snapshot(undone_before.frame, "kept_undone_before_close", "game");
  write_snapshot(undone_resumed.frame, "kept_undone_resumed", "game");
  expect_same_game(undone_before, undone_resumed);

  // Undo reaches the first move of the game brought back.
  Script back;
  back.text = "idle\n";
  const Reached first = run(back.repeat("u", before.record.record_length + 2).text, dir_ / "again", true);
  EXPECT_EQ(first.record.record_length, 0);
  EXPECT_EQ(first.record.standard_start, 1);
}

// The kept file follows the game: the settings in the program's own tags,
// a new version after every move and undo, and a game not yet begun leaves
// the kept one alone.
TEST_F(KeptGame, TheKeptFileFollowsEveryChangeWithTheSettings) {
  run(played(1), dir_, false);
  const std::string after_moves = read_text(kept());
  for (const char* tag : {"[ZorbDisplay \"VGA\"]", "[ZorbLevel \"0\"]", "[ZorbTime \"0\"]", "[ZorbTurned \"1\"]",
                          "[ZorbTwoPlayer \"0\"]", "[ZorbColours \"0\"]"})
    EXPECT_NE(after_moves.find(tag), std::string::npos) << tag << "\n" << after_moves;

  run("idle\nkey u\nidle\nkey m\nidle\nkey F6\nidle\nkey F5\nidle\n", dir_, true);
  const std::string changed = read_text(kept());
  EXPECT_NE(changed, after_moves);
  for (const char* tag : {"[ZorbTurned \"0\"]", "[ZorbTwoPlayer \"1\"]", "[ZorbColours \"16\"]"})
    EXPECT_NE(changed.find(tag), std::string::npos) << tag << "\n" << changed;

  // A new game, left before its first move, keeps the last one.
  run(START + "key Ctrl+C\n", dir_, false);
  EXPECT_EQ(read_text(kept()), changed);
}

// The computer was thinking about its answer when the game closed: brought
// back, it answers at once. The game is kept between the move and the answer.
TEST_F(KeptGame, TheComputerAnswersAMoveKeptBeforeItsReply) {
  Script s;
  s.text = START;
  s.repeat("-", 4).key("F5").key("1").key("Enter").key("7");
  const Reached moved = run(s.text, dir_, false);
  std::string text = read_text(kept());
  const size_t two = text.find("[ZorbTwoPlayer \"1\"]");
  ASSERT_NE(two, std::string::npos) << text;
  text.replace(two, std::string("[ZorbTwoPlayer \"1\"]").size(), "[ZorbTwoPlayer \"0\"]\n[ZorbReply \"1\"]");
  std::ofstream(kept(), std::ios::binary) << text;
  const Reached answered = run("idle\n", dir_, true);
  EXPECT_GT(answered.record.record_length, moved.record.record_length);
  EXPECT_EQ(answered.position.side_to_move, WHITE);
  EXPECT_EQ(read_text(kept()).find("ZorbReply"), std::string::npos);
}

// A kept file that does not read goes aside to last-game.pdn.bad, untouched,
// with one line saying why, and the program starts as usual: on its start
// page.
TEST_F(KeptGame, AKeptFileThatDoesNotReadIsMovedAside) {
  const Reached good = run(played(1), dir_, false);
  const std::string kept_text = read_text(kept());
  struct Case {
    const char* name;
    std::string text;
  } cases[] = {
      {"bytes", std::string("\x01\xff\xfe garbage", 12)},
      {"illegal move", "[GameType \"22\"]\n1. 22-1 *\n"},
      {"bad display tag", "[ZorbDisplay \"XGA\"]\n" + kept_text},
      {"bad switch", "[ZorbTurned \"7\"]\n" + kept_text},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove(dir_ / "last-game.pdn.bad");
    std::ofstream(kept(), std::ios::binary) << c.text;
    testing::internal::CaptureStderr();
    pc::HeadlessOptions options;
    options.state_dir = dir_.string();
    options.resume = true;
    const RunResult r = run_script(program, "idle\n", options);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.error, "");
    EXPECT_EQ(pc::machine().mode(), pc::MODE_TEXT);  // the start page
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("last-game.pdn.bad"), std::string::npos) << err;
    EXPECT_EQ(read_text(dir_ / "last-game.pdn.bad"), c.text);
    EXPECT_FALSE(fs::exists(kept()));
  }
  (void)good;
}

// A state folder that cannot take the file: one line, once, and the game
// goes on.
TEST_F(KeptGame, AFailedWriteIsSaidOnceAndTheGameGoesOn) {
  std::ofstream(dir_ / "a_file") << "not a folder";
  testing::internal::CaptureStderr();
  const Reached r = run(played(3), dir_ / "a_file", false);
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_EQ(r.status, 0);
  EXPECT_GE(r.record.record_length, 5);
  EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
  EXPECT_EQ(err.rfind("zorb-headless: could not keep the game: ", 0), 0u) << err;
}

// Once the record is full (1997 steps) the game goes on unrecorded: the
// kept game carries the position reached, and brings it back with the
// whole record.
TEST_F(KeptGame, AFullRecordKeepsThePositionReached) {
  const char* cycle[] = {"29-25", "4-8", "25-29", "8-4"};
  std::string text = "[GameType \"22\"]\n[FEN \"W:WK29:BK4\"]\n[ZorbPosition \"W:WK25:BK8\"]\n";
  for (int ply = 0; ply < MAX_RECORD; ++ply) {
    if (ply % 2 == 0) text += std::to_string(ply / 2 + 1) + ". ";
    text += std::string(cycle[ply % 4]) + " ";
  }
  text += "*\n";
  std::ofstream(kept(), std::ios::binary) << text;
  // Without a display kind the start page asks for one first.
  const Reached r = run("idle\nkey v\nidle\n", dir_, true);
  EXPECT_EQ(r.record.record_length, MAX_RECORD);
  EXPECT_EQ(r.position.board[geometry.numbered_square[25]], WHITE_KING);
  EXPECT_EQ(r.position.board[geometry.numbered_square[8]], BLACK_KING);
  EXPECT_EQ(r.position.board[geometry.numbered_square[29]], EMPTY);
  EXPECT_EQ(r.position.side_to_move, WHITE);
  // Written again by the program (the hand-made file named no display kind).
  const std::string again = read_text(kept());
  EXPECT_NE(again.find("[ZorbDisplay \""), std::string::npos) << again.substr(0, 400);
  EXPECT_NE(again.find("[ZorbPosition \"W:WK25:BK8\"]"), std::string::npos) << again.substr(0, 400);
}

// Without --state-dir nothing is kept; a script's save writes the game.
TEST_F(KeptGame, NothingIsKeptWithoutAStateFolderButSaveWrites) {
  pc::HeadlessOptions options;
  RunResult r = run_script(program, played(1), options);
  EXPECT_EQ(r.error, "");
  EXPECT_EQ(pc::machine().keeper().current(), "");
  r = run_script(program, played(1) + "save my_game\n", options);
  EXPECT_EQ(r.error, "");
  const std::string saved = read_text(fs::path(snapshot_dir("game")) / "my_game.pdn");
  EXPECT_NE(saved.find("[ZorbDisplay \"VGA\"]"), std::string::npos) << saved;
  EXPECT_EQ(saved, pc::machine().keeper().current());
}

} // namespace
