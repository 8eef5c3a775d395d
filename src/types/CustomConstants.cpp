#include "types/CustomConstants.h"

#include "engine/services/Files.h"

namespace game {

const std::string& PersistentFolder::str() const {
  if (!resolved_) {
    // Raises while no runtime is current; nothing is cached then, so a later read can succeed.
    path_ = engine::Paths::Combine(engine::Paths::PersistentDataPath(), folderName_);
    resolved_ = true;
  }
  return path_;
}

}  // namespace game
