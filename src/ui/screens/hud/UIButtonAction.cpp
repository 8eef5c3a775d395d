/*
 * Drives one skill button from the hero's skill tree. Init finds the hero and hooks a refresh to
 * its skill, energy, health, equipment and transformation events; Update retries Init, then
 * advances the cooldown clock and decides anew whether the button is usable. The input side
 * queries the Can... and Is... checks and calls Perform, which hands the skill over and starts its
 * cooldown. Those checks read the widget's interactable flag that ReloadButtonInteractable wrote,
 * so a press is judged by the latest refresh. OnDestroy takes back the handlers Init added.
 */
#include "ui/screens/hud/UIButtonAction.h"

#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAction.h"
#include "combat/PlayerSkills.h"
#include "combat/WardenCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "session/GameManager.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/Health.h"

namespace game {

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

// An empty string counts as blank too, since the search finds nothing in it.
bool IsBlank(const std::string& text) { return text.find_first_not_of(" \t\r\n") == std::string::npos; }

// The charge under scheme eight is offered only while it is possible, not only while ready.
bool IsFreeCharge(const CustomSkill& s, const PlayerCharacter* hero) {
  return s.id == Skill::WARDEN__CHARGE && CustomUtils::IsFreeMovement(hero);
}

}  // namespace

bool UIButtonAction::ButtonShown() const {
  const engine::ui::Button* widget = button.Get();
  return widget && widget->sceneObject().activeSelf();
}

bool UIButtonAction::WidgetReady() const {
  const engine::ui::Button* widget = button.Get();
  return widget && widget->enabled() && widget->interactable;
}

// HasSkill has to stand before the last test, which dereferences the skill.
bool UIButtonAction::ButtonUsable() const { return WidgetReady() && HasSkill() && !skill->reloadingInProgress; }

// Leaves out the interactable flag and the cooldown on purpose of queueing: a press may wait while
// the button is still greyed. A slot of -1 marks a skill that sits in no slot.
bool UIButtonAction::CanQueuePress() const {
  const CustomSkill* s = skill.Get();
  const engine::ui::Button* widget = button.Get();
  return locationEnabled && s && widget && widget->enabled() && s->unlocked && s->slot != -1;
}

bool UIButtonAction::IsWaitingForReadiness() const { return CanQueuePress() && !skill->reloadingInProgress; }

bool UIButtonAction::CanPerformSoon() const {
  const CustomSkill* s = skill.Get();
  return locationEnabled && s && !s->reloadingInProgress && s->unlocked && s->slot != -1 && WidgetReady();
}

// CanPerformSoon goes first because it also proves that there is a skill to ask.
bool UIButtonAction::CanPeformIfIdle() const { return CanPerformSoon() && skill->SkillPossible(); }

// Without a hero, a skill that needs idleness is refused and one that doesn't passes.
bool UIButtonAction::IsIdleOrNotRequired() const {
  const CustomSkill* s = skill.Get();
  const PlayerCharacter* hero = Hero();
  if (!s) return false;
  const PlayerController* controller = hero ? hero->Controller() : nullptr;
  // During a whirlwind grid step the hero's idle flag isn't enough: skills that need idleness,
  // skills that forbid movement and the Warden's charge are refused even if the hero reads as
  // idle.
  if (controller && controller->WhirlwindGridStepActive() &&
      (s->idleRequired || !s->movementPossible || s->id == Skill::WARDEN__CHARGE))
    return false;
  return !s->idleRequired || (hero && hero->idle);
}

