// Reading a whole text file of bounded size, for the programs' inputs.
#pragma once

#include <cstddef>
#include <string>

namespace pc {

// Reads the file at `path` into `text`. False with one line in `error`:
// "cannot read PATH: REASON", or "PATH: WHAT of more than MOST bytes" when
// the file is larger than `most` (then `text` is empty).
bool read_text_file(const std::string& path, size_t most, const char* what, std::string& text, std::string& error);

} // namespace pc
