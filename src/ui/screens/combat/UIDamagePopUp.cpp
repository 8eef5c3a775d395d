/*
 * Turns a character's damage and healing events into floating numbers. UIDamagePopUp subscribes to
 * the health vital while enabled: OnHit either starts a number, by storing the amount and setting
 * an animator trigger, or adds the hit to one started a moment ago. The visible text is written by
 * SetDamageText, at once for a merged hit and otherwise when the animation reaches that point.
 * UIHealingPopUp is simpler, writing its text straight from the event and staying subscribed from
 * Start to its destruction. Both keep a raw Health pointer that may be used only while the
 * reference to the owning stats still resolves.
 */
#include "ui/screens/combat/UIDamagePopUp.h"

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DataModel.h"
#include "engine/core/Time.h"
#include "platform/scheduler/Scheduler.h"
#include "stats/CharacterStats.h"
#include "stats/CriticalChance.h"
#include "stats/Health.h"
#include "stats/StatEventArgs.h"
#include "types/Orientation.h"

namespace game {

namespace {

// The character's health vital and the stats holding it; none without.
Health* HealthOf(CustomCharacter* character, engine::Ref<engine::Component>& owner) {
  // The owner is written on both outcomes: without a health vital it is cleared, so an earlier
  // reference can't outlive the pointer it guarded.
  CharacterStats* stats = character ? character->Stats() : nullptr;
  Health* health = stats ? stats->HealthStat() : nullptr;
  owner = health ? engine::Ref<engine::Component>(stats) : engine::Ref<engine::Component>();
  return health;
}

// The character on the cell right behind the hero (opposite his facing) gets no number: it is
// hidden under the camera there.
bool BehindTheHero(const PlayerCharacter* hero, CustomCharacter* character) {
  DataModel* grid = DataModel::InstanceIfSet();
  if (!grid || !hero || !character) return false;
  const Cell* heroCell = const_cast<PlayerCharacter*>(hero)->GetCellPosition();
  const Cell* behind = heroCell ? grid->GetNeighbourCell(heroCell, OrientationMethods::GetOpposite(hero->orientation)) : nullptr;
  const Cell* cell = character->GetCellPosition();
  // Cells are compared by grid coordinates, not by pointer. With no grid, hero or cell the answer
  // is false, and the number is shown.
  return behind && cell && behind->dataX == cell->dataX && behind->dataY == cell->dataY;
}

}  // namespace

// ---- Damage numbers ----

int UIDamagePopUp::GetCriticalTier(float rolledCriticalHitModifier) {
  // The thresholds are tested from the highest down, since a third-tier modifier also passes the
  // lower tests. The last one is strict: a modifier equal to NO_CRIT_MODIFIER is tier 0.
  if (rolledCriticalHitModifier >= CriticalChance::THIRD_CRIT_MODIFIER) return 3;
  if (rolledCriticalHitModifier >= CriticalChance::SECOND_CRIT_MODIFIER) return 2;
  if (rolledCriticalHitModifier > CriticalChance::NO_CRIT_MODIFIER) return 1;
  return 0;
}

void UIDamagePopUp::SetDamageText() {
  engine::ui::Text* text = damageText.Get();
  if (!text) return;
  std::string shown = damageReceived;
  // The marks add up by tier: a critical 25 reads "25!" at tier 1, "25!!" at tier 2 and "25!!!" at
  // tier 3.
  if (criticalDamage) shown += "!";
  if (criticalDamage && criticalTier >= 2) shown += "!";
  if (criticalDamage && criticalTier > 2) shown += "!";
  text->text = shown;
}

void UIDamagePopUp::SetUp() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (engine::Animator* a = animator.Get()) a->keepAnimatorStateOnDisable = true;
  if (!damageText) damageText = GetComponent<engine::ui::Text>();
  if (!character) {
    // The character is expected two levels up, with one grouping object between it and the number.
    const engine::Transform* parent = transform().parent();
    const engine::Transform* grand = parent ? parent->parent() : nullptr;
    if (grand) character = grand->sceneObject().GetComponent<CustomCharacter>();
  }
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  setUp_ = true;
}

void UIDamagePopUp::Start() {
  if (!setUp_) SetUp();
  // Made on a character whose stats configure when it starts, the number found no health when it
  // was enabled: it subscribes now, after every part of the character has woken.
  if (!subscribed_) OnEnable();
}

void UIDamagePopUp::OnEnable() {
  SetUp();
  // Start may call this again, so an older subscription is dropped first; otherwise one hit could
  // be handled twice.
  Unsubscribe();
  if (Health* health = HealthOf(character.Get(), subscribedOwner_)) {
    subscribed_ = health;
    // The handlers hold a reference instead of a raw this, and do nothing once it no longer
    // resolves.
    const engine::Ref<UIDamagePopUp> self(this);
    hitToken_ = health->OnDamageReceived.Add([self](Health*, const DamageReceivedEventArgs& args) {
      if (UIDamagePopUp* p = self.Get()) p->OnHit(args);
    });
    healToken_ = health->OnHealingReceived.Add([self](Health*, const HealingReceivedEventArgs* args) {
      if (UIDamagePopUp* p = self.Get()) p->OnHeal(args);
    });
  }
  UpdateUI();
}

void UIDamagePopUp::OnDisable() { Unsubscribe(); }

