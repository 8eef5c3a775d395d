// The reactions of the damage entry to each result the health vital returns: the colour flash,
// the hit effect and where it shows, the sounds, the camera shakes and the block break, with a
// hero of each class and enemies built from their settings.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "combat/CustomAttack.h"
#include "engine/core/Log.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Renderer.h"
#include "foundation/AudioManager.h"
#include "stats/Health.h"
#include "stats/tests/StatTestScene.h"
#include "types/Layers.h"
#include "ui/screens/GuiManager.h"
#include "world/CustomCameraShaker.h"

namespace game::test {
namespace {

constexpr float kFrame = 0.02f;

enum class HeroClass { Warden, Mage };

// The hero at the origin facing north, a goblin in front of it facing it, each with a hit box.
struct Duel {
  StatScene scene;
  PlayerCharacter* hero = nullptr;
  EnemyCharacter* enemy = nullptr;
  AudioManager* audio = nullptr;
  GuiManager* gui = nullptr;
  engine::SceneObject* effectTemplate = nullptr;

  explicit Duel(HeroClass cls) {
    hero = cls == HeroClass::Mage ? static_cast<PlayerCharacter*>(&scene.AddHero<MageCharacter>())
                                  : static_cast<PlayerCharacter*>(&scene.AddHero<WardenCharacter>());
    hero->controller->basicAttack = std::make_shared<CustomAttack>();
    hero->controller->basicAttack->name = "Basic Attack";
    Body(*hero);
    enemy = &scene.AddEnemy("Goblin", 1000, [](EnemyCharacter& e, EnemyStats&) {
      e.transform().SetPosition({-2.0f, 0.0f, 0.0f});
      e.transform().SetEulerAngles({0.0f, 90.0f, 0.0f});  // south, toward the hero
    });
    Body(*enemy);
    enemy->model->renderers.emplace_back(&enemy->sceneObject().AddComponent<engine::MeshRenderer>());
    audio = &scene.rt.CreateObject("AudioManager").AddComponent<AudioManager>();
    effectTemplate = &scene.rt.CreateObject("RedSpark");
    effectTemplate->SetActive(false);
    // The scene's effect families are set before the owner starts and builds its pickers.
    engine::SceneObject& guiObject = scene.rt.CreateObject("GuiManager");
    guiObject.SetActive(false);
    gui = &guiObject.AddComponent<GuiManager>();
    gui->redEffects.emplace_back(effectTemplate);
    guiObject.SetActive(true);
    scene.rt.Step(kFrame);
  }
  void Body(CustomCharacter& c) {
    engine::SceneObject& body = scene.rt.CreateObject(c.name + " body");
    body.transform().SetParent(&c.transform(), false);
    body.SetLayer(engine::LayerMask::NameToLayer(Layers::HITBOX));
    body.AddComponent<engine::CapsuleCollider>(0.4f, 2.0f);
  }
  std::vector<std::string> Sounds() const { return audio->requestedSounds(); }
  int Shakes() const { return static_cast<int>(CustomCameraShaker::Shakes().size()); }
  std::shared_ptr<CustomAttack> Attack(AttackType type, HitEffectType effect = HitEffectType::RED) {
    auto attack = std::make_shared<CustomAttack>();
    attack->attackType = type;
    attack->attackDamageType = AttackDamageType::PHYSICAL;
    attack->hitType = effect;
    attack->damagePercentage = 100;
    return attack;
  }
  void Guard(bool absorb) {
    if (absorb) {
      hero->Stats()->AbsorbStat()->AddModifierBaseAdd(50.0f);
      hero->Stats()->AbsorbStat()->SetCurrentValueToMax();
    }
    hero->blockStarted = true;
    hero->blocking = true;
  }
};

bool Has(const std::vector<std::string>& list, const std::string& item) {
  return std::find(list.begin(), list.end(), item) != list.end();
}

struct ReactionRow {
  const char* name;
  HeroClass heroClass;
  bool onHero;  // the goblin strikes the hero; otherwise the hero strikes the goblin
  AttackType type;
  int amount;
  int critBonus;
  bool guard;
  bool absorb;
  bool twoHanded;
  AttackResult result;
  std::vector<std::string> sounds;
  std::vector<std::string> silent;
  int shakes;
  bool effect;
  bool flash;
  bool blockBreakTrigger;
};

TEST(DamageReactions, EachResultPlaysItsFlashEffectSoundsAndShakes) {
  using T = AttackType;
  using R = AttackResult;
  const ReactionRow rows[] = {
      {"a plain hit on the goblin", HeroClass::Warden, false, T::MELEE_ATTACK_PENETRATION, 10, 0, false, false, false,
       R::HIT, {"WEAPON_HIT"}, {"BLOCK", "PARRY"}, 0, true, true, false},
      // The health vital shakes the camera for a critical hit itself.
      {"a critical hit on the goblin", HeroClass::Warden, false, T::MELEE_ATTACK_PENETRATION, 10, 100, false, false,
       false, R::CRITICAL_HIT, {"WEAPON_HIT"}, {"BLOCK"}, 1, true, true, false},
      {"a killing blow on the goblin", HeroClass::Warden, false, T::MELEE_ATTACK_PENETRATION, 5000, 0, false, false,
       false, R::KILLING_BLOW, {"WEAPON_HIT"}, {"BLOCK"}, 0, true, true, false},
      {"a hit on the hero shakes the camera once for the effect", HeroClass::Warden, true,
       T::MELEE_ATTACK_PENETRATION, 10, 0, false, false, false, R::HIT, {"WEAPON_HIT"}, {"BLOCK"}, 1, true, true,
       false},
      // A block shows the health vital's own spark, not the entry's hit effect.
      {"a Warden's raised guard blocks", HeroClass::Warden, true, T::MELEE_ATTACK, 10, 0, true, true, false,
       R::BLOCKED, {"BLOCK"}, {"WEAPON_HIT", "ENERGY_SHIELD_HIT"}, 1, true, false, false},
      {"a Mage's guard is an energy shield", HeroClass::Mage, true, T::MELEE_ATTACK, 10, 0, true, true, false,
       R::BLOCKED, {"ENERGY_SHIELD_HIT"}, {"BLOCK"}, 1, true, false, false},
      {"a two-handed guard blocks a swing with its sound", HeroClass::Warden, true, T::MELEE_ATTACK, 10, 0, true, true,
       true, R::BLOCKED, {"BLOCK"}, {}, 1, true, false, false},
      {"a guard without absorb breaks", HeroClass::Warden, true, T::MELEE_ATTACK, 30, 0, true, false, false,
       R::BLOCK_BROKEN, {"BLOCK"}, {"ENERGY_SHIELD_BREAK"}, 2, true, true, true},
      {"a Mage's shield breaks", HeroClass::Mage, true, T::MELEE_ATTACK, 30, 0, true, false, false, R::BLOCK_BROKEN,
       {"ENERGY_SHIELD_BREAK"}, {"BLOCK"}, 2, true, true, true},
      {"a broken two-handed guard against a projectile sounds the weapon", HeroClass::Warden, true,
       T::RANGED_PROJECTILE, 30, 0, true, false, true, R::BLOCK_BROKEN, {"WEAPON_HIT"}, {"BLOCK"}, 2, true, true,
       true},
  };
  for (const ReactionRow& row : rows) {
    SCOPED_TRACE(row.name);
    Duel duel(row.heroClass);
    if (row.twoHanded) duel.hero->equipment->EquipItem(StatScene::Weapon(CustomSlotType::MAIN_WEAPON, true));
    if (row.guard) duel.Guard(row.absorb);
    CustomCharacter* attacker = row.onHero ? static_cast<CustomCharacter*>(duel.enemy) : duel.hero;
    CustomCharacter* target = row.onHero ? static_cast<CustomCharacter*>(duel.hero) : duel.enemy;
    target->model->S__CHARACTER_WOUND = "OUCH";
    auto attack = duel.Attack(row.type);
    const int shakes = duel.Shakes();
    const int flashes = target->model->colorHitSwitches();

    const AttackResult result = target->ReceiveDamage(attacker, static_cast<float>(row.amount), 0, row.critBonus > 0,
                                                      row.critBonus, row.type, AttackDamageType::PHYSICAL,
                                                      attack.get(), HitEffectType::RED);

    ASSERT_EQ(result, row.result);
    const std::vector<std::string> sounds = duel.Sounds();
    for (const std::string& s : row.sounds) EXPECT_TRUE(Has(sounds, s)) << s;
    for (const std::string& s : row.silent) EXPECT_FALSE(Has(sounds, s)) << s;
    // The wound cry: always after a critical hit and a broken guard, never after a kill or a block.
    if (row.result == R::CRITICAL_HIT || row.result == R::BLOCK_BROKEN) {
      EXPECT_TRUE(Has(sounds, "OUCH"));
    }
    if (row.result == R::KILLING_BLOW || row.result == R::BLOCKED) {
      EXPECT_FALSE(Has(sounds, "OUCH"));
    }
    EXPECT_EQ(duel.Shakes() - shakes, row.shakes);
    EXPECT_EQ(target->shownHitEffects().size(), row.effect ? 1u : 0u);
    EXPECT_EQ(target->model->colorHitSwitches() - flashes, row.flash ? 1 : 0);
    const std::vector<std::string>& triggers = target->model->firedTriggers();
    EXPECT_EQ(std::find(triggers.begin(), triggers.end(), target->model->A__BLOCK_BREAK) != triggers.end(),
              row.blockBreakTrigger);
  }
}

TEST(DamageReactions, TheHitEffectShowsWhereTheRayFromTheAttackerMeetsTheBody) {
  struct Row {
    const char* name;
    bool onHero;
  } rows[] = {{"on the goblin: pulled back toward the hero, on its own", false},
              {"on the hero facing the goblin: pushed forward, carried by the hero", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Duel duel(HeroClass::Warden);
    CustomCharacter* attacker = row.onHero ? static_cast<CustomCharacter*>(duel.enemy) : duel.hero;
    CustomCharacter* target = row.onHero ? static_cast<CustomCharacter*>(duel.hero) : duel.enemy;
    duel.effectTemplate->transform().SetLocalScale({1.0f, 1.0f, 1.0f});
    auto attack = duel.Attack(AttackType::MELEE_ATTACK_PENETRATION);
    target->ReceiveDamage(attacker, 10.0f, 0, false, 0, AttackType::MELEE_ATTACK_PENETRATION,
                          AttackDamageType::PHYSICAL, attack.get(), HitEffectType::RED);
    ASSERT_EQ(target->placedHitEffects().size(), 1u);
    engine::SceneObject* copy = target->placedHitEffects()[0].Get();
    ASSERT_NE(copy, nullptr);
    EXPECT_TRUE(copy->activeSelf());
    EXPECT_NEAR(copy->transform().localScale().x, 1.2f, 1e-5f);
    const engine::Vec3 at = copy->transform().position();
    // The ray runs along x at body height; it meets the capsule 0.4 from its axis.
    const float h = target->frostScript ? target->frostScript->transform().position().y : target->transform().position().y;
    // The ray runs along x at body height and meets the capsule 0.4 from its axis. The hero's
    // transform faces +z; the goblin's faces +x, toward the hero.
    if (row.onHero) {
      // From the goblin at x = -2 the ray meets the hero at x = -0.4; the two face each other, so
      // the effect moves 0.25 along the hero's forward and rides on the hero.
      EXPECT_EQ(copy->transform().parent(), &duel.hero->transform());
      EXPECT_NEAR(at.x, -0.4f, 1e-4f);
      EXPECT_NEAR(at.y, h, 1e-4f);
      EXPECT_NEAR(at.z, 0.25f, 1e-4f);
    } else {
      // From the hero at the origin the ray passes its own body and meets the goblin at x = -1.6;
      // the effect moves 0.25 back along the hero's forward, stands higher and has no parent.
      EXPECT_EQ(copy->transform().parent(), nullptr);
      EXPECT_NEAR(at.x, -1.6f, 1e-4f);
      EXPECT_NEAR(at.y, h + 0.2f, 1e-4f);
      EXPECT_NEAR(at.z, -0.25f, 1e-4f);
    }
  }
}

TEST(DamageReactions, NoEffectObjectOrNoAttackerMeansNoEffectShown) {
  Duel duel(HeroClass::Warden);
  duel.gui->redRandomList = {};
  auto attack = duel.Attack(AttackType::MELEE_ATTACK_PENETRATION);
  duel.enemy->ReceiveDamage(duel.hero, 10.0f, 0, false, 0, AttackType::MELEE_ATTACK_PENETRATION,
                            AttackDamageType::PHYSICAL, attack.get(), HitEffectType::RED);
  EXPECT_TRUE(duel.enemy->placedHitEffects().empty());
  auto& trap = duel.scene.rt.CreateObject("Spikes");
  duel.hero->ShowHitEffect(&trap.transform(), nullptr, nullptr, HitEffectType::RED);
  EXPECT_TRUE(duel.hero->placedHitEffects().empty());
}

}  // namespace
}  // namespace game::test
