// Ability blocks of the enemy templates (broken ones are among the content cases): each kind
// becomes its component with its settings, and a copy of the cave troll sends its ground wave
// through the three cells before it, hitting each character once.
#include <gtest/gtest.h>

#include <fstream>

#include "characters/CharacterAnimations.h"
#include "characters/CharacterBodyParts.h"
#include "combat/CustomAttack.h"
#include "enemies/EnemyAIController.h"
#include "enemies/EnemyAbilityComponents.h"
#include "enemies/EnemyContent.h"
#include "enemies/tests/EnemyTestLevel.h"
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

// A character that records the hits it takes; every hit lands.
class WaveTarget : public PlayerCharacter {
 public:
  std::vector<float> hitTimes;
  AttackResult ReceiveDamage(CustomCharacter*, float, std::int32_t, bool, std::int32_t, AttackType, AttackDamageType,
                             const CustomAttack*, HitEffectType) override {
    hitTimes.push_back(engine::Time::time());
    return AttackResult::HIT;
  }
};

constexpr const char* kHall =
    "#########\n"
    "#.......#\n"
    "#.......#\n"
    "#########\n";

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
  auto target = [&](const char* name, const Cell* cell) -> WaveTarget& {
    engine::SceneObject& o = level.rt.CreateObject(name);
    o.SetTag("Player");
    o.transform().SetPosition(CharacterLevel::At(cell));
    auto& t = o.AddComponent<WaveTarget>();
    t.name = name;
    t.model = &o.AddComponent<CharacterModel>();
    CharacterBodyParts::Add(o);
    level.registry->friendlyCharacters.emplace_back(&t);
    t.SetSpawnPosition(1);
    return t;
  };
  WaveTarget& near = target("near", level.At(1, 2));
  WaveTarget& far = target("far", level.At(1, 4));
  WaveTarget& late = target("late", level.At(2, 6));
  WaveTarget& tooLate = target("tooLate", level.At(2, 7));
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
