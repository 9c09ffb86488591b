/*
 * Turns script text into the list of ScriptCommand values that the player carries out.
 * parse_script splits the text into lines, takes the first word as the command and checks its
 * arguments, so that counts, button bits and file names are within their limits before anything
 * runs. Keys pass through parse_key_name and typed text through text_keys, and both yield the same
 * PcKey pairs. The first bad line ends the parse with a message that names it.
 */
#include "platform/headless/script.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sstream>

#include "platform/cp437.h"
#include "platform/safe_text.h"
#include "platform/text_file.h"

namespace pc {

namespace {

// The longest waits a script may ask for: ten minutes of ticks, and as many
// frames at the 60 Hz of the graphics modes.
constexpr int MAX_WAIT_TICKS = 10924;
constexpr int MAX_WAIT_FRAMES = 36000;
// Snapshot names leave room for the extension within the file system's 255.
constexpr size_t MAX_SNAP_NAME = 200;

std::string lower(std::string s) {
  // The cast matters: tolower is undefined for the negative values that a plain char can hold.
  for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

bool parse_int(const std::string& s, int& out) {
  if (s.empty()) return false;
  char* end = nullptr;
  long v = std::strtol(s.c_str(), &end, 10);
  // The whole string must be a number, so "12x" is refused. On overflow strtol returns the limit
  // of long, which lies outside this range and is refused too.
  if (*end != '\0' || v < -1000000000L || v > 1000000000L) return false;
  out = int(v);
  return true;
}

// Decodes UTF-8 text into characters of the PC set; false on a character the
// set does not have.
bool text_keys(const std::string& s, std::vector<PcKey>& keys) {
  const auto* p = reinterpret_cast<const unsigned char*>(s.data());
  const auto* end = p + s.size();
  while (p < end) {
    const long cp = next_code_point(p, end);
    if (cp < 0) return false;
    const int c = cp437_from_unicode(uint32_t(cp));
    // Zero is refused as well, because a ch of 0 marks a key that is told by its scan code.
    // Characters decoded before a failure stay in `keys`.
    if (c <= 0) return false;
    keys.push_back({uint8_t(c), 0});
  }
  return true;
}

struct NamedKey {
  const char* name;
  PcKey key;
};

// Each key is a character and a scan code: keys that type a character have scan 0, the others have
// character 0. Keypad names share the codes of the cursor keys, so kp8 equals up (72).
constexpr NamedKey NAMED_KEYS[] = {
    {"enter", {13, 0}},  {"esc", {27, 0}},     {"backspace", {8, 0}}, {"space", {32, 0}},
    {"tab", {9, 0}},     {"up", {0, 72}},      {"down", {0, 80}},     {"left", {0, 75}},
    {"right", {0, 77}},  {"home", {0, 71}},    {"end", {0, 79}},      {"pgup", {0, 73}},
    {"pgdn", {0, 81}},   {"kp1", {0, 79}},     {"kp2", {0, 80}},      {"kp3", {0, 81}},
    {"kp4", {0, 75}},    {"kp5", {0, 76}},     {"kp6", {0, 77}},      {"kp7", {0, 71}},
    {"kp8", {0, 72}},    {"kp9", {0, 73}},
};

} // namespace

bool parse_key_name(const std::string& name, PcKey& key) {
  if (name.empty()) return false;
  std::vector<PcKey> one;
  // A single character stands for itself, so "7" is the digit and "f" the letter. "enter" decodes
  // to five keys and goes on to the names below.
  if (text_keys(name, one) && one.size() == 1) {
    key = one[0];
    return true;
  }
  std::string n = lower(name);
  for (const auto& k : NAMED_KEYS) {
    if (n == k.name) {
      key = k.key;
      return true;
    }
  }
  int f;
  if (n.size() >= 2 && n[0] == 'f' && parse_int(n.substr(1), f) && f >= 1 && f <= 10) {
    // F1 gets scan code 59 and F10 gets 68.
    key = {0, uint8_t(58 + f)};
    return true;
  }
  if (n.size() == 6 && n.compare(0, 5, "ctrl+") == 0 && n[5] >= 'a' && n[5] <= 'z') {
    // Letters map to 1 to 26, so ctrl+c gives 3.
    key = {uint8_t(n[5] - 'a' + 1), 0};
    return true;
  }
  return false;
}

bool read_script(const std::string& path, std::string& text, std::string& error) {
  return read_text_file(path, MAX_SCRIPT_BYTES, "a script", text, error);
}

bool parse_script(const std::string& text, std::vector<ScriptCommand>& commands, std::string& error) {
  std::istringstream in(text);
  std::string raw;
  int line_no = 0;
  // Captures by reference, so the message shows the line being read at the time of the failure.
  // Commands from earlier lines stay in `commands`.
  auto fail = [&](const std::string& why) {
    error = "script line " + std::to_string(line_no) + ": " + why + ": " + safe_text(raw);
    return false;
  };
  while (std::getline(in, raw)) {
    ++line_no;
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    if (raw.size() > MAX_SCRIPT_LINE_BYTES)
      return fail("a line of more than " + std::to_string(MAX_SCRIPT_LINE_BYTES) + " bytes");
    // parse_int reads a C string and would stop at a NUL, taking only the digits before it.
    if (raw.find('\0') != std::string::npos) return fail("a NUL byte");
    size_t start = raw.find_first_not_of(" \t");
    if (start == std::string::npos || raw[start] == '#') continue;
    std::string body = raw.substr(start);
    size_t space = body.find(' ');
    std::string word = lower(body.substr(0, space));
    // Only the one space after the word is dropped. "text  hi" with two spaces therefore types a
    // space and then "hi", while the other commands use the split arguments in `a`.
    std::string rest = space == std::string::npos ? "" : body.substr(space + 1);
    std::istringstream args(rest);
    std::vector<std::string> a;
    for (std::string t; args >> t;) a.push_back(t);

    ScriptCommand cmd{};
    cmd.line = line_no;
    if (word == "key") {
      PcKey k;
      if (a.size() != 1 || !parse_key_name(a[0], k)) return fail("unknown key");
      cmd.kind = ScriptCommand::Key;
      cmd.keys.push_back(k);
    } else if (word == "text") {
      cmd.kind = ScriptCommand::Text;
      if (rest.empty() || !text_keys(rest, cmd.keys)) return fail("text needs characters of the PC set");
    } else if (word == "wait" || word == "frames") {
      cmd.kind = word == "wait" ? ScriptCommand::Wait : ScriptCommand::Frames;
      const int most = word == "wait" ? MAX_WAIT_TICKS : MAX_WAIT_FRAMES;
      if (a.size() != 1 || !parse_int(a[0], cmd.a) || cmd.a < 0 || cmd.a > most)
        return fail("expected a count from 0 to " + std::to_string(most));
    } else if (word == "idle") {
      if (!a.empty()) return fail("idle takes no argument");
      cmd.kind = ScriptCommand::Idle;
    } else if (word == "mouse" || word == "click") {
      cmd.kind = word == "mouse" ? ScriptCommand::Mouse : ScriptCommand::Click;
      if (a.size() != 2 || !parse_int(a[0], cmd.a) || !parse_int(a[1], cmd.b) || cmd.a < 0 || cmd.b < 0)
        return fail("expected a pixel position X Y");
    } else if (word == "press" || word == "release") {
      cmd.kind = word == "press" ? ScriptCommand::Press : ScriptCommand::Release;
      std::string which = a.size() == 1 ? lower(a[0]) : "";
      if (which != "left" && which != "right") return fail("expected left or right");
      // These are the bits that the player sets and clears in the mask of held buttons.
      cmd.a = which == "left" ? 1 : 2;
    } else if (word == "snap" || word == "save") {
      cmd.kind = word == "snap" ? ScriptCommand::Snap : ScriptCommand::Save;
      bool ok = a.size() == 1;
      // With a wrong number of arguments the loop runs over an empty string and ok stays false,
      // which also keeps the next line from reading a[0] when there is none.
      for (char c : ok ? a[0] : std::string())
        ok = ok && (std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.');
      // With no '/' allowed and no leading '.', the name stays a plain file in the output folder;
      // ".." is refused.
      if (!ok || a[0].front() == '.') return fail("expected a file name of letters, digits, '_', '-' and '.'");
      if (a[0].size() > MAX_SNAP_NAME)
        return fail("a snapshot name of at most " + std::to_string(MAX_SNAP_NAME) + " characters");
      cmd.name = a[0];
    } else {
      return fail("unknown command");
    }
    commands.push_back(std::move(cmd));
  }
  return true;
}

} // namespace pc
