#pragma once
// A talent model kept beside the skill tree: ranked talents grouped into named specializations of
// a per-hero talent tree. Nothing in play creates a tree yet; the skill tree is the progression.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Object.h"

namespace game {

class PlayerCharacter;
class PlayerTalentTree;

class PlayerTalent {
 public:
  static constexpr std::int32_t RANK_NONE = 0;
  static constexpr std::int32_t RANK_1 = 1;
  static constexpr std::int32_t RANK_2 = 2;
  static constexpr std::int32_t RANK_3 = 3;

  PlayerTalentTree* talentTree = nullptr;
  bool acquired = false;
  std::int32_t currentRank = RANK_NONE;
  std::int32_t maximumRank = RANK_1;
  std::string name;
  std::int32_t tier = 1;
  std::string icon;  // name of the icon asset
  PlayerTalent* prerequisiteTalent = nullptr;

  PlayerTalent(PlayerTalentTree* tree, std::int32_t talentTier, std::string talentName, std::int32_t maxRank,
               PlayerTalent* prerequisite);
  PlayerTalent(PlayerTalentTree* tree, std::int32_t talentTier, std::string talentName, std::int32_t maxRank)
      : PlayerTalent(tree, talentTier, std::move(talentName), maxRank, nullptr) {}
  PlayerTalent(PlayerTalentTree* tree, std::int32_t talentTier, std::string talentName, PlayerTalent* prerequisite)
      : PlayerTalent(tree, talentTier, std::move(talentName), RANK_1, prerequisite) {}
  PlayerTalent(PlayerTalentTree* tree, std::int32_t talentTier, std::string talentName)
      : PlayerTalent(tree, talentTier, std::move(talentName), RANK_1, nullptr) {}
  virtual ~PlayerTalent() = default;

  virtual void Effect() = 0;
  virtual void RankIncreased() = 0;
  virtual void RankRemoved() = 0;
  // Acquiring joins the tree's acquired list at rank 1; releasing resets the talent.
  virtual void SetAcquired(bool aquired);

  bool IsAcquired() const { return acquired; }
  bool IsMaxRankAcquired() const { return currentRank == maximumRank; }
  // One rank up (acquiring first), with the button sound; nothing at the maximum rank.
  void IncreaseRank();
  void ResetTalent();
};

class PlayerTalentSpecialization {
 public:
  PlayerTalentTree* talentTree = nullptr;
  std::string name;
  std::string icon;
  std::vector<PlayerTalent*> talents;

  PlayerTalentSpecialization(PlayerTalentTree* tree, std::string specializationName)
      : talentTree(tree), name(std::move(specializationName)) {}

  void AddTalent(PlayerTalent* talent) { talents.push_back(talent); }
  // Acquired talents, whatever their ranks.
  std::int32_t GetPointsSpent() const;
};

class PlayerTalentTree {
 public:
  std::vector<PlayerTalent*> acquiredTalents;
  engine::Ref<PlayerCharacter> player;
  std::int32_t maximumTalentCount = 30;

  PlayerTalentTree();
  virtual ~PlayerTalentTree() = default;
  PlayerTalentTree(const PlayerTalentTree&) = delete;
  PlayerTalentTree& operator=(const PlayerTalentTree&) = delete;

  virtual std::int32_t GetPointsSpent() const = 0;
  // The acquired talent of that name, or none.
  PlayerTalent* GetAcquiredTalent(const std::string* talentName) const;
  void PerformTalentIfAcquired(const std::string* talentName) const;
};

// A sample talent: a bonus that grows with the rank.
class TestTalent : public PlayerTalent {
 public:
  static constexpr std::int32_t TIER = 1;
  static constexpr std::int32_t MAX_RANK = 3;
  static constexpr const char* NAME = "Talent1";

  float bonus = 0.0f;

  explicit TestTalent(PlayerTalentTree* tree) : PlayerTalent(tree, TIER, NAME, MAX_RANK) {}

  void Effect() override {}
  void RankIncreased() override;
  void RankRemoved() override;
};

class RangerTalentTree : public PlayerTalentTree {
 public:
  std::unique_ptr<PlayerTalentSpecialization> archeryBlock;
  std::unique_ptr<PlayerTalentSpecialization> survivalBlock;

  RangerTalentTree();

  std::int32_t GetPointsSpent() const override;

 private:
  std::unique_ptr<PlayerTalentSpecialization> InitAttackBlock();
  std::unique_ptr<PlayerTalentSpecialization> InitDefenseBlock();
  std::unique_ptr<PlayerTalentSpecialization> InitBlock(const std::string& specializationName);

  std::vector<std::unique_ptr<PlayerTalent>> ownedTalents;
};

}  // namespace game
