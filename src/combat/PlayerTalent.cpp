/*
 * Models talents that gain ranks and report each change through virtual hooks, so that a concrete
 * talent can adjust its own bonus. A tree keeps a list of acquired talents, which the look-ups by
 * name search, while specializations group talents for counting. Acquiring and ranking up call
 * each other, and membership in the tree's list is what stops that recursion. The ranger tree owns
 * its talents; the list and the specializations hold plain pointers to them.
 */
#include "combat/PlayerTalent.h"

#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "foundation/AudioManager.h"

namespace game {

PlayerTalent::PlayerTalent(PlayerTalentTree* tree, std::int32_t talentTier, std::string talentName,
                           std::int32_t maxRank, PlayerTalent* prerequisite)
    : talentTree(tree), maximumRank(maxRank), name(std::move(talentName)), tier(talentTier),
      prerequisiteTalent(prerequisite) {}

void PlayerTalent::SetAcquired(bool aquired) {
  if (!aquired) {
    if (acquired) ResetTalent();
    return;
  }
  if (talentTree) {
    auto& list = talentTree->acquiredTalents;
    if (std::find(list.begin(), list.end(), this) == list.end()) {
      // The talent must join the list before IncreaseRank, which calls back here while acquired is
      // still false. That second call finds the talent listed, skips this block and sets the flag,
      // and the rank then goes from 0 to 1.
      list.push_back(this);
      IncreaseRank();
    }
  }
  acquired = true;
}

void PlayerTalent::IncreaseRank() {
  if (!acquired) SetAcquired(true);
  if (currentRank == maximumRank) return;
  // The old rank's effect is withdrawn while currentRank still holds the old value, then the new
  // one is applied. For TestTalent going from rank 1 to 2, the bonus goes 0.15, 0, 0.2; without
  // the removal it would add up to 0.35.
  RankRemoved();
  ++currentRank;
  RankIncreased();
  if (AudioManager::IsInstanceSet()) AudioManager::Instance().Play("PLUS_BUTTON");
}

void PlayerTalent::ResetTalent() {
  // Must run before the rank is cleared, since TestTalent::RankRemoved drops the bonus only for
  // ranks 1 to 3.
  RankRemoved();
  acquired = false;
  currentRank = RANK_NONE;
  // Shrinks the tree's list, so a talent must not be reset from inside a loop over
  // acquiredTalents.
  if (talentTree) std::erase(talentTree->acquiredTalents, this);
}

std::int32_t PlayerTalentSpecialization::GetPointsSpent() const {
  return static_cast<std::int32_t>(std::count_if(talents.begin(), talents.end(), [](const PlayerTalent* t) {
    return t && t->IsAcquired();
  }));
}

PlayerTalentTree::PlayerTalentTree() : player(CharacterManager::GetPlayerCharacter()) {}

PlayerTalent* PlayerTalentTree::GetAcquiredTalent(const std::string* talentName) const {
  if (!talentName) return nullptr;
  // Names need not be unique: both ranger blocks hold a talent with the same name, and the one
  // acquired first is returned.
  for (PlayerTalent* talent : acquiredTalents)
    if (talent && talent->name == *talentName && talent->IsAcquired()) return talent;
  return nullptr;
}

void PlayerTalentTree::PerformTalentIfAcquired(const std::string* talentName) const {
  if (PlayerTalent* talent = GetAcquiredTalent(talentName)) talent->Effect();
}

void TestTalent::RankIncreased() {
  static constexpr float kBonus[] = {0.15f, 0.2f, 0.25f};
  if (currentRank >= RANK_1 && currentRank <= RANK_3) bonus += kBonus[currentRank - 1];
}

void TestTalent::RankRemoved() {
  if (currentRank >= RANK_1 && currentRank <= RANK_3) bonus = 0.0f;
}

RangerTalentTree::RangerTalentTree() {
  // The blocks are made in the body because InitBlock appends to ownedTalents, which is declared
  // after them and so would not yet be constructed in the initializer list.
  archeryBlock = InitAttackBlock();
  survivalBlock = InitDefenseBlock();
}

std::unique_ptr<PlayerTalentSpecialization> RangerTalentTree::InitAttackBlock() { return InitBlock("Archery"); }

std::unique_ptr<PlayerTalentSpecialization> RangerTalentTree::InitDefenseBlock() { return InitBlock("Survival"); }

std::unique_ptr<PlayerTalentSpecialization> RangerTalentTree::InitBlock(const std::string& specializationName) {
  auto block = std::make_unique<PlayerTalentSpecialization>(this, specializationName);
  ownedTalents.push_back(std::make_unique<TestTalent>(this));
  PlayerTalent* talent = ownedTalents.back().get();
  block->AddTalent(talent);
  // Runs after the talent is owned and grouped, and leaves it at rank 1 with a bonus of 0.15.
  talent->SetAcquired(true);
  return block;
}

std::int32_t RangerTalentTree::GetPointsSpent() const {
  return (archeryBlock ? archeryBlock->GetPointsSpent() : 0) + (survivalBlock ? survivalBlock->GetPointsSpent() : 0);
}

}  // namespace game
