/*
 * Reading and writing go through the text-file and atomic-file helpers; this code adds the size
 * limit, the folder and the messages. Filesystem errors are taken as error codes and come back as
 * false with a reason. stamped_file_name only picks a name and creates nothing.
 */
#include "platform/game_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "platform/atomic_file.h"
#include "platform/safe_text.h"
#include "platform/text_file.h"

namespace pc {

bool read_game_file(const std::string& path, std::string& text, std::string& why, bool* missing) {
  std::error_code ec;
  // An error from the check itself leaves this false, so only a file known to be absent counts as
  // missing.
  if (missing) *missing = !std::filesystem::exists(path, ec) && !ec;
  return read_text_file(path, MOST_GAME_FILE_BYTES, "a game file", text, why);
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
  // rename replaces an earlier file of that name, so only the last one moved aside is kept.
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
  // Numbers start at 2: a second file within the same second ends in -2, and counting stops at 99.
  for (int n = 2; std::filesystem::exists(path, ec) && n < 100; ++n)
    path = stem + "-" + std::to_string(n) + extension;
  return path;
}

} // namespace pc
