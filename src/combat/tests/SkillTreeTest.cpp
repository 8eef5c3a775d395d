// The skill tree: points earned by levels, the learning gates, spending and resetting, HUD slots,
// the cooldown with its item reduction and once-per-cooldown cut, cancel refunds and usability.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "combat/CustomAction.h"
#include "items/CustomEquipment.h"
#include "items/EquipmentKinds.h"
#include "stats/PlayerLevel.h"
#include "types/CustomConstants.h"
#include "types/ScopedConstantOverride.h"
#include "stats/tests/StatTestScene.h"

namespace game {
namespace {

using test::StatScene;

// One thirty-second of a second is exact in binary floating point, so repeated steps add up
// without rounding.
constexpr float kFrame = 1.0f / 32.0f;

class FakeAction : public CustomAction {
 public:
  bool possible = true;
  bool starts = true;
  int started = 0;
  int shots = 0;
  bool ActionPossible() override { return possible; }
  bool StartAction() override {
    // Counted before the answer is returned, so a refused start counts as well.
    ++started;
    return starts;
  }
  void ShootProjectile() override { ++shots; }
};

// gtest builds a new fixture for each test, so no level, point or item carries over. The scene has
// to stay the first member, because hero and tree are bound from it in declaration order.
class SkillTree : public ::testing::Test {
 protected:
  StatScene scene;
  WardenCharacter& hero = scene.AddHero<WardenCharacter>();
  PlayerSkills& tree = *hero.skills;

