#pragma once
// The save folder as the front-end screens see it: the character saves lying directly in it (no
// sub-folders), and the saves set aside as deleted. Only file names are read here, never contents.
#include <string>
#include <vector>

namespace game {

struct FrontEndSaves {
  // Full paths of the "*.save" files; empty when the folder does not exist. A folder that cannot
  // be read raises engine::FileError.
  static std::vector<std::string> SaveFiles();
  // Full paths of the "*.deleted" files, under the same rules.
  static std::vector<std::string> DeletedSaveFiles();
  // At least one save file; a folder that cannot be read counts as none.
  static bool LocalSavesPresent();
  // Creates the folders that are missing; a folder that cannot be made is logged.
  static void EnsureFolders(const std::vector<std::string>& folders);
};

}  // namespace game

namespace game {

// The starting point of a character's play-time count: the whole seconds of real time since
// launch, stored when a character is created or loaded.
void StampCharacterPlayTimeStart();

}  // namespace game
