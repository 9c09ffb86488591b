/*
 * Reads a file block by block into a string, stops one byte past the limit, and turns a failure
 * into one message.
 */
#include "platform/text_file.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/safe_text.h"

namespace pc {

bool read_text_file(const std::string& path, size_t most, const char* what, std::string& text, std::string& error) {
  const std::string where = "cannot read " + safe_text(path, QUOTED_PATH_BYTES) + ": ";
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    error = where + std::strerror(errno);
    return false;
  }
  text.clear();
  char chunk[65536];
  bool failed = false;
  while (text.size() <= most) {
    // Asks for one byte beyond the limit: with most = 100, a file of 100 bytes ends there and
    // passes, while a larger one reaches 101 and is refused.
    const size_t want = std::min(sizeof chunk, most + 1 - text.size());
    const size_t got = std::fread(chunk, 1, want, f);
    text.append(chunk, got);
    if (got < want) {
      failed = std::ferror(f) != 0;
      break;
    }
  }
  // Kept before fclose, which may overwrite errno.
  const int read_errno = errno;
  std::fclose(f);
  if (failed) {
    error = where + std::strerror(read_errno);
    return false;
  }
  if (text.size() > most) {
    error = safe_text(path, QUOTED_PATH_BYTES) + ": " + what + " of more than " + std::to_string(most) + " bytes";
    text.clear();
    return false;
  }
  return true;
}

} // namespace pc
