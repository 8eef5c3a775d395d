#pragma once
// The HUD's bars and floor label: each finds the hero when it starts, follows the hero's events
// and redraws only when one arrives. The energy bar tweens toward the current energy while its
// number already shows it; the absorb bar shows the spent part of the shield's absorb points
// (drops at once, regeneration animated) and hides while the shield is full; the combo bar and
// markers show the melee combo points in combat; the Ranger's power bar redraws on its event; the
// floor label names the floor, or shows the city image.
#include "engine/core/Component.h"
#include "types/TweenEasing.h"
#include "ui/framework/FloatTween.h"

namespace engine::ui {
class Text;
}

namespace game {

class Absorb;
class Energy;
class PlayerCharacter;
class PlayerEquipment;
class RangerCharacter;
class RangerController;
class UIProgressBar;

class UIEnergyBar : public engine::Component {
 public:
  engine::Ref<UIProgressBar> bar;
  engine::Ref<engine::ui::Text> value;  // optional
  engine::Ref<PlayerCharacter> player;
  float duration = 0.2f;  // seconds for a change across the whole bar
  // The hero's energy vital, owned by its statistics: read only while the hero lives.
  Energy* energy = nullptr;
  TweenEasing Easing = TweenEasing::Linear;
  FloatTweenRunner m_FloatTweenRunnerSolid;

  UIEnergyBar() { m_FloatTweenRunnerSolid.Init(this); }

  void OnEnergyChange() { StartSolidTweenToCurrentEnergy(); }
  // From the bar's fill to the current percent, over the fill times `duration`, on real time.
  void StartSolidTweenToCurrentEnergy();
  void SetSolidFillToCurrentEnergy();
  void SetSolidFillAmount(float amount) { SetFillAmount(bar.Get(), amount, true); }
  // The fill; the number shows the real current energy, not the tweened one.
  void SetFillAmount(UIProgressBar* target, float amount, bool updateText);

 protected:
  void Start() override;
  void OnEnable() override { SetSolidFillToCurrentEnergy(); }
  void OnDestroy() override;

 private:
  Energy* HeroEnergy() const { return player ? energy : nullptr; }
};

class AbsorbBarScript : public engine::Component {
 public:
  engine::Ref<UIProgressBar> bar;
  engine::Ref<engine::ui::Text> value;  // optional
  engine::Ref<PlayerCharacter> player;
  float duration = 1.0f;
  Absorb* absorb = nullptr;  // the hero's absorb vital, read only while the hero lives
  TweenEasing Easing = TweenEasing::InOutQuint;
  FloatTweenRunner m_FloatTweenRunnerSolid;

  AbsorbBarScript() { m_FloatTweenRunnerSolid.Init(this); }

  // Rises of the absorb are tweened, drops written at once; then the visibility rule.
  void OnAbsorbChange();
  void OnEquipChange() { OnAbsorbChange(); }
  void OnBlockStateChange() { ReloadBar(); }
  // The bar is filled by the spent share: 1 - the absorb fraction `amount`.
  void SetFillAmount(UIProgressBar* target, float amount, bool updateText);
  // Shown exactly while the hero lives and a shield with points is not full.
  void ReloadBar();

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  Absorb* HeroAbsorb() const { return player ? absorb : nullptr; }
  engine::Ref<PlayerEquipment> equipment_;
};

// The shared follow-up of the two combo read-outs: the hero's combo, attack and state events, and
// every enable once started.
class MeleeComboScriptBase : public engine::Component {
 public:
  engine::Ref<PlayerCharacter> player;
  bool startWasCalled = false;

  virtual void UpdateComboPoints() = 0;

 protected:
  void Start() override;
  void OnEnable() override {
    if (startWasCalled) UpdateComboPoints();
  }
  void OnDestroy() override;
  // The hero's combo points in combat; out of combat they are reset and 0.
  int CurrentPoints();
};

class MeleeComboBarScript : public MeleeComboScriptBase {
 public:
  engine::Ref<UIProgressBar> bar;
  float comboPointFill = 0.5f;  // fill per combo point
  void UpdateComboPoints() override;
};

class MeleeComboPointScript : public MeleeComboScriptBase {
 public:
  engine::Ref<UIProgressBar> comboPoint1, comboPoint2;
  void UpdateComboPoints() override;
};

class RangedPowerBarScript : public engine::Component {
 public:
  engine::Ref<UIProgressBar> bar;  // the one on its own object
  engine::Ref<RangerCharacter> player;

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  engine::Ref<RangerController> controller_;
};

class LevelTextScript : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> levelText;
  engine::Ref<engine::SceneObject> cityImage;

 protected:
  void Start() override;
};

}  // namespace game
