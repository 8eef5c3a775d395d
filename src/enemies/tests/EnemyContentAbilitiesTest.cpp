// Ability blocks of the enemy templates (broken ones are among the content cases): each kind
// becomes its component with its settings, and a copy of the cave troll sends its ground wave
// through the three cells before it, hitting each character once; every ability waits for an event
// its clip fires.
#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "characters/CharacterAnimations.h"
#include "characters/CharacterBodyParts.h"
#include "characters/CharacterModel.h"
#include "combat/CustomAttack.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyAbilityComponents.h"
#include "enemies/EnemyContent.h"
#include "enemies/tests/EnemyTestLevel.h"
#include "engine/animation/AnimatorContent.h"
#include "engine/animation/AnimatorController.h"
#include "engine/services/tests/ScratchFolder.h"

namespace game::test {
namespace {

std::unique_ptr<EnemyContent> LoadText(const engine::testing::ScratchFolder& folder, const std::string& text) {
  std::ofstream(folder / EnemyContent::FILE_NAME, std::ios::trunc) << text;
  return EnemyContent::Load(folder.path(), CharacterAnimations::ForRuntime());
}

TEST(EnemyContentAbilities, EachBlockBecomesItsComponentWithItsSettings) {
  engine::Runtime rt;
  engine::testing::ScratchFolder folder;
  auto content = LoadText(folder,
                          "enemy Shaman 65 normal\n"
                          "  model Enemy\n"
                          "  ability heal\n"
                          "    trigger Attack2\n"
                          "    damage 25\n"
                          "    refresh 8.5\n"
                          "    healBelow 0.5\n"
                          "    sound HEAL\n"
                          "  end\n"
                          "  ability cast\n"
                          "    name Bolt\n"
                          "    melee on\n"
                          "    distant off\n"
                          "    damageType LIGHTNING\n"
                          "    speed 12\n"
                          "  end\n"
                          "  ability charge\n"
                          "    trigger ChargeStart\n"
                          "    damage 150\n"
                          "    hitEffect SLASH\n"
                          "    interrupts on\n"
                          "  end\n"
                          "  canCharge on\n");
  const engine::SceneObject* shaman = content->Template(EnemyId::RATKIN_SHAMAN);
  ASSERT_NE(shaman, nullptr);
  const auto* heal = shaman->GetComponent<EnemyHealSpellAction>();
  ASSERT_NE(heal, nullptr);
  ASSERT_TRUE(heal->attack);
  EXPECT_EQ(heal->attack->animationTrigger, "Attack2");
  EXPECT_EQ(heal->attack->name, "heal");
  EXPECT_EQ(heal->attack->damagePercentage, 25);
  EXPECT_EQ(heal->attack->soundAtStart, "HEAL");
  EXPECT_EQ(heal->attack->attackType, AttackType::RANGED_SPELL);
  EXPECT_FLOAT_EQ(heal->minimumRefreshTime, 8.5f);
  EXPECT_FLOAT_EQ(heal->maxHealthPercentForActivation, 0.5f);

  const EnemyCastSpellAction* bolt = nullptr;
  for (const auto* cast : shaman->GetComponents<EnemyCastSpellAction>())
    if (cast != heal) bolt = cast;
  ASSERT_NE(bolt, nullptr);
  EXPECT_EQ(bolt->attack->name, "Bolt");
  EXPECT_EQ(bolt->attack->animationTrigger, "cast");
  EXPECT_TRUE(bolt->usableInMeleeRange);
  EXPECT_FALSE(bolt->usableInDistantRange);
  EXPECT_EQ(bolt->attack->attackDamageType, AttackDamageType::LIGHTNING);
  EXPECT_FLOAT_EQ(bolt->projectileSpeed, 12.0f);
  EXPECT_NE(bolt->attack, heal->attack);

  const auto* charge = shaman->GetComponent<EnemyChargeAction>();
  ASSERT_NE(charge, nullptr);
  EXPECT_EQ(charge->attack->damagePercentage, 150);
  EXPECT_EQ(charge->attack->hitType, HitEffectType::SLASH);
  EXPECT_EQ(charge->attack->attackType, AttackType::MELEE_ATTACK_SPECIAL);
  EXPECT_TRUE(charge->attack->interrupts);
  EXPECT_FLOAT_EQ(charge->minimumRefreshTime, EnemyAbilityBase::DEFAULT_REFRESH_TIME);
  // The enemy's own settings go on after the blocks.
  EXPECT_TRUE(shaman->GetComponent<EnemyAIController>()->canCharge);
}

// The clip events that follow a trigger: those of the states its transitions lead to, and of the
// states these run on into by exit time alone.
std::set<std::string> EventsAfterTrigger(const engine::AnimatorController& controller, const std::string& trigger) {
  auto fires = [&](const engine::AnimatorStateTransition& t) {
    for (const engine::AnimatorCondition& c : t.conditions)
      if (c.mode == engine::AnimatorConditionMode::If && c.parameter == trigger) return true;
    return false;
  };
  std::set<std::string> events;
  for (const engine::AnimatorControllerLayer& layer : controller.layers()) {
    std::vector<std::string> open;
    for (const auto& t : layer.anyStateTransitions)
      if (fires(t)) open.push_back(t.destination);
    for (const auto& state : layer.states)
      for (const auto& t : state.transitions)
        if (fires(t)) open.push_back(t.destination);
    std::set<std::string> seen;
    while (!open.empty()) {
      const std::string name = open.back();
      open.pop_back();
      const engine::AnimatorState* state = layer.FindState(name);
      if (!state || !seen.insert(name).second) continue;
      if (state->clip)
        for (const engine::AnimationEvent& e : state->clip->events()) events.insert(e.functionName);
      for (const auto& t : state->transitions)
        if (t.hasExitTime && t.conditions.empty()) open.push_back(t.destination);
    }
  }
  return events;
}

bool HasTrigger(const engine::AnimatorController& controller, const std::string& name) {
  for (const auto& p : controller.parameters())
    if (p.type == engine::AnimatorControllerParameterType::Trigger && p.name == name) return true;
  return false;
}

// Every ability of the templates that the decision logic may start waits for an event that the
// clip of its trigger fires (the shockwave, fired by another attack, for one any clip fires); a
// kind whose controller lacks its trigger is never started. The number of abilities checked.
int ExpectAbilitiesHearTheirEvents(const EnemyContent& content) {
  int checked = 0;
  for (const EnemyDefinition& def : content.Definitions()) {
    SCOPED_TRACE(def.name);
    const engine::AnimatorControllerPtr controller = CharacterAnimations::ForRuntime().controller(def.controller);
    if (!controller) {
      ADD_FAILURE() << "no controller " << def.controller;
      continue;
    }
    const engine::SceneObject& enemy = *def.object;
    for (const auto* wave : enemy.GetComponents<EnemyShockwaveAction>()) {
      bool fired = false;
      for (const auto& layer : controller->layers())
        for (const auto& state : layer.states)
          for (const auto& e : state.clip ? state.clip->events() : std::vector<engine::AnimationEvent>{})
            fired = fired || e.functionName == "ShootShockwave";
      EXPECT_TRUE(fired) << wave->attack->name << ": no clip fires its wave";
      ++checked;
    }
    auto expect = [&](const EnemyAbilityBase& ability, const std::string& trigger, const char* event) {
      if (!HasTrigger(*controller, trigger)) return;
      EXPECT_TRUE(EventsAfterTrigger(*controller, trigger).contains(event))
          << ability.attack->name << ": the clip of " << trigger << " never calls " << event;
      ++checked;
    };
    for (const auto* shot : enemy.GetComponents<EnemyShootProjectileAction>())
      if (!dynamic_cast<const EnemyShockwaveAction*>(shot)) expect(*shot, shot->attack->animationTrigger, "ShootProjectile");
    for (const auto* spell : enemy.GetComponents<EnemyShootSpellAction>())
      expect(*spell, spell->attack->animationTrigger, "ShootProjectile");
    for (const auto* cast : enemy.GetComponents<EnemyCastSpellAction>()) {
      if (dynamic_cast<const EnemyHealSpellAction*>(cast)) expect(*cast, cast->attack->animationTrigger, "HealSelf");
      else if (dynamic_cast<const ResurrectMinionAction*>(cast))
        expect(*cast, cast->attack->animationTrigger, "ResurrectMinion");
      else if (cast->spellTemplate) expect(*cast, cast->attack->animationTrigger, "ShootProjectile");
    }
    // A model with a charge wind-up lets its clip begin the rush.
    if (const auto* charge = enemy.GetComponent<EnemyChargeAction>())
      expect(*charge, enemy.GetComponent<CharacterModel>()->A__CHARGE_START, "StartCharge");
  }
  return checked;
}

TEST(EnemyContentAbilities, EveryAbilityOfTheGameWaitsForAnEventItsClipFires) {
  engine::Runtime rt;
  EXPECT_GE(ExpectAbilitiesHearTheirEvents(EnemyContent::ForRuntime()), 5);
  // The kinds the game's enemies do not carry yet, on the common monsters' controller.
  engine::testing::ScratchFolder folder;
  auto content = LoadText(folder,
                          "enemy Adept 65 normal\n"
                          "  model Enemy\n"
                          "  canCharge on\n"
                          "  ability heal\n    trigger Heal\n  end\n"
                          "  ability resurrect\n    trigger Raise\n  end\n"
                          "  ability cast\n    trigger Cast\n    projectile fireball\n  end\n"
                          "  ability charge\n  end\n");
  EXPECT_EQ(ExpectAbilitiesHearTheirEvents(*content), 4);
}

constexpr const char* kHall =
    "#########\n"
    "#.......#\n"
    "#.......#\n"
    "#########\n";

// A copy of the content's kind 0 on the cell, facing EAST, standing on its cell (no patrol).
EnemyCharacter& StandingCopy(EnemyLevel& level, const EnemyContent& content, const Cell* cell) {
  engine::SceneObject& copy =
      level.rt.Instantiate(*content.Template(EnemyId::GOBLIN_GREEN), CharacterLevel::At(cell), engine::Quat::Euler(0, 0, 0));
  copy.GetComponent<EnemyAIController>()->canPatrol = false;
  auto* enemy = copy.GetComponent<EnemyCharacter>();
  level.Frame();
  enemy->SetSpawnPosition(1);
  return *enemy;
}

// A charger on the common monsters' controller winds up first: the rush begins at its clip's
// StartCharge moment and runs up to the cell before the hero.
TEST(EnemyContentAbilities, AChargeBeginsAtTheEndOfItsWindUp) {
  EnemyLevel level("#########\n"
                   "#.......#\n"
                   "#########\n");
  engine::testing::ScratchFolder folder;
  auto content = LoadText(folder, "enemy Ogre 0 normal\n  model Enemy\n  canCharge on\n  ability charge\n  end\n");
  level.Hero(level.At(1, 5), 180.0f);
  EnemyCharacter* ogre = &StandingCopy(level, *content, level.At(1, 1));
  auto* charge = ogre->GetComponent<EnemyChargeAction>();
  ASSERT_TRUE(charge->IsPlayerBeyondMinimumDistance());
  charge->StartAction();
  EXPECT_TRUE(ogre->chargeRequested);
  EXPECT_FALSE(ogre->movementStarted) << "rushed before its wind-up";
  EXPECT_LE(charge->lastUsedTime, 0.0f);
  const float started = engine::Time::time();
  ASSERT_TRUE(level.RunUntil([&] { return ogre->movementStarted; }, 1.0f)) << "the wind-up never began the rush";
  EXPECT_NEAR(engine::Time::time() - started, 0.35f, 2 * kFrame);
  EXPECT_GT(charge->lastUsedTime, 0.0f) << "the refresh starts with the rush";
  ASSERT_TRUE(level.RunUntil([&] { return ogre->idle && !ogre->movementStarted; }, 5.0f));
  EXPECT_EQ(ogre->GetCellPosition(), level.At(1, 4));
}

// A healer on the common monsters' controller heals at its clip's HealSelf moment, not when the
// cast starts, and is idle again once the clip has played.
TEST(EnemyContentAbilities, AHealLandsAtItsClipsMoment) {
  EnemyLevel level(kHall);
  engine::testing::ScratchFolder folder;
  auto content = LoadText(folder, "enemy Adept 0 normal\n  model Enemy\n  ability heal\n    trigger Heal\n    damage 30\n  end\n");
  EnemyCharacter* adept = &StandingCopy(level, *content, level.At(1, 1));
  auto* heal = adept->GetComponent<EnemyHealSpellAction>();
  Health* health = adept->Stats()->HealthStat();
  ASSERT_TRUE(health);
  health->SetStatCurrentValue(health->StatValue() / 2);
  const std::int32_t wounded = adept->Stats()->CurrentHealth();
  ASSERT_TRUE(heal->CanUse(false));
  heal->StartAction();
  const float started = engine::Time::time();
  level.Run(0.4f);
  EXPECT_EQ(adept->Stats()->CurrentHealth(), wounded) << "healed before the clip's moment";
  ASSERT_TRUE(level.RunUntil([&] { return adept->Stats()->CurrentHealth() > wounded; }, 1.0f)) << "never healed";
  EXPECT_NEAR(engine::Time::time() - started, 0.55f, 2 * kFrame);
  EXPECT_TRUE(level.RunUntil([&] { return adept->idle && !adept->rangedAttackStarted; }, 1.0f));
}

TEST(EnemyContentAbilities, TheTrollsGroundWaveHitsEachCharacterInItsThreeCellsOnce) {
  EnemyLevel level(kHall);
  const engine::SceneObject* troll = EnemyContent::ForRuntime().Template(EnemyId::CAVE_TROLL);
  ASSERT_NE(troll, nullptr);
  ASSERT_NE(troll->GetComponent<EnemyShockwaveAction>(), nullptr);
  // The copy faces EAST along the hall's row from its first cell.
  engine::SceneObject& copy = level.rt.Instantiate(*troll, CharacterLevel::At(level.At(1, 1)), engine::Quat::Euler(0, 0, 0));
  // Its decisions stay out of it: only the wave hits.
  copy.GetComponent<EnemyAIController>()->SetEnabled(false);
  auto* wave = copy.GetComponent<EnemyShockwaveAction>();
  level.Frame();
  // The copy took its own zones, not the template's.
  for (engine::Collider* zone : {wave->forwardCollider1.Get(), wave->forwardCollider2.Get(), wave->forwardCollider3.Get()}) {
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->sceneObject().transform().parent(), &copy.transform());
  }
  StruckHero& near = AddStruckHero(level, "near", level.At(1, 2));
  StruckHero& far = AddStruckHero(level, "far", level.At(1, 4));
  StruckHero& late = AddStruckHero(level, "late", level.At(2, 6));
  StruckHero& tooLate = AddStruckHero(level, "tooLate", level.At(2, 7));
  level.Frame();

