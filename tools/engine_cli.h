// The engine tool's commands, callable in-process:
//   [variant flags] [--fen POSITION] perft --depth N [--steps]
//   [variant flags] [--fen POSITION] moves
//   search, eval, bench and play: see tools/search_cmd.h
// Variant flags: --width W --height H --corner C --men M
// --type normal|kamikazi|kingrace. Returns the exit status: 0, or 2 for bad
// arguments or a malformed position.
#pragma once

#include <cstdio>

int run_engine_tool(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
