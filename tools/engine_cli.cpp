/*
 * Turns a command line into one run of the rules or the engine. The flags are parsed into a single
 * Arguments object, then checked against each other, and only when they agree are the global
 * variant and board set up and the command run on them. Bad input is refused through cli::refuse
 * before any command starts, while a fatal stop inside a command is caught and becomes its exit
 * status. The position is global state, so the set-up must come before the command that reads it.
 */
#include "tools/engine_cli.h"

#include <chrono>
#include <string>

#include "board/board.h"
#include "engine/search_state.h"
#include "platform/cli/command_line.h"
#include "platform/machine.h"
#include "tools/fen.h"
#include "tools/pdn_cmd.h"
#include "tools/perft.h"
#include "tools/search_cmd.h"

namespace {

// The upper bound the parser puts on --depth.
constexpr int MAX_PERFT_DEPTH = 30;
// Without a time limit a search runs until its level is reached: each twenty
// levels take about ten times as long, and 120 takes about a second from the
// start of the largest board. Deeper levels need --time.
constexpr int MAX_UNTIMED_IQ = 120;

// The parser writes straight into these fields through references, so the object must outlive the
// parse. A field keeps its default when its flag is absent; whether a flag was given at all is
// asked of the parser, since --width 8 looks the same as no --width here.
struct Arguments {
  int width = 8, height = 8, corner = 1;
  int men = 0;  // 0: the variant's default
  std::string type = "normal";
  std::string fen;
  std::string pdn;  // --pdn: a game file as the position
  int game = 1;
  std::string file;  // the pdn and analyse commands' file
  AnalyseOptions analyse;
  int depth = 0;
  bool steps = false;
  std::string clock;  // empty: the command's own clock
  // The raw name=value texts; they are parsed into search.settings only after the command line has
  // been accepted.
  std::vector<std::string> settings;
  SearchOptions search;
};

struct Tool {
  std::FILE* out;
  std::FILE* err;
};

// The parser admits three names, so the last branch is reached by "normal" alone.
GameType game_type(const std::string& name) {
  return name == "kamikazi" ? KAMIKAZI : name == "kingrace" ? KING_RACE : NORMAL;
}

constexpr const char* BOARD_FLAGS_NOTE =
    "The board flags of zorb-engine --help (--width, --height, --corner, --men, --type, --fen, or --pdn "
    "with --game) may stand before or after the command.";

// The flags of the whole tool and of each command; `commands` gets each
// command's parser.
void describe(CLI::App& app, Arguments& a) {
  app.description("The rules and the engine of Zorbelmantiko from the command line.");
  cli::add_standard_flags(app);
  cli::whole_number(app.add_option("--width", a.width, "Board width in squares (default 8)"), 4, 10);
  cli::whole_number(app.add_option("--height", a.height, "Board height in squares (default 8)"), 4, 10);
  cli::whole_number(app.add_option("--corner", a.corner, "1: the dark squares are played (default), 0: the light ones"),
                    0, 1);
  cli::whole_number(app.add_option("--men", a.men, "Men per side (default: the board's usual number)"), 1, MAX_MEN);
  app.add_option("--type", a.type, "Game type: normal (default), kamikazi or kingrace")
      ->check(CLI::IsMember({"normal", "kamikazi", "kingrace"}));
  app.add_option("--fen", a.fen,
                 "The position: side to move, then White's and Black's squares, K for a king, "
                 "e.g. W:W21,22,K30:B9,10 (default: the start)");
  app.add_option("--pdn", a.pdn,
                 "A game file (PDN): the position after the last move of its game --game, the board from its "
                 "tags; instead of the other board flags")
      ->option_text("FILE");
  cli::whole_number(app.add_option("--game", a.game, "The game of the --pdn file, from 1 (default 1)"), 1, 1000000);
  app.footer("Run zorb-engine COMMAND --help for a command's flags.");

  SearchOptions& o = a.search;
  // Without allow_extra_args(false) a list option would go on taking the words after its value.
  // With it each --set takes one, as in --set killer_mode=1 --set deep_scan=0.
  auto add_set = [&](CLI::App* c) {
    c->add_option("--set", a.settings, "Engine setting name=value, repeatable (killer_mode, deep_scan, ...)")
        ->allow_extra_args(false)
        ->option_text("NAME=VALUE");
  };
  // The help text is a parameter because the default differs: play runs on the real clock, search
  // on the script clock. An absent flag leaves the text empty and the choice is made after
  // parsing.
  auto add_clock = [&](CLI::App* c, const char* help) {
    c->add_option("--clock", a.clock, help)->check(CLI::IsMember({"script", "real"}));
  };

  CLI::App* perft = app.add_subcommand("perft", "Count the positions at each depth, from 1 to --depth");
  cli::whole_number(perft->add_option("--depth", a.depth,
                                      "Deepest level; each level takes several times as long as the one before: "
                                      "13 takes seconds on the 8 x 8 board, 20 and more run for hours")
                        ->required(),
                    1, MAX_PERFT_DEPTH);
  perft->add_flag("--steps", a.steps, "Count every step and jump as a level, not complete moves");

  app.add_subcommand("moves", "List the legal first steps of the side to move");

  CLI::App* search = app.add_subcommand("search", "Search the position once, as the computer's move does");
  const std::string untimed = std::to_string(MAX_UNTIMED_IQ);
  // The parser allows the full range up to IQ_CEILING. The lower limit for untimed searches
  // depends on two flags together, so it is checked in run_engine_tool once both are known.
  cli::whole_number(search->add_option("--iq", o.iq,
                                       "IQ level to search to (default 20); above " + untimed +
                                           " only with --time, which then ends the search"),
                    0, IQ_CEILING);
  cli::whole_number(search->add_option("--time", o.time,
                                       "Seconds per move for the time control (default 0: none, the level alone "
                                       "ends the search)"),
                    0, 60);
  cli::whole_number(search->add_option("--z", o.z, "Test search to this level (0: off); above " + untimed +
                                                       " only with --time"),
                    0, IQ_CEILING - 1);
  add_set(search);
  add_clock(search, "script (default): time passes as the search runs, the same on every machine; "
                    "real: seconds of the wall clock");

  app.add_subcommand("eval", "Print the evaluation of the position");

  CLI::App* bench = app.add_subcommand("bench", "Search a fixed set of positions; prints the node signature");
  add_set(bench);

  CLI::App* play = app.add_subcommand("play", "Let the computer play itself from the position");
  cli::whole_number(play->add_option("--time", o.time, "Seconds per move (default 1)"), 0, 60);
  cli::whole_number(play->add_option("--games", o.games, "Games to play (default 1)"), 1, 10000);
  cli::whole_number(
      play->add_option("--moves", o.max_moves, "Moves after which a game counts as unfinished (default 200)"), 1, 1000);
  add_clock(play, "real (default): seconds of the wall clock; script: time passes as the search runs");
  play->add_flag("--quiet", o.quiet, "Print only the result of each game and the totals");
  add_set(play);
  play->add_option("--save", o.save, "Append each game to FILE as PDN (tags for the variant, the result)")
      ->option_text("FILE");

  CLI::App* pdn = app.add_subcommand("pdn", "Check every game of a PDN file: one line a game with its position");
  pdn->add_option("FILE", a.file, "The PDN file")->required();

  CLI::App* analyse =
      app.add_subcommand("analyse", "Write a game of a PDN file back with the engine's score and choice after "
                                    "every move, \"?\" where the score falls by more than " +
                                        std::to_string(BLUNDER_MARGIN) + " against the engine's choice");
  // Shares its field with the pdn command, which works because a run has at most one command.
  analyse->add_option("FILE", a.file, "The PDN file")->required();
  AnalyseOptions& an = a.analyse;
  cli::whole_number(analyse->add_option("--game", an.game, "The game of the file, from 1 (default 1)"), 1, 1000000);
  // Kept in a variable so that --time below can exclude it: a level and a time limit cannot be
  // given together here.
  CLI::Option* analyse_iq = cli::whole_number(
      analyse->add_option("--iq", an.iq, "IQ level of each search (default 20); above " + untimed + " only with --time"),
      0, IQ_CEILING);
  cli::whole_number(analyse->add_option("--time", an.time, "Seconds per move for each search, on the script clock")
                        ->excludes(analyse_iq),
                    1, 60);

  // One command a run: a second command word is refused.
  app.require_subcommand(0, 1);
  // With an empty filter this returns all the commands defined, not just those chosen. fallthrough
  // hands a flag the command does not know to the main parser, which is what lets "moves --width
  // 10" work as well as "--width 10 moves".
  for (CLI::App* c : app.get_subcommands({})) {
    c->fallthrough();
    if (c != bench && c != pdn && c != analyse) c->footer(BOARD_FLAGS_NOTE);
  }
  bench->footer("bench plays its own positions: the board flags do not apply.");
  pdn->footer("pdn reads the board of each game from its tags: the board flags do not apply.");
  analyse->footer("analyse reads the board from the game's tags: the board flags do not apply.");
}

// Counts each depth afresh from the current position, so --depth 3 prints three lines. The counts
// go to one stream and the times to the other, which keeps the first identical from run to run.
void run_perft(const Tool& tool, const Arguments& a) {
  for (int d = 1; d <= a.depth; ++d) {
    const auto start = std::chrono::steady_clock::now();
    const uint64_t count = a.steps ? perft_steps(d) : perft_complete(d);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::fprintf(tool.out, "perft %d %llu\n", d, static_cast<unsigned long long>(count));
    // Flushed so that a finished count is visible while the next, longer depth is still running.
    std::fflush(tool.out);
    std::fprintf(tool.err, "time %d %.3f s\n", d, seconds);
  }
}

// Prints the first steps in the numbering players use. The move list starts at index 1, and a step
// is an offset between internal squares, so the target is from + step before it is turned into a
// square number. With no legal move only the captures line appears.
void run_moves(const Tool& tool) {
  list_legal_moves();
  const int16_t* number = geometry.square_number;
  for (int16_t i = 1; i <= moves.move_count; ++i) {
    const Square from = moves.move_from[i];
    std::fprintf(tool.out, "move %d-%d\n", number[from], number[from + moves.move_step[i]]);
  }
  std::fprintf(tool.out, "captures %d\n", moves.capture_found);
}

// print_fatal receives nothing but the text, so the stream it writes to is passed through this
// variable, set before the command runs.
std::FILE* fatal_output = stderr;
void print_fatal(const char* text) { std::fprintf(fatal_output, "%s\n", text); }

} // namespace

