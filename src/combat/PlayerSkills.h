#pragma once
// The hero's skill tree: sixteen block skills plus the potion skill. So far the look-ups.
#include <vector>

#include "combat/CustomSkill.h"
#include "engine/core/Component.h"

namespace game {

class PlayerSkills : public engine::Component {
 public:
  // The block skills in tree order; an empty entry stays and is skipped.
  std::vector<engine::Ref<CustomSkill>> skills;
  engine::Ref<CustomSkill> skill5;  // the healing potion

  // The skill object for a skill id, or none.
  CustomSkill* GetSkill(Skill skill) const;
  bool IsSkillUnlocked(Skill skill) const;

 protected:
  template <class T>
  T* GetSkillAs(Skill skill) const {
    return dynamic_cast<T*>(GetSkill(skill));
  }
};

}  // namespace game
