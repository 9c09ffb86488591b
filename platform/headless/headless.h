// The headless machine: runs the program without a window, plays a script
// against it, captures frames and logs the speaker.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/script.h"
#include "platform/face.h"

namespace pc {

struct HeadlessOptions {
  std::string out_dir = ".";
  ClockKind clock = ClockKind::Script;
  uint32_t free_memory = DEFAULT_FREE_FAR_MEMORY;
  bool mouse = true;
  bool retrace = true;
  // The folder of the kept game (last-game.pdn); empty: nothing is kept.
  std::string state_dir;
  // Starts with the kept game of state_dir.
  bool resume = false;
};

// Plays a script from the program's polls (on the program's thread).
class ScriptPlayer {
 public:
  ScriptPlayer(Machine& m, std::vector<ScriptCommand> commands, std::string out_dir);
  void on_poll(PollKind kind);
  bool finished() const { return next_ >= commands_.size(); }
  // The script line of the first command not carried out to its end; 0 when
  // the script is finished.
  int unfinished_line() const { return finished() ? 0 : commands_[next_].line; }
  const std::string& error() const { return error_; }

  // Keyboard polls that make the program count as waiting for input.
  static constexpr uint32_t IDLE_POLLS = 3;
  static constexpr uint32_t IDLE_QUIET_POLLS = 200;

 private:
  bool step(PollKind kind);  // runs the current command; true when it is done
  void snap(const ScriptCommand& c);
  void save(const ScriptCommand& c);

  Machine& m_;
  std::vector<ScriptCommand> commands_;
  std::string out_dir_;
  size_t next_ = 0;
  bool started_ = false;
  int64_t target_us_ = 0;
  int mouse_polls_ = 0;
  int other_polls_ = 0;
  std::string error_;
};

// The kept game of the headless machine: written to STATE_DIR/last-game.pdn
// as the program hands it over, the first failed write said once on
// standard error; and the game to resume from there.
class KeptGameFile {
 public:
  explicit KeptGameFile(std::string state_dir);
  bool active() const { return !path_.empty(); }
  void write(const std::string& text);
  // Fills `resume` from the kept file; false (with one line on standard
  // error) when there is none to read.
  bool load(ResumeGame& resume);
  // The program could not read the kept game: it goes aside, with one line.
  void refused(const std::string& why);

 private:
  std::string path_;
  bool write_failed_ = false;
};

// Runs `entry` on a fresh headless machine with the script. Returns the
// program's exit status if it ended before the script, 0 when the script ran
// to its end, 1 when a command could not be carried out (`error` says why).
// `unfinished_line`, when given, gets the script line that the program's end
// cut short, or 0 when the script ran to its end.
int run_headless(int (*entry)(), const std::vector<ScriptCommand>& script, const HeadlessOptions& options,
                 std::string& error, int* unfinished_line = nullptr);

// Makes the folder for the snapshots and the speaker log, with its parents,
// and checks that files can be made in it. Empty when they can, else the
// reason ("cannot create DIR: ..." or "cannot write in DIR: ...").
std::string prepare_out_dir(const std::string& dir);

// The speaker log, written as the tones end: one tone a line, start tick,
// end tick, frequency. A log that could not be written in full is removed,
// so that no part of it passes for the whole.
class SpeakerLog {
 public:
  SpeakerLog() = default;
  SpeakerLog(const SpeakerLog&) = delete;
  SpeakerLog& operator=(const SpeakerLog&) = delete;
  ~SpeakerLog();
  bool open(const std::string& path);
  void write(const Tone& tone);
  // False when any write failed; `why` then says "cannot write PATH: REASON".
  bool close(std::string& why);

 private:
  FILE* file_ = nullptr;
  std::string path_;
  std::string failure_;  // the system's reason for the first failed write
};

// The text screen as UTF-8, 25 lines of 80 characters.
std::string text_screen_utf8(Machine& m);

} // namespace pc
