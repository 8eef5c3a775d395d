/*
 * The skill actions here share one pattern: ActionPossible and ShowIcon gate the button, and
 * StartAction does the small preparation and hands over to the base class. The attack actions
 * adjust the shared attack object first, because TriggerAttackAction::StartAction sets the attack
 * going and the blow lands later from an animation event. The plain actions work the other way
 * round: the base start must succeed before they drink, bash or transform. Heroes under free
 * movement take a separate path through their PlayerController.
 */
#include "combat/SimpleSkillActions.h"

#include <memory>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/ClassBuffs.h"
#include "combat/CustomAttack.h"
#include "combat/CustomEffect.h"
#include "combat/MageCharacter.h"
#include "combat/SummonMinionAction.h"
#include "combat/WardenCharacter.h"
#include "foundation/CustomUtils.h"
#include "items/CustomPotion.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "ui/screens/GuiManager.h"
#include "world/TipManager.h"

namespace game {

namespace {

PlayerController* HeroController(CustomCharacter* c) {
  PlayerCharacter* hero = CustomCharacter::HeroOf(c);
  return hero ? hero->Controller() : nullptr;
}

// Held off until the attack's animation state hands it back.
void StopEnergyRegeneration(CustomCharacter* c) {
  // Only a hero's regeneration is switched off here; for another character, or a null one, stats
  // stays null and nothing happens.
  CharacterStats* stats = CustomCharacter::HeroOf(c) ? c->Stats() : nullptr;
  if (Energy* energy = stats ? stats->EnergyStat() : nullptr) energy->regenerationEnabled = false;
}

template <class S>
S* SkillAs(const engine::Ref<CustomSkill>& skill) {
  // Yields null both for an empty reference and for a skill of another class, so callers test the
  // result before use.
  return dynamic_cast<S*>(skill.Get());
}

}  // namespace

// ---- Warden and Mage attack actions ----

bool AssaultAction::StartAction() {
  // The energy test comes first so that a refused start leaves regeneration running and the attack
  // untouched.
  if (!CanPayEnergy()) return false;
  StopEnergyRegeneration(character.Get());
  if (auto* assault = SkillAs<AssaultSkill>(skill); assault && attack) attack->damagePercentage = assault->DamagePercentage();
  return TriggerAttackAction::StartAction();
}

bool ChargeAction::ActionPossible() {
  CustomCharacter* c = character.Get();
  if (!CustomAction::ActionPossible()) return false;
  // A hero in free movement is judged by its controller alone; CanCharge decides for everyone
  // else.
  if (PlayerCharacter* hero = CustomCharacter::HeroOf(c); hero && CustomUtils::IsFreeMovement(hero)) {
    PlayerController* controller = hero->Controller();
    return controller && controller->CanStartSchemeEightCharge();
  }
  return c->CanCharge();
}

bool ChargeAction::StartAction() {
  CustomCharacter* c = character.Get();
  if (!c) return false;
  if (PlayerCharacter* hero = CustomCharacter::HeroOf(c); hero && CustomUtils::IsFreeMovement(hero)) {
    // ActionPossible only asked whether a charge could start; this call prepares it and may still
    // refuse. It runs before the attack is prepared, so a refusal leaves the attack and
    // chargeRequested as they were.
    PlayerController* controller = hero->Controller();
    if (!controller || !controller->TryPrepareSchemeEightCharge()) return false;
  }
  if (attack) c->PrepareSkillAttack(*attack, skill.Get());
  if (!TriggerAttackAction::StartAction()) return false;
  // Set only after the base start succeeded, so a refused action leaves no charge request behind.
  c->chargeRequested = true;
  return true;
}

bool CorpseExplosionAction::ActionPossible() {
  CustomCharacter* c = character.Get();
  if (!CustomAction::ActionPossible()) return false;
  // One visible corpse is enough. Without one, the action is still possible when Sacrifice is
  // learned and a SummonMinionBuff is active on the caster, which is how a living summon is
  // recognised.
  if (CharacterManager::IsInstanceSet() && !CharacterManager::Instance().GetVisibleDeadEnemyCorpses(c).empty())
    return true;
  const CustomSkill* sacrifice = PlayerSkills::HeroSkill(c, Skill::MAGE__SACRIFICE);
  return sacrifice && sacrifice->IsLearned() && c->HasBuff<SummonMinionBuff>();
}

bool CorpseExplosionAction::StartAction() {
  if (CustomCharacter* c = character.Get(); c && attack) c->PrepareSkillAttack(*attack, skill.Get());
  return TriggerAttackAction::StartAction();
}

bool WhirlwindAction::StartAction() {
  CustomCharacter* c = character.Get();
  if (!c || !CanPayEnergy()) return false;
  StopEnergyRegeneration(c);
  const float duration = skill ? skill->duration : 0.0f;
  // The armor bonus runs for the skill's own duration, or is created with zero when there is no
  // skill.
  std::make_shared<ArmorDurationBuff>(c, WhirlwindSkill::ArmorBonusPercentage, duration)->ApplyEffect();
  if (!TriggerAttackAction::StartAction()) return false;
  if (CustomController* controller = c->controller.Get()) controller->OnWhirlwindStarted();
  return true;
}

// ---- Plain actions ----

bool HealingPotionAction::ShowIcon() {
  if (!CustomAction::ShowIcon()) return false;
  PlayerCharacter* hero = CustomCharacter::HeroOf(character.Get());
  PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  return equipment && equipment->potion;
}

bool HealingPotionAction::StartAction() {
  if (!CustomAction::StartAction()) return false;
  if (TipManager::IsInstanceSet())
    if (TipManager::Tip* tip = TipManager::Instance().GetTip(TipId::TUTORIAL__USE_POTION)) tip->CompleteTip();
  if (GuiManager::IsInstanceSet()) GuiManager::Instance().TutorialPotionUsed();
  PlayerCharacter* hero = CustomCharacter::HeroOf(character.Get());
  // The skill button took the hero's idleness for the drink; a drink plays no animation whose end
  // would give it back, so the hero is idle again at once (else it stood, unable to act, until the
  // idle watchdog repaired it three seconds later).
  if (const CustomSkill* s = skill.Get(); hero && s && s->idleRequired) hero->SetIdle(true);
  PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  auto potion = equipment ? std::dynamic_pointer_cast<CustomPotion>(equipment->potion) : nullptr;
  // A missing potion, or one of another class, still counts as a started action: the tip is
  // completed and the idle state restored, but nothing is healed.
  if (!potion) return true;
  if (CharacterModel* model = hero->model.Get()) model->PlayNoPosition("USE_POTION");
  const std::int32_t heal = potion->healAmount;
  // Integer arithmetic drops the fraction of the bonus: a heal of 50 with a 25 percent bonus gives
  // 50 + 1250 / 100 = 62.
  const float amount = static_cast<float>(heal + heal * hero->ComboPercentageDamageBonus() / 100);
  std::shared_ptr<CustomEffect> effect;
  // Healing over time needs a duration of at least 1; a potion flagged for it with duration 0
  // heals the whole amount at once.
  if (potion->healOverTime && potion->duration >= 1)
    effect = std::make_shared<HealingOverTimeEffect>(nullptr,
                                                     hero, hero, amount, static_cast<float>(potion->duration));
  else
    effect = std::make_shared<HealingEffect>(hero, hero, amount);
  effect->ApplyEffect();
  // Exactly two combo points are spent, and only now, because the bonus in the amount above was
  // read while they were still held.
  if (hero->comboPoints == 2) hero->ClearComboPoints();
  if (equipment->HasEnchantedItemWithItemEffectEquipped(CustomItemEffect::REMOVE_NEGATIVE_EFFECT))
    hero->RemoveNegativeOverTimeEffects();
  return true;
}

bool ShieldBashAction::StartAction() {
  if (!CustomAction::StartAction()) return false;
  CustomCharacter* c = character.Get();
  if (!c) return true;
  if (CustomController* controller = c->controller.Get(); controller && !startSound.empty()) controller->Play(startSound);
  if (CharacterModel* model = c->model.Get()) model->AnimationTrigger(animationTrigger);
  // Free movement has no grid facing to rely on, so the controller turns the hero for the bash;
  // other schemes skip this.
  if (PlayerController* controller = HeroController(c); controller && CustomUtils::IsFreeMovement(CustomCharacter::HeroOf(c)))
    controller->BeginSchemeEightDirectMeleeSkillFacing(Skill::WARDEN__SHIELD_BASH);
  return true;
}

bool WerewolfTransformationAction::ActionPossible() {
  CustomCharacter* c = character.Get();
  return CustomAction::ActionPossible() && c->idle && !c->movementStarted && !c->attackStarted &&
         !c->rangedAttackStarted && !c->blocking && !c->blockStarted;
}

bool WerewolfTransformationAction::ShowIcon() {
  CustomCharacter* c = character.Get();
  if (!c || !c->isAlive || c->transformed) return false;
  CharacterStats* stats = c->Stats();
  // Without stats the share counts as full health, which hides the icon at the default threshold
  // of 0.3. With stats, 30 of 100 health gives 0.3 if the percent is a fraction, and the limit
  // itself is included.
  const float share = stats ? stats->HealthStat()->CurrentHealthPercent() : 1.0f;
  return share <= percentageCapEnable;
}

bool WerewolfTransformationAction::StartAction() {
  if (!CustomAction::StartAction()) return false;
  // The transformation lives entirely in the buff; with no skill or a duration of zero nothing is
  // applied, yet the action reports a start.
  if (CustomSkill* s = skill.Get(); s && s->duration > 0.0f)
    std::make_shared<WerewolfTransformBuff>(nullptr, character.Get(), s->duration, smoke.Get())->ApplyEffect();
  return true;
}

}  // namespace game
