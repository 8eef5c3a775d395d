#include "combat/FrostStateScript.h"

#include <algorithm>

#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "characters/CustomController.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/Random.h"
#include "foundation/AudioManager.h"
#include "platform/scheduler/Scheduler.h"
#include "world/CustomCameraShaker.h"

namespace game {

void FrostStateScript::Start() {
  if (AudioManager::IsInstanceSet()) audioManager = &AudioManager::Instance();
  character = GetComponentInParent<CustomCharacter>(true);
}

CustomCharacter* FrostStateScript::Character() {
  // A freeze may come before the component started.
  if (!character) character = GetComponentInParent<CustomCharacter>(true);
  return character.Get();
}

void FrostStateScript::Freeze(float duration) {
  CustomCharacter* c = Character();
  if (!c || c->frozen) return;
  // Game time on the per-frame segment: the frozen state stands still while the game is paused.
  // Bound to this object, whose destruction ends it; a deactivation does not.
  freezeRoutine_ = platform::Scheduler::RunBound(FreezeRoutine(duration), sceneObject(), platform::Segment::Update);
}

engine::Routine FrostStateScript::FreezeRoutine(float duration) {
  CustomCharacter* c = Character();
  c->frozen = true;
  c->RefreshAnimatorSpeed();
  if (CharacterModel* model = c->model.Get()) model->ChangeColorFrozen();
  c->StopAttackSound();
  c->OnStateChange.Raise(c);
  StartFreeze(duration);
  float elapsed = 0.0f;
  while (true) {
    c = character.Get();
    if (!c) co_return;
    if (!c->isAlive) {
      OnDeath();
      c->OnStateChange.Raise(c);
      co_return;
    }
    if (!c->frozen || elapsed >= duration) break;
    elapsed += engine::Time::deltaTime();
    co_await platform::Scheduler::WaitForOneFrame();
  }

  // A held action ends with the freeze; the model goes back to idle.
  CharacterModel* model = c->model.Get();
  auto cancel = [model] {
    if (model) model->AnimationTrigger("Cancel");
  };
  if (c->rangedAttackStarted && !c->idle) {
    cancel();
    c->rangedAttackStarted = false;
    c->SetIdle(true);
  }
  if (c->isAlive && c->attackStarted && !c->idle) {
    cancel();
    c->attackStarted = false;
    c->SetIdle(true);
  }
  if (c->isAlive && c->blockStarted && !c->idle) {
    cancel();
    c->SetBlockStarted(false);
    c->SetBlocking(false);
    c->SetIdle(true);
  }
  c->frozen = false;
  c->RefreshAnimatorSpeed();
  if (model) model->ResetColor();
  c->OnStateChange.Raise(c);
}

void FrostStateScript::StartFreeze(float duration) {
  engine::SceneObject* shardsTemplate = frostShardsTemplate.Get();
  CustomCharacter* c = Character();
  if (!shardsTemplate || !c) return;
  CustomController* controller = c->controller.Get();
  engine::Collider* collider = controller ? controller->GetActiveCharacterCollider() : nullptr;
  if (!collider) return;
  const engine::Bounds bounds = collider->bounds();
  // The shards are gone half a second before the freeze ends.
  const float visible = duration - 0.5f;
  for (engine::ParticleSystem* particles :
       shardsTemplate->GetComponentsInChildren<engine::ParticleSystem>(true)) {
    particles->main.duration = visible;
    particles->main.startLifetime = engine::Random::Range(duration - 1.5f, visible);
    break;  // the first one found, which may be the template's own
  }
  engine::SceneObject& shards =
      engine::Runtime::Current().Instantiate(*shardsTemplate, bounds.center, c->transform().rotation(), &transform());
  // Detached, so the shards stay where the character froze.
  shards.transform().SetParent(nullptr);
  frostShardsObject = &shards;
}

void FrostStateScript::OnDeath() {
  if (onDeathHappened) return;
  onDeathHappened = true;
  if (engine::SceneObject* explosionTemplate = frostExplosionTemplate.Get()) {
    engine::SceneObject& explosion = engine::Runtime::Current().Instantiate(*explosionTemplate, transform().position(),
                                                         transform().rotation(), &transform());
    explosion.transform().SetParent(nullptr);
  }
  if (engine::SceneObject* shards = frostShardsObject.Get()) engine::Destroy(shards);
  frostShardsObject = nullptr;
  CustomCharacter* c = Character();
  if (c) c->SpawnCorpseRemains();
  CustomCameraShaker::BigExplosion();
  if (AudioManager* audio = audioManager.Get()) audio->Play("FROST_EXPLOSION", c ? &c->transform() : &transform());
}

}  // namespace game
