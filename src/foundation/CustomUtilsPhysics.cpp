// CustomUtils: layer masks, collider tests, scene-object helpers, triggers, distances and item
// slot kinds.
#include <algorithm>
#include <cmath>

#include "characters/CharacterManager.h"
#include "characters/CustomCharacter.h"
#include "combat/CustomAttackTrigger.h"
#include "engine/render/Render.h"
#include "types/CustomConstants.h"
#include "foundation/CustomUtils.h"
#include "types/Layers.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "world/AbstractDestructable.h"

namespace game {
namespace {

// Sorts colliders into dungeon and characters by layer and builds the hit and friendly-fire rules
// on that, next to small helpers for scene objects, triggers, distances and item slots. Layer
// tests use bit masks cached in the shared runtime state, or compare layer names when the caching
// constant is off. The masks are filled on first use and stay valid until ResetCachedLayerMasks.
// The helpers check for missing or destroyed objects and mostly answer with a neutral result.
const std::vector<std::string>& DungeonLayers() {
  static const std::vector<std::string> names{Layers::DUNGEON, Layers::DUNGEON_WALL, Layers::DUNGEON_LIGHT,
                                              Layers::DUNGEON_WALL_LIGHT};
  return names;
}
const std::vector<std::string>& CharacterLayers() {
  static const std::vector<std::string> names{Layers::HITBOX};
  return names;
}
// Must hold exactly the names of the two lists above together: the cached mask is made by joining
// their masks, the uncached one from this list, and both have to agree.
const std::vector<std::string>& DungeonOrCharacterLayers() {
  static const std::vector<std::string> names{Layers::DUNGEON, Layers::DUNGEON_WALL, Layers::DUNGEON_LIGHT,
                                              Layers::DUNGEON_WALL_LIGHT, Layers::HITBOX};
  return names;
}

bool Live(const engine::Object* o) { return engine::IsAlive(o); }

// Solid colliders of an object and its active descendants, into `out` (replacing it).
void CollectSolidColliders(engine::SceneObject& object, std::vector<engine::Collider*>& out) {
  // The false argument leaves inactive objects out of the search.
  out = object.GetComponentsInChildren<engine::Collider>(false);
  CustomUtils::KeepSolidColliders(out);
}

}  // namespace

// ---- Layer masks ----

void CustomUtils::EnsureLayerMasks() {
  RuntimeState& s = State();
  // The names are resolved once per runtime state; later calls end here.
  if (s.layerMasksCached) return;
  s.cachedDungeonMask = engine::LayerMask::GetMask(DungeonLayers());
  s.cachedCharacterMask = engine::LayerMask::GetMask(CharacterLayers());
  s.cachedDungeonOrCharacterMask = s.cachedDungeonMask | s.cachedCharacterMask;
  s.layerMasksCached = true;
}

// Only the flag is dropped, and the next mask query refills the values. Without a current runtime
// there is no cache to reset.
void CustomUtils::ResetCachedLayerMasks() {
  if (engine::Runtime::HasCurrent()) State().layerMasksCached = false;
}

namespace {

// The cache belongs to a runtime; without one (plain checks of null colliders) the names are
// looked up, which gives the same masks.
bool UseCachedLayerMasks() { return CustomConstants::SCHEME_EIGHT_CACHED_LAYER_MASKS && engine::Runtime::HasCurrent(); }

}  // namespace

int CustomUtils::GetDungeonMask() {
  if (!UseCachedLayerMasks()) return engine::LayerMask::GetMask(DungeonLayers());
  EnsureLayerMasks();
  return State().cachedDungeonMask;
}

int CustomUtils::GetCharacterMask() {
  if (!UseCachedLayerMasks()) return engine::LayerMask::GetMask(CharacterLayers());
  EnsureLayerMasks();
  return State().cachedCharacterMask;
}

int CustomUtils::GetDungeonOrCharacterMask() {
  if (!UseCachedLayerMasks()) return engine::LayerMask::GetMask(DungeonOrCharacterLayers());
  EnsureLayerMasks();
  return State().cachedDungeonOrCharacterMask;
}

// Tests the bit of the collider's layer: layer 5 is bit value 32, so a mask of 33 contains it and
// a mask of 31 does not.
bool CustomUtils::IsColliderInMask(const engine::Collider* collider, int mask) {
  if (!Live(collider)) return false;
  int layer = collider->sceneObject().layer();
  // The range check comes before the shift, because shifting by a negative amount or by 32 and
  // more is undefined. The unsigned types keep layer 31 away from the sign bit.
  return layer >= 0 && layer < 32 && (static_cast<unsigned>(mask) & (1u << layer)) != 0;
}

// Resolves each name on every call, which is the work the cached masks avoid.
bool CustomUtils::IsColliderOnLayer(const engine::Collider* collider, const std::vector<std::string>& layerNames) {
  if (!Live(collider)) return false;
  int layer = collider->sceneObject().layer();
  return std::any_of(layerNames.begin(), layerNames.end(),
                     [layer](const std::string& n) { return engine::LayerMask::NameToLayer(n) == layer; });
}

bool CustomUtils::IsColliderWithDungeon(const engine::Collider* collider) {
  // The mask argument is evaluated before IsColliderInMask looks at the collider, so
  // GetDungeonMask also runs for a null collider and has to cope without a runtime.
  return CustomConstants::SCHEME_EIGHT_CACHED_LAYER_MASKS ? IsColliderInMask(collider, GetDungeonMask())
                                                          : IsColliderOnLayer(collider, DungeonLayers());
}

bool CustomUtils::IsColliderWithCharacters(const engine::Collider* collider) {
  return CustomConstants::SCHEME_EIGHT_CACHED_LAYER_MASKS ? IsColliderInMask(collider, GetCharacterMask())
                                                          : IsColliderOnLayer(collider, CharacterLayers());
}

bool CustomUtils::IsColliderWithDungeonOrCharacters(const engine::Collider* collider) {
  return CustomConstants::SCHEME_EIGHT_CACHED_LAYER_MASKS ? IsColliderInMask(collider, GetDungeonOrCharacterMask())
                                                          : IsColliderOnLayer(collider, DungeonOrCharacterLayers());
}

// ---- Collider tests ----

bool CustomUtils::HasSameParent(const engine::Collider* a, const engine::Collider* b) {
  // A missing collider counts as belonging to the same object, so callers that skip hits on their
  // own object skip this one too.
  if (!Live(a) || !Live(b)) return true;
  // Compares the topmost objects, so colliders at different depths of one hierarchy still match.
  return &a->transform().root() == &b->transform().root();
}

// Tests the collider's bounds and not its exact shape, so a point near the corner of a sphere's
// box counts as inside.
bool CustomUtils::PointInsideCollider(engine::Vec3 point, const engine::Collider* collider) {
  return Live(collider) && collider->bounds().Contains(point);
}

// Filters the caller's list in place, dropping destroyed and disabled colliders as well as
// triggers.
void CustomUtils::KeepSolidColliders(std::vector<engine::Collider*>& colliders) {
  std::erase_if(colliders, [](const engine::Collider* c) { return !Live(c) || !c->enabled() || c->isTrigger(); });
}

// A character does not form a pair with itself, so a shooter is left out when its friends are
// walked.
bool CustomUtils::IsFriendlyPair(const CustomCharacter* source, const CustomCharacter* target) {
  return Live(source) && Live(target) && source != target && source->friendly && target->friendly;
}

// Switches off physics contact between a friendly shooter's projectile and the other living
// friendly characters. Friends who join after the call are not covered for this projectile.
void CustomUtils::IgnoreFriendlyCollisions(engine::SceneObject* projectile, const CustomCharacter* shooter) {
  if (!Live(projectile) || !Live(shooter) || !shooter->friendly || !CharacterManager::IsInstanceSet()) return;
  // The two lists live in the runtime state so their memory is reused from shot to shot. This
  // method must therefore not be entered again while it is running.
  auto& projectileColliders = State().friendlyIgnoreProjectileColliders;
  auto& characterColliders = State().friendlyIgnoreCharacterColliders;
  bool collected = false;
  const auto& friends = CharacterManager::Instance().friendlyCharacters;
  for (std::size_t i = 0; i < friends.size(); ++i) {
    CustomCharacter* c = friends[i].Get();
    if (!c || !c->isAlive || !IsFriendlyPair(shooter, c)) continue;
    // The projectile is searched only once the first matching friend turns up, so a shooter
    // without friends costs no hierarchy walk.
    if (!collected) {
      CollectSolidColliders(*projectile, projectileColliders);
      collected = true;
      // Nothing can collide, so the remaining friends are skipped; break, unlike return, still
      // reaches the clearing below.
      if (projectileColliders.empty()) break;
    }
    CollectSolidColliders(c->sceneObject(), characterColliders);
    // Every pairing is registered: 2 projectile colliders and 3 character colliders make 6 calls.
    for (engine::Collider* p : projectileColliders)
      for (engine::Collider* k : characterColliders) engine::Physics::IgnoreCollision(*p, *k, true);
  }
  // Cleared so that no pointers to colliders that may be destroyed later stay in the shared state.
  projectileColliders.clear();
  characterColliders.clear();
}

CustomCharacter* CustomUtils::GetTargetHitCharacter(const CustomCharacter* source, const engine::Collider* collider) {
  if (!IsColliderWithCharacters(collider)) return nullptr;
  CustomCharacter* c = GetCharacter(collider);
  // Hits on the source itself are turned into null, the same answer as for a collider without a
  // character.
  return c != source ? c : nullptr;
}

bool CustomUtils::HitDestructableContainer(const engine::Collider* collider) {
  return dynamic_cast<ContainerDestructable*>(GetDestructable(collider)) != nullptr;
}

// ---- Scene objects ----

engine::Transform* CustomUtils::FindTransform(engine::Transform* transform, const std::string& name) {
  // Searches depth first, the start object included, and returns the first match. With duplicate
  // names, a deep match under an earlier child wins over a direct child that comes later.
  if (!transform) return nullptr;
  if (transform->sceneObject().GetName() == name) return transform;
  for (engine::Transform* child : transform->children())
    if (engine::Transform* found = FindTransform(child, name)) return found;
  return nullptr;
}

engine::Transform* CustomUtils::FindTransformByTag(engine::Transform* transform, const std::string& tag) {
  if (!transform) return nullptr;
  const std::string& own = transform->sceneObject().tag();
  // Untagged and empty tags do not match, so searching for either gives null and not the first
  // plain object.
  if (own != "Untagged" && !own.empty() && own == tag) return transform;
  for (engine::Transform* child : transform->children())
    if (engine::Transform* found = FindTransformByTag(child, tag)) return found;
  return nullptr;
}

// Returns the root of the hierarchy that holds the tagged object, which need not be the tagged
// object itself. A current runtime is required.
engine::SceneObject* CustomUtils::GetSceneObjectByTag(const std::string& tag) {
  engine::SceneObject* tagged = engine::Runtime::Current().FindWithTag(tag);
  return tagged ? &tagged->transform().root().sceneObject() : nullptr;
}

int CustomUtils::CountActiveImmediateChildObjects(const engine::SceneObject* object) {
  if (!Live(object)) return 0;
  int n = 0;
  for (const auto& child : object->childObjects())
    if (child->IsAlive() && child->activeSelf()) ++n;
  return n;
}

engine::SceneObject& CustomUtils::CreateCube(float x, float z, float size, engine::Color color) {
  auto& cube = engine::Runtime::Current().CreateObject("Cube");
  auto mesh = engine::Mesh::Create("Cube");
  // The three low bits of i choose the sign on x, y and z: i = 5 is binary 101 and gives 0.5,
  // -0.5, 0.5.
  for (int i = 0; i < 8; ++i)
    mesh->vertices.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
  cube.AddComponent<engine::MeshFilter>().SetMesh(mesh);
  auto& renderer = cube.AddComponent<engine::MeshRenderer>();
  renderer.SetSharedMaterial(engine::Material::Create("Default-Material"));
  renderer.material()->SetColor(color);
  // The cube ends up as a flat tile: 0.1 high and centred at 0.01, it reaches from -0.04 to 0.06
  // in height.
  cube.transform().SetPosition({x, 0.01f, z});
  cube.transform().SetLocalScale({size, 0.1f, size});
  return cube;
}

engine::Quat CustomUtils::RotateQuaternion(engine::Quat rotation, float x, float y, float z) {
  // The extra turn is multiplied on the right, so it is applied in the local axes of rotation; the
  // reverse order would turn around the outer axes.
  return rotation * engine::Quat::Euler(x, y, z);
}

// ---- Triggers ----

void CustomUtils::ExecuteTrigger(const std::vector<engine::Ref<CustomAttackTrigger>>* triggers,
                                 CustomCharacter* source, CustomCharacter* target, const CustomAttack* attack,
                                 AttackResult result) {
  // A null list is allowed and does nothing; destroyed entries are skipped one by one in the
  // overload for a single trigger.
  if (!triggers) return;
  for (const auto& t : *triggers) ExecuteTrigger(t.Get(), source, target, attack, result);
}

void CustomUtils::ExecuteTrigger(CustomAttackTrigger* trigger, CustomCharacter* source, CustomCharacter* target,
                                 const CustomAttack* attack, AttackResult result) {
  if (!Live(trigger)) return;
  // Init has to run first, since it hands over the characters, attack and result for this
  // execution.
  trigger->Init(source, target, attack, result);
  trigger->Trigger();
}

void CustomUtils::ExecuteTrigger(const std::vector<engine::Ref<CustomTrigger>>* triggers) {
  if (!triggers) return;
  for (const auto& t : *triggers) ExecuteTrigger(t.Get());
}

void CustomUtils::ExecuteTrigger(CustomTrigger* trigger) {
  if (Live(trigger)) trigger->Trigger();
}

// ---- Distances ----

float CustomUtils::Distance(CustomCharacter* source, CustomCharacter* target) {
  constexpr float kFar = 9999.0f;
  // Missing or dead characters are reported as very far away, so range checks below 9999 fail
  // without a separate test.
  if (!Live(source) || !Live(target) || !source->isAlive || !target->isAlive) return kFar;
  // The text of the spawn tile: its number (the level tile's own text joins when the level
  // builder's tile look-up exists).
  auto reportMissingCell = [](CustomCharacter& c, const char* role) {
    std::string spawn = c.spawnPosition ? c.spawnPosition->ToString() : std::string();
    engine::Log::Error(c.name + " " + role + " character has null cell position at transform: " +
                           engine::ToString(c.transform().position()) + " with spawn position: " + spawn +
                           " tile: " + std::to_string(c.spawnTileNumber),
                       &c.sceneObject());
  };
  CellPtr from = source->GetCellPosition();
  if (!from) {
    reportMissingCell(*source, "source");
    // The result is already settled; the target is looked at only so that one call reports both
    // missing cells.
    if (!target->GetCellPosition()) reportMissingCell(*target, "target");
    return kFar;
  }
  CellPtr to = target->GetCellPosition();
  if (!to) {
    reportMissingCell(*target, "target");
    return kFar;
  }
  // Measured between cell positions, not transforms, so movement within a cell changes nothing.
  // Cells 3 apart on x and 4 on z give 5.
  engine::Vec3 a = from->position, b = to->position;
  float dx = a.x - b.x, dy = a.y - b.y, dz = a.z - b.z;
  return std::sqrt(dx * dx + dy * dy + dz * dz);
}

// ---- Item slots ----

bool CustomUtils::IsEquipmentSlot(const engine::Object* slot) {
  // A slot that is of both types counts as a bag slot only, which keeps this test and IsBagSlot
  // from both being true.
  return slot && slot->Is<UIEquipmentSlot>() && !slot->Is<UIBagSlot>();
}
bool CustomUtils::IsBagSlot(const engine::Object* slot) { return slot && slot->Is<UIBagSlot>(); }
bool CustomUtils::IsInventorySlot(const engine::Object* slot) { return slot && slot->Is<UIInventorySlot>(); }

}  // namespace game
