// The engine tool's commands, callable in-process:
//   [board flags] perft --depth N [--steps]
//   [board flags] moves
//   search, eval, bench and play: see tools/search_cmd.h
// Board flags, before or after the command: --width W --height H --corner C
// --men M --type normal|kamikazi|kingrace --fen POSITION. `--help` prints the
// usage of the tool or of one command. Returns the exit status: 0, or 2 for
// bad arguments or a malformed position.
#pragma once

#include <cstdio>

int run_engine_tool(int argc, const char* const* argv, std::FILE* out, std::FILE* err);