int run_engine_tool(int argc, const char* const* argv, std::FILE* out, std::FILE* err) {
  Tool tool{out, err};
  Arguments a;
  CLI::App app("", "zorb-engine");
  describe(app, a);
  const int parsed = cli::parse(app, argc, argv, out, err);
  // A result of 0 or more means the run is already over and is the exit status; a negative one
  // means carry on.
  if (parsed >= 0) return parsed;
  // Called without a filter, this returns the commands found on the command line, at most one.
  const std::vector<CLI::App*> chosen = app.get_subcommands();
  if (chosen.empty())
    return cli::refuse(app, "no command: perft, moves, search, eval, bench, play, pdn or analyse (see --help)", err);
  const std::string command = chosen[0]->get_name();

  // Tests whether a flag was given, not its value, so "bench --width 8" is refused although 8 is
  // the default.
  const bool board_flags = app.count("--width") || app.count("--height") || app.count("--corner") ||
                           app.count("--men") || app.count("--type") || app.count("--fen");
  const bool pdn_source = app.count("--pdn") > 0;
  if (command == "bench" && (board_flags || pdn_source))
    return cli::refuse(app, "bench plays its own positions: the board flags, --fen and --pdn do not apply", err);
  if ((command == "pdn" || command == "analyse") && (board_flags || pdn_source))
    return cli::refuse(app, command + " reads the board from the file's tags: the board flags do not apply", err);
  if (pdn_source && board_flags)
    return cli::refuse(app, "--pdn takes the board from the game's tags: no --width, --height, --corner, --men, "
                            "--type or --fen beside it", err);
  // This counts the main parser's --game only. analyse has its own, so "analyse FILE --game 2"
  // passes, while --game before the word analyse is refused here.
  if (app.count("--game") && !pdn_source) return cli::refuse(app, "--game needs --pdn", err);
  if (command == "analyse" && a.analyse.time <= 0 && a.analyse.iq > MAX_UNTIMED_IQ)
    return cli::refuse(app, "--iq above " + std::to_string(MAX_UNTIMED_IQ) +
                                " needs --time: without a time limit it runs for hours", err);
  // The parser only knows the general limit MAX_MEN; the real one depends on the board's size,
  // which is known now. A value of 0 can only mean that --men was absent, as its range starts at
  // 1.
  const int men_cap = most_men(int16_t(a.width), int16_t(a.height));
  if (a.men == 0) a.men = default_men(int16_t(a.width), int16_t(a.height));
  if (a.men > men_cap)
    return cli::refuse(app, "--men must be 1 to " + std::to_string(men_cap) + " on this board", err);
  // The first setting that fails ends the run with its reason. The good ones are kept in the order
  // given.
  for (const std::string& text : a.settings) {
    std::pair<std::string, int> setting;
    const std::string why = parse_setting(text, setting);
    if (!why.empty()) return cli::refuse(app, why, err);
    a.search.settings.push_back(setting);
  }
  // If both levels are too high the message names --iq. For example, --iq 20 --z 121 without
  // --time is refused for --z.
  if (command == "search" && a.search.time <= 0 && (a.search.iq > MAX_UNTIMED_IQ || a.search.z > MAX_UNTIMED_IQ))
    return cli::refuse(app,
                       std::string(a.search.iq > MAX_UNTIMED_IQ ? "--iq" : "--z") + " above " +
                           std::to_string(MAX_UNTIMED_IQ) + " needs --time: without a time limit it runs for hours",
                       err);
  // With no --clock every command but play gets the script clock.
  a.search.script_clock = a.clock.empty() ? command != "play" : a.clock == "script";

  // The narrowing casts lose nothing, since the parser and the check on men have bounded the
  // values. The new game must follow the variant, and a position from --fen or --pdn is then
  // loaded over it.
  variant = VariantSettings{int16_t(a.width), int16_t(a.height), int16_t(a.corner), int16_t(a.men), game_type(a.type)};
  setup_new_game();
  if (app.count("--fen")) {
    std::string error;
    if (!set_position(a.fen, error)) return cli::refuse(app, "bad position: " + error, err);
  }
  if (pdn_source) {
    std::string error;
    if (!load_pdn_game(a.pdn, a.game, error)) return cli::refuse(app, "--pdn: " + error, err);
  }
  // A fatal stop of the rules ends the command with its message.
  const BoardDisplay saved = board_display;
  // Starts from an empty display with only the text output set, so a fatal message goes to this
  // call's error stream. The caller's display is put back after the command.
  board_display = BoardDisplay{};
  fatal_output = err;
  board_display.put_text = print_fatal;
  int status = 0;
  try {
    if (command == "perft")
      run_perft(tool, a);
    else if (command == "moves")
      run_moves(tool);
    else if (command == "pdn")
      status = run_pdn_check(a.file, out, err);
    else if (command == "analyse")
      status = run_analyse(a.file, a.analyse, out, err);
    else
      status = run_search_command(command, a.search, out, err);
  } catch (const pc::ProgramExit& stop) {
    // A stop that carries status 0 is reported as 1, so an interrupted command does not pass for a
    // success.
    status = stop.status == 0 ? 1 : stop.status;
  }
  board_display = saved;
  return status;
}
