// The hero's combat operations the action chain calls: the basic melee attack with its power
// hold, the kick in front of a kickable container, the hit moment of both, the ranged start,
// defence, the five skill slots and the healing slot, and the releases of held attacks and
// blocks.
#include <algorithm>
#include <cmath>

#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/DungeonTileFactory.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Time.h"
#include "engine/services/Random.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "schemeeight/SchemeEightFacing.h"
#include "schemeeight/SchemeEightFreeMovement.h"
#include "session/GameData.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "world/AbstractDestructable.h"
#include "world/CustomCameraShaker.h"
#include "world/TipManager.h"

namespace game {

namespace {

// Gives null when the hero or the stats are absent, so callers need a single check.
Energy* EnergyOf(PlayerCharacter* hero) {
  CharacterStats* stats = hero ? hero->Stats() : nullptr;
  return stats ? stats->EnergyStat() : nullptr;
}

void CompleteTutorialTip(TipId id) {
  if (!TipManager::IsInstanceSet()) return;
  TipManager::Tip* tip = TipManager::Instance().GetTip(id);
  // A tip not yet shown, or already completed, is left as it is, so repeated calls do nothing
  // more.
  if (tip && tip->shown && !tip->completed) tip->CompleteTip();
}

DungeonTileFactory* TileFactory() {
  // Each link from the level manager to the factory may be absent; callers test the result for
  // null.
  if (!LevelManager::IsInstanceSet()) return nullptr;
  DungeonCreator* creator = LevelManager::Instance().dungeonCreator.Get();
  return creator ? creator->tileFactory.Get() : nullptr;
}

// The widget is enabled and interactable.
bool ButtonReady(const UIButtonAction* action) { return action && action->WidgetReady(); }

}  // namespace

// ---- Melee attack ----

bool PlayerController::Attack() {
  CustomCharacter* c = character.Get();
  PlayerCharacter* hero = player.Get();
  PlayerControls* ctl = controls.Get();
  // Requiring idle keeps a second swing from starting over the first. These refusals leave the
  // queued press in place, so it can be honoured on a later attempt.
  if (ladderTeleportTransitionActive || WhirlwindGridStepActive() || !c || !hero || !ctl || !c->idle) return false;
  CharacterModel* model = c->model.Get();
  if (!model || !ctl->IsAttackQueued(InputEntryType::MELEE_ATTACK)) return false;

  // Capture and protection can happen together here because every check that could refuse the
  // attack has passed. RangedAttack has to separate them.
  if (DungeonTileFactory* factory = TileFactory()) factory->ProtectAttackTiles(factory->CaptureAttackTiles());
  ContainerDestructable* target = CustomUtils::GetKickableDestructible(hero);
  if (tutorialFloor && !target && hero->equipment && hero->equipment->HasNoWeapon() &&
      (hero->IsFacingDestructible() || EnemyInMeleeRange()))
    ShowTutorialSarcophagusTip();
  if (ctl->IsSchemeEight()) {
    // Captures the fallback direction from held movement before the attack's facing is set up. The
    // kick target is then looked up again, as the first result was found before these facing
    // steps.
    facing().CaptureSchemeEightMeleeFallback(freeMovement().GetSchemeEightHeldMovementDirection());
    schemeEightBasicMeleeFacing = true;
    OnSchemeEightAttackStarted(false, nullptr, false);
    target = CustomUtils::GetKickableDestructible(hero);
  }
  // A release since the last swing allows a new power attack. While the button stays down,
  // powerAttackPerformed remains true and HoldingAttack refuses to charge again.
  if (holdCancelled) {
    powerAttackPerformed = false;
    holdCancelled = false;
  }
  // The press is consumed only now, after the last refusal, so that it starts exactly one attack.
  ctl->RemoveFirstAttackQueued(InputEntryType::MELEE_ATTACK);
  // AttackHit reads this for the bonus. It must be cleared here as well as in HoldingAttack, since
  // a kick doesn't start that coroutine.
  energyUsed = 0;
  // Null for an ordinary swing, which is how IsKickInProgress tells the two apart. A kick also
  // leaves the main weapon as it is.
  kickTarget = target;
  if (!target) model->ShowMainWeapon();
  c->SetIdle(false);
  if (!model->S__CHARACTER_ATTACK_CRY.empty() && engine::Random::value() < CustomConstants::PLAYER_ATTACK_CRY_CHANCE)
    model->Play(model->S__CHARACTER_ATTACK_CRY);
  // The stat is a percentage: an AttackSpeed of 150 plays the animation at 1.5 times its speed.
  if (CustomConstants::PLAYER_ATTACK_AFFECTED_BY_ATTACK_SPEED)
    if (CharacterStats* stats = hero->Stats())
      c->SetBaseAnimatorSpeed(static_cast<float>(stats->AttackSpeed()) / 100.0f);
  c->attackStarted = true;
  if (tutorialFloor && GuiManager::IsInstanceSet()) GuiManager::Instance().TutorialAttackUsed();
  if (target) {
    model->Animation_KICK();
  } else {
    // Two points mean two hits have already landed, so this third swing uses a finisher if the
    // model has one. AttackHit tests the same value for the finishing sound.
    if (hero->comboPoints == 2 && model->randomAttackComboFinishCount > 0) model->Animation_ATTACK_COMBO_FINISH_RANDOM();
    else model->Animation_ATTACK_RANDOM();
    // The hold runs beside the swing: it adds to energyUsed while the animation plays, and
    // AttackHit reads whatever has been drained by then.
    platform::Scheduler::RunBound(HoldingAttack(), sceneObject());
  }
  return true;
}

engine::Routine PlayerController::HoldingAttack() {
  PlayerCharacter* hero = player.Get();
  PlayerControls* ctl = controls.Get();
  Energy* energy = EnergyOf(hero);
  CharacterModel* model = hero ? hero->model.Get() : nullptr;
  energyUsed = 0;
  if (!ctl || !energy || !model) co_return;
  const std::int32_t limit = Energy::POWER_ATTACK_ENERGY_LIMIT;
  // One tenth of the smaller of maximum energy and the limit, in whole numbers: if the smaller is
  // 50, each draw takes 5.
  const std::int32_t step = std::min(energy->MaxEnergy(), limit) / 10;
  // The flag is consumed whether or not the hold goes ahead, so later swings from the same press
  // can't become a power attack.
  const bool fresh = ctl->firstAttackAfterClick;
  ctl->firstAttackAfterClick = false;
  if (!fresh || holdCancelled || !ctl->attackActionPressed || powerAttackPerformed || energy->CurrentEnergy() < 1)
    co_return;
  model->AnimationStart(model->A__MELEE_ATTACK_HOLD);
  // Time already spent touching the target counts towards the delay. With a delay of 0.3 seconds
  // and a touch of 0.2, it waits 0.1; a longer touch waits 0.
  co_await platform::Scheduler::WaitForSeconds(
      std::max(0.0f, CustomConstants::PLAYER_POWER_HOLD_DELAY_SECONDS - SchemeEightTargetTouchDuration()));
  // The button may have been released during the wait. The hold animation was started before it,
  // so this exit has to end it too.
  if (holdCancelled || !ctl->attackActionPressed || powerAttackPerformed || energy->CurrentEnergy() < 0) {
    model->AnimationEnd(model->A__MELEE_ATTACK_HOLD);
    co_return;
  }
  if (tutorialFloor) CompleteTutorialTip(TipId::TUTORIAL__LEARN_POWER_SHOT);
  if (energy->CurrentEnergy() > 40) Play("MELEE_DRAW_POWER");
  // Regeneration is switched off before the drain, so that it doesn't refill what the loop takes.
  energy->regenerationEnabled = false;
  powerAttackPerformed = true;
  holdShake_ = CustomCameraShaker::StartShake(CustomConstants::PLAYER_POWER_HOLD_SHAKE_MAGNITUDE,
                                              CustomConstants::PLAYER_POWER_HOLD_SHAKE_ROUGHNESS,
                                              CustomConstants::PLAYER_POWER_HOLD_SHAKE_FADE_IN_SECONDS);
  // Full steps are drawn while more than one step is left, then the remainder goes at once. With a
  // step of 5, 13 energy and a limit of at least 13, it draws 5, 5 and 3. A release is noticed
  // after the current interval.
  while (!holdCancelled && ctl->attackActionPressed && energy->CurrentEnergy() >= 1 && energyUsed < limit) {
    const std::int32_t budget = std::min(limit - energyUsed, energy->CurrentEnergy());
    if (step < budget && energy->HasEnoughEnergy(step)) {
      energy->UseEnergy(step);
      energyUsed += step;
      co_await platform::Scheduler::WaitForSeconds(CustomConstants::PLAYER_POWER_DRAIN_INTERVAL_SECONDS);
      continue;
    }
    if (step >= budget && energy->HasEnoughEnergy(budget)) {
      energy->UseEnergy(budget);
      energyUsed += budget;
    }
    break;
  }
  // Reached by the break as well as by the loop condition, so the shake ends however the drain
  // stops. The earlier exits come before the shake starts.
  CustomCameraShaker::Stop(holdShake_);
  holdShake_ = {};
  model->AnimationEnd(model->A__MELEE_ATTACK_HOLD);
}

bool PlayerController::IsKickInProgress() const {
  const CustomCharacter* c = character.Get();
  const CharacterModel* model = c ? c->model.Get() : nullptr;
  // Both signs are needed: a remembered target, and the model's kick as the attack now in use.
  return kickTarget && model && c->usedAttack && c->usedAttack == model->kickAttack;
}

AttackResult PlayerController::AttackHit() {
  // A kick deals its damage in KickHit and reports NONE, leaving combo points and the power bonus
  // out of it.
  if (IsKickInProgress()) {
    KickHit();
    return AttackResult::NONE;
  }
  PlayerCharacter* hero = player.Get();
  CustomCharacter* c = character.Get();
  if (!c) return AttackResult::NONE;
  // Energy drained up to this moment becomes the bonus. It is passed on for the basic attack;
  // other skills go through the base class hit without it.
  const std::int32_t bonus = AttackUtils::CalculatePowerAttackBonusPercentage(energyUsed);
  const AttackResult result = c->usedAttack && c->usedAttack->skill == Skill::BASIC_ATTACK
                                  ? AttackHitBonusPercent(bonus)
                                  : CustomController::AttackHit();
  // A swing without contact breaks the combo and skips the shakes and sounds below.
  if (!AttackUtils::HitContact(result)) {
    if (hero) hero->ClearComboPoints();
    return result;
  }
  // From here exactly one shake is played: big hits shake at once, a finisher or charged hit adds
  // the big shake if it hasn't happened yet, and other hits get the weapon shake.
  const bool big = result == AttackResult::CRITICAL_HIT || result == AttackResult::KILLING_BLOW ||
                   (hero && hero->IsMainWeaponTwoHanded());
  if (big) CustomCameraShaker::BigHit();
  if ((hero && hero->comboPoints == 2) || energyUsed > 0) {
    if (CharacterModel* model = c->model.Get()) model->PlayNoPosition("FINISH_HIT");
    if (!big) CustomCameraShaker::BigHit();
  } else if (!big) {
    CustomCameraShaker::WeaponHit();
  }
  // The point is added after the finisher test, which therefore sees the count from before this
  // hit.
  if (hero) hero->AddComboPoint();
  return result;
}

void PlayerController::KickHit() {
  // The remembered target is taken and cleared first, so a repeated hit event can't use it again.
  ContainerDestructable* target = kickTarget.Get();
  kickTarget = nullptr;
  PlayerCharacter* hero = player.Get();
  // If the target is gone, no longer destructible or out of reach by the time the foot lands, a
  // fresh search may find another. When that fails too, there is neither damage nor shake.
  if (!target || !target->IsDestructable() || !IsKickTargetInRange(target))
    target = CustomUtils::GetKickableDestructible(hero);
  if (!target) return;
  target->Damage(&transform(), hero, HitEffectType::WHITE);
  CustomCameraShaker::WeaponHit();
}

bool PlayerController::IsKickTargetInRange(CustomDestructable* target) {
  PlayerCharacter* hero = player.Get();
  if (!target || !hero) return false;
  // Reach is decided by identity: the target has to be the very object the lookup returns. Free
  // movement has its own lookup, while on the grid either the faced destructible or the one in the
  // forward hit zone will do.
  if (CustomUtils::IsFreeMovement(hero))
    return target == CustomUtils::GetSchemeEightMeleeDestructibleTarget(hero);
  return target == CustomUtils::GetGridFacingDestructible(hero) ||
         target == CustomUtils::GetDestructableInHitzone(forwardCollider.Get());
}

// ---- Ranged attack and defence ----

bool PlayerController::RangedAttack() {
  PlayerControls* ctl = controls.Get();
  if (ladderTeleportTransitionActive || WhirlwindGridStepActive() || !ctl ||
      !ctl->IsAttackQueued(InputEntryType::RANGED_ATTACK))
    return false;
  DungeonTileFactory* factory = TileFactory();
  DungeonTileFactory::AttackTiles tiles;
  // Captured before the base attack runs, yet protected only if it succeeds, so a refused shot
  // protects no tiles and keeps its queued press.
  if (factory) tiles = factory->CaptureAttackTiles();
  if (!CustomController::RangedAttack()) return false;
  if (tutorialFloor && GuiManager::IsInstanceSet()) GuiManager::Instance().TutorialAttackUsed();
  if (factory) factory->ProtectAttackTiles(tiles);
  ctl->RemoveFirstAttackQueued(InputEntryType::RANGED_ATTACK);
  OnSchemeEightAttackStarted(false, nullptr, false);
  return true;
}

bool PlayerController::Defend() {
  CustomCharacter* c = character.Get();
  if (ladderTeleportTransitionActive || WhirlwindGridStepActive() || LevelManager::InCity() || !c || !c->idle ||
      c->transformed)
    return false;
  CharacterModel* model = c->model.Get();
  if (model && c->blockStarted) return false;
  // Turning to an incoming trap projectile takes precedence; aiming at an enemy in the camera
  // centre is tried in free movement only when no projectile was faced.
  const bool faced = TryFaceIncomingTrapProjectile();
  if (!faced && CustomUtils::IsFreeMovement(player.Get())) CustomUtils::AutoTargetEnemyInCameraCenter(player.Get(), true);
  BeginSchemeEightBlockFacing();
  c->SetIdle(false);
  c->SetBlockStarted(true);
  if (PlayerControls* ctl = controls.Get()) ctl->defensePressRemember = 0.0f;
  if (GuiManager::IsInstanceSet()) GuiManager::Instance().ChangeStateTouchIcon(TouchIconId::DEFEND, false);
  // Stamped at the press, then again in SetDelayedBlocking once the shield goes up, so the later
  // time replaces this one.
  perfectBlockTime = engine::Time::time();
  if (model) model->AnimationStart(model->A__BLOCK);
  return true;
}

void PlayerController::BlockStarted() {
  CustomCharacter* c = character.Get();
  if (!c) return;
  if (CharacterModel* model = c->model.Get()) model->ShowMainWeapon();
  // Must come before SetDelayedBlocking, which does nothing unless blockStarted is set.
  c->SetBlockStarted(true);
  SetDelayedBlocking(true);
}

void PlayerController::SetDelayedBlocking(bool blocking) {
  CustomCharacter* c = character.Get();
  const PlayerControls* ctl = controls.Get();
  // A press let go before the block animation began raises no shield.
  if (!CustomCharacter::HeroOf(c) || !ctl || !ctl->defenseActionPressed || !c->blockStarted) return;
  if (tutorialFloor && TipManager::IsInstanceSet())
    for (TipId id : {TipId::TUTORIAL__USE_SHIELD, TipId::TUTORIAL__LEARN_SHIELD})
      if (TipManager::Tip* tip = TipManager::Instance().GetTip(id); tip && tip->shown && !tip->completed)
        tip->CompleteTip();
  c->SetBlocking(blocking);
  perfectBlockTime = engine::Time::time();
}

void PlayerController::BlockEnded() {
  facing().ClearSchemeEightSteering();
  CustomController::BlockEnded();
}

void PlayerController::EndDefend() {
  // Ends the block animation first, then decides from the current state whether the flags must be
  // cleared here as well.
  perfectBlockManualTouch = true;
  CustomCharacter* c = character.Get();
  CharacterModel* model = c ? c->model.Get() : nullptr;
  if (model) model->AnimationEnd(model->A__BLOCK);
  const std::string state = c && c->state ? c->state->Name() : std::string();
  // Outside the Block and BlockBreak states a set block flag is cleared directly by BlockEnded; in
  // those two states the flags are left alone here.
  if (c && state != "Block" && state != "BlockBreak" && (c->blockStarted || c->blocking)) {
    BlockEnded();
    // Idle is restored only when no other action or impairment is running, because Attack and
    // Defend take idle as permission to start.
    if (c->isAlive && !c->attackStarted && !c->rangedAttackStarted && !c->movementStarted && !c->turning &&
        !c->teleportInProgress && !c->stunned && !c->frozen && !c->idleNeeded)
      c->SetIdle();
  }
  perfectBlockTime = 9999.0f;
}

void PlayerController::EndAttack() {
  // HoldingAttack checks this after each wait and so stops draining. It stays set until the next
  // Attack clears it.
  holdCancelled = true;
  if (CustomCharacter* c = character.Get())
    if (CharacterModel* model = c->model.Get()) model->AnimationEnd(model->A__MELEE_ATTACK_HOLD);
  if (!OnAttackEndPressed.Empty()) OnAttackEndPressed.Raise(this);
  if (!OnAttackPressChanged.Empty()) OnAttackPressChanged.Raise(this);
}

void PlayerController::EndRangedAttack() {
  if (CustomCharacter* c = character.Get())
    if (CharacterModel* model = c->model.Get()) model->AnimationEnd(model->A__RANGED_ATTACK_HOLD);
  if (!OnRangedAttackPressChanged.Empty()) OnRangedAttackPressChanged.Raise(this);
}

// ---- Skill slots ----

bool PlayerController::UseSlotSkill(int n) {
  PlayerControls* ctl = controls.Get();
  if (ladderTeleportTransitionActive || !ctl) return false;
  const engine::Ref<UIButtonAction>* buttons[] = {nullptr, &ctl->slot1Button, &ctl->slot2Button, &ctl->slot3Button,
                                                  &ctl->slot4Button, &ctl->slot5Button};
  UIButtonAction* button = buttons[n]->Get();
  // n must be 1 to 5: entry 0 of the table is null and would be dereferenced. For n = 3 this picks
  // slot3Button and the entry two after SKILL_1, so the skill entries have to stay consecutive.
  const InputEntryType entry = static_cast<InputEntryType>(static_cast<int>(InputEntryType::SKILL_1) + n - 1);
  // Perform comes last because it carries out the action. If any check or Perform itself fails,
  // the press stays queued.
  if (!ButtonReady(button) || !ctl->IsAttackQueued(entry) || !button->Perform()) return false;
  ctl->RemoveFirstAttackQueued(entry);
  return true;
}

bool PlayerController::UseSlot6Skill() {
  PlayerControls* ctl = controls.Get();
  if (ladderTeleportTransitionActive || !ctl) return false;
  UIButtonAction* button = ctl->healingButton.Get();
  // Unlike the numbered slots, healing has no queue entry to check or remove; the button alone
  // decides.
  return ButtonReady(button) && button->Perform();
}

// ---- The shared attack/interact button and melee reach ----

bool PlayerController::AttackOnMeleeIfEnemyOrDestructible() {
  PlayerCharacter* hero = player.Get();
  if (LevelManager::InCity() || !hero) return false;
  // Free movement adds its own destructible lookup, since a target there can be in reach without
  // being the one the hero faces.
  const bool inReach = hero->IsFacingDestructible() || EnemyInMeleeRange() ||
                       (CustomUtils::IsFreeMovement(hero) && CustomUtils::GetSchemeEightMeleeDestructibleTarget(hero));
  if (!inReach) return false;
  const PlayerEquipment* gear = hero->equipment.Get();
  const bool mage = GameData::IsInstanceSet() && GameData::Instance().loadCharacterClass == CharacterClass::MAGE;
  const bool hasRanged = gear && gear->GetRangedWeapon();
  const bool hasMain = gear && gear->GetMainWeapon();
  // Comes before the idle check, so the tip can appear even while the hero is busy. A mage lacks a
  // weapon without a ranged one, other classes without a main one.
  if (tutorialFloor && (mage ? !hasRanged : !hasMain)) ShowTutorialSarcophagusTip();
  if (!hero->idle) return false;
  // A kickable container goes first whatever the weapons. After that a mage with both weapons
  // shoots, another class with both swings, and a hero with just a ranged weapon shoots.
  if (CustomUtils::GetKickableDestructible(hero)) return Attack();
  if (hasRanged && (!hasMain || mage)) return RangedAttack();
  return Attack();
}

bool PlayerController::EnemyInMeleeRange() const {
  // Here c is the controls, not the character as elsewhere in the class. Scheme eight measures
  // reach from the hero; other schemes use the button's range collider.
  const PlayerControls* c = controls.Get();
  if (c && c->IsSchemeEight()) return CustomUtils::HasSchemeEightMeleeEnemyInRange(player.Get());
  return CustomUtils::EnemyInRange(meleeButtonRangeCollider.Get());
}

}  // namespace game