// Checked from ReloadButtonInteractable, so a failed requirement reaches Perform as a button that
// is not interactable.
bool UIButtonAction::EquipmentRequirementsMet() const {
  const CustomSkill* s = skill.Get();
  if (!s) return false;
  if (!s->requiresMeleeWeapon && !s->requiresTwoHandedMeleeWeapon && !s->requiresRangedWeapon && !s->requiresShield)
    return true;
  const PlayerCharacter* hero = Hero();
  if (!hero) return false;
  if (const auto* warden = WardenCharacter::Of(hero); warden && warden->CanUseUnarmedSkill(s->id))
    return true;
  const PlayerEquipment* gear = hero->equipment.Get();
  if (!gear) return false;
  const bool twoHanded = hero->IsMainWeaponTwoHanded();
  // The requirements are alternatives, not a sum: a skill flagged for both a melee weapon and a
  // shield passes with the shield alone. The plain melee flag means a one-handed weapon, so a
  // two-handed main weapon satisfies only the two-handed flag.
  return (s->requiresRangedWeapon && gear->rangedWeapon) || (s->requiresMeleeWeapon && gear->mainWeapon && !twoHanded) ||
         (s->requiresTwoHandedMeleeWeapon && gear->mainWeapon && twoHanded) || (s->requiresShield && gear->offHand);
}

// Returns before building the string, so nothing is assembled when info logging is off.
void UIButtonAction::LogPerform(const char* head) const {
  if (!engine::Log::IsWritten(engine::LogLevel::Info)) return;
  const PlayerCharacter* hero = Hero();
  const engine::ui::Button* widget = button.Get();
  engine::Log::Info(std::string(head) + TrueFalse(hero && hero->idle) + " required: " +
                    TrueFalse(skill && skill->idleRequired) + " gameobject: " +
                    (widget ? widget->sceneObject().GetName() : std::string()) +
                    " IsIdleOrNotRequired(): " + TrueFalse(IsIdleOrNotRequired()));
}

// Every refusal comes before actionStarted is set and leaves the hero and the skill as they were,
// so a false result has no side effect beyond a log line.
bool UIButtonAction::Perform() {
  const PlayerControls* controls = Controls();
  if (actionStarted || (controls && controls->attackPressDisableUntilNoAttack)) return false;
  if (!CanPeformIfIdle() || !IsIdleOrNotRequired()) return false;
  LogPerform("IsIdleOrNotRequired condition went trough ");
  CustomSkill* s = skill.Get();
  if (!s->action) return false;
  PlayerCharacter* hero = Hero();
  // Blocks a nested Perform while the skill's start code runs. It must be cleared on each way out
  // below, or this button would refuse from then on.
  actionStarted = true;
  // Idleness is taken before the start, so the skill's own start code already sees a busy hero.
  if (s->idleRequired && hero) hero->SetIdle(false);
  LogPerform("Start Action ");
  PlayerSkills* skills = hero ? hero->skills.Get() : nullptr;
  // The hero's skill component is the normal route; the action is started directly only when there
  // is no such component.
  const bool started = skills ? skills->StartSkillAction(s) : s->action->StartAction();
  if (started) {
    // A skill without a cooldown skips this and stays ready. Only a successful start gets here, so
    // a refused one costs no cooldown.
    if (s->CooldownAmount() > 0.0f) s->SetOnCooldown();
  } else if (s->idleRequired && hero) {
    // A refused start gives the hero back its idleness.
    hero->SetIdle(true);
  }
  if (engine::Log::IsWritten(engine::LogLevel::Info)) {
    const engine::ui::Button* widget = button.Get();
    engine::Log::Info(std::string("PerformAction ended ") + TrueFalse(hero && hero->idle) +
                      " gameobject: " + (widget ? widget->sceneObject().GetName() : std::string()));
  }
  actionStarted = false;
  return true;
}