  // A plain class skill at a block position of the tree.
  template <class S = CustomSkill>
  S& Place(int block, int position, Skill id, int rank = 0, int maxRank = 5) {
    S& skill = hero.sceneObject().AddComponent<S>();
    skill.id = id;
    skill.rank = rank;
    // Rank and lock go together here: a skill placed with rank 0 starts locked. That matters to
    // the lookups, since GetSkillRank reports 0 for a locked skill whatever its rank field holds.
    skill.unlocked = rank > 0;
    skill.maxRank = maxRank;
    // The tree gets a pointer to the component on the hero's object, so a test can change the
    // returned skill and the tree sees the change at once.
    tree.SetBlockSkill(block, position, &skill);
    return skill;
  }
  void SetLevel(int level) { hero.Stats()->level->SetLevelValue(level); }
  // A single frame is enough for components to start. Tests that depend on level-up listening, on
  // an action knowing its skill or on the cached energy call this after placing their skills and
  // before acting.
  void Run() { scene.rt.Step(kFrame); }
  // The reduction sits on the enchant scroll, not on the ring itself. It takes one second off a
  // cooldown and stops at zero: 10 s becomes 9 s and 0.5 s becomes 0.
  void EquipCooldownReduction() {
    auto ring = std::make_shared<CustomAccessory>();
    ring->slotType = CustomSlotType::RING;
    auto scroll = std::make_shared<CustomEnchantScroll>();
    scroll->itemEffect = CustomItemEffect::COOLDOWN_REDUCTION;
    ring->AssignEnchantScroll(scroll);
    hero.equipment->EquipItem(ring);
  }
  // May be called again in the same test to change weapons: the second weapon goes into the same
  // slot, and the bonuses are read afresh on the next call.
  void EquipMainWeapon(bool twoHanded) {
    auto weapon = std::make_shared<CustomWeapon>();
    weapon->slotType = CustomSlotType::MAIN_WEAPON;
    weapon->twoHanded = twoHanded;
    hero.equipment->EquipItem(weapon);
  }
  Energy& HeroEnergy() { return *hero.Stats()->EnergyStat(); }
};

// A position's index is (block - 1) * 4 + (position - 1), so block 2, position 3 lands at 4 + 2 =
// 6. The skills are placed last one first to show that the order comes from the position, not from
// the time of placing.
TEST_F(SkillTree, TheListHoldsTheSixteenBlockPositionsInOrder) {
  CustomSkill& last = Place(4, 4, Skill::WARDEN__CLEAVE);
  CustomSkill& first = Place(1, 1, Skill::WARDEN__WHIRLWIND);
  CustomSkill& middle = Place(2, 3, Skill::WARDEN__SHIELD_BASH);
  // An assertion that stops the test, because the lines below index up to 15 and would read past
  // the end of a shorter list.
  ASSERT_EQ(tree.skills.size(), 16u);
  EXPECT_EQ(tree.skills[0].Get(), &first);
  EXPECT_EQ(tree.skills[6].Get(), &middle);
  EXPECT_EQ(tree.skills[15].Get(), &last);
  EXPECT_EQ(tree.skills[1].Get(), nullptr);  // empty positions stay and are skipped
  EXPECT_EQ(tree.GetSkill(Skill::WARDEN__SHIELD_BASH), &middle);
  EXPECT_EQ(tree.GetSkill(Skill::WARDEN__BERSERK), nullptr);
  // Blocks run from 1 to 4; asking for a fifth gives null instead of reading outside the list.
  EXPECT_EQ(tree.BlockSkill(5, 1), nullptr);
}

TEST_F(SkillTree, PointsEarnedByLevel) {
  struct Case {
    int level;
    // One point for each level after the first, capped at 96: level 30 gives 29, level 97 gives
    // 96, and levels 98 and 99 add nothing.
    int earned;
  } cases[] = {{1, 0}, {2, 1}, {30, 29}, {97, 96}, {98, 96}, {99, 96}};
  for (const Case& c : cases) {
    SetLevel(c.level);
    EXPECT_EQ(tree.SkillPointsAtCurrentLevel(), c.earned) << "level " << c.level;
  }
}

TEST_F(SkillTree, EachLevelUpToNinetySevenGivesOnePoint) {
  Run();  // the tree starts listening to the hero's level-ups
  PlayerLevel& level = *hero.Stats()->level;
  level.SetLevelValue(1);
  // Cleared after the level is set, so the count below holds only what the loop's level-ups bring.
  tree.pointsToSpent = 0;
  // 98 level-ups lead from 1 to 99. The last two, to 98 and 99, give no point, which leaves 96.
  for (int i = 0; i < 98; ++i) level.IncreaseCurrentLevel();
  EXPECT_EQ(level.Level(), 99);
  EXPECT_EQ(tree.pointsToSpent, 96);
  // The balance to keep: unspent points plus spent points equal what the level has earned. Nothing
  // is placed in the tree here, so the spent part is 0.
  EXPECT_EQ(tree.pointsToSpent + tree.PointsSpent(), tree.SkillPointsAtCurrentLevel());
}

TEST_F(SkillTree, LearningGates) {
  CustomSkill& prerequisite = Place(1, 1, Skill::WARDEN__WHIRLWIND);
  CustomSkill& skill = Place(1, 2, Skill::WARDEN__CHARGE);
  // The gates judge the next rank: a row with rank 3 asks for rank 4, closed at level 14 and open
  // at 15. The rows for ranks 6 and 7 use a highest rank of 7, otherwise that limit would refuse
  // them before the level gate could be seen.
  struct Case {
    const char* what;
    int rank, maxRank, level, requiredLevel;
    Skill prerequisiteSkill;
    int prerequisiteRank;  // the rank the skill needs of it
    int heldRank;          // the prerequisite's rank
    bool heldUnlocked;
    bool learnable;
  } cases[] = {
      {"first rank at level 1", 0, 5, 1, 0, Skill::NONE, 1, 0, false, true},
      {"rank 4 needs level 15", 3, 5, 14, 0, Skill::NONE, 1, 0, false, false},
      {"rank 4 at level 15", 3, 5, 15, 0, Skill::NONE, 1, 0, false, true},
      {"rank 5 needs level 25", 4, 5, 24, 0, Skill::NONE, 1, 0, false, false},
      {"rank 5 at level 25", 4, 5, 25, 0, Skill::NONE, 1, 0, false, true},
      {"rank 6 needs level 50", 5, 7, 49, 0, Skill::NONE, 1, 0, false, false},
      {"rank 6 at level 50", 5, 7, 50, 0, Skill::NONE, 1, 0, false, true},
      {"rank 7 needs level 70", 6, 7, 69, 0, Skill::NONE, 1, 0, false, false},
      {"rank 7 at level 70", 6, 7, 70, 0, Skill::NONE, 1, 0, false, true},
      {"at the highest rank", 5, 5, 99, 0, Skill::NONE, 1, 0, false, false},
      {"below the skill's level", 0, 5, 9, 10, Skill::NONE, 1, 0, false, false},
      {"at the skill's level", 0, 5, 10, 10, Skill::NONE, 1, 0, false, true},
      {"no prerequisite ignores its rank", 0, 5, 1, 0, Skill::NONE, 5, 0, false, true},
      {"prerequisite not unlocked counts as rank 0", 0, 5, 1, 0, Skill::WARDEN__WHIRLWIND, 1, 3, false, false},
      {"prerequisite at the rank", 0, 5, 1, 0, Skill::WARDEN__WHIRLWIND, 2, 2, true, true},
      {"prerequisite below the rank", 0, 5, 1, 0, Skill::WARDEN__WHIRLWIND, 3, 2, true, false},
      {"prerequisite rank below 1 needs nothing", 0, 5, 1, 0, Skill::WARDEN__WHIRLWIND, 0, 0, false, true},
      {"prerequisite missing from the tree", 0, 5, 1, 0, Skill::WARDEN__BERSERK, 1, 5, true, false},
  };
  // Each pass writes all the fields the gates read, on both skills, so no row depends on the one
  // before it. A new gate needs its field reset here too.
  for (const Case& c : cases) {
    skill.rank = c.rank;
    skill.maxRank = c.maxRank;
    skill.requiredPlayerLevel = c.requiredLevel;
    skill.requiredPrerequisiteSkill = c.prerequisiteSkill;
    skill.requiredPrerequisiteRank = c.prerequisiteRank;
    prerequisite.rank = c.heldRank;
    // A locked prerequisite counts as rank 0 even when its rank field says 3, so a required rank
    // of 1 is still not met.
    prerequisite.unlocked = c.heldUnlocked;
    SetLevel(c.level);
    EXPECT_EQ(skill.CanLearnSkill(), c.learnable) << c.what;
  }
}

TEST_F(SkillTree, SpendingAPointRaisesTheRankOnceAndMarksTheSave) {
  CustomSkill& skill = Place(1, 1, Skill::WARDEN__CHARGE);
  Run();
  int spentEvents = 0;
  // The handler captures a local by reference, so it must not fire after this test body ends.
  tree.OnSkillPointSpent.Add([&](PlayerSkills* sender) {
    EXPECT_EQ(sender, &tree);
    ++spentEvents;
  });
  // With no points left the call must change nothing at all: no rank, no event and no save mark.
  tree.pointsToSpent = 0;
  // Cleared first, so the true value checked further down can only come from the successful spend.
  hero.saveRequiredPlayerModified = false;
  tree.AddSkillPoint(&skill);
  EXPECT_EQ(skill.rank, 0);
  EXPECT_EQ(spentEvents, 0);
  EXPECT_FALSE(hero.saveRequiredPlayerModified);

  // Two points are given to show that one call takes just one of them.
  tree.pointsToSpent = 2;
  tree.AddSkillPoint(&skill);
  EXPECT_EQ(skill.rank, 1);
  EXPECT_EQ(tree.pointsToSpent, 1);
  EXPECT_EQ(spentEvents, 1);
  EXPECT_TRUE(hero.saveRequiredPlayerModified);
  EXPECT_FALSE(skill.unlocked);  // the skills screen unlocks before the first point
  // The rank field is already 1, but the lookup goes through the lock and still answers 0.
  EXPECT_EQ(tree.GetSkillRank(Skill::WARDEN__CHARGE), 0);
}

TEST_F(SkillTree, ResetReturnsEveryEarnedPointAndLeavesThePotion) {
  CustomSkill& a = Place(1, 1, Skill::WARDEN__CHARGE, 3);
  CustomSkill& b = Place(3, 2, Skill::WARDEN__ASSAULT, 2);
  // The potion is held in skill5 and not at a block position, which is why the reset passes it by.
  CustomSkill& potion = hero.sceneObject().AddComponent<CustomSkill>();
  potion.id = Skill::HEALING_POTION_INSTANT;
  potion.rank = 1;
  potion.unlocked = true;
  potion.slot = 6;
  tree.skill5 = &potion;
  a.slot = 1;
  // Puts b in the middle of a cooldown with its cut used up, so the checks below have state to
  // clear. The order counts: a cut is ignored while the skill is not cooling.
  b.SetOnCooldown();
  b.LowerCooldownByPercent(10);
  // The reset treats these two counters differently: the first goes back to 0, while the one for
  // skill5 keeps its 3, just as the potion keeps its rank.
  tree.skill2pointsSpent = 4;
  tree.skill5pointsSpent = 3;
  SetLevel(30);
  Run();
  int spentEvents = 0;
  tree.OnSkillPointSpent.Add([&](PlayerSkills*) { ++spentEvents; });

  tree.ResetSkills();
  // The balance follows the level, 30 giving 29, and not merely the 3 + 2 ranks taken back.
  EXPECT_EQ(tree.pointsToSpent, 29);
  EXPECT_EQ(tree.PointsSpent(), 0);
  for (CustomSkill* s : {&a, &b}) {
    EXPECT_EQ(s->rank, 0);
    EXPECT_FALSE(s->unlocked);
    // A slot of -1 means the skill sits in no HUD slot.
    EXPECT_EQ(s->slot, -1);
    EXPECT_FALSE(s->reloadingInProgress);
    EXPECT_FALSE(s->cooldownDecreaseApplied);
    EXPECT_EQ(s->elapsedCooldownTime, 0.0f);
  }
  EXPECT_EQ(tree.skill2pointsSpent, 0);
  EXPECT_EQ(tree.skill5pointsSpent, 3);
  EXPECT_EQ(potion.rank, 1);
  EXPECT_EQ(potion.slot, 6);
  // One event covers the whole reset, although two skills lost their ranks.
  EXPECT_EQ(spentEvents, 1);
}

TEST_F(SkillTree, SlotsAndLookups) {
  CustomSkill& a = Place(1, 1, Skill::WARDEN__CHARGE, 1);
  CustomSkill& b = Place(1, 2, Skill::WARDEN__ASSAULT, 1);
  CustomSkill& potion = hero.sceneObject().AddComponent<CustomSkill>();
  potion.id = Skill::HEALING_POTION_INSTANT;
  tree.skill5 = &potion;
  a.SetSlot(3);
  // A slot holds one skill at a time: giving slot 3 to b takes it from a, whose slot falls back to
  // -1.
  b.SetSlot(3);
  EXPECT_EQ(a.slot, -1);
  EXPECT_EQ(b.slot, 3);
  EXPECT_EQ(tree.GetSelectedSkill(3), &b);
  EXPECT_EQ(tree.GetSelectedSkill(2), nullptr);
  // Slot 6 answers with skill5 even though SetSlot was not called for the potion. The lookup by id
  // finds it as well, outside the sixteen block positions.
  EXPECT_EQ(tree.GetSelectedSkill(6), &potion);
  EXPECT_EQ(tree.GetSkill(Skill::HEALING_POTION_INSTANT), &potion);
  EXPECT_TRUE(tree.IsSkillSelected(Skill::WARDEN__ASSAULT));
  EXPECT_FALSE(tree.IsSkillSelected(Skill::WARDEN__CHARGE));
  EXPECT_TRUE(tree.IsActiveSkillUsed(Skill::WARDEN__ASSAULT));
  // From here one condition at a time is switched off while b keeps slot 3. Being selected takes
  // the slot, the unlock and the active flag together.
  b.unlocked = false;
  EXPECT_FALSE(tree.IsActiveSkillUsed(Skill::WARDEN__ASSAULT));
  EXPECT_FALSE(tree.IsSkillSelected(&b));
  // Unlocked again first, so the next check can fail only because of the active flag.
  b.unlocked = true;
  b.active = false;
  EXPECT_FALSE(tree.IsSkillSelected(&b));
  // A skill that is not in the tree reads as locked and as rank 0, so callers may ask for any id
  // without looking it up first.
  EXPECT_FALSE(tree.IsSkillUnlocked(Skill::WARDEN__BERSERK));
  EXPECT_EQ(tree.GetSkillRank(Skill::WARDEN__BERSERK), 0);
}

TEST_F(SkillTree, CooldownReductionItem) {
  CustomSkill& skill = Place(1, 1, Skill::WARDEN__CHARGE, 1);
  struct Case {
    float cooldown;
    bool item;
    float amount;
  } cases[] = {{10.0f, false, 10.0f}, {10.0f, true, 9.0f}, {0.5f, true, 0.0f}, {0.5f, false, 0.5f}};
  for (const Case& c : cases) {
    // Takes off the ring from the row before, else the last row, which has no item, would still be
    // reduced. On the first pass the slot is already empty.
    hero.equipment->UnequipItem(CustomSlotType::RING);
    if (c.item) EquipCooldownReduction();
    skill.cooldown = c.cooldown;
    EXPECT_FLOAT_EQ(skill.CooldownAmount(), c.amount) << c.cooldown << (c.item ? " with the item" : "");
  }
  skill.cooldown = 9.9f;
  // The fraction is dropped, not rounded: 9.9 reads as 9. With the item, the second comes off
  // first, and 8.9 reads as 8.
  EXPECT_EQ(skill.Cooldown(), 9);  // in whole seconds
  EquipCooldownReduction();
  EXPECT_EQ(skill.Cooldown(), 8);
}

TEST_F(SkillTree, OneCooldownCutPerCooldown) {
  CustomSkill& skill = Place(1, 1, Skill::WARDEN__CHARGE, 1);
  skill.cooldown = 10.0f;
  skill.LowerCooldownByPercent(42);  // not cooling: nothing, and the cut is not used up
  EXPECT_EQ(skill.elapsedCooldownTime, 0.0f);
  EXPECT_FALSE(skill.cooldownDecreaseApplied);

  skill.SetOnCooldown();
  // Started from 1 s and not 0, to show that the cut is added to the time already passed.
  skill.elapsedCooldownTime = 1.0f;
  skill.LowerCooldownByPercent(42);
  skill.LowerCooldownByPercent(42);
  // The cut moves the elapsed time forward and leaves the cooldown's length alone: 1 + 42 % of 10
  // = 5.2. Had the second call counted, this would be 9.4.
  EXPECT_FLOAT_EQ(skill.elapsedCooldownTime, 5.2f);

  skill.SetOnCooldown();  // a new cooldown allows another cut, of the reduced cooldown
  EquipCooldownReduction();
  skill.LowerCooldownByPercent(50);
  // The percentage is taken from the cooldown after the item: 50 % of 10 - 1 = 9 is 4.5. The 5.2
  // from before is gone, so SetOnCooldown also restarts the elapsed time.
  EXPECT_FLOAT_EQ(skill.elapsedCooldownTime, 4.5f);
  skill.ResetCooldown();
  EXPECT_FALSE(skill.IsOnCooldown());
  EXPECT_FALSE(skill.cooldownDecreaseApplied);
}

TEST_F(SkillTree, CancelCastRefundsTheCostAndEndsTheCooldown) {
  CustomSkill& skill = Place(1, 1, Skill::WARDEN__CHARGE, 1);
  skill.energyRequired = 60;
  Energy& energy = HeroEnergy();
  const int max = energy.MaxEnergy();
  // With at least 80 energy the first case stays below the limit, 10 + 60 = 70. The second is
  // meant to run into it: max - 20 + 60 is held at max.
  ASSERT_GE(max, 80);
  struct Case {
    int before, after;
  } cases[] = {{10, 70}, {max - 20, max}};
  for (const Case& c : cases) {
    energy.SetStatCurrentValue(c.before);
    skill.SetOnCooldown();
    // Set away from zero, so the zero checked below has to come from CancelCast.
    skill.elapsedCooldownTime = 3.0f;
    skill.CancelCast();
    EXPECT_EQ(energy.CurrentEnergy(), c.after) << "from " << c.before;
    EXPECT_FALSE(skill.IsOnCooldown());
    EXPECT_EQ(skill.elapsedCooldownTime, 0.0f);
  }
}

TEST_F(SkillTree, UsabilityFollowsFormEnergyAndAction) {
  CustomSkill& passive = Place(1, 1, Skill::WARDEN__BLOOD_LUST, 1);
  CustomSkill& active = Place(1, 2, Skill::WARDEN__CHARGE, 1);
  auto& action = hero.sceneObject().AddComponent<FakeAction>();
  // Assigned before the frame runs, because the skill hands itself and the hero to its action when
  // it starts.
  active.action = &action;
  active.energyRequired = 50;
  Run();  // the skills start: the action learns its skill, the energy vital is cached
  EXPECT_EQ(action.skill.Get(), &active);
  EXPECT_EQ(action.character.Get(), &hero);

  Energy& energy = HeroEnergy();
  energy.SetStatCurrentValue(49);
  // Passive also asks for 50 with only 49 there, yet it stays possible: the energy check is
  // skipped for a skill that has no action.
  passive.energyRequired = 50;  // a skill without action never caches the vital
  EXPECT_TRUE(passive.SkillPossible());
  EXPECT_FALSE(active.SkillPossible());
  // The limit is inclusive: 49 is too little for a cost of 50, and exactly 50 is enough.
  energy.SetStatCurrentValue(50);
  EXPECT_TRUE(active.SkillPossible());
  // The action has its own say: with enough energy its refusal alone makes the skill unusable.
  action.possible = false;
  EXPECT_FALSE(active.SkillPossible());
  action.possible = true;

  // The form check applies to passive as well, although it skips the energy check.
  hero.transformed = true;
  EXPECT_FALSE(active.SkillPossible());
  EXPECT_FALSE(passive.SkillPossible());
  active.usableWhileTransformed = true;
  EXPECT_TRUE(active.SkillPossible());
  // The two form flags are independent. Being usable while transformed does not help once the hero
  // is human again and the human form is ruled out.
  active.usableInHumanForm = false;
  hero.transformed = false;
  EXPECT_FALSE(active.SkillPossible());
}

TEST_F(SkillTree, StartSkillActionRunsTheAction) {
  CustomSkill& withAction = Place(1, 1, Skill::WARDEN__CHARGE, 1);
  CustomSkill& without = Place(1, 2, Skill::WARDEN__BLOOD_LUST, 1);
  auto& action = hero.sceneObject().AddComponent<FakeAction>();
  withAction.action = &action;
  Run();
  EXPECT_TRUE(tree.StartSkillAction(&withAction));
  action.starts = false;
  // The result is the action's own answer, so a false here still means the action was called, as
  // the count of 2 shows.
  EXPECT_FALSE(tree.StartSkillAction(&withAction));
  EXPECT_EQ(action.started, 2);
  // A skill without an action has nothing to start and gives false.
  EXPECT_FALSE(tree.StartSkillAction(&without));
  tree.UseSkillShootProjectile(Skill::WARDEN__CHARGE);
  // This skill is not in the tree. The call is ignored, and the shot count stays at the 1 from the
  // line before.
  tree.UseSkillShootProjectile(Skill::WARDEN__BERSERK);
  EXPECT_EQ(action.shots, 1);
}

TEST_F(SkillTree, DeveloperDistributionSpreadsPointsAndSlots) {
  CustomSkill& a = Place(1, 1, Skill::WARDEN__CHARGE);
  CustomSkill& b = Place(1, 2, Skill::WARDEN__ASSAULT);
  CustomSkill& c = Place(2, 1, Skill::WARDEN__BLOOD_LUST);
  // An inactive skill still receives ranks but is passed over when slots are handed out.
  c.active = false;
  SetLevel(10);  // rank 4 needs level 15: three ranks each
  // Nine points fill three skills with three ranks each, so the points run out just as the level
  // gate closes.
  tree.pointsToSpent = 9;
  tree.CheatAssignToAllSkills();
  EXPECT_EQ(tree.pointsToSpent, 0);
  for (CustomSkill* s : {&a, &b, &c}) {
    EXPECT_EQ(s->rank, 3);
    EXPECT_TRUE(s->unlocked);
  }
  // Numbers go out in the order points do, up to 5: a 1, b 2, a 3, b 4, a 5; a keeps its last.
  EXPECT_EQ(a.slot, 5);
  EXPECT_EQ(b.slot, 4);
  EXPECT_EQ(c.slot, -1);
  // Moving a skill to a new slot empties the one it had: a leaves 1 and 3, b leaves 2.
  for (int slot : {1, 2, 3}) EXPECT_EQ(tree.GetSelectedSkill(slot), nullptr) << slot;
}

TEST_F(SkillTree, TextsFallBackToTheirKeys) {
  auto& retaliation = Place<RetaliationSkill>(1, 1, Skill::WARDEN__RETALIATION, 1);
  retaliation.descriptionTranslationKey = "skill__retaliation__desc";
  retaliation.rankTranslationKey = "skill__retaliation__rank";
  // While the damage cap constant is on, a suffix is added to the description key, so the text can
  // mention the cap.
  EXPECT_EQ(retaliation.GetDescriptionTranslationKey(), "skill__retaliation__desc_with_damage_cap");
  {
    // The braces limit how long the override object lives, so the changed constant does not reach
    // the checks below.
    ScopedConstantOverride off(CustomConstants::RETALIATION_INCOMING_DAMAGE_CAP_ENABLED, false);
    EXPECT_EQ(retaliation.GetDescriptionTranslationKey(), "skill__retaliation__desc");
  }
  // No phrase table: the generic rank key comes back as it is.
  EXPECT_EQ(retaliation.RankText(2), "skill__retaliation__rank");
  EXPECT_EQ(retaliation.PrerequisiteNameText(), "");
}

TEST_F(SkillTree, TextsUseTheRanksOwnLineWhenItHasOne) {
  auto& object = scene.rt.CreateObject("Localization");
  // Kept inactive while the component is added and its fields are filled, so both settings are in
  // place before it is switched on.
  object.SetActive(false);
  auto& phrases = object.AddComponent<TomeLocalization>();
  phrases.DefaultLanguage = "English";
  phrases.SaveLanguage = false;
  object.SetActive(true);
  phrases.AddTranslation("English", "skill__charge__name").Text = "Charge";
  phrases.AddTranslation("English", "skill__charge__desc").Text = "Charges for {0}%";
  phrases.AddTranslation("English", "skill__charge__rank").Text = "{0}% damage, {1}s cooldown";
  phrases.AddTranslation("English", "skill__charge__rank_7").Text = "Mastered: {0}%";
  // Called after the last phrase is added and before any text is read.
  TomeLocalization::UpdateTranslations();

  auto& charge = Place<ChargeSkill>(1, 1, Skill::WARDEN__CHARGE, 2, 7);
  charge.nameTranslationKey = "skill__charge__name";
  charge.descriptionTranslationKey = "skill__charge__desc";
  charge.rankTranslationKey = "skill__charge__rank";
  CustomSkill& follower = Place(1, 2, Skill::WARDEN__ASSAULT);
  follower.requiredPrerequisiteSkill = Skill::WARDEN__CHARGE;
  EXPECT_EQ(charge.NameText(), "Charge");
  // The description uses the rank held, here 2. RankText uses the rank it is given, which need not
  // be the one held.
  EXPECT_EQ(charge.DescriptionText(), "Charges for 175%");
  EXPECT_EQ(charge.RankText(4), "200% damage, 12s cooldown");
  // The rank number is appended to the rank key, so rank 7 finds its own line. Rank 4 has none and
  // falls back to the generic one.
  EXPECT_EQ(charge.RankText(7), "Mastered: 250%");
  EXPECT_EQ(follower.PrerequisiteNameText(), "Charge");
  follower.requiredPrerequisiteSkill = Skill::WARDEN__BERSERK;  // not in the tree
  EXPECT_EQ(follower.PrerequisiteNameText(), "");
}

// ---- Skills acting on the hero ----

TEST_F(SkillTree, FrostArmorKeepsExactlyOneArmourBonus) {
  auto& armor = Place<FrostArmorSkill>(1, 1, Skill::MAGE__FROST_ARMOR);
  Run();
  Armor& stat = *hero.Stats()->ArmorStat();
  const int base = stat.StatValue();
  // Counted before the first point, so the checks hold whatever modifiers the hero already
  // carries.
  const std::size_t mods = stat.ModifierCount();
  tree.pointsToSpent = 5;
  struct Step {
    // The bonus grows at ranks 1, 2 and 4 and stays level at 3 and 5. Each value is the whole
    // bonus over the base, not an amount added to the last one.
    int bonus;
  } steps[] = {{87}, {174}, {174}, {261}, {261}};
  for (const Step& s : steps) {
    tree.AddSkillPoint(&armor);
    EXPECT_EQ(stat.StatValue() - base, s.bonus) << "rank " << armor.rank;
    // One modifier however many ranks are bought: the old one has to go when a new rank brings
    // another, or the bonuses would pile up.
    EXPECT_EQ(stat.ModifierCount(), mods + 1);
  }
  tree.ResetSkills();
  EXPECT_EQ(stat.StatValue(), base);
  EXPECT_EQ(stat.ModifierCount(), mods);
  // The pointer is cleared along with the modifier, so nothing is left that refers to a removed
  // bonus.
  EXPECT_EQ(armor.armorBonusModifier, nullptr);
}

TEST_F(SkillTree, ToughAsNailsHealsToFullOnEverySpentPoint) {
  auto& nails = Place<ToughAsNailsSkill>(1, 1, Skill::WARDEN__TOUGH_AS_NAILS);
  CustomSkill& other = Place(1, 2, Skill::WARDEN__CHARGE);
  Run();
  Health& health = *hero.Stats()->HealthStat();
  const int base = health.MaxHealth();
  const std::size_t mods = health.ModifierCount();
  tree.pointsToSpent = 3;
  tree.AddSkillPoint(&nails);
  EXPECT_EQ(health.MaxHealth(), base + base / 10);
  // Brought close to death so that the heal shows. The next point goes to another skill, and the
  // hero is healed all the same.
  health.SetStatCurrentValue(5);
  tree.AddSkillPoint(&other);
  EXPECT_EQ(health.CurrentHealth(), health.MaxHealth());
  EXPECT_EQ(health.ModifierCount(), mods + 1);
  tree.ResetSkills();
  EXPECT_EQ(health.MaxHealth(), base);
  EXPECT_EQ(health.ModifierCount(), mods);
}

TEST_F(SkillTree, TwoHandedBonusesShowInDescriptionsNotInRankLines) {
  auto& bounce = Place<BounceSkill>(1, 1, Skill::MAGE__BOUNCE, 2);
  auto& cleave = Place<CleaveSkill>(1, 2, Skill::WARDEN__CLEAVE, 2);
  // Formats with the invariant culture, so the expected texts do not depend on the machine's
  // locale. The at() call throws if an argument is missing.
  auto first = [](const TextArgs& args) { return args.at(0).ToText("", engine::Culture::Invariant()); };
  auto second = [](const TextArgs& args) { return args.at(1).ToText("", engine::Culture::Invariant()); };
  EquipMainWeapon(false);
  EXPECT_EQ(bounce.ApplyPercentage(), 20);
  EXPECT_EQ(first(bounce.GetSkillDescriptionArgumentValues()), "20");
  EXPECT_EQ(cleave.ApplyPercentage(), 15);
  EXPECT_EQ(second(cleave.GetSkillRankArgumentValues(2)), "");
  EquipMainWeapon(true);
  EXPECT_EQ(bounce.ApplyPercentage(), 40);
  EXPECT_EQ(first(bounce.GetSkillDescriptionArgumentValues()), "40");
  // The rank line keeps the plain 20 even with a two-handed weapon, while the description above
  // shows the 40 in effect.
  EXPECT_EQ(first(bounce.GetSkillRankArgumentValues(2)), "20");
  EXPECT_EQ(cleave.ApplyPercentage(), 65);
  EXPECT_EQ(first(cleave.GetSkillRankArgumentValues(2)), "15");
  // Cleave shows the weapon's share apart from its own: 15 in the first argument and 50 in the
  // second, together the 65 that applies. With a one-handed weapon the second is empty.
  EXPECT_EQ(second(cleave.GetSkillRankArgumentValues(2)), "(+50%)");
}

TEST_F(SkillTree, SummonsFollowTheHerosHealthAndDamage) {
  auto& elemental = Place<SummonElementalSkill>(1, 1, Skill::MAGE__SUMMON_ELEMENTAL, 3);
  auto& wolf = Place<SummonWolfSkill>(1, 2, Skill::RANGER__SUMMON_WOLF, 3);
  CharacterStats& stats = *hero.Stats();
  const int health = stats.MaxHealth();
  const int minRanged = stats.MinRangedDamageStat()->StatValue();
  const int maxMelee = stats.MaxMeleeDamageStat()->StatValue();
  EXPECT_EQ(elemental.HitPointsValue(), health * 2);  // 200 % at rank 3
  // Multiplied before dividing, because 70 / 100 alone would be 0 in whole numbers. The elemental
  // takes its damage from the ranged stat, the wolf from the melee stat.
  EXPECT_EQ(elemental.MinDamage(), minRanged * 70 / 100);
  EXPECT_EQ(wolf.MaxDamage(), maxMelee * 70 / 100);
  // A rank past the known ones gives 0 damage and no error.
  EXPECT_EQ(wolf.MaxDamage(8), 0);
}

TEST(ClassSkillRules, BerserkRetaliationSecondWindAndRecovery) {
  StatScene scene;
  auto& warden = scene.AddHero<WardenCharacter>();
  // The skills are added straight to the hero without a place in the tree, since these rules
  // depend only on rank, health and their arguments.
  auto& berserk = warden.sceneObject().AddComponent<BerserkSkill>();
  berserk.rank = 3;
  EXPECT_EQ(berserk.CriticalChanceAtHealth(700, 1000), 12);
  EXPECT_EQ(berserk.CriticalChanceAtHealth(400, 1000), 20);
  // Less health means a higher chance, 12 at 70 % and 20 at 40 %, but zero health or more than the
  // maximum gives none.
  EXPECT_EQ(berserk.CriticalChanceAtHealth(0, 1000), 0);
  EXPECT_EQ(berserk.CriticalChanceAtHealth(1200, 1000), 0);
  berserk.rank = 6;
  EXPECT_EQ(berserk.CriticalChanceAtHealth(1, 1000), 0);

  // The cap needs both rank 5 and the switch: then 300 damage is lowered to 150. With rank 4, or
  // with the switch off, the 300 passes unchanged.
  EXPECT_EQ(RetaliationSkill::ApplyIncomingDamageCap(300, 1000, 5, true), 150);
  EXPECT_EQ(RetaliationSkill::ApplyIncomingDamageCap(300, 1000, 4, true), 300);
  EXPECT_EQ(RetaliationSkill::ApplyIncomingDamageCap(300, 1000, 5, false), 300);

  auto& wind = warden.sceneObject().AddComponent<SecondWindSkill>();
  wind.maxRank = 5;
  struct Case {
    // The rank is held between 1 and maxRank and gives 10 for each: -1 counts as 1 and gives 10, 9
    // counts as 5 and gives 50.
    int rank, bonus;
  } cases[] = {{-1, 10}, {0, 10}, {1, 10}, {3, 30}, {5, 50}, {6, 50}, {9, 50}};
  for (const Case& c : cases) EXPECT_EQ(wind.CriticalChanceBonus(c.rank), c.bonus) << "rank " << c.rank;

  auto& recovery = warden.sceneObject().AddComponent<CombatRecoverySkill>();
  const int health = warden.Stats()->MaxHealth();
  // Computed with the same float division and cut-off as the expected rule, so no rounding
  // difference can creep in.
  EXPECT_EQ(recovery.HitPointRegeneration(3), static_cast<int>(static_cast<float>(health) / 70.0f));
  // Ranks outside the range give 0 here, unlike the bonus above, which is pulled back into its
  // range.
  EXPECT_EQ(recovery.HitPointRegeneration(0), 0);
  EXPECT_EQ(recovery.HitPointRegeneration(6), 0);
}

}  // namespace
}  // namespace game
