#include "combat/PlayerSkills.h"

namespace game {

CustomSkill* PlayerSkills::GetSkill(Skill skill) const {
  if (skill == Skill::HEALING_POTION_INSTANT) return skill5.Get();
  for (const auto& s : skills)
    if (s && s->id == skill) return s.Get();
  return nullptr;
}

bool PlayerSkills::IsSkillUnlocked(Skill skill) const {
  const CustomSkill* s = GetSkill(skill);
  return s && s->unlocked;
}

}  // namespace game
