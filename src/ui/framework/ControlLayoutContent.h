#pragma once
// The HUD layout catalogue as the editor would hold it: read from the assets' "hud" folder (its
// format is written in its README.md). A malformed file raises ControlLayoutContentError naming
// the file and the line; a data folder without the file (a tool's or a test's) has an empty
// catalogue, under which the HUD keeps its markers and the editor offers nothing.
#include <stdexcept>
#include <string>

#include "ui/framework/ControlLayoutCatalog.h"

namespace game {

class ControlLayoutContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ControlLayoutContent {
 public:
  static constexpr const char* FOLDER = "hud";
  static constexpr const char* FILE_NAME = "layout.txt";

  static ControlLayoutCatalog Load(const std::string& path);
  static std::string DefaultPath();
  // The current runtime's catalogue (read on first use, then kept for the runtime).
  static const ControlLayoutCatalog& ForRuntime();
};

}  // namespace game