  const float fired = engine::Time::time();
  wave->ShootShockwave();
  level.RunUntil([&] { return engine::Time::time() - fired >= 0.9f; }, 2.0f);
  // A character stepping into an armed zone after the last one armed is still caught; one
  // stepping in once the wave has passed is not.
  ASSERT_TRUE(late.SetNewPosition(CharacterLevel::At(level.At(1, 3)), late.transform().rotation()));
  level.RunUntil([&] { return engine::Time::time() - fired >= 1.4f; }, 2.0f);
  ASSERT_TRUE(late.SetNewPosition(CharacterLevel::At(level.At(2, 3)), late.transform().rotation()));
  ASSERT_TRUE(tooLate.SetNewPosition(CharacterLevel::At(level.At(1, 3)), tooLate.transform().rotation()));
  level.Run(1.0f);

  ASSERT_EQ(near.hitTimes.size(), 1u) << "one hit per wave though the zone is swept every frame";
  EXPECT_NEAR(near.hitTimes[0] - fired, 0.1f, 0.05f);
  ASSERT_EQ(far.hitTimes.size(), 1u);
  EXPECT_NEAR(far.hitTimes[0] - fired, 0.6f, 0.05f);
  EXPECT_EQ(late.hitTimes.size(), 1u);
  EXPECT_TRUE(tooLate.hitTimes.empty()) << "the sweep ends 0.6 s after the last zone";
}

}  // namespace
}  // namespace game::test
