// Files that appear whole or not at all: written to a temporary file in the
// same folder, flushed to the disk and renamed over `path` once complete. On
// any failure the temporary file is removed and `why` says what failed.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace pc {

// Writes all `size` bytes to `fd`; false with the system's reason in `why`.
bool write_all(int fd, const void* data, size_t size, std::string& why);

// `fill` writes the contents to the open descriptor; false (with `why` set)
// when it fails. `why_out`, when given, gets "cannot write PATH: REASON".
bool write_file_atomically(const std::string& path, const std::function<bool(int fd, std::string& why)>& fill,
                           std::string* why_out);

} // namespace pc
