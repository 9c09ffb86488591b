/*
 * Plays a script against the emulated PC until the script ends, a command fails or the program
 * returns. run_headless configures the machine, attaches the listeners and calls the program's
 * entry; from then on the program sets the pace, since its polls reach ScriptPlayer::on_poll,
 * which carries out commands until one has to wait. Tones go to the speaker log as they end, and
 * game texts from the keeper go to the kept file. A player error outranks a log error, and both
 * outrank the program's own status.
 */
#include "platform/headless/headless.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/atomic_file.h"
#include "platform/checked_output.h"
#include "platform/cp437.h"
#include "platform/game_file.h"
#include "platform/pc.h"
#include "platform/png.h"
#include "platform/safe_text.h"

namespace pc {

namespace {
// An idle wait that lasts longer than this much machine time has hung.
constexpr int64_t IDLE_LIMIT_US = 600LL * 1'000'000;
// Polls of any kind after which a click command ends even if the program
// never read the mouse.
constexpr int CLICK_HOLD_LIMIT = 1000;

// Encodes code points up to 0xFFFF in one to three bytes, which covers the PC set. For example
// 0x2588 becomes E2 96 88.
void append_utf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 63));
  } else {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 63));
    out += char(0x80 | (cp & 63));
  }
}
} // namespace

ScriptPlayer::ScriptPlayer(Machine& m, std::vector<ScriptCommand> commands, std::string out_dir)
    : m_(m), commands_(std::move(commands)), out_dir_(std::move(out_dir)) {}

// Several commands can run in one poll: the loop goes on until one reports that it must wait. A
// failed snap or save still counts as done, but error_ ends the loop and the machine is asked to
// stop. An idle that times out returns false, so its stop follows at the next poll.
void ScriptPlayer::on_poll(PollKind kind) {
  while (!finished() && error_.empty()) {
    if (!step(kind)) return;
    ++next_;
    started_ = false;
  }
  m_.request_stop();
}

bool ScriptPlayer::step(PollKind kind) {
  const ScriptCommand& c = commands_[next_];
  const double us_per_tick = 1e6 / TICKS_PER_SECOND;
  switch (c.kind) {
    case ScriptCommand::Key:
    case ScriptCommand::Text:
      // All the characters go in during one poll; nothing here waits for the program to read them.
      // A following idle does that, because it needs keys_waiting() to be 0.
      for (const auto& k : c.keys) m_.push_key(k.ch, k.scan);
      return true;
    case ScriptCommand::Wait:
    case ScriptCommand::Frames:
      if (!started_) {
        started_ = true;
        double per = c.kind == ScriptCommand::Wait ? us_per_tick : double(m_.frame_period_us());
        // The wait counts from the poll where the command begins, rounded to the nearest
        // microsecond. A count of 0 makes the target the current time, so the command ends in the
        // same poll.
        target_us_ = m_.now_us() + int64_t(c.a * per + 0.5);
      }
      return m_.now_us() >= target_us_;
    case ScriptCommand::Idle:
      if (!started_) {
        started_ = true;
        target_us_ = m_.now_us() + IDLE_LIMIT_US;
        return false;  // the program must poll again after this command began
      }
      // Either 3 empty polls or 200 quiet ones are enough, but only once the pushed keys have been
      // read.
      if (m_.keys_waiting() == 0 &&
          (m_.empty_key_polls() >= IDLE_POLLS || m_.quiet_key_polls() >= IDLE_QUIET_POLLS))
        return true;
      if (m_.now_us() > target_us_) error_ = "script line " + std::to_string(c.line) +
                                               ": idle: the program did not wait for input";
      return false;
    case ScriptCommand::Mouse:
      m_.set_mouse_position(c.a, c.b);
      return true;
    case ScriptCommand::Press:
    case ScriptCommand::Release: {
      int buttons = m_.mouse_buttons_held();
      // Only the named button's bit changes: with left (1) held, pressing right (2) gives 3, and
      // releasing left then gives 2.
      m_.set_mouse_buttons(c.kind == ScriptCommand::Press ? buttons | c.a : buttons & ~c.a);
      return true;
    }
    case ScriptCommand::Click:
      if (!started_) {
        started_ = true;
        mouse_polls_ = other_polls_ = 0;
        // Press and release at once, as a quick tap does: the driver keeps
        // the press until a read has reported it.
        m_.set_mouse(c.a, c.b, m_.mouse_buttons_held() | 1);
        m_.set_mouse_buttons(m_.mouse_buttons_held() & ~1);
        return false;
      }
      // The next command waits until a read has seen the click.
      if (kind == PollKind::Mouse) ++mouse_polls_;
      // The second mouse poll after the click ends the command. Without it, the 1000th poll of any
      // kind does, so a program that ignores the mouse cannot stall the script.
      return mouse_polls_ >= 2 || ++other_polls_ >= CLICK_HOLD_LIMIT;
    case ScriptCommand::Snap:
      snap(c);
      return true;
    case ScriptCommand::Save:
      save(c);
      return true;
  }
  return true;
}

