#include "session/GameContent.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "characters/CharacterAnimations.h"
#include "combat/HeroSkillTrees.h"
#include "dungeon/LevelContent.h"
#include "enemies/EnemyContent.h"
#include "engine/audio/AudioClip.h"
#include "engine/services/Files.h"
#include "foundation/AudioContent.h"
#include "foundation/ContentReader.h"
#include "foundation/LocalizedAssetTable.h"
#include "foundation/TomeLocalizationLoader.h"
#include "items/ItemLookContent.h"
#include "session/GameScenes.h"
#include "ui/framework/ControlLayoutContent.h"
#include "types/CharacterClass.h"
#include "world/QuestContent.h"

namespace game {

namespace {

// The holders tolerate a folder without enemies or skills (tools and tests); the game does not.
void Require(const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) throw std::runtime_error(path + ": cannot be read");
}

// Every phrase table of the folder, each checked whole (the front end reads them later, leniently).
void CheckPhraseTables() {
  const std::string folder = engine::Paths::Combine(AssetsFolder(), TomeLocalizationLoader::kPhraseFolder);
  if (!engine::Directories::Exists(folder)) throw std::runtime_error(folder + ": cannot be read");
  for (const std::string& path : engine::Directories::GetFiles(folder, "*.txt")) {
    // Its bytes as they are: the text reader would hide broken sequences behind replacements.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    if (!in) throw std::runtime_error(path + ": cannot be read");
    text << in.rdbuf();  // an empty file sets the fail bit of `text`, and holds no phrase
    if (const auto problem = TomeLocalizationLoader::SourceProblem(text.str(), path)) throw std::runtime_error(*problem);
  }
}

void ReadAll() {
  CheckPhraseTables();
  const std::string clips = engine::Paths::Combine(AssetsFolder(), "audio/clips.txt");
  if (const auto problem = engine::AudioClipRegistry::Get().LoadTableStrict(clips)) throw std::runtime_error(*problem);
  try {
    (void)AudioContent::Load(AssetsFolder());
  } catch (const AudioContentError& e) {
    throw std::runtime_error(e.what());
  }
  // After the clips: the voiced assets are clips of the audio table.
  try {
    (void)LocalizedAssetTable::ForRuntime();
  } catch (const LocalizedAssetError& e) {
    throw std::runtime_error(e.what());
  }
  (void)CharacterAnimations::ForRuntime();
  (void)LevelContent::InteractableController();
  const LevelContent& levels = LevelContent::ForRuntime();
  for (const std::string& scene : LevelSceneNames())
    if (!levels.FindLevel(scene))
      throw std::runtime_error(LevelContent::DefaultFolder() + "/levels.txt: no level \"" + scene + "\"");
  Require(EnemyContent::DefaultFolder() + "/" + EnemyContent::FILE_NAME);
  (void)EnemyContent::ForRuntime();
  const std::string trees = HeroSkillTrees::DefaultFolder() + "/" + HeroSkillTrees::FILE_NAME;
  Require(trees);
  const HeroSkillTrees& skills = HeroSkillTrees::ForRuntime();
  for (const auto& [c, name] : {std::pair{CharacterClass::RANGER, "RANGER"}, std::pair{CharacterClass::MAGE, "MAGE"},
                                std::pair{CharacterClass::WARDEN, "WARDEN"}})
    if (!skills.Tree(c)) throw std::runtime_error(trees + ": no tree of " + name);
  (void)QuestContent::ForRuntime();
  Require(ItemLookContent::DefaultFolder() + "/" + ItemLookContent::FILE_NAME);
  (void)ItemLookContent::ForRuntime();
  Require(ControlLayoutContent::DefaultPath());
  (void)ControlLayoutContent::ForRuntime();
}

}  // namespace

std::optional<std::string> ReadGameContent() {
  // Every content reader raises a runtime error naming the file and the line.
  try {
    ReadAll();
  } catch (const std::runtime_error& e) {
    return e.what();
  }
  return std::nullopt;
}

}  // namespace game
