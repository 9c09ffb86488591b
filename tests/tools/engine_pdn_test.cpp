/*
 * Runs the engine tool in this process to check how it reads, saves and annotates PDN game files.
 * Test files go into a scratch directory, their paths are passed to run(), and the status and the
 * two captured streams are compared with exact lines or telling fragments. Where no fixed answer
 * is at hand, two routes to the same position are compared with each other: a saved game against
 * the FEN that play printed, or an annotated game against its source.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/scratch_dir.h"
#include "board/pdn.h"
#include "tests/tools/engine_tool_run.h"

namespace {

// The stream is a temporary, so it is flushed and closed at the end of its statement, before the
// path is returned and the tool opens the file. Binary mode keeps the bytes exactly as given.
std::string write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
  return path.string();
}

// Keeps overwriting fen until the summary line of the wanted game, so what remains is the position
// after that game's last move. For game 2 the first summary only raises seen to 1 and reading goes
// on. With fewer games than asked for the result is empty.
std::string last_fen_of_game(const std::string& play_out, int game) {
  // play prints every move with the position after it, then "game N ...".
  std::istringstream lines(play_out);
  std::string line, fen;
  int seen = 0;
  while (std::getline(lines, line)) {
    const size_t at = line.find(" fen ");
    if (at != std::string::npos) fen = line.substr(at + 5);
    // The count rises only on summary lines, because && skips ++seen for the others.
    if (line.rfind("game ", 0) == 0 && ++seen == game) return fen;
  }
  return "";
}

struct Variant {
  std::vector<const char*> flags;
};

// Games that play keeps (--save) read back with pdn, one line a game with
// the position play reached, and --pdn gives the engine that position on
// that board: moves and search answer as with --fen and the board flags.
TEST(EnginePdn, SavedGamesReadBackAsPositions) {
  const auto dir = fresh_scratch_dir("engine_pdn");
  const Variant variants[] = {
      {{}},
      {{"--width", "4", "--height", "4", "--men", "2"}},
      {{"--width", "5", "--height", "9", "--corner", "0", "--type", "kamikazi"}},
      {{"--width", "10", "--height", "6", "--type", "kingrace"}},
      {{"--width", "7", "--height", "10", "--corner", "0", "--men", "9"}},
      {{"--width", "8", "--height", "8", "--corner", "0", "--type", "kamikazi"}},
      {{"--fen", "B:W21,22,K30,14:B9,10,K27,3"}},
  };
  int v = 0;
  for (const Variant& variant : variants) {
    SCOPED_TRACE(v);
    // Named by the same number as the trace above, so a failure report points at its file.
    const std::string file = (dir / std::to_string(v)).string() + ".pdn";
    ++v;
    std::vector<const char*> args = variant.flags;
    for (const char* a : {"play", "--games", "2", "--moves", "40", "--time", "0", "--clock", "script", "--save"})
      args.push_back(a);
    // Must come directly after the loop, whose last word is --save: this is that flag's value.
    args.push_back(file.c_str());
    const ToolRun played = run(args);
    ASSERT_EQ(played.status, 0) << played.err;
    // No board flags are passed here, so the odd sizes and game types have to come back from the
    // file itself.
    const ToolRun checked = run({"pdn", file.c_str()});
    ASSERT_EQ(checked.status, 0) << checked.err;
    std::istringstream lines(checked.out);
    std::string line;
    for (int game = 1; game <= 2; ++game) {
      ASSERT_TRUE(std::getline(lines, line));
      const std::string fen = last_fen_of_game(played.out, game);
      // "game N: M moves, RESULT, FEN"
      const std::string head = "game " + std::to_string(game) + ": ";
      ASSERT_EQ(line.rfind(head, 0), 0u) << line;
      size_t at = head.size();
      // Worked example: in "game 1: 5 moves, 1-0, B:W14,..." the count starts at 8 and digits is
      // 9. The 8 characters of " moves, " put the result at 17, the comma is at 20 and the FEN
      // starts at 22. The commas inside a FEN have no space after them, so they cannot be taken
      // for this separator.
      const size_t digits = line.find_first_not_of("0123456789", at);
      ASSERT_TRUE(digits != at && digits != std::string::npos) << line;
      ASSERT_EQ(line.compare(digits, 8, " moves, "), 0) << line;
      at = digits + 8;
      const size_t comma = line.find(", ", at);
      ASSERT_NE(comma, std::string::npos) << line;
      const std::string result = line.substr(at, comma - at);
      EXPECT_TRUE(result == "1-0" || result == "0-1" || result == "*") << line;
      EXPECT_EQ(line.substr(comma + 2), fen) << line;
      const std::string number = std::to_string(game);
      for (const char* command : {"moves", "search"}) {
        std::vector<const char*> by_fen = variant.flags;
        // The variant that starts from a FEN must drop it, or the command would carry both the
        // starting position and the reached one. Looking at the first flag is enough because --fen
        // is that variant's only flag.
        if (!by_fen.empty() && std::string(by_fen[0]) == "--fen") by_fen.clear();
        by_fen.insert(by_fen.end(), {"--fen", fen.c_str(), command});
        const ToolRun a = run({"--pdn", file.c_str(), "--game", number.c_str(), command});
        const ToolRun b = run(by_fen);
        EXPECT_EQ(a.status, 0) << a.err;
        EXPECT_EQ(a.out, b.out) << command;
      }
    }
    // Both expected lines are consumed by now, so another successful read means the file holds too
    // many games.
    EXPECT_FALSE(std::getline(lines, line)) << "a third game: " << line;
  }
}

// pdn's lines and its refusal: the first bad game's line, exit 2.
TEST(EnginePdn, CheckNamesTheFirstBadGame) {
  const auto dir = fresh_scratch_dir("engine_pdn");
  // Moves are counted per side, so three numbered turns with no Black reply in the last make 5.
  // The second game has no tags and must start again from the initial position, with nothing
  // carried over from the first.
  const std::string good = write_file(dir / "good.pdn", "[Event \"x\"]\n1. 22-18 11-15 2. 18-14 10x19 3. 23x14 1-0\n\n1. 21-17 *\n");
  ToolRun r = run({"pdn", good.c_str()});
  EXPECT_EQ(r.status, 0) << r.err;
  EXPECT_EQ(r.out,
            "game 1: 5 moves, 1-0, B:W14,21,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,12,15\n"
            "game 2: 1 moves, *, B:W17,22,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12\n");
  // Games 2 and 3 are both wrong. Only game 2 may be reported, while the line for the good game
  // before it is still printed.
  const std::string bad = write_file(dir / "bad.pdn", "1. 22-18 *\n1. 22-18 11-15 2. 18-9 *\n1. 99-1 *\n");
  r = run({"pdn", bad.c_str()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.out, "game 1: 1 moves, *, B:W18,21,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12\n");
  EXPECT_EQ(r.err, "pdn: game 2, move 2 (White): 18-9 is not a legal move\n");
  // A text without a single game is refused, not reported as zero games.
  const std::string empty = write_file(dir / "empty.pdn", "{ nothing but a comment }\n");
  EXPECT_EQ(run({"pdn", empty.c_str()}).status, 2);
  const std::string missing = (dir / "missing.pdn").string();
  r = run({"pdn", missing.c_str()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("cannot read"), std::string::npos) << r.err;
  // One byte over the limit. Blanks hold no game either, so status 2 alone would not show which
  // check refused the file; the message below does. Its number is written out, so it has to be
  // kept in step with PDN_MAX_BYTES.
  const std::string huge = write_file(dir / "huge.pdn", std::string(PDN_MAX_BYTES + 1, ' '));
  r = run({"pdn", huge.c_str()});
  EXPECT_EQ(r.status, 2);
  EXPECT_NE(r.err.find("a PDN file of more than 4194304 bytes"), std::string::npos) << r.err;
}

// --pdn stands beside --fen and not with it; --game needs it.
TEST(EnginePdn, PositionSourcesAreRefusedTogether) {
  const auto dir = fresh_scratch_dir("engine_pdn");
  const std::string file = write_file(dir / "g.pdn", "1. 22-18 *\n");
  struct Case {
    std::vector<const char*> args;
    const char* says;
  };
  // The entries keep raw pointers into file, which therefore has to outlive the loop.
  const Case cases[] = {
      {{"--pdn", file.c_str(), "--fen", "W:W21:B1", "moves"}, "--pdn takes the board from the game's tags"},
      {{"--pdn", file.c_str(), "--width", "6", "moves"}, "--pdn takes the board"},
      {{"--game", "2", "moves"}, "--game needs --pdn"},
      {{"--pdn", file.c_str(), "--game", "2", "moves"}, "game 2: no such game: the text holds 1"},
      {{"--pdn", file.c_str(), "bench"}, "bench plays its own positions"},
      {{"--fen", "W:W21:B1", "pdn", file.c_str()}, "pdn reads the board from the file's tags"},
      {{"analyse", file.c_str(), "--iq", "130"}, "needs --time"},
  };
  for (const Case& c : cases) {
    const ToolRun r = run(c.args);
    EXPECT_EQ(r.status, 2) << c.says;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
  }
  const ToolRun r = run({"--pdn", file.c_str(), "moves"});
  EXPECT_EQ(r.status, 0) << r.err;
  // --pdn gives the position after the last move, not the start: White's man has gone from 22 to
  // 18 and Black is to move.
  EXPECT_EQ(r.out, run({"--fen", "B:W18,21,23,24,25,26,27,28,29,30,31,32:B1,2,3,4,5,6,7,8,9,10,11,12", "moves"}).out);
}

// analyse writes the game back with a comment after every move, which reads
// back as the same game; the move that gives a man away is marked '?', the
// engine's own choice is not.
TEST(EnginePdn, AnalysisReadsBackAndMarksTheLoss) {
  const auto dir = fresh_scratch_dir("engine_pdn");
  // White's 22-18 lets 14x21 take the man, while 24-20 was available at once. White then plays
  // 24-20 in turn 2, so one short game holds both a losing move and the engine's own choice.
  const std::string file = write_file(dir / "b.pdn", "[Event \"kept\"]\n[FEN \"W:W22,24:B14\"]\n"
                                                      "1. 22-18 14x21 2. 24-20 *\n");
  // Runs once with an IQ level and once with a time limit. The checks stop at "score " and leave
  // the values open, so both levels can meet them.
  for (const std::vector<const char*>& level :
       {std::vector<const char*>{"--iq", "20"}, std::vector<const char*>{"--time", "1"}}) {
    std::vector<const char*> args = {"analyse", file.c_str()};
    args.insert(args.end(), level.begin(), level.end());
    const ToolRun r = run(args);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.out.find("[Event \"kept\"]"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("1. 22-18? {score "), std::string::npos) << r.out;
    EXPECT_NE(r.out.find(", engine 24-20 score "), std::string::npos) << r.out;
    // The brace directly after the move proves that no '?' was added.
    EXPECT_NE(r.out.find("2. 24-20 {"), std::string::npos) << r.out;
    // Three moves, three comments; the source has no braces of its own.
    EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '{'), 3) << r.out;
    const std::string back = write_file(dir / "a.pdn", r.out);
    // The reader has to skip the added '?' and comments. Equal output means the same move count,
    // result and final position.
    EXPECT_EQ(run({"pdn", back.c_str()}).out, run({"pdn", file.c_str()}).out);
  }
  // White's man went to 19, so square 18 is empty when 18-14 is played. The error starts with the
  // command's own name, unlike the one from pdn.
  const std::string bad = write_file(dir / "bad.pdn", "1. 22-19 11-15 2. 18-14 *");
  const ToolRun r = run({"analyse", bad.c_str()});
  EXPECT_EQ(r.status, 2);
  EXPECT_EQ(r.err, "analyse: game 1, move 2 (White): 18-14 is not a legal move\n");
}

} // namespace