void UIDamagePopUp::Unsubscribe() {
  // The stats own the vital, so the raw pointer is touched only while they still exist; after that
  // there is nothing left to remove.
  if (subscribed_ && subscribedOwner_.Get()) {
    subscribed_->OnDamageReceived.Remove(hitToken_);
    subscribed_->OnHealingReceived.Remove(healToken_);
  }
  subscribed_ = nullptr;
  subscribedOwner_ = nullptr;
}

void UIDamagePopUp::SetHitColor(bool strong, bool weak) {
  // Strong wins when both flags are set.
  if (engine::ui::Text* text = damageText.Get())
    text->color = strong ? kStrongColor : (weak ? kWeakColor : engine::Color::white());
}

void UIDamagePopUp::OnHit(const DamageReceivedEventArgs& args) {
  if (BehindTheHero(player.Get(), character.Get())) return;
  const bool overTime = args.AttackType == AttackType::DAMAGE_OVER_TIME;
  const float now = engine::Time::time();
  // The window runs from the hit that started the number, because merging leaves lastBigHitTime
  // alone. With hits at 0, 0.2 and 0.4 s, the second joins the first and the third starts a new
  // number.
  if (now - lastBigHitTime <= kMergeWindowSeconds) {
    const std::int32_t merged = lastDamageReceived + args.DamageReceived;
    damageReceived = std::to_string(merged);
    // Damage over time adds its amount but leaves the number's critical flag and colour as they
    // were.
    if (overTime) {
      criticalDamage = lastCriticalHitDone;
      criticalTier = lastCriticalTier;
    } else {
      // Once critical, the number stays critical when a plain hit joins it.
      criticalDamage = args.RolledCriticalHitModifier > CriticalChance::NO_CRIT_MODIFIER || lastCriticalHitDone;
      criticalTier = std::max(lastCriticalTier, GetCriticalTier(args.RolledCriticalHitModifier));
      SetHitColor(args.Strong, args.Weak);
    }
    // No trigger is set on this path, so the running animation goes on and the new sum is written
    // here directly.
    SetDamageText();
    lastCriticalHitDone = criticalDamage;
    lastDamageReceived = merged;
    return;
  }
  damageReceived = std::to_string(args.DamageReceived);
  // The old text is blanked so that it does not show while the new animation starts; the amount
  // waits in damageReceived.
  if (engine::ui::Text* text = damageText.Get()) text->text.clear();
  criticalTier = GetCriticalTier(args.RolledCriticalHitModifier);
  criticalDamage = args.RolledCriticalHitModifier > CriticalChance::NO_CRIT_MODIFIER;
  if (engine::Animator* a = animator.Get()) {
    SetHitColor(args.Strong, args.Weak);
    a->SetTrigger(criticalDamage ? "Crit" : "Hit");
  }
  // A damage-over-time tick can join a number but opens no merge window of its own, so a hit right
  // after it starts a fresh number.
  if (!overTime) {
    lastBigHitTime = now;
    lastCriticalHitDone = criticalDamage;
    lastCriticalTier = criticalTier;
    lastDamageReceived = args.DamageReceived;
  }
  UpdateUI();
}

void UIDamagePopUp::OnHeal(const HealingReceivedEventArgs* args) {
  if (!args) return;  // regeneration sends none
  // Healing borrows the damage text and its "Hit" animation, told apart by colour.
  if (engine::ui::Text* text = damageText.Get()) text->color = kHealColor;
  damageReceived = std::to_string(args->HealingReceived);
  if (engine::Animator* a = animator.Get()) a->SetTrigger("Hit");
}

void UIDamagePopUp::UpdateUI() {
  const PlayerCharacter* hero = player.Get();
  const CustomCharacter* owner = character.Get();
  const engine::Animator* a = animator.Get();
  if (!hero || !owner || !a || !a->enabled()) return;
  if (hero->isAlive && owner->isAlive) return;
  // The wait lets a last number play out after the hero or the character has died, before the
  // animator is stopped.
  platform::Scheduler::RunBound(DisableAnimatorLater(), sceneObject());
}

engine::Routine UIDamagePopUp::DisableAnimatorLater() {
  co_await platform::Scheduler::WaitForSeconds(kDeathDisableSeconds);
  // The animator is looked up again after the wait, as it may have gone or been disabled
  // meanwhile.
  if (engine::Animator* a = animator.Get(); a && a->enabled()) a->SetEnabled(false);
}

// ---- Healing numbers ----

void UIHealingPopUp::Start() {
  if (!animator) animator = GetComponent<engine::Animator>();
  if (engine::Animator* a = animator.Get()) a->keepAnimatorStateOnDisable = true;
  if (!healingText) healingText = GetComponent<engine::ui::Text>();
  // Unlike the damage number, this takes the topmost object of the hierarchy, so a character
  // placed under another object must be assigned beforehand.
  if (!character) character = transform().root().sceneObject().GetComponent<CustomCharacter>();
  if (Health* health = HealthOf(character.Get(), subscribedOwner_)) {
    subscribed_ = health;
    const engine::Ref<UIHealingPopUp> self(this);
    healToken_ = health->OnHealingReceived.Add([self](Health*, const HealingReceivedEventArgs* args) {
      UIHealingPopUp* p = self.Get();
      if (!p || !args) return;
      if (engine::ui::Text* text = p->healingText.Get()) text->text = std::to_string(args->HealingReceived);
      if (engine::Animator* a = p->animator.Get()) a->SetTrigger("Heal");
    });
  }
}

void UIHealingPopUp::OnDestroy() {
  if (subscribed_ && subscribedOwner_.Get()) subscribed_->OnHealingReceived.Remove(healToken_);
}

}  // namespace game
