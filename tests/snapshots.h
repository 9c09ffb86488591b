// Where the tests put their pictures for looking at: the snapshots folder of
// the build folder the tests were built in (ZORB_SNAPSHOT_DIR), one subfolder
// per group of tests ("" for the top).
#pragma once

#include <filesystem>
#include <string>

#include "platform/machine.h"
#include "platform/png.h"

inline std::string snapshot_dir(const std::string& group = "") {
  const std::filesystem::path dir = std::filesystem::path(ZORB_SNAPSHOT_DIR) / group;
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Writes the picture to <snapshots>/GROUP/NAME.png.
inline bool write_snapshot(const pc::Frame& f, const std::string& name, const std::string& group = "") {
  return pc::write_png(f, (std::filesystem::path(snapshot_dir(group)) / (name + ".png")).string());
}
