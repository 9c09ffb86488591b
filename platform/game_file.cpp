#include "platform/game_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/safe_text.h"

namespace pc {

bool read_game_file(const std::string& path, std::string& text, std::string& why, bool* missing) {
  const std::string where = "cannot read " + safe_text(path, QUOTED_PATH_BYTES) + ": ";
  if (missing) *missing = false;
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) {
    if (missing) *missing = errno == ENOENT;
    why = where + std::strerror(errno);
    return false;
  }
  text.clear();
  char chunk[65536];
  bool failed = false;
  while (text.size() <= MOST_GAME_FILE_BYTES) {
    const size_t got = std::fread(chunk, 1, sizeof chunk, f);
    text.append(chunk, got);
    if (got < sizeof chunk) {
      failed = std::ferror(f) != 0;
      break;
    }
  }
  const int read_errno = errno;
  std::fclose(f);
  if (failed) why = where + std::strerror(read_errno);
  else if (text.size() > MOST_GAME_FILE_BYTES)
    why = safe_text(path, QUOTED_PATH_BYTES) + ": more than " + std::to_string(MOST_GAME_FILE_BYTES) + " bytes";
  else return true;
  text.clear();
  return false;
}

bool write_game_file(const std::string& path, const std::string& text, std::string& why) {
  std::error_code ec;
  const std::filesystem::path folder = std::filesystem::path(path).parent_path();
  if (!folder.empty()) std::filesystem::create_directories(folder, ec);
  if (ec) {
    why = "cannot make " + safe_text(folder.string(), QUOTED_PATH_BYTES) + ": " + ec.message();
    return false;
  }
  const auto fill = [&](int fd, std::string& reason) { return write_all(fd, text.data(), text.size(), reason); };
  return write_file_atomically(path, fill, &why);
}

bool move_game_file_aside(const std::string& path, std::string& why) {
  const std::string aside = path + BAD_KEPT_GAME_SUFFIX;
  if (std::rename(path.c_str(), aside.c_str()) == 0) return true;
  why = "cannot move " + safe_text(path, QUOTED_PATH_BYTES) + " aside: " + std::strerror(errno);
  return false;
}

std::string stamped_file_name(const std::string& folder, const std::string& extension) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char stamp[32];
  std::strftime(stamp, sizeof stamp, "%Y-%m-%d-%H-%M-%S", &local);
  const std::string stem = folder + "/zorbelmantiko-" + stamp;
  std::string path = stem + extension;
  std::error_code ec;
  for (int n = 2; std::filesystem::exists(path, ec) && n < 100; ++n)
    path = stem + "-" + std::to_string(n) + extension;
  return path;
}

} // namespace pc
