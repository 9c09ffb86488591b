// Input quoted in a message, made safe for a terminal: control bytes, bytes
// that are no UTF-8 and the C1 controls written as \xNN, and the whole cut
// after `most` bytes of the input with "...". Its own output passes through
// unchanged (up to the cut), so a message may be made safe twice.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace pc {

inline constexpr size_t QUOTED_INPUT_BYTES = 80;
// Paths are quoted longer: the file's own name stands at their end.
inline constexpr size_t QUOTED_PATH_BYTES = 240;

std::string safe_text(std::string_view input, size_t most = QUOTED_INPUT_BYTES);

} // namespace pc
