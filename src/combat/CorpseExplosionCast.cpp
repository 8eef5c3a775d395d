// The corpse explosion at the Mage's animation event: every corpse the Mage sees bursts; without
// one, a summoned minion may be given up instead (Sacrifice), else the cast is refunded.
#include <algorithm>
#include <memory>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/CustomController.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomAction.h"
#include "combat/CustomAttack.h"
#include "combat/ExplosionTrigger.h"
#include "combat/MageSkills.h"
#include "combat/PlayerSkills.h"
#include "combat/SummonMinionAction.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "world/CustomCameraShaker.h"

namespace game {

namespace {

// The explosion copy at the given place, detached, armed with the Mage and the attack.
void Explode(const engine::SceneObject* explosionTemplate, const engine::Transform& at, CustomCharacter* mage,
             std::shared_ptr<CustomAttack> attack) {
  // A missing template makes this a no-op; the callers get no sign of it and carry on.
  if (!explosionTemplate) return;
  engine::SceneObject& copy = engine::Runtime::Current().Instantiate(*explosionTemplate, at.position(), at.rotation());
  copy.transform().SetParent(nullptr);
  copy.SetActive(true);
  // A template without the trigger component still appears, but nothing then carries the Mage or
  // the attack.
  if (auto* trigger = copy.GetComponent<CorpseExplosionTrigger>()) {
    trigger->sourceCharacter = mage;
    trigger->attack = std::move(attack);
  }
}

}  // namespace

// GetCustomAttack hands out a clone, so the caller may change the result without touching the
// action's own record. Null when the action is of another kind or has no attack yet.
std::shared_ptr<CustomAttack> CorpseExplosionSkill::ActionAttack() const {
  const auto* a = dynamic_cast<const TriggerAttackAction*>(action.Get());
  return a ? a->GetCustomAttack() : nullptr;
}

// The blast takes its place from the corpse's transform first; only then does the corpse leave the
// manager's list and get switched off. It is deactivated here, not destroyed.
void CorpseExplosionSkill::CorpseExplosionHit(CustomCharacter* corpse) {
  if (!corpse) return;
  engine::Log::Info("CORPSE_EXPLOSION_HIT: " + corpse->sceneObject().GetName());
  Explode(corpseExplosionTemplate.Get(), corpse->transform(), Player(), ActionAttack());
  if (CharacterManager::IsInstanceSet()) {
    auto& corpses = CharacterManager::Instance().corpseCharacters;
    corpses.erase(std::remove_if(corpses.begin(), corpses.end(),
                                 [corpse](const engine::Ref<CustomCharacter>& c) { return c.Get() == corpse; }),
                  corpses.end());
  }
  corpse->sceneObject().SetActive(false);
}

void CorpseExplosionSkill::CorpseExplosionHitMinion(engine::SceneObject* minion) {
  if (!minion) return;
  engine::Log::Info("CORPSE_EXPLOSION_HIT: " + minion->GetName());
  std::shared_ptr<CustomAttack> attack = ActionAttack();
  // The scaling works on this call's own clone, so repeated sacrifices start from the action's
  // percentage again instead of compounding.
  if (attack) attack->damagePercentage = MinionExplosionDamagePercentage(attack->damagePercentage);
  Explode(corpseExplosionTemplate.Get(), minion->transform(), Player(), std::move(attack));
}

// Pays one heal per call, so Cast heals once for each corpse that bursts: with a percentage of 5,
// three corpses give three heals of 5.
void CorpseExplosionSkill::HealPlayer(const SacrificeSkill* sacrifice, bool /*summonedMinion*/) {
  PlayerCharacter* mage = Player();
  if (mage && sacrifice && sacrifice->IsLearned()) mage->HealPercent(static_cast<float>(sacrifice->HealPercentage()));
}

void CorpseExplosionSkill::Cast() {
  engine::Log::Info("CORPSE_EXPLOSION");
  PlayerCharacter* mage = Player();
  if (!mage) return;
  // The corpses are collected as Refs before the first one bursts, because CorpseExplosionHit
  // edits the manager's corpse list. A Ref that has gone empty by its turn is skipped.
  std::vector<engine::Ref<EnemyCharacter>> corpses;
  if (CharacterManager::IsInstanceSet())
    for (EnemyCharacter* corpse : CharacterManager::Instance().GetVisibleDeadEnemyCorpses(mage))
      corpses.emplace_back(corpse);
  const SacrificeSkill* sacrifice = PlayerSkills::HeroSkillAs<SacrificeSkill>(mage, Skill::MAGE__SACRIFICE);
  bool exploded = false;
  for (const engine::Ref<EnemyCharacter>& corpse : corpses) {
    EnemyCharacter* c = corpse.Get();
    if (!c) continue;
    CorpseExplosionHit(c);
    HealPlayer(sacrifice, false);
    exploded = true;
  }
  // The flag decides, not the size of the list: if the collected Refs all turned out empty, the
  // cast still falls through to the sacrifice.
  if (!exploded) {
    SummonMinionBuff* buff = mage->GetBuff<SummonMinionBuff>();
    if (sacrifice && sacrifice->IsLearned() && buff && buff->minion) {
      // The blast needs the minion's position, so it comes before the removal of the buff through
      // which the minion is reached.
      CorpseExplosionHitMinion(buff->minion.Get());
      HealPlayer(sacrifice, true);
      buff->Remove();
    } else {
      // A cancelled cast returns before the controller's Play call and the camera shake, which
      // belong to a cast that burst something.
      CancelCast();
      return;
    }
  }
  if (CustomController* controller = mage->controller.Get()) controller->Play("CORPSE_EXPLOSION");
  CustomCameraShaker::BigExplosion();
}

}  // namespace game
