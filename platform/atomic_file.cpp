/*
 * Builds a file under a temporary name and renames it over the target as the last step. Each step
 * after the creation runs only while `ok` holds, except the close, and the first failure supplies
 * the reason that the caller gets.
 */
#include "platform/atomic_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/safe_text.h"

namespace pc {

bool write_all(int fd, const void* data, size_t size, std::string& why) {
  const auto* p = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      why = n < 0 ? std::strerror(errno) : "nothing written";
      return false;
    }
    // write() may take only part of the data: of 10 bytes with 4 taken, the next call offers the
    // remaining 6.
    p += n;
    size -= size_t(n);
  }
  return true;
}

bool write_file_atomically(const std::string& path, const std::function<bool(int fd, std::string& why)>& fill,
                           std::string* why_out) {
  std::string why;
  std::string temp = path + ".XXXXXX";
  const int fd = ::mkstemp(temp.data());
  bool ok = fd >= 0;
  if (!ok) why = std::strerror(errno);
  if (ok) {
    // mkstemp makes the file private; the file gets the usual permissions.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    ok = fill(fd, why);
    // Some file systems (pipes, /dev) cannot sync; that is no failure.
    if (ok && ::fsync(fd) != 0 && errno != EINVAL && errno != EROFS) {
      why = std::strerror(errno);
      ok = false;
    }
    // The descriptor is closed even after a failure, but a close error counts only if nothing
    // failed earlier, so the first reason is kept.
    if (::close(fd) != 0 && ok) {
      why = std::strerror(errno);
      ok = false;
    }
    if (ok && std::rename(temp.c_str(), path.c_str()) != 0) {
      why = std::strerror(errno);
      ok = false;
    }
    if (!ok) ::unlink(temp.c_str());
  }
  if (!ok && why_out) *why_out = "cannot write " + safe_text(path, QUOTED_PATH_BYTES) + ": " + safe_text(why);
  return ok;
}

} // namespace pc
