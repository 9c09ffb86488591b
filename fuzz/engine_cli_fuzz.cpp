// zorb-engine's whole command line, one word a line of the input: every run
// ends with status 0, 1 or 2, and a refusal is one safe line with nothing
// on the output. Runs that only take long are left out: play and bench,
// the real clock, perft deeper than 4, searches above level 40 or with a
// time limit above one second.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz/engine_tool.h"

namespace {

long number(const std::string& word) {
  if (word.empty() || word.size() > 9) return word.empty() ? 0 : 1L << 40;
  char* end = nullptr;
  const long v = std::strtol(word.c_str(), &end, 10);
  return *end ? 0 : v;
}

bool too_long(const std::vector<std::string>& words) {
  for (size_t i = 0; i < words.size(); ++i) {
    std::string w = words[i], value = i + 1 < words.size() ? words[i + 1] : "";
    const size_t eq = w.find('=');
    if (eq != std::string::npos && w.rfind("--", 0) == 0) {
      value = w.substr(eq + 1);
      w = w.substr(0, eq);
    }
    if (w == "play" || w == "bench" || w.find("real") != std::string::npos) return true;
    if (w == "--depth" && number(value) > 4) return true;
    if ((w == "--iq" || w == "--z") && number(value) > 40) return true;
    if (w == "--time" && number(value) > 1) return true;
  }
  return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words;
  const std::string input(reinterpret_cast<const char*>(data), size);
  for (size_t at = 0; at <= input.size() && words.size() < 16;) {
    const size_t end = std::min(input.find('\n', at), input.size());
    const std::string word = input.substr(at, end - at);
    words.push_back(word.substr(0, word.find('\0')));  // as a C string in argv
    at = end + 1;
  }
  if (too_long(words)) return 0;
  const fuzz::ToolRun r = fuzz::run_engine(words);
  const int status = r.status;
  const std::string& said = r.err;
  const bool printed = !r.out.empty();
  if (status < 0 || status > 2) std::abort();
  if (status == 2) {
    if (printed || said.empty() || said.find('\n') != said.size() - 1 || said.size() > 400) std::abort();
    for (const char c : said.substr(0, said.size() - 1))
      if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) std::abort();
  }
  return 0;
}
