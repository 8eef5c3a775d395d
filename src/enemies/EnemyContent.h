#pragma once
// The enemy templates the editor would hold, read from the assets' "enemies" folder (its format is
// written in its README.md): per kind its id, its rank, its model's animator controller and the
// settings of its decision logic and its stats. Each becomes a runtime asset (an object outside
// every scene that is only instantiated) carrying the enemy's character, controller, stats and
// model. Loaded once per runtime; a missing or malformed file raises EnemyContentError naming the
// file and the line.
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "types/CharacterType.h"
#include "types/EnemyId.h"

namespace engine {
class AnimatorContent;
}

namespace game {

class EnemyContentError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct EnemyDefinition {
  std::string name;
  EnemyId id = EnemyId::GOBLIN_GREEN;
  CharacterType type = CharacterType::NORMAL;
  std::string controller;  // the model's animator controller
  int line = 0;
  engine::Ref<engine::SceneObject> object;
};

class EnemyContent {
 public:
  static constexpr const char* FOLDER = "enemies";
  static constexpr const char* FILE_NAME = "enemies.txt";

  // Reads the folder's file and builds the templates in the current runtime; the controllers are
  // looked up in the animator content.
  static std::unique_ptr<EnemyContent> Load(const std::string& folder, const engine::AnimatorContent& animations);
  // The current runtime's content from its assets (loaded on first use).
  static EnemyContent& ForRuntime();
  static std::string DefaultFolder();

  // The template of an enemy kind, none when the content has no such kind (pets are found by name).
  const engine::SceneObject* Template(EnemyId id) const;
  const EnemyDefinition* Find(const std::string& name) const;
  const std::vector<EnemyDefinition>& Definitions() const { return definitions_; }

 private:
  std::vector<EnemyDefinition> definitions_;
  std::map<EnemyId, std::size_t> byId_;
};

}  // namespace game
