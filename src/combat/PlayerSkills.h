#pragma once
// The hero's skill tree: four blocks of four class skills plus the healing potion skill, the skill
// points earned by levels and spent on ranks, the HUD slot look-ups and the start of a skill use.
#include <cstdint>
#include <vector>

#include "combat/CustomSkill.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace game {

class CustomCharacter;
class PlayerCharacter;
class PlayerLevel;
class PlayerStats;
struct RPGLevelChangeEventArgs;

class PlayerSkills : public engine::Component {
 public:
  static constexpr std::int32_t kBlockCount = 4;
  static constexpr std::int32_t kBlockSize = 4;
  // Levels above this one give no further skill point.
  static constexpr std::int32_t kLastLevelWithSkillPoint = 97;

  std::int32_t pointsToSpent = 0;
  engine::Ref<PlayerCharacter> player;
  engine::Event<PlayerSkills*> OnSkillPointSpent;
  // Raised by the skills screen after a skill was placed in or taken out of a HUD slot.
  engine::Event<PlayerSkills*> OnSkillSelected;
  std::int32_t skill1pointsSpent = 0;
  engine::Ref<CustomSkill> skill1_1, skill1_2, skill1_3, skill1_4;
  std::int32_t skill2pointsSpent = 0;
  engine::Ref<CustomSkill> skill2_1, skill2_2, skill2_3, skill2_4;
  std::int32_t skill3pointsSpent = 0;
  engine::Ref<CustomSkill> skill3_1, skill3_2, skill3_3, skill3_4;
  std::int32_t skill4pointsSpent = 0;
  engine::Ref<CustomSkill> skill4_1, skill4_2, skill4_3, skill4_4;
  // The block skills in tree order; an empty entry stays and is skipped.
  std::vector<engine::Ref<CustomSkill>> skills;
  std::int32_t skill5pointsSpent = 0;
  engine::Ref<CustomSkill> skill5;  // the healing potion

  // The block reference at block 1-4, position 1-4 (none outside).
  engine::Ref<CustomSkill>* BlockSkill(std::int32_t block, std::int32_t position);
  // Places a skill object at a block position, as the scene data does, and rebuilds `skills`.
  void SetBlockSkill(std::int32_t block, std::int32_t position, CustomSkill* skill);
  // `skills` from the sixteen block references in block order.
  void BuildSkillList();

  // Every block skill re-derives its rank-dependent values.
  virtual void SkillsUpdated(PlayerSkills* sender);

  // The skill object for a skill id (the potion for HEALING_POTION_INSTANT), or none.
  CustomSkill* GetSkill(Skill skill) const;
  // The skill of this id in the hero's own tree, as its kind; none for a character that is no
  // hero or whose class has no such skill.
  static CustomSkill* HeroSkill(const CustomCharacter* character, Skill skill);
  template <class T>
  static T* HeroSkillAs(const CustomCharacter* character, Skill skill) {
    return dynamic_cast<T*>(HeroSkill(character, skill));
  }
  // The rank of an unlocked skill, else 0.
  std::int32_t GetSkillRank(Skill skill) const;
  // The potion for slot 6, else the first block skill placed in the slot, or none.
  CustomSkill* GetSelectedSkill(std::int32_t slotNumber) const;
  std::vector<engine::Ref<CustomSkill>> ClassSkills() const { return skills; }
  bool IsSkillUnlocked(Skill skill) const;
  bool IsSkillSelected(Skill skill) const;
  bool IsSkillSelected(const CustomSkill* skill) const;
  bool IsActiveSkillUsed(Skill skill) const;

  // One point into the skill's next rank; nothing without points left.
  void AddSkillPoint(CustomSkill* skill);
  void OnLevelUp(PlayerLevel* sender, const RPGLevelChangeEventArgs& args);
  // The points a hero of the current level has earned in total.
  std::int32_t SkillPointsAtCurrentLevel();
  // Ranks over the sixteen block skills.
  std::int32_t PointsSpent() const;
  void ResetSkill(CustomSkill* skill);
  // Every block skill back to unlearned, every earned point back to spend.
  void ResetSkills();

  bool StartSkillAction(CustomSkill* skill);
  void UseSkillStartAction(Skill skill);
  void UseSkillShootProjectile(Skill skill);
  // Developer controls: spreads the points over every learnable skill, up to five passes.
  void CheatAssignToAllSkills();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

  template <class T>
  T* GetSkillAs(Skill skill) const {
    return dynamic_cast<T*>(GetSkill(skill));
  }

 private:
  PlayerCharacter* Player();
  PlayerStats* HeroStats();
  // Clears one block skill's learning, slot and cooldown state.
  static void ClearSkill(CustomSkill& skill);

  engine::Ref<PlayerStats> levelSource;  // whose level-up event OnLevelUp listens to
};

}  // namespace game
