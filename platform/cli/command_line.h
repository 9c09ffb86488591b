// What every executable's command line shares: --help and --version, whole
// numbers written plainly in decimal, and errors as one line naming the
// option, with exit status 2.
#pragma once

#include <CLI/CLI.hpp>

#include <cstdio>
#include <string>

namespace cli {

// The version every executable reports.
const char* version();

// Makes `option` take a whole number in plain decimal (digits, a leading '-'
// at most, nothing around them; "-0" is refused) from `low` to `high`;
// returns it.
CLI::Option* whole_number(CLI::Option* option, long long low, long long high);

// Gives `app` the --version flag of every program (--help it has already)
// and takes stray words and unknown options for parse() to name.
void add_standard_flags(CLI::App& app);

// Parses the command line. Returns -1 when the program should go on; else
// the status to exit with: 0 after printing the help or the version to
// `out`, 2 after one line on `err` that names what was wrong, its quoted
// input made safe (pc::safe_text). A flag given a value ("--mute=0") is
// refused.
int parse(CLI::App& app, int argc, const char* const* argv, std::FILE* out, std::FILE* err);

// The same one line for an error found after parsing; returns 2.
int refuse(const CLI::App& app, const std::string& why, std::FILE* err);

} // namespace cli
