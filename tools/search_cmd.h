// The engine tool's search commands:
//   [variant flags] [--fen POSITION] search [--iq N] [--time T] [--z Z] [--set name=value ...] [--clock script|real]
//   [variant flags] [--fen POSITION] eval
//   bench [--set name=value ...]
//   [variant flags] [--fen POSITION] play [--time T] [--games G] [--moves M] [--clock real|script] [--quiet]
#pragma once

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

struct SearchOptions {
  int iq = 20;
  int time = -1;  // -1: the command's default
  int z = 0;
  int games = 1;
  int max_moves = 200;
  // search thinks on the script clock unless asked for real seconds; play
  // runs on the real clock unless asked for the script's; bench always uses
  // the script clock.
  bool script_clock = false;
  bool quiet = false;
  std::string save;  // play: the file each game is appended to as PDN
  std::vector<std::pair<std::string, int>> settings;
};

// Reads "name=value" for --set; empty on success, else the reason.
std::string parse_setting(const std::string& text, std::pair<std::string, int>& setting);
// The command on the current variant and position; returns the exit status.
int run_search_command(const std::string& command, const SearchOptions& options, std::FILE* out, std::FILE* err);
