// The monster characters of their own (the dragon with its second model, the goblin bomber and
// the wraith) and the bomber's fuse.
#include "characters/CharacterModel.h"
#include "combat/ExplosionTrigger.h"
#include "enemies/MonsterBehaviours.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"
#include "world/CustomCameraShaker.h"
#include "world/QuestManager.h"

namespace game {

// ---- Dragon ----

void DragonCharacter::Start() {
  EnemyCharacter::Start();
  ReloadModel();
}

// Subscribes ReloadModel to quest updates under this object as the owner, the key by which
// OnDisable takes the handler out again. With no quest manager at enable time nothing is
// subscribed until the next enable.
void DragonCharacter::OnEnable() {
  EnemyCharacter::OnEnable();
  if (!QuestManager::IsInstanceSet()) return;
  QuestManager& quests = QuestManager::Instance();
  quests.OnQuestUpdated.Add([this](Quest*, const QuestEventArgs&) { ReloadModel(); }, this);
  // The manager that was subscribed to is remembered, so OnDisable unsubscribes from that one and
  // needs no second instance lookup.
  subscribedQuests_ = &quests;
}

void DragonCharacter::OnDisable() {
  EnemyCharacter::OnDisable();
  if (QuestManager* quests = subscribedQuests_.Get()) quests->OnQuestUpdated.RemoveOwner(this);
  subscribedQuests_ = nullptr;
}

// Shows the dwarf in place of the dragon once the dragon is dead and the portal quest is done.
// Start, quest updates and Kill all try it, so it does not matter whether the death or the quest
// comes last.
void DragonCharacter::ReloadModel() {
  if (!QuestManager::IsInstanceSet()) return;
  engine::SceneObject* dwarf = dwarfModel.Get();
  // An active dwarf marks the swap as done, so later quest updates do not play the smoke again.
  if (isAlive || !dwarf || dwarf->activeSelf()) return;
  const Quest* portal = QuestManager::Instance().GetQuest(QuestId::QUEST_17_ACT5_BLOOD_PORTAL);
  if (!portal || (!portal->IsFinished() && !portal->IsCompleted())) return;
  if (engine::ParticleSystem* puff = smoke.Get()) puff->Play();
  CustomUtils::Deactivate(dragonModel.Get());
  dwarf->SetActive(true);
}

// A wound the base turns down leaves the breath burning; an accepted one cuts off both breath
// slots. A controller that is null or of another type is skipped by the cast.
bool DragonCharacter::Wound(const CustomAttack* attackersAttack) {
  if (!EnemyCharacter::Wound(attackersAttack)) return false;
  if (auto* dragon = dynamic_cast<DragonController*>(controller.Get())) dragon->StopFlameBreathEffects();
  return true;
}

void DragonCharacter::Kill() {
  EnemyCharacter::Kill();
  // ReloadModel refuses while isAlive is set, so it is tried only after the base has handled the
  // kill.
  ReloadModel();
}

// ---- Goblin bomber ----

void GoblinBomberCharacter::Start() {
  EnemyCharacter::Start();
  if (!selfDestruct) selfDestruct = GetComponentInChildren<SelfDestruct>(true);
}

// A child that is not found leaves its field as it was, and the methods below test each of these
// references before use.
void SelfDestruct::Start() {
  if (engine::Transform* blast = OwnChild(*this, EXPLOSION_NAME)) selfDestructExplosion = &blast->sceneObject();
  if (engine::Transform* fuse = OwnChild(*this, KNOT_NAME)) knot = &fuse->sceneObject();
  if (!character) character = GetComponentInParent<CustomCharacter>(true);
  if (AudioManager::IsInstanceSet()) audioManager = &AudioManager::Instance();
}

void SelfDestruct::StartExplosion() {
  engine::Log::Info("StartExplosion");
  platform::Scheduler::RunBound(Fuse(), sceneObject());
}

// Burns in steps, moving the knot down its local z axis each time. With a fuse of 1.0 and a step
// of 0.25, remaining goes 0.75, 0.5, 0.25, 0 and the loop ends after four waits. The first step
// runs whatever the length, since the test comes last.
engine::Routine SelfDestruct::Fuse() {
  float remaining = FUSE_SECONDS;
  do {
    CustomCharacter* c = character.Get();
    // Frozen and stunned at once puts the fuse out.
    if (c && c->frozen && c->stunned) co_return;
    remaining -= FUSE_STEP_SECONDS;
    if (engine::SceneObject* fuse = knot.Get())
      fuse->transform().SetLocalPosition(fuse->transform().localPosition() - engine::Vec3{0.0f, 0.0f, KNOT_STEP});
    co_await platform::Scheduler::WaitForSeconds(FUSE_STEP_SECONDS);
  } while (remaining > 0.0f);
  // Fetched again because the character may have gone during the waits. This test is stricter than
  // the one in the loop: stunned or frozen alone lets the fuse burn down but still prevents the
  // blast.
  CustomCharacter* c = character.Get();
  if (!c || c->interrupted || c->stunned || c->frozen || !c->isAlive) co_return;
  // The bomber passes its own name as the attacker.
  c->Death(c->name);
  Explode();
}

void SelfDestruct::Explode() {
  engine::Log::Info("Explode");
  CustomCameraShaker::BigExplosion();
  CustomCharacter* bomber = character.Get();
  engine::SceneObject* blast = selfDestructExplosion.Get();
  // Detached first, so that hiding the model below cannot hide the blast with it.
  if (blast) blast->transform().SetParent(nullptr, true);
  // A model on the bomber's own object is left active, since deactivating it would switch off the
  // bomber itself.
  if (bomber)
    if (CharacterModel* model = bomber->model.Get(); model && &model->sceneObject() != &bomber->sceneObject())
      CustomUtils::Deactivate(&model->sceneObject());
  if (blast) {
    // The blast hurts only in its first moments.
    if (auto* trigger = blast->GetComponentInChildren<SelfDestructTrigger>(true)) {
      // The source is set before the blast is activated further down, so the trigger knows its
      // bomber from its first active moment.
      trigger->sourceCharacter = bomber;
      CustomUtils::DestroyAndNullObject(trigger, TRIGGER_LIFETIME_SECONDS);
    }
  }
  if (AudioManager* audio = audioManager.Get(); audio && bomber) audio->Play("FIRE_EXPLOSION", &bomber->transform());
  if (blast) {
    blast->SetActive(true);
    CustomUtils::DestroyAndNullObject(blast, EXPLOSION_LIFETIME_SECONDS);
  }
  if (bomber) bomber->SpawnCorpseRemains();
  CustomUtils::Activate(shadow.Get());
  CustomUtils::Deactivate(gui.Get());
}

// ---- Wraith ----

void WraithCharacter::Start() {
  EnemyCharacter::Start();
  if (engine::Transform* smoke = OwnChild(*this, SMOKE_NAME))
    if (auto* particles = smoke->sceneObject().GetComponent<engine::ParticleSystem>()) smokeParticle = particles;
}

void WraithCharacter::Death(const std::string& attackerName) {
  // The smoke is given a delayed removal before the base handles the death, so it lingers for a
  // while.
  if (engine::ParticleSystem* smoke = smokeParticle.Get()) CustomUtils::DestroyAndNullObject(smoke, SMOKE_REMOVAL_SECONDS);
  EnemyCharacter::Death(attackerName);
}

}  // namespace game