void ScriptPlayer::snap(const ScriptCommand& c) {
  Frame f = m_.frame(false);
  std::string base = out_dir_ + "/" + c.name;
  const std::string where = "script line " + std::to_string(c.line) + ": ";
  std::string why;
  if (!write_png(f, base + ".png", &why)) {
    error_ = where + why;
    return;
  }
  if (f.mode == MODE_TEXT) {
    const std::string screen = text_screen_utf8(m_);
    const auto fill = [&](int fd, std::string& reason) { return write_all(fd, screen.data(), screen.size(), reason); };
    if (!write_file_atomically(base + ".txt", fill, &why)) error_ = where + why;
  }
}

void ScriptPlayer::save(const ScriptCommand& c) {
  const std::string where = "script line " + std::to_string(c.line) + ": ";
  const std::string game = m_.keeper().current();
  std::string why;
  if (game.empty()) error_ = where + "save: no game to save yet";
  else if (!write_game_file(out_dir_ + "/" + c.name + ".pdn", game, why)) error_ = where + why;
}

KeptGameFile::KeptGameFile(std::string state_dir)
    : path_(state_dir.empty() ? std::string() : state_dir + "/" + KEPT_GAME_FILE) {}

void KeptGameFile::write(const std::string& text) {
  std::string why;
  // The write is tried for every new text, even after a failure; write_failed_ only silences the
  // later messages.
  if (write_game_file(path_, text, why) || write_failed_) return;
  write_failed_ = true;
  std::fprintf(stderr, "zorb-headless: could not keep the game: %s\n", why.c_str());
}

bool KeptGameFile::load(ResumeGame& resume) {
  std::string why;
  bool missing = false;
  // An empty file counts as no kept game: it reads without a reason, so the message for a missing
  // file is used.
  if (read_game_file(path_, resume.text, why, &missing) && !resume.text.empty()) return true;
  if (missing || why.empty()) why = "no kept game in " + safe_text(path_, QUOTED_PATH_BYTES);
  std::fprintf(stderr, "zorb-headless: %s; starting as usual\n", why.c_str());
  return false;
}

void KeptGameFile::refused(const std::string& why) {
  std::string moved;
  // On failure `moved` is printed as the reason in place of the new name.
  const bool aside = move_game_file_aside(path_, moved);
  std::fprintf(stderr, "zorb-headless: %s: %s; %s\n", safe_text(path_, QUOTED_PATH_BYTES).c_str(),
               safe_text(why, 200).c_str(),
               aside ? ("moved to " + safe_text(path_ + BAD_KEPT_GAME_SUFFIX, QUOTED_PATH_BYTES)).c_str()
                     : moved.c_str());
}

std::string text_screen_utf8(Machine& m) {
  std::string out;
  for (uint8_t ch : m.text_screen()) {
    if (ch == '\n') out += '\n';
    else append_utf8(out, ch == 0 ? ' ' : CP437_UNICODE[ch]);
  }
  return out;
}

