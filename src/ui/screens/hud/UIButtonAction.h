#pragma once
// A skill button of the HUD, one per slot (1 to 5 the skill slots, 6 the healing potion). It is
// the only road by which a skill is used: the hero's input wrapper asks it before queueing a
// press, and the hero controller calls Perform, which starts the skill and puts it on cooldown.
// Each frame it runs its skill's cooldown clock (play time, standing still while paused) and the
// countdown label, decides whether the button is interactable and whether the coloured icon
// layer shows, and fills that layer from the bottom by the energy there is for the skill's cost.
#include <cstdint>

#include "combat/CustomSkill.h"
#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "types/TweenEasing.h"
#include "ui/framework/FloatTween.h"

namespace engine {
class Animator;
}

namespace engine::ui {
class Button;
class Image;
class Text;
}

namespace game {

class Energy;
class PlayerCharacter;
class PlayerController;
class PlayerControls;
class PlayerSkills;

class UIButtonAction : public engine::Component {
 public:
  engine::Ref<CustomSkill> skill;
  // 1 to 5: a skill slot; 6: the healing potion.
  std::int32_t slot = 1;
  // The pressable control; its object is hidden while the slot holds nothing to show.
  engine::Ref<engine::ui::Button> button;
  // The grey full icon, and the coloured icon that fills from the bottom by the energy there is;
  // the coloured one is hidden while the skill cannot be used.
  engine::Ref<engine::ui::Image> skillImageGrayScale, skillImage;
  // Trigger "Activate" when the button becomes interactable.
  engine::Ref<engine::Animator> skillReadyAnimator;
  // The cooldown countdown; empty while not reloading.
  engine::Ref<engine::ui::Text> buttonText;
  float tweenDurationUp = 0.2f;
  float tweenDurationDown = 0.2f;
  TweenEasing Easing = TweenEasing::Linear;
  // Runs the fill tween on this component, on real time.
  FloatTweenRunner m_FloatTweenRunnerSolid;
  engine::Ref<PlayerCharacter> player;
  // The hero's energy vital, owned by its statistics: read only while the hero lives.
  Energy* energyStat = nullptr;
  // False in the city: the button stays off for the whole level.
  bool locationEnabled = true;
  bool initialized = false;
  // Countdown to the next re-evaluation of a skill with an interaction refresh time.
  float timeToUpdate = 0.0f;
  // The last whole number written into the countdown; -1 none.
  std::int32_t lastCooldownNumberShown = -1;
  // Set only while Perform is starting the skill.
  bool actionStarted = false;

  bool HasSkill() const { return skill.Get() != nullptr; }
  // The button's object is shown.
  bool ButtonShown() const;
  // The widget is enabled and its interactable flag is set.
  bool WidgetReady() const;

  // ---- What the input wrapper and the hero controller ask ----
  bool ButtonUsable() const;
  // A press may wait in the attack queue: a learned skill in a slot (reloading does not matter).
  bool CanQueuePress() const;
  bool IsWaitingForReadiness() const;
  // Ready now: not reloading and the widget interactable.
  bool CanPerformSoon() const;
  bool CanPeformIfIdle() const;
  // A skill that needs an idle hero gets one; none of the restricted skills during a whirlwind
  // grid step.
  bool IsIdleOrNotRequired() const;
  bool StartCondition() const { return CanPeformIfIdle() && IsIdleOrNotRequired(); }
  // The hero wears what the skill asks for: any one of its weapon or shield requirements, or none
  // when it asks for nothing; a Warden who may use the skill unarmed meets them all.
  bool EquipmentRequirementsMet() const;
  // Starts the skill; a started skill with a cooldown goes on cooldown. True when it tried, even
  // when the start was refused (a queued press is spent either way); false when it may not try.
  bool Perform();

  // One-time set-up, retried each frame until the hero is there.
  void Init();
  // The slot's skill anew, then the usability decision. The reload flag has no effect.
  void UpdateButton(bool reload = false);
  void UpdateButtonOnPointSpent() { UpdateButton(false); }
  // Re-dresses the button for a new skill.
  void ResetButton();
  void ReloadButtonInteractable();
  // ---- The energy fill of the coloured layer ----
  void StartSolidTweenToEnergyRequired();
  void StartSolidTween(float targetFloat, float duration);
  void SetSolidFillAmount(float amount);

  // ---- Press handlers bound to the widget's press and release ----
  void StartPressSlot1();
  void StartPressSlot2();
  void StartPressSlot3();
  void StartPressSlot4();
  void StartPressSlot5();
  void EndPressSlot1();
  void EndPressSlot2();
  void EndPressSlot3();
  void EndPressSlot4();
  void EndPressSlot5();
  void StartPressHealing();
  void EndPressHealing();

  static constexpr const char* READY_TRIGGER = "Activate";

 protected:
  void Start() override { Init(); }
  void Update() override;
  void OnDestroy() override;

 private:
  // The cooldown clock and its label.
  void TickCooldown(CustomSkill& s);
  void ReleaseHeldPress();
  PlayerCharacter* Hero() const;
  PlayerController* HeroController() const;
  PlayerControls* Controls() const;
  Energy* HeroEnergy() const { return player ? energyStat : nullptr; }
  void LogPerform(const char* head) const;
  engine::Ref<PlayerSkills> tree;  // whose events this button follows
  float solidTweenTarget_ = -1.0f;  // where the running fill tween goes
};

}  // namespace game