// Runs from Start and from each Update until it succeeds. No handler is added before the last
// early return, so the retries can't subscribe twice.
void UIButtonAction::Init() {
  if (initialized) return;
  PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  PlayerSkills* skills = hero ? hero->skills.Get() : nullptr;
  // Without the hero and its tree there is nothing to follow yet: the next frame tries again.
  if (!skills) return;
  player = hero;
  tree = skills;
  // Takes any arguments, so one handler fits events with different signatures. It is added with
  // this object as owner, which is the key OnDestroy removes it by.
  auto refresh = [this](auto&&...) { UpdateButton(false); };
  if (GameManager::IsInstanceSet()) GameManager::Instance().onLoadGame.Add(refresh, this);
  hero->OnPlayerTransformationStart.Add(refresh, this);
  hero->OnPlayerTransformationEnd.Add(refresh, this);
  skills->OnSkillSelected.Add(refresh, this);
  if (CharacterStats* stats = hero->Stats()) {
    if (Health* health = stats->HealthStat()) health->OnCurrentValueChange.Add(refresh, this);
    if (Energy* energy = stats->EnergyStat()) {
      energy->OnCurrentValueChange.Add(refresh, this);
      // Kept as a raw pointer; read it through HeroEnergy, which returns null once the hero
      // reference is empty.
      energyStat = energy;
    }
  }
  // Has to come before the UpdateButton call below, which may already start a fill tween.
  m_FloatTweenRunnerSolid.Init(this);
  if (PlayerEquipment* gear = hero->equipment.Get()) gear->OnEquipChange.Add(refresh, this);
  skills->OnSkillPointSpent.Add([this](PlayerSkills*) { UpdateButtonOnPointSpent(); }, this);
  if (engine::Animator* animator = skillReadyAnimator.Get()) animator->keepAnimatorStateOnDisable = true;
  if (slot == 6) skill = skills->skill5;
  // Set before the first refresh, so that refresh already leaves the button unusable in the city.
  if (LevelManager::InCity()) locationEnabled = false;
  UpdateButton(false);
  initialized = true;
}

// Re-dresses the button only when a different skill arrives. Energy and health events come through
// here as well, and resetting on each of them would wipe a running countdown label.
void UIButtonAction::UpdateButton(bool /*reload*/) {
  const PlayerSkills* skills = tree.Get();
  CustomSkill* selected = skills ? skills->GetSelectedSkill(slot) : nullptr;
  if (selected && selected != skill.Get()) {
    skill = selected;
    ResetButton();
  } else {
    skill = selected;
  }
  CustomSkill* s = skill.Get();
  if (engine::ui::Button* widget = button.Get()) {
    const bool shown = s && s->ShowIcon() && s->slot != -1;
    if (widget->sceneObject().activeSelf() != shown) widget->sceneObject().SetActive(shown);
  }
  // Must follow the visibility change, since a hidden button is decided to be unusable.
  ReloadButtonInteractable();
}

void UIButtonAction::ResetButton() {
  if (engine::ui::Text* text = buttonText.Get()) text->text.clear();
  // Forces the next cooldown tick to write its number, even if it is higher than the one the
  // previous skill showed.
  lastCooldownNumberShown = -1;
  const CustomSkill* s = skill.Get();
  if (!s) return;
  // Keeps the present sprite if its name already matches the skill's icon; otherwise makes a new
  // one that carries just the icon name, with no texture and an empty rectangle.
  auto iconSprite = [&](const engine::SpritePtr& current) {
    return current && current->GetName() == s->icon ? current
                                                    : std::make_shared<engine::Sprite>(s->icon, nullptr, engine::Rect{});
  };
  if (engine::ui::Image* grey = skillImageGrayScale.Get()) {
    grey->sprite = iconSprite(grey->sprite);
    grey->type = engine::ui::Image::Type::Simple;
  }
  if (engine::ui::Image* coloured = skillImage.Get()) {
    coloured->sprite = iconSprite(coloured->sprite);
    // Fill settings are written only on the first change to Filled. The fill amount itself is left
    // alone here and belongs to the energy tween.
    if (coloured->type != engine::ui::Image::Type::Filled) {
      coloured->type = engine::ui::Image::Type::Filled;
      coloured->fillMethod = engine::ui::Image::FillMethod::Vertical;
      coloured->fillOrigin = engine::ui::Image::OriginVertical::Bottom;
    }
  }
}

