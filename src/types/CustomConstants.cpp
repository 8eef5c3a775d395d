#include "types/CustomConstants.h"

#include <map>

#include "engine/core/Runtime.h"
#include "engine/services/Files.h"

namespace game {
namespace {

// The folder paths joined in one runtime, each with the data folder it was joined against.
struct PersistentFolderPaths {
  struct Joined {
    std::string base;
    std::string path;
  };
  std::map<std::string_view, Joined> byFolderName;
};

}  // namespace

const std::string& PersistentFolder::str() const {
  engine::Runtime& runtime = engine::Runtime::Current();  // raises while no runtime is current
  const std::string& base = runtime.persistentDataPath();
  auto [it, added] = runtime.Service<PersistentFolderPaths>().byFolderName.try_emplace(folderName_);
  PersistentFolderPaths::Joined& joined = it->second;
  if (added || joined.base != base) {
    joined.path = engine::Paths::Combine(base, folderName_);
    joined.base = base;
  }
  return joined.path;
}

}  // namespace game
