#pragma once
// The three classes' skill trees the editor would hold, read from the assets' "skills" folder (its
// format is written in its README.md): per class the sixteen tree skills and the potion, each with
// its settings and its action. Building a tree puts one object per skill under the hero, carrying
// the skill and its action, and places the skills in the tree's block positions; the hero's saved
// record then says what is learned. Loaded once per runtime; a malformed file raises
// HeroSkillTreesError naming the file and the line.
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "types/CharacterClass.h"

namespace game {

class CustomAction;
class CustomSkill;
class PlayerCharacter;
class PlayerSkills;

class HeroSkillTreesError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class HeroSkillTrees {
 public:
  static constexpr const char* FOLDER = "skills";
  static constexpr const char* FILE_NAME = "skilltrees.txt";
  // Where the hero's skill projectiles leave: its hand before its chest.
  static constexpr engine::Vec3 HAND_POSITION{0.0f, 1.2f, 0.9f};

  // What one skill's settings write into the objects built for it.
  struct Built {
    CustomSkill& skill;
    CustomAction* action;
    PlayerCharacter& hero;
    engine::Transform& hand;
  };
  using Apply = std::function<void(Built&)>;

  struct SkillDefinition {
    std::int32_t block = 0;  // 0 for the potion
    std::int32_t position = 0;
    std::string kind;
    int line = 0;
    std::function<CustomSkill&(engine::SceneObject&)> createSkill;
    std::string actionKind;  // empty: no action
    std::function<CustomAction&(engine::SceneObject&)> createAction;
    std::vector<Apply> settings;
  };

  static std::unique_ptr<HeroSkillTrees> Load(const std::string& folder);
  // The current runtime's trees from its assets (loaded on first use; none without the file).
  static HeroSkillTrees& ForRuntime();
  static std::string DefaultFolder();
  // The stem of a skill kind's phrase keys: the kind in lower snake case without "Skill"
  // ("GraspOfThornsSkill" gives "grasp_of_thorns"), "healing_potion" for the potion. A built
  // skill reads "skill__<stem>__name", "skill__<stem>__desc" and "skill__<stem>__rank".
  static std::string PhraseStem(const std::string& kind);

  // The class's skills as objects under the hero, placed in the hero's tree; nothing for a class
  // without a tree.
  void Build(PlayerCharacter& hero, PlayerSkills& tree, CharacterClass characterClass) const;
  const std::vector<SkillDefinition>* Tree(CharacterClass characterClass) const;

  // The copies the actions launch, made once per runtime (they are assets, outside every scene).
  engine::Ref<engine::SceneObject> fireballTemplate, netTemplate, hammerTemplate, thornsTemplate,
      lightningRayTemplate, corpseExplosionTemplate, lightningSparkTemplate;

 private:
  std::map<CharacterClass, std::vector<SkillDefinition>> trees_;
};

}  // namespace game