// Elapsed time counts up towards the cooldown amount, which is read afresh each frame, so a
// changed amount takes effect at once.
void UIButtonAction::TickCooldown(CustomSkill& s) {
  engine::ui::Text* text = buttonText.Get();
  const float amount = s.CooldownAmount();
  // Tested before the pause check, so a cooldown that has run out is cleared even while the game
  // is paused.
  if (s.elapsedCooldownTime >= amount) {
    if (text) text->text.clear();
    lastCooldownNumberShown = -1;
    s.ResetCooldown();
    return;
  }
  if (GameManager::IsGamePaused()) return;
  // Truncated toward zero, so the label shows the whole seconds left rounded up and only ever
  // counts down.
  const auto n = static_cast<std::int32_t>(amount - s.elapsedCooldownTime);
  // With a 5 second cooldown and 1.2 elapsed, 3.8 remain, n is 3 and the label reads "4"; with 0.4
  // remaining, n is 0 and it reads "1". Text is written only when n drops, not every frame.
  if (lastCooldownNumberShown == -1 || n < lastCooldownNumberShown) {
    lastCooldownNumberShown = n;
    if (text) text->text = n + 1 >= 1 && s.reloadingInProgress ? std::to_string(n + 1) : std::string();
  }
  s.elapsedCooldownTime += engine::Time::deltaTime();
}

// The cooldown is ticked before the decision, so a skill whose cooldown ends in this frame is
// judged as ready in the same frame.
void UIButtonAction::Update() {
  Init();
  // In the city everything below is skipped, the cooldown clock included.
  if (!locationEnabled) return;
  CustomSkill* s = skill.Get();
  if (s && s->reloadingInProgress) {
    TickCooldown(*s);
  } else if (s) {
    if (engine::ui::Text* text = buttonText.Get(); text && !IsBlank(text->text)) text->text.clear();
  }
  ReloadButtonInteractable();
  // A button hidden while pressed may not get its release, which would leave the slot's held flag
  // set.
  if (!ButtonShown()) ReleaseHeldPress();
}

// Works out two separate answers, whether the button can be pressed and whether the coloured layer
// is hidden. Later steps override earlier ones: base rule, refresh instant, then gear and
// visibility. The widget is touched only at the end.
void UIButtonAction::ReloadButtonInteractable() {
  CustomSkill* s = skill.Get();
  engine::ui::Button* widget = button.Get();
  const PlayerCharacter* hero = Hero();
  const bool before = widget && widget->interactable;
  bool usable = false;
  bool greyed = true;
  const bool freeCharge = s && IsFreeCharge(*s, hero);
  if (s && locationEnabled) {
    if (s->reloadingInProgress) {
      usable = false;
      greyed = true;
    } else if (freeCharge) {
      usable = s->SkillPossible();  // energy included
      greyed = !usable;
    } else {
      // Without a refresh time energy alone decides. With one, the button turns on as soon as the
      // skill is possible and then holds its previous state, so a brief impossibility doesn't make
      // it flicker; lack of energy still turns it off at once.
      usable = (s->buttonInteractionRefreshTime == 0.0f || s->SkillPossible() || before) && s->HasEnoughEnergyToUse();
      // Stays coloured even when energy is short, so that the partial fill remains visible.
      greyed = false;
    }
  }
  // A skill with a refresh time loses its button only at the next refresh instant, and those
  // wait while the hero is busy for it.
  if (s && !freeCharge && s->buttonInteractionRefreshTime != 0.0f) {
    const bool busy = hero && ((s->idleRequired && !hero->idle) || (!s->movementPossible && hero->movementStarted));
    // The timer also runs down while the hero is busy and may pass below zero; the check then
    // happens on the first call with the hero free. With a refresh time of 0.5 and steps of 0.25,
    // two calls bring it to 0 and the third re-evaluates.
    if (timeToUpdate > 0.0f || busy) {
      timeToUpdate -= engine::Time::deltaTime();
    } else {
      timeToUpdate = s->buttonInteractionRefreshTime;
      usable = locationEnabled && !s->reloadingInProgress && s->SkillPossible();
    }
  }
  if (s && ButtonShown()) {
    const bool asksForGear =
        s->requiresMeleeWeapon || s->requiresTwoHandedMeleeWeapon || s->requiresRangedWeapon || s->requiresShield;
    if (asksForGear && !EquipmentRequirementsMet()) {
      usable = false;
      greyed = true;
    }
  } else {
    usable = false;
    greyed = true;
  }
  // Only a change from unusable to usable fires the ready animation. A change made during a pause
  // is applied without it, and it isn't made up for later.
  if (widget && usable != widget->interactable) {
    widget->interactable = usable;
    if (usable && !GameManager::IsGamePaused())
      if (engine::Animator* animator = skillReadyAnimator.Get()) animator->SetTrigger(READY_TRIGGER);
  }
  if (!s) return;
  // The layer should be shown exactly when not greyed, so equal values mean it is in the wrong
  // state and has to be flipped.
  if (engine::ui::Image* coloured = skillImage.Get())
    if (coloured->sceneObject().activeSelf() == greyed) coloured->sceneObject().SetActive(!greyed);
  // Skills costing less than 1 energy start no tween here.
  if (s->energyRequired >= 1) StartSolidTweenToEnergyRequired();
}

