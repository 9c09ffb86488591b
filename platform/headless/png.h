// Writes a captured frame as a PNG file with its exact pixels.
#pragma once

#include <string>

#include "platform/machine.h"

namespace pc {

bool write_png(const Frame& frame, const std::string& path);

} // namespace pc
