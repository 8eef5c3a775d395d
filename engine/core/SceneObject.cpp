/*
 * Builds an object around its transform, which is its first component, and draws its memory from
 * GroupedStorage. Changes of activity and new components are passed to the current runtime only
 * while the object is alive and belongs to a scene; otherwise they are just stored.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/GroupedStorage.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"

namespace engine {

void* SceneObject::operator new(std::size_t size) { return GroupedStorage::SceneObjects().Allocate(size); }

void SceneObject::operator delete(void* memory, std::size_t size) noexcept {
  GroupedStorage::SceneObjects().Release(memory, size);
}

SceneObject::SceneObject(std::string name) : SceneObject(std::move(name), 1) {}

SceneObject::SceneObject(std::string name, std::size_t componentRoom) : NamedObject(std::move(name)) {
  components_.reserve(componentRoom);
  auto t = std::make_unique<Transform>();
  // Linked by hand, not through Attach: scene_ is still null, so there is no runtime to tell.
  t->object_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

SceneObject::~SceneObject() {
  // Children go first, then components, so nothing outlives what it refers to.
  children_.clear();
  components_.clear();
}

SceneObject& SceneObject::Create(const std::string& name) { return Runtime::Current().CreateObject(name); }

void SceneObject::SetLayer(int layer) {
  // Kept within 0 to 31: 40 becomes 31, so on layer 31 it counts as no change.
  const int clamped = layer < 0 ? 0 : (layer > 31 ? 31 : layer);
  if (clamped == layer_) return;
  layer_ = clamped;
  // Its colliders are refreshed by the next query, so the physics world's layer revisions move.
  if (transform_) transform_->Changed();
}

void SceneObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  if (scene_ && IsAlive()) Runtime::Current().RefreshActivation(*this);
}

Scene SceneObject::scene() const { return Scene(scene_ && IsAlive() ? scene_->handle : 0); }

// Belonging to a SceneData is not enough: its handle must be positive, and 0 is the default.
bool SceneObject::IsInScene() const { return IsAlive() && scene_ && scene_->handle > 0; }

void SceneObject::SetCloner(Component& c, Component::Cloner cloner) { c.cloner_ = cloner; }

void SceneObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.object_ = this;
  components_.push_back(std::move(component));
  // Comes last because Awake and OnEnable may run inside this call and look the component up
  // through its object.
  if (IsAlive() && scene_) Runtime::Current().OnComponentAttached(c);
}

}  // namespace engine
