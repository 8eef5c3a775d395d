// The talent model: the Ranger's sample tree, ranks and their bonus, resets and look-ups.
#include <gtest/gtest.h>

#include <string>

#include "combat/PlayerTalent.h"
#include "engine/Engine.h"

namespace game {
namespace {

// Both sample talents start acquired at rank 1, so the points spent are 1 + 1 = 2.
TEST(Talents, ANewRangerTreeHoldsOneSampleTalentPerBlock) {
  engine::Runtime rt;
  RangerTalentTree tree;
  ASSERT_EQ(tree.archeryBlock->name, "Archery");
  ASSERT_EQ(tree.survivalBlock->name, "Survival");
  EXPECT_EQ(tree.GetPointsSpent(), 2);
  EXPECT_EQ(tree.acquiredTalents.size(), 2u);
  for (PlayerTalentSpecialization* block : {tree.archeryBlock.get(), tree.survivalBlock.get()}) {
    ASSERT_EQ(block->talents.size(), 1u);
    // The size check above must be an ASSERT, because this line indexes the list, and a failed
    // cast would be dereferenced further down.
    auto* talent = dynamic_cast<TestTalent*>(block->talents[0]);
    ASSERT_NE(talent, nullptr);
    EXPECT_TRUE(talent->IsAcquired());
    EXPECT_EQ(talent->currentRank, 1);
    EXPECT_EQ(talent->maximumRank, 3);
    EXPECT_FLOAT_EQ(talent->bonus, 0.15f);
  }
}

// The bonus belongs to the current rank and is not summed: 0.15 at rank 1, 0.2 at rank 2 (not
// 0.35), 0.25 at rank 3.
TEST(Talents, RanksReplaceTheBonusAndAResetClearsIt) {
  engine::Runtime rt;
  RangerTalentTree tree;
  auto& talent = *static_cast<TestTalent*>(tree.archeryBlock->talents[0]);
  talent.IncreaseRank();
  EXPECT_EQ(talent.currentRank, 2);
  EXPECT_FLOAT_EQ(talent.bonus, 0.2f);
  talent.IncreaseRank();
  talent.IncreaseRank();  // at the maximum: nothing
  EXPECT_EQ(talent.currentRank, 3);
  EXPECT_TRUE(talent.IsMaxRankAcquired());
  EXPECT_FLOAT_EQ(talent.bonus, 0.25f);

  talent.SetAcquired(false);
  EXPECT_FALSE(talent.IsAcquired());
  EXPECT_EQ(talent.currentRank, 0);
  EXPECT_FLOAT_EQ(talent.bonus, 0.0f);
  // The reset also takes the talent off the tree's list, leaving the survival talent and its one
  // point.
  EXPECT_EQ(tree.acquiredTalents.size(), 1u);
  EXPECT_EQ(tree.archeryBlock->GetPointsSpent(), 0);
  EXPECT_EQ(tree.GetPointsSpent(), 1);

  talent.SetAcquired(true);  // acquiring again starts at rank 1
  EXPECT_EQ(talent.currentRank, 1);
  EXPECT_EQ(tree.acquiredTalents.size(), 2u);
  EXPECT_FLOAT_EQ(talent.bonus, 0.15f);
}

TEST(Talents, LookUpOnlyFindsAcquiredTalents) {
  engine::Runtime rt;
  RangerTalentTree tree;
  const std::string name = TestTalent::NAME;
  const std::string unknown = "Talent2";
  EXPECT_EQ(tree.GetAcquiredTalent(nullptr), nullptr);
  EXPECT_EQ(tree.GetAcquiredTalent(&unknown), nullptr);
  // Both blocks hold a talent under this name, and the archery one is found first. Once it is
  // reset, the same look-up reaches the survival one.
  EXPECT_EQ(tree.GetAcquiredTalent(&name), tree.archeryBlock->talents[0]);
  tree.archeryBlock->talents[0]->SetAcquired(false);
  EXPECT_EQ(tree.GetAcquiredTalent(&name), tree.survivalBlock->talents[0]);
  // Writing the field directly bypasses SetAcquired, so the talent stays in acquiredTalents and
  // the look-up has to test the flag itself.
  tree.survivalBlock->talents[0]->acquired = false;  // listed but not acquired
  EXPECT_EQ(tree.GetAcquiredTalent(&name), nullptr);
  // With nothing acquired under the name, the call just has to return.
  tree.PerformTalentIfAcquired(&name);
}

}  // namespace
}  // namespace game
