#pragma once
// The floating numbers a character receives: damage (merging hits that land within a short window
// into one number with their critical marks) and healing. Each character owns its own numbers;
// an animator on each plays the rise-and-fade and writes the text at its moment.
#include <cstdint>
#include <limits>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"

namespace game {

class CustomCharacter;
class Health;
class PlayerCharacter;
struct DamageReceivedEventArgs;
struct HealingReceivedEventArgs;

class UIDamagePopUp : public engine::Component {
 public:
  // Hits this close after a started number (game time) add up into it.
  static constexpr float kMergeWindowSeconds = 0.3f;
  static constexpr float kDeathDisableSeconds = 3.0f;
  // #E51410FF, #806060FF and #11C011FF.
  static constexpr engine::Color kStrongColor{229 / 255.0f, 20 / 255.0f, 16 / 255.0f, 1.0f};
  static constexpr engine::Color kWeakColor{128 / 255.0f, 96 / 255.0f, 96 / 255.0f, 1.0f};
  static constexpr engine::Color kHealColor{17 / 255.0f, 192 / 255.0f, 17 / 255.0f, 1.0f};

  engine::Ref<engine::Animator> animator;
  engine::Ref<CustomCharacter> character;
  engine::Ref<engine::ui::Text> damageText;
  engine::Ref<PlayerCharacter> player;
  std::string damageReceived;
  bool criticalDamage = false;
  int criticalTier = 0;
  std::int32_t lastDamageReceived = 0;
  bool lastCriticalHitDone = false;
  int lastCriticalTier = 0;
  // No number started yet: the first hit always starts one.
  float lastBigHitTime = -std::numeric_limits<float>::infinity();

  // Writes the number with its critical marks (the animation calls it when the text appears).
  void SetDamageText();
  static int GetCriticalTier(float rolledCriticalHitModifier);
  void OnHit(const DamageReceivedEventArgs& args);
  void OnHeal(const HealingReceivedEventArgs* args);
  void UpdateUI();

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SetUp();
  void Unsubscribe();
  void SetHitColor(bool strong, bool weak);
  engine::Routine DisableAnimatorLater();
  Health* subscribed_ = nullptr;
  engine::Ref<engine::Component> subscribedOwner_;  // the stats holding the vital
  engine::EventToken hitToken_ = 0, healToken_ = 0;
  bool setUp_ = false;
};

// The healing number alone.
class UIHealingPopUp : public engine::Component {
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<CustomCharacter> character;
  engine::Ref<engine::ui::Text> healingText;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Health* subscribed_ = nullptr;
  engine::Ref<engine::Component> subscribedOwner_;  // the stats holding the vital
  engine::EventToken healToken_ = 0;
};

}  // namespace game
