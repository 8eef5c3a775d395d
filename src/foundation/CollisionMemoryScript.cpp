/*
 * Remembers the colliders reported as touching this object and answers questions about them.
 * Trigger enter and exit reports keep the list, leaving out the object's own body, and the tests
 * run over it in the order in which the contacts began. Character tests resolve a hit box through
 * QualifyingCharacter, which drops a character that is dead, hidden or, for an enemy, switched
 * off. Destructible objects share the hit box filter with characters and count as a hit in some of
 * the tests but not in others.
 */
#include "foundation/CollisionMemoryScript.h"

#include <algorithm>

#include "characters/CharacterModel.h"
#include "characters/CustomCharacter.h"
#include "enemies/EnemyCharacter.h"
#include "foundation/CustomUtils.h"
#include "world/CustomDestructable.h"
#include "world/CustomInteractable.h"

namespace game {
namespace {

// A null list excludes nobody.
bool Contains(const std::vector<CustomCharacter*>* list, const CustomCharacter* c) {
  return list && std::find(list->begin(), list->end(), c) != list->end();
}

}  // namespace

// ---- Contacts ----

bool CollisionMemoryScript::Tracks(const engine::Collider& collider) const {
  if (!CustomUtils::IsColliderWithDungeonOrCharacters(&collider)) return false;
  // The character's own body never counts.
  return &collider.transform().root() != &transform().root();
}

bool CollisionMemoryScript::IsRemembered(const engine::Collider& collider) const {
  return std::any_of(colliders.begin(), colliders.end(),
                     [&collider](const engine::Ref<engine::Collider>& r) { return r.Get() == &collider; });
}

void CollisionMemoryScript::OnTriggerEnter(engine::Component& other) {
  auto* collider = dynamic_cast<engine::Collider*>(&other);
  // A collider is stored once however often its entry is reported, so one exit report removes it.
  if (!collider || !Tracks(*collider) || IsRemembered(*collider)) return;
  colliders.emplace_back(collider);
}

void CollisionMemoryScript::OnTriggerExit(engine::Component& other) {
  auto* collider = dynamic_cast<engine::Collider*>(&other);
  if (!collider || !Tracks(*collider)) return;
  std::erase_if(colliders, [collider](const engine::Ref<engine::Collider>& r) { return r.Get() == collider; });
}

// Contacts that still overlap come back only with a new contact report.
void CollisionMemoryScript::OnDisable() { colliders.clear(); }

// ---- Tests ----

CustomCharacter* CollisionMemoryScript::Owner() const { return GetComponentInParent<CustomCharacter>(); }

// A character counts while it is alive and its model is active in the scene. The enabled flag is
// asked of enemies alone; anyone else passes without it.
bool CollisionMemoryScript::IsEligible(const CustomCharacter* character) {
  if (!engine::IsAlive(character) || !character->isAlive) return false;
  const CharacterModel* model = character->model.Get();
  if (!model || !model->sceneObject().activeInHierarchy()) return false;
  const auto* enemy = CustomCharacter::EnemyOf(character);
  return !enemy || enemy->characterEnabled;
}

// The filter runs after the eligibility test, so it gets a valid character and needs no null check
// of its own.
template <class Accept>
CustomCharacter* CollisionMemoryScript::QualifyingCharacter(const engine::Collider& hitBox, Accept&& accept) {
  CustomCharacter* c = CustomUtils::GetCharacter(&hitBox);
  return IsEligible(c) && accept(c) ? c : nullptr;
}

bool CollisionMemoryScript::CountingDestructable(const engine::Collider& hitBox) {
  CustomDestructable* d = CustomUtils::GetDestructable(&hitBox);
  return d && d->IsDestructable();
}

template <class Test>
bool CollisionMemoryScript::AnyHitBox(Test&& test) const {
  // A reference may have lost its collider since the contact was stored, so each is resolved and
  // checked before use; the first match ends the search.
  for (auto& r : colliders)
    if (engine::Collider* c = r.Get(); c && CustomUtils::IsColliderWithCharacters(c) && test(*c)) return true;
  return false;
}

namespace {
auto Anyone = [](CustomCharacter*) { return true; };
}  // namespace

bool CollisionMemoryScript::HasCollisionWithOtherDungeonOrChars() const {
  return HasCollisionWithDungeon() || HasCollisionWithOtherChars();
}

bool CollisionMemoryScript::HasCollisionWithOtherChars() const {
  return AnyHitBox([](const engine::Collider& c) { return QualifyingCharacter(c, Anyone) || CountingDestructable(c); });
}

bool CollisionMemoryScript::HasCollisionWithDungeon() const {
  return std::any_of(colliders.begin(), colliders.end(),
                     [](const engine::Ref<engine::Collider>& r) { return CustomUtils::IsColliderWithDungeon(r.Get()); });
}

bool CollisionMemoryScript::HasCollisionWithObject(const std::string& name) const {
  return GetCollisionObject(name) != nullptr;
}

bool CollisionMemoryScript::HasCollisionWithEnemyChars() const {
  CustomCharacter* owner = Owner();
  // Without an owner there is no side to compare, so even a touched destructible gives false.
  if (!owner) return false;
  // Hostile is relative to the owner: for a friendly owner the unfriendly ones, for an unfriendly
  // owner the friendly ones. Two unfriendly characters never match each other.
  auto hostile = [owner](CustomCharacter* c) { return c->friendly != owner->friendly; };
  return AnyHitBox([&](const engine::Collider& c) { return QualifyingCharacter(c, hostile) || CountingDestructable(c); });
}

// Differs from the test above in that a destructible object gives no hit.
bool CollisionMemoryScript::HasCollisionWithEnemyCharactersOnly() const {
  CustomCharacter* owner = Owner();
  if (!owner) return false;
  auto hostile = [owner](CustomCharacter* c) { return c->friendly != owner->friendly; };
  return AnyHitBox([&](const engine::Collider& c) { return QualifyingCharacter(c, hostile) != nullptr; });
}

CustomCharacter* CollisionMemoryScript::GetCollisionCharacter(const std::vector<CustomCharacter*>* excluded) const {
  for (auto& r : colliders) {
    engine::Collider* c = r.Get();
    if (!c || !CustomUtils::IsColliderWithCharacters(c)) continue;
    if (CustomCharacter* found = QualifyingCharacter(*c, [excluded](CustomCharacter* x) { return !Contains(excluded, x); }))
      return found;
  }
  return nullptr;
}

// Adds to the caller's list without clearing it. A character touched at two hit boxes goes in
// once, and one already in the list isn't added again: contacts A, A, B with B excluded and an
// empty list give just A.
void CollisionMemoryScript::GetCollisionCharacters(const std::vector<CustomCharacter*>* excluded,
                                                   std::vector<CustomCharacter*>& result) const {
  for (auto& r : colliders) {
    engine::Collider* c = r.Get();
    if (!c || !CustomUtils::IsColliderWithCharacters(c)) continue;
    CustomCharacter* found = QualifyingCharacter(
        *c, [&](CustomCharacter* x) { return !Contains(excluded, x) && !Contains(&result, x); });
    if (found) result.push_back(found);
  }
}

CustomDestructable* CollisionMemoryScript::GetCollisionDestructable() const {
  for (auto& r : colliders) {
    engine::Collider* c = r.Get();
    if (c && CustomUtils::IsColliderWithCharacters(c) && CountingDestructable(*c)) return CustomUtils::GetDestructable(c);
  }
  return nullptr;
}

engine::SceneObject* CollisionMemoryScript::GetCollisionObject(const std::string& name) const {
  for (auto& r : colliders)
    if (engine::Collider* c = r.Get(); c && c->sceneObject().GetName() == name) return &c->sceneObject();
  return nullptr;
}

// Searches from the collider's object downwards, so an interactable that sits on a parent isn't
// found.
CustomInteractable* CollisionMemoryScript::GetCollisionInteractable() const {
  for (auto& r : colliders)
    if (engine::Collider* c = r.Get())
      if (auto* found = c->sceneObject().GetComponentInChildren<CustomInteractable>()) return found;
  return nullptr;
}

}  // namespace game
