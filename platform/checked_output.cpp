/*
 * A flush counts as good only if fflush succeeds and the stream's error flag was clear beforehand,
 * so an earlier failed write is still reported.
 */
#include "platform/checked_output.h"

#include <cerrno>
#include <cstring>

namespace pc {

namespace {

// The stream whose flush failed last, and the system's reason.
struct OutputFault {
  std::FILE* stream = nullptr;
  int error = 0;
};
OutputFault output_fault;

} // namespace

bool flush_output(std::FILE* f, std::string& why) {
  const bool failed_before = std::ferror(f) != 0;
  errno = 0;
  const bool flushed = std::fflush(f) == 0;
  const int error = flushed ? 0 : errno;
  OutputFault& last = output_fault;
  if (flushed && !failed_before) {
    if (last.stream == f) last = OutputFault{};
    return true;
  }
  // A later flush that succeeds with the flag still set has no error of its own and takes the one
  // kept for its stream.
  if (error != 0) last = OutputFault{f, error};
  const int reason = error != 0 ? error : last.stream == f ? last.error : 0;
  why = reason != 0 ? std::strerror(reason) : "a write failed";
  return false;
}

} // namespace pc
