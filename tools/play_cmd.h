// The computer plays itself from the current position with a time per move,
// printing every move and a summary of the measurements.
#pragma once

#include <cstdio>

#include "tools/search_cmd.h"

int run_play(const SearchOptions& options, std::FILE* out, std::FILE* err);
