// A fixed set of positions searched at fixed settings without time control.
// The last line's signature is the total of positions evaluated, so any
// change of the search's behaviour shows in it.
#pragma once

#include <cstdio>

#include "tools/search_cmd.h"

int run_bench(const SearchOptions& options, std::FILE* out, std::FILE* err);
