// Output that is checked to have arrived: a full disk, /dev/full or a closed
// descriptor is a failure with the system's reason, not a silent success.
#pragma once

#include <cstdio>
#include <string>

namespace pc {

// Flushes `f`. True when everything written to it so far has arrived; else
// false with the system's reason in `why`. stdio drops what a failed write
// could not place, so a later flush may find nothing left to fail on: the
// reason of a failed flush is kept for the next flush of the same stream.
// A program that flushes as it goes should flush through here.
bool flush_output(std::FILE* f, std::string& why);

} // namespace pc
