/*
 * Derives world position, rotation and scale by walking the parent chain on each call, since only
 * local values are stored; the world setters convert back through the same chain. The hierarchy
 * lives in the scene objects, which own their children through unique pointers, so parent, child
 * and sibling queries read it from there. SetPosition, SetRotation and SetParent report to the
 * runtime through Changed.
 */
#include "engine/core/Transform.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

void Transform::Changed() {
  if (changeMark_.listed || !Runtime::HasCurrent()) return;
  // The mark takes the runtime's answer, so a transform that was not listed is offered again at
  // its next change.
  changeMark_.listed = Runtime::Current().NoteTransformChanged(*this);
}

Transform* Transform::parent() const {
  SceneObject* p = sceneObject().parentObject();
  return p ? &p->transform() : nullptr;
}

Transform& Transform::root() {
  Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return *t;
}

int Transform::childCount() const { return static_cast<int>(sceneObject().childObjects().size()); }

Transform* Transform::GetChild(int index) const {
  auto& kids = sceneObject().childObjects();
  if (index < 0 || index >= static_cast<int>(kids.size())) return nullptr;
  return &kids[index]->transform();
}

std::vector<Transform*> Transform::children() const {
  std::vector<Transform*> out;
  for (auto& k : sceneObject().childObjects()) out.push_back(&k->transform());
  return out;
}

Transform* Transform::Find(const std::string& childName) const {
  for (auto& k : sceneObject().childObjects())
    if (k->IsAlive() && k->GetName() == childName) return &k->transform();
  return nullptr;
}

int Transform::GetSiblingIndex() const {
  SceneObject& self = sceneObject();
  const std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
  // An object without a parent is ordered among the roots of its scene; with neither, the index is
  // 0.
  if (self.parentObject()) list = &self.parentObject()->childObjects();
  else if (self.scene_) list = &self.scene_->roots;
  if (!list) return 0;
  for (std::size_t i = 0; i < list->size(); ++i)
    if ((*list)[i].get() == &self) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  SceneObject& self = sceneObject();
  std::vector<std::unique_ptr<SceneObject>>* list = nullptr;
  if (self.parent_) list = &self.parent_->children_;
  else if (self.scene_) list = &self.scene_->roots;
  if (!list) return;
  auto it = std::find_if(list->begin(), list->end(), [&](const auto& p) { return p.get() == &self; });
  if (it == list->end()) return;
  // The object leaves the list before the index is clamped, so the index counts the remaining
  // siblings. In [A, B, C], moving A to 1 gives [B, A, C], and 2 or more puts it last.
  auto owned = std::move(*it);
  list->erase(it);
  index = std::clamp(index, 0, static_cast<int>(list->size()));
  list->insert(list->begin() + index, std::move(owned));
}

bool Transform::IsChildOf(const Transform& ancestor) const {
  for (const Transform* t = this; t; t = t->parent())
    if (t == &ancestor) return true;
  return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  // The world pose has to be read before Reparent, because it is derived from the old parent
  // chain.
  Vec3 p = position();
  Quat r = rotation();
  Vec3 s = lossyScale();
  Runtime::Current().Reparent(sceneObject(), newParent ? &newParent->sceneObject() : nullptr);
  Changed();
  if (worldPositionStays) {
    SetPosition(p);
    SetRotation(r);
    Vec3 ps = parent() ? parent()->lossyScale() : Vec3::one();
    // Each axis is divided by the new parent's world scale: world 6 under a parent of 2 stores 3.
    // Under a zero axis no factor could restore the scale, so the world value is stored as it is.
    localScale_ = {ps.x != 0 ? s.x / ps.x : s.x, ps.y != 0 ? s.y / ps.y : s.y, ps.z != 0 ? s.z / ps.z : s.z};
  }
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  Vec3 v = local;
  // Each level scales, then rotates, then shifts. With scale 2, no rotation and position (5, 0,
  // 0), local (1, 0, 0) becomes (7, 0, 0) in the parent's space.
  for (const Transform* t = this; t; t = t->parent())
    v = t->localRotation_ * Vec3::Scale(t->localScale_, v) + t->localPosition_;
  return v;
}

namespace {

// Undoes the parent chain from the root down: each level's position (for points only), rotation
// and scale; a zero scale maps to 0 instead of dividing by it.
Vec3 InverseThroughChain(const Transform& leaf, Vec3 world, bool point) {
  std::vector<const Transform*> chain;
  for (const Transform* t = &leaf; t; t = t->parent()) chain.push_back(t);
  Vec3 v = world;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    const Transform* t = *it;
    // Takes back the steps of TransformPoint in opposite order. In one unrotated level with
    // position 5 and scale 2, x = 7 gives 7 - 5 = 2, then 2 / 2 = 1.
    v = t->localRotation().Inverse() * (point ? v - t->localPosition() : v);
    Vec3 s = t->localScale();
    v = {s.x != 0 ? v.x / s.x : 0.0f, s.y != 0 ? v.y / s.y : 0.0f, s.z != 0 ? v.z / s.z : 0.0f};
  }
  return v;
}

}  // namespace

Vec3 Transform::InverseTransformPoint(Vec3 world) const { return InverseThroughChain(*this, world, true); }

Vec3 Transform::InverseTransformVector(Vec3 world) const { return InverseThroughChain(*this, world, false); }

Vec3 Transform::position() const {
  const Transform* p = parent();
  // The local position is already in the parent's space, so this transform's own rotation and
  // scale play no part.
  return p ? p->TransformPoint(localPosition_) : localPosition_;
}

void Transform::SetPosition(Vec3 world) {
  const Transform* p = parent();
  localPosition_ = p ? p->InverseTransformPoint(world) : world;
  Changed();
}

Quat Transform::rotation() const {
  Quat q = localRotation_;
  // Each ancestor goes on the left, so its rotation applies after those below it.
  for (const Transform* t = parent(); t; t = t->parent()) q = t->localRotation_ * q;
  return q;
}

void Transform::SetRotation(Quat world) {
  const Transform* p = parent();
  // Normalizing keeps rounding in the product from leaving the stored rotation off unit length.
  localRotation_ = p ? (p->rotation().Inverse() * world).Normalized() : world;
  Changed();
}

Vec3 Transform::lossyScale() const {
  Vec3 s = localScale_;
  for (const Transform* t = parent(); t; t = t->parent()) s = Vec3::Scale(t->localScale_, s);
  return s;
}

void Transform::LookAt(Vec3 worldTarget, Vec3 up) {
  Vec3 d = worldTarget - position();
  // A target at this very position gives no direction, so the rotation then stays as it was.
  if (d.SqrMagnitude() > 0.0f) SetRotation(Quat::LookRotation(d, up));
}

}  // namespace engine
