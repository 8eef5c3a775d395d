#pragma once
// Members the class skills write the same way: a value read from a per-rank table, at the skill's
// own rank and at any rank (the skill sheet shows every rank), and the tree's typed skill getters.
#include <cstdint>

#include "types/SkillRankTable.h"

// The current rank's value and any rank's, from one table of the skill.
#define SKILL_RANK_VALUE(type, name, table) \
  type name() const { return name(rank); }  \
  static type name(std::int32_t r) { return RankValue(table, r); }

// A cooldown that follows the rank; the skill's own Cooldown() stays callable beside it.
#define SKILL_RANK_COOLDOWN(table)                                    \
  using CustomSkill::Cooldown;                                        \
  std::int32_t CooldownCurrentRank() const { return Cooldown(rank); } \
  static std::int32_t Cooldown(std::int32_t r) { return RankValue(table, r); }

// The tree's skill of that class, or null.
#define SKILL_TREE_GETTER(type, id)           \
  class type* type() const {                  \
    return GetSkillAs<class type>(Skill::id); \
  }

// Texts of a skill whose description and rank rows show the one rank value.
#define SKILL_RANK_TEXT(name)                                                \
  TextArgs GetSkillDescriptionArgumentValues() override { return {name()}; } \
  TextArgs GetSkillRankArgumentValues(std::int32_t r) override { return {name(r)}; }
