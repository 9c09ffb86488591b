// The engine tool's search commands:
//   [variant flags] [--fen POSITION] search [--iq N] [--time T] [--z Z] [--set name=value ...]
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
  bool script_clock = false;  // play only; search and bench always use it
  bool quiet = false;
  std::vector<std::pair<std::string, int>> settings;
};

bool is_search_command(const std::string& command);
bool is_search_flag(const std::string& flag);
// Empty on success, else the reason.
std::string parse_search_flag(const std::string& flag, const char* value, SearchOptions& options);
std::string check_search_options(const std::string& command, const SearchOptions& options);
// The command on the current variant and position; returns the exit status.
int run_search_command(const std::string& command, const SearchOptions& options, std::FILE* out, std::FILE* err);