// Aims the fill at the share of the cost the hero can pay, or at full when there is no hero energy
// to ask.
void UIButtonAction::StartSolidTweenToEnergyRequired() {
  const CustomSkill* s = skill.Get();
  const engine::ui::Image* coloured = skillImage.Get();
  const Energy* energy = HeroEnergy();
  if (!s || !coloured) return;
  const float target = energy ? energy->EnoughEnergyPercent(s->energyRequired) : 1.0f;
  // The decision runs every frame: a tween already on its way to this target goes on, or it
  // would start over each frame and never arrive.
  if (target == solidTweenTarget_ && m_FloatTweenRunnerSolid.IsRunning()) return;
  // A changed target replaces the running tween and goes on from the current fill. When the fill
  // is already at the target, neither branch runs.
  if (target < coloured->fillAmount) StartSolidTween(target, tweenDurationDown);
  else if (target > coloured->fillAmount) StartSolidTween(target, tweenDurationUp);
}

// Starts from the fill now on screen, so replacing a tween midway causes no jump.
void UIButtonAction::StartSolidTween(float targetFloat, float duration) {
  const engine::ui::Image* coloured = skillImage.Get();
  if (!coloured) return;
  FloatTween tween;
  tween.m_StartFloat = coloured->fillAmount;
  tween.m_TargetFloat = targetFloat;
  tween.m_Duration = duration;
  tween.m_IgnoreTimeScale = true;
  tween.m_Easing = Easing;
  tween.AddOnChangedCallback([this](float amount) { SetSolidFillAmount(amount); });
  // Remembered for the check in StartSolidTweenToEnergyRequired, which compares it exactly with
  // the next computed target.
  solidTweenTarget_ = targetFloat;
  m_FloatTweenRunnerSolid.StartTween(tween);
}

void UIButtonAction::SetSolidFillAmount(float amount) {
  if (engine::ui::Image* coloured = skillImage.Get()) coloured->fillAmount = amount;
}

// The fallback serves calls made before Init has stored the hero; it doesn't store what it finds.
PlayerCharacter* UIButtonAction::Hero() const {
  if (PlayerCharacter* hero = player.Get()) return hero;
  return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
}

PlayerController* UIButtonAction::HeroController() const {
  const PlayerCharacter* hero = Hero();
  return hero ? hero->Controller() : nullptr;
}

PlayerControls* UIButtonAction::Controls() const {
  const PlayerController* controller = HeroController();
  return controller ? controller->controls.Get() : nullptr;
}

