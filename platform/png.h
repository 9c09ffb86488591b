// Writes pictures as PNG files with their exact pixels. A picture is written
// to a temporary file in the same folder and renamed to `path` once complete,
// so a full disk or a failed write leaves neither a partial file nor the
// temporary one; `why`, when given, then gets one line saying what failed.
#pragma once

#include <cstdint>
#include <string>

#include "platform/machine.h"

namespace pc {

// A captured frame of the machine, in the colours it shows.
bool write_png(const Frame& frame, const std::string& path, std::string* why = nullptr);

// Any picture of width x height pixels given as 0xRRGGBB, rows top first.
bool write_rgb_png(int width, int height, const uint32_t* rgb, const std::string& path, std::string* why = nullptr);

// The same with transparency: 0xAARRGGBB, alpha 0 where nothing is drawn.
bool write_argb_png(int width, int height, const uint32_t* argb, const std::string& path,
                    std::string* why = nullptr);

} // namespace pc
