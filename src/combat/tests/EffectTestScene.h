#pragma once
// A small fight for the effect tests: the stat scene's hero and enemies, enemies with an enemy
// controller, and frame stepping in frames of 0.03 s on the manual clock (the slow segment then
// ticks every fifth frame).
#include <cmath>
#include <string>
#include <vector>

#include "characters/CharacterModel.h"
#include "combat/CustomEffect.h"
#include "enemies/EnemyAIController.h"
#include "stats/tests/StatTestScene.h"

namespace game::test {

// An enemy whose hits are only recorded, so tick amounts and times read plainly.
class RecordingEnemy : public EnemyCharacter {
 public:
  struct Received {
    float amount;
    std::int32_t bonus;
    AttackType type;
    AttackDamageType damageType;
    float time;
  };
  std::vector<Received> received;
  float durationModifier = 1.0f;

  AttackResult ReceiveDamage(CustomCharacter* /*attacker*/, float amount, std::int32_t bonus, bool /*canCrit*/,
                             std::int32_t /*critBonus*/, AttackType type, AttackDamageType damageType,
                             const CustomAttack* /*attack*/, HitEffectType /*hitEffectType*/) override {
    received.push_back({amount, bonus, type, damageType, engine::Time::time()});
    return AttackResult::HIT;
  }
  float DamageOverTimeDurationModifier() const override { return durationModifier; }
};

class EffectScene : public StatScene {
 public:
  // Not a divisor of one second, so wake-ups come a little after each full second.
  static constexpr float kFrame = 0.03f;

  // A hostile enemy with an enemy controller and an animator.
  template <class Enemy = EnemyCharacter>
  Enemy& AddFightingEnemy(const std::string& name, int health = 1000) {
    Enemy& enemy = AddEnemy<Enemy, EnemyAIController>(name, health);
    enemy.model->animator = &enemy.sceneObject().template AddComponent<engine::Animator>();
    return enemy;
  }

  void Frames(int n) { rt.StepFrames(n, kFrame); }
  // Steps whole frames until at least `seconds` of real time passed.
  void Seconds(float seconds) { rt.StepFrames(static_cast<int>(std::ceil(seconds / kFrame - 1e-4f)), kFrame); }
  void Pause() { rt.SetTimeScale(0.0f); }
  void Unpause() { rt.SetTimeScale(1.0f); }

  template <class T, class... Args>
  std::shared_ptr<T> Apply(Args&&... args) {
    auto effect = std::make_shared<T>(std::forward<Args>(args)...);
    effect->ApplyEffect();
    return effect;
  }

  static bool Lists(const CustomCharacter& character, const CustomEffect* effect) {
    for (const auto& e : character.Effects())
      if (e.get() == effect) return true;
    return false;
  }
};

}  // namespace game::test