std::string prepare_out_dir(const std::string& dir) {
  const std::string quoted = safe_text(dir, QUOTED_PATH_BYTES);
  std::error_code ec;
  std::filesystem::create_directories(dir, ec);
  if (ec) return "cannot create " + quoted + ": " + ec.message();
  // An existing folder may still refuse new files (permissions, a read-only
  // or full file system, /proc): one is made and removed again to know.
  std::string probe = dir + "/.zorb-probe-XXXXXX";
  // mkstemp replaces the X's in probe itself, so the unlink below removes the file that was really
  // made.
  const int fd = ::mkstemp(probe.data());
  if (fd < 0) return "cannot write in " + quoted + ": " + std::strerror(errno);
  ::close(fd);
  ::unlink(probe.c_str());
  return "";
}

bool SpeakerLog::open(const std::string& path) {
  path_ = path;
  file_ = std::fopen(path.c_str(), "w");
  // The reason is kept although no file is open: close() skips the file steps then and only builds
  // the message from it.
  if (!file_) failure_ = std::strerror(errno);
  return file_ != nullptr;
}

void SpeakerLog::write(const Tone& t) {
  if (!file_ || !failure_.empty()) return;
  if (std::fprintf(file_, "%.2f %.2f %.0f\n", t.start_tick, t.end_tick, t.hz) < 0) failure_ = std::strerror(errno);
}

bool SpeakerLog::close(std::string& why) {
  if (file_) {
    // Output is buffered, so a full disk may show up only at the flush or the close. Both are
    // checked, the file is closed even after an earlier failure, and failure_ keeps the first
    // reason.
    if (failure_.empty()) flush_output(file_, failure_);
    if (std::fclose(file_) != 0 && failure_.empty()) failure_ = std::strerror(errno);
    file_ = nullptr;
    if (!failure_.empty()) ::unlink(path_.c_str());
  }
  if (failure_.empty()) return true;
  why = "cannot write " + safe_text(path_, QUOTED_PATH_BYTES) + ": " + failure_;
  return false;
}

SpeakerLog::~SpeakerLog() {
  // After close() file_ is null, so the file is not closed twice.
  if (file_) std::fclose(file_);
}

int run_headless(int (*entry)(), const std::vector<ScriptCommand>& script, const HeadlessOptions& options,
                 std::string& error, int* unfinished_line) {
  Machine& m = machine();
  MachineConfig cfg;
  cfg.clock = options.clock;
  cfg.free_far_memory = options.free_memory;
  cfg.mouse_installed = options.mouse;
  cfg.has_retrace = options.retrace;
  KeptGameFile kept(options.state_dir);
  // A script that saves games needs them kept, in memory at least.
  bool saves = false;
  for (const auto& c : script) saves = saves || c.kind == ScriptCommand::Save;
  cfg.keep_games = kept.active() || saves;
  if (options.resume && kept.active()) kept.load(cfg.resume);
  m.reset(cfg);
  if (kept.active()) {
    // Set after the reset, since GameKeeper::reset drops the listeners.
    m.keeper().set_listener([&](const std::string& text) { kept.write(text); });
    m.keeper().set_refusal_listener([&](const std::string& why) { kept.refused(why); });
  }
  // The log is written as the tones end, so a long run keeps none of them.
  const std::string log_path = options.out_dir + "/speaker.log";
  SpeakerLog log;
  if (!log.open(log_path)) {
    log.close(error);
    return 1;
  }
  m.set_tone_listener([&](const Tone& t) { log.write(t); });
  ScriptPlayer player(m, script, options.out_dir);
  m.set_poll_hook([&](PollKind kind) { player.on_poll(kind); });
  int status = run_program(entry);
  // The callbacks hold references to player, log and kept, which end with this function.
  m.set_poll_hook(nullptr);
  m.set_tone_listener(nullptr);
  m.keeper().set_listener(nullptr);
  m.keeper().set_refusal_listener(nullptr);
  std::string log_error;
  const bool log_written = log.close(log_error);
  if (unfinished_line) *unfinished_line = player.unfinished_line();
  if (!player.error().empty()) {
    error = player.error();
    return 1;
  }
  if (!log_written) {
    error = log_error;
    return 1;
  }
  // A finished script makes the result 0 whatever status the stopped program returned. If no stop
  // was requested, the program ended by itself and its status is passed on.
  return m.stop_requested() && player.finished() ? 0 : status;
}

} // namespace pc
