/*
 * Wires the HUD read-outs to the hero and redraws them from live state. Start looks up the hero,
 * keeps pointers to the stats or components it needs and subscribes with the component itself as
 * owner; OnDestroy removes the subscriptions by that same owner. The stat, equipment and combo
 * handlers ignore the event's arguments and read the current values again, so a repeated event
 * does no harm. Energy changes and absorb rises pass through a tween runner whose steps write the
 * fill. The floor label subscribes to nothing and is set once, in Start.
 */
#include "ui/screens/hud/HudBars.h"

#include <string>
#include <utility>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/ClassControllers.h"
#include "combat/RangerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/ui/Text.h"
#include "items/PlayerEquipment.h"
#include "stats/Absorb.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"
#include "stats/Energy.h"
#include "ui/framework/UIProgressBar.h"

namespace game {

namespace {

// Fills the caller's reference on first use and leaves one that is already set alone. Returns null
// while there is no character manager or hero, so callers must check.
PlayerCharacter* FindHero(engine::Ref<PlayerCharacter>& player) {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  return player.Get();
}

void SetShown(engine::SceneObject* object, bool shown) {
  if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// A tween of the runner on real time, writing each value through `write`.
template <class Write>
void Tween(FloatTweenRunner& runner, float from, float to, float seconds, TweenEasing easing, Write write) {
  FloatTween tween;
  tween.m_StartFloat = from;
  tween.m_TargetFloat = to;
  tween.m_Duration = seconds;
  // Keeps the bars moving while game time is slowed or paused.
  tween.m_IgnoreTimeScale = true;
  tween.m_Easing = easing;
  tween.AddOnChangedCallback(write);
  runner.StartTween(tween);
}

}  // namespace

// ---- Energy ----

void UIEnergyBar::Start() {
  PlayerCharacter* hero = FindHero(player);
  CharacterStats* stats = hero ? hero->Stats() : nullptr;
  energy = stats ? stats->EnergyStat() : nullptr;
  // Passing `this` as owner is what lets OnDestroy take the handler off again; the lambda must not
  // outlive the component.
  if (energy) energy->OnCurrentValueChange.Add([this](RPGStat*) { OnEnergyChange(); }, this);
  // An enable before this point finds `energy` null and draws nothing, so the first fill is
  // written here.
  SetSolidFillToCurrentEnergy();
}

void UIEnergyBar::OnDestroy() {
  // The tween's callback captures this component, so it has to end before the component does.
  m_FloatTweenRunnerSolid.StopTween();
  // HeroEnergy gives null once the hero is gone, which keeps the raw `energy` pointer from being
  // followed after its owner.
  if (Energy* e = HeroEnergy()) e->OnCurrentValueChange.RemoveOwner(this);
}

void UIEnergyBar::StartSolidTweenToCurrentEnergy() {
  const Energy* e = HeroEnergy();
  const UIProgressBar* target = bar.Get();
  if (!e || !target) return;
  // The number is the real energy from the change on, not only from the tween's first step.
  if (engine::ui::Text* text = value.Get()) text->text = std::to_string(e->CurrentEnergy());
  const float from = target->fillAmount();
  Tween(m_FloatTweenRunnerSolid, from, e->CurrentEnergyPercent(), from * duration, Easing,
        [this](float v) { SetSolidFillAmount(v); });
}

void UIEnergyBar::SetSolidFillToCurrentEnergy() {
  const Energy* e = HeroEnergy();
  if (!e) return;
  // A tween left running would overwrite the fill set here on its next step.
  m_FloatTweenRunnerSolid.StopTween();
  SetSolidFillAmount(e->CurrentEnergyPercent());
}

void UIEnergyBar::SetFillAmount(UIProgressBar* target, float amount, bool updateText) {
  if (!target) return;
  target->SetFillAmount(amount);
  if (updateText)
    if (engine::ui::Text* text = value.Get(); text && HeroEnergy()) text->text = std::to_string(energy->CurrentEnergy());
  target->UpdateBarFill();
  target->ReloadFillAmount();
}

// ---- Absorb ----

void AbsorbBarScript::Start() {
  PlayerCharacter* hero = FindHero(player);
  CharacterStats* stats = hero ? hero->Stats() : nullptr;
  absorb = stats ? stats->AbsorbStat() : nullptr;
  if (absorb) absorb->OnCurrentValueChange.Add([this](RPGStat*) { OnAbsorbChange(); }, this);
  if (hero) hero->OnBlockStateChange.Add([this](CustomCharacter*) { OnBlockStateChange(); }, this);
  if (PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr) {
    // Kept separately so that OnDestroy can unsubscribe from the equipment without going through
    // the hero.
    equipment_ = gear;
    gear->OnEquipChange.Add([this](PlayerEquipment*, const EquipChangeEventArgs&) { OnEquipChange(); }, this);
  }
  OnAbsorbChange();
  ReloadBar();
}

void AbsorbBarScript::OnDestroy() {
  m_FloatTweenRunnerSolid.StopTween();
  if (Absorb* a = HeroAbsorb()) a->OnCurrentValueChange.RemoveOwner(this);
  if (PlayerCharacter* hero = player.Get()) hero->OnBlockStateChange.RemoveOwner(this);
  if (PlayerEquipment* gear = equipment_.Get()) gear->OnEquipChange.RemoveOwner(this);
}

// The bar holds the spent share, so the absorb fraction on display is read back as 1 - fill.
// Falling from 0.8 to 0.5, the fill is 0.2, `shown` is 0.8 and the new value is written at once as
// fill 0.5. Rising back to 0.8, `shown` is 0.5 and a tween runs. An equal value takes the direct
// branch, which still refreshes the number.
void AbsorbBarScript::OnAbsorbChange() {
  const Absorb* a = HeroAbsorb();
  UIProgressBar* target = bar.Get();
  if (a && target) {
    const float p = a->CurrentAbsorbPercent();
    const float shown = 1.0f - target->fillAmount();
    // A running rise is not stopped by a drop: it keeps writing until it ends.
    if (p > shown)
      Tween(m_FloatTweenRunnerSolid, shown, p, shown * duration, Easing,
            [this](float v) { SetFillAmount(bar.Get(), v, true); });
    else
      SetFillAmount(target, p, true);
  }
  ReloadBar();
}

void AbsorbBarScript::SetFillAmount(UIProgressBar* target, float amount, bool updateText) {
  if (!target) return;
  target->SetFillAmount(1.0f - amount);
  if (updateText)
    if (engine::ui::Text* text = value.Get(); text && HeroAbsorb()) text->text = std::to_string(absorb->CurrentAbsorb());
  target->UpdateBarFill();
  target->ReloadFillAmount();
}

void AbsorbBarScript::ReloadBar() {
  UIProgressBar* target = bar.Get();
  if (!target) return;
  const PlayerCharacter* hero = player.Get();
  const Absorb* a = HeroAbsorb();
  // A missing hero or stat counts as hidden, and a stat below 1 hides the bar whatever its current
  // value.
  SetShown(&target->sceneObject(), hero && hero->isAlive && a && !a->IsAtFullAbsorb() && a->StatValue() >= 1);
}

// ---- Melee combo ----

void MeleeComboScriptBase::Start() {
  if (PlayerCharacter* hero = FindHero(player)) {
    hero->OnMeleeComboPointChange.Add([this](PlayerCharacter*) { UpdateComboPoints(); }, this);
    hero->OnAttackPerformed.Add([this](Health*, const AttackPerformedEventArgs&) { UpdateComboPoints(); }, this);
    hero->OnStateChange.Add([this](CustomCharacter*) { UpdateComboPoints(); }, this);
  }
  UpdateComboPoints();
  // Set last, so that enables redraw only once the hero has been looked up and subscribed to.
  startWasCalled = true;
}

void MeleeComboScriptBase::OnDestroy() {
  if (PlayerCharacter* hero = player.Get()) {
    hero->OnMeleeComboPointChange.RemoveOwner(this);
    hero->OnAttackPerformed.RemoveOwner(this);
    hero->OnStateChange.RemoveOwner(this);
  }
}

// Not a pure read: out of combat it also clears the hero's own counter, so points left from one
// fight don't carry into the next.
int MeleeComboScriptBase::CurrentPoints() {
  PlayerCharacter* hero = player.Get();
  if (!hero) return 0;
  if (hero->inCombat) return hero->comboPoints;
  hero->comboPoints = 0;
  return 0;
}

void MeleeComboBarScript::UpdateComboPoints() {
  const float fill = comboPointFill * static_cast<float>(CurrentPoints());
  if (UIProgressBar* target = bar.Get()) {
    // At 0.5 per point, one point gives 0.5 and two give 1.0; a third would give 1.5, which is
    // drawn as empty rather than clamped to full.
    target->SetFillAmount(fill > 1.0f ? 0.0f : fill);
    target->UpdateBarFill();
  }
}

void MeleeComboPointScript::UpdateComboPoints() {
  const int points = CurrentPoints();
  // The first marker stays lit at two points; any count other than 1 or 2 leaves both dark.
  const float first = points == 1 || points == 2 ? 1.0f : 0.0f;
  const float second = points == 2 ? 1.0f : 0.0f;
  for (auto [marker, fill] : {std::pair{comboPoint1.Get(), first}, std::pair{comboPoint2.Get(), second}})
    if (marker) {
      marker->SetFillAmount(fill);
      marker->UpdateBarFill();
    }
}

// ---- Ranged power ----

void RangedPowerBarScript::Start() {
  bar = GetComponent<UIProgressBar>();
  if (!player && CharacterManager::IsInstanceSet())
    player = RangerCharacter::Of(CharacterManager::GetPlayerCharacter());
  RangerCharacter* ranger = player.Get();
  auto* controller = ranger ? RangerController::Of(ranger->Controller()) : nullptr;
  // Without a Ranger's controller nothing is subscribed and `controller_` stays empty, so
  // OnDestroy has nothing to undo.
  if (!controller) return;
  controller_ = controller;
  controller->OnRangedPowerChange.Add(
      [this](RangerController*) {
        // Only the drawing is refreshed here; this handler sets no fill amount.
        if (UIProgressBar* target = bar.Get()) target->UpdateBarFill();
      },
      this);
}

void RangedPowerBarScript::OnDestroy() {
  if (RangerController* controller = controller_.Get()) controller->OnRangedPowerChange.RemoveOwner(this);
}

// ---- Floor label ----

void LevelTextScript::Start() {
  engine::ui::Text* text = levelText.Get();
  engine::SceneObject* textObject = text ? &text->sceneObject() : nullptr;
  const LevelManager* levels = LevelManager::InstanceIfSet();
  if (!levels) return;
  // The city has no floor number, so this case returns before the floor is read.
  if (levels->currentLocation == CustomLocation::CITY) {
    SetShown(textObject, false);
    SetShown(cityImage.Get(), true);
    return;
  }
  const DungeonFloor floor = levels->currentFloor;
  if (floor != DungeonFloor::TUTORIAL) {
    // The enumerator's numeric value is the text shown, so renumbering DungeonFloor changes the
    // label.
    if (text) text->text = std::to_string(static_cast<int>(floor));
  } else {
    sceneObject().SetActive(false);
  }
  SetShown(cityImage.Get(), false);
  SetShown(textObject, true);
}

}  // namespace game