// Slots 1 to 5 go through the setters of the controls, while healing clears its flag directly. Any
// other slot number does nothing.
void UIButtonAction::ReleaseHeldPress() {
  PlayerControls* controls = Controls();
  if (!controls) return;
  switch (slot) {
    case 1: controls->SetSlot1SkillUIButtonPressed(false); break;
    case 2: controls->SetSlot2SkillUIButtonPressed(false); break;
    case 3: controls->SetSlot3SkillUIButtonPressed(false); break;
    case 4: controls->SetSlot4SkillUIButtonPressed(false); break;
    case 5: controls->SetSlot5SkillUIButtonPressed(false); break;
    case 6: controls->healingUIButtonPressed = false; break;
    default: break;
  }
}

// Each only sets or clears the held flag of its slot in the input wrapper.
void UIButtonAction::StartPressSlot1() {
  if (PlayerController* c = HeroController()) c->Slot1SkillAttackUIButtonDown();
}
void UIButtonAction::StartPressSlot2() {
  if (PlayerController* c = HeroController()) c->Slot2SkillAttackUIButtonDown();
}
void UIButtonAction::StartPressSlot3() {
  if (PlayerController* c = HeroController()) c->Slot3SkillAttackUIButtonDown();
}
void UIButtonAction::StartPressSlot4() {
  if (PlayerController* c = HeroController()) c->Slot4SkillAttackUIButtonDown();
}
void UIButtonAction::StartPressSlot5() {
  if (PlayerController* c = HeroController()) c->Slot5SkillAttackUIButtonDown();
}
void UIButtonAction::EndPressSlot1() {
  if (PlayerController* c = HeroController()) c->Slot1SkillAttackUIButtonUp();
}
void UIButtonAction::EndPressSlot2() {
  if (PlayerController* c = HeroController()) c->Slot2SkillUIButtonUp();
}
void UIButtonAction::EndPressSlot3() {
  if (PlayerController* c = HeroController()) c->Slot3SkillAttackUIButtonUp();
}
void UIButtonAction::EndPressSlot4() {
  if (PlayerController* c = HeroController()) c->Slot4SkillAttackUIButtonUp();
}
void UIButtonAction::EndPressSlot5() {
  if (PlayerController* c = HeroController()) c->Slot5SkillAttackUIButtonUp();
}
void UIButtonAction::StartPressHealing() {
  if (PlayerController* c = HeroController()) c->HealingUIButtonDown();
}
void UIButtonAction::EndPressHealing() {
  if (PlayerController* c = HeroController()) c->HealingUIButtonUp();
}

// The tween is stopped first because its callback writes through this object. A handler added in
// Init needs its removal here; if Init never got through, the references are empty and there is
// little to undo.
void UIButtonAction::OnDestroy() {
  m_FloatTweenRunnerSolid.StopTween();
  // The hero's objects may outlive the HUD: no handler may call into a destroyed button.
  if (GameManager::IsInstanceSet()) GameManager::Instance().onLoadGame.RemoveOwner(this);
  if (PlayerSkills* skills = tree.Get()) {
    skills->OnSkillSelected.RemoveOwner(this);
    skills->OnSkillPointSpent.RemoveOwner(this);
  }
  if (PlayerCharacter* hero = player.Get()) {
    hero->OnPlayerTransformationStart.RemoveOwner(this);
    hero->OnPlayerTransformationEnd.RemoveOwner(this);
    if (PlayerEquipment* gear = hero->equipment.Get()) gear->OnEquipChange.RemoveOwner(this);
    if (CharacterStats* stats = hero->Stats())
      if (Health* health = stats->HealthStat()) health->OnCurrentValueChange.RemoveOwner(this);
  }
  // Goes through HeroEnergy, so the raw pointer isn't touched after the hero is gone.
  if (Energy* energy = HeroEnergy()) energy->OnCurrentValueChange.RemoveOwner(this);
}

}  // namespace game
