#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// World values are derived from the parent chain on demand.
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace engine {

class Transform final : public Component {
 public:
  Transform() = default;
  Transform(const Transform&) = default;

  Transform* parent() const;
  Transform& root();
  int childCount() const;
  Transform* GetChild(int index) const;
  std::vector<Transform*> children() const;
  Transform* Find(const std::string& childName) const;  // direct child by name
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Transform& ancestor) const;  // true for itself too

  // Moves this object under `newParent` (none: to the root of its scene). With
  // worldPositionStays the world pose is kept; otherwise the local values are kept.
  void SetParent(Transform* newParent, bool worldPositionStays = true);

  Vec3 localPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) {
    localPosition_ = p;
    Changed();
  }
  Quat localRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) {
    localRotation_ = q;
    Changed();
  }
  Vec3 localScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) {
    localScale_ = s;
    Changed();
  }
  Vec3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(Vec3 e) {
    localRotation_ = Quat::Euler(e);
    Changed();
  }

  Vec3 position() const;
  void SetPosition(Vec3 world);
  Quat rotation() const;
  void SetRotation(Quat world);
  Vec3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(Vec3 e) { SetRotation(Quat::Euler(e)); }
  Vec3 lossyScale() const;
  void SetPositionAndRotation(Vec3 p, Quat q) {
    SetPosition(p);
    SetRotation(q);
  }

  Vec3 forward() const { return rotation() * Vec3::forward(); }
  Vec3 right() const { return rotation() * Vec3::right(); }
  Vec3 up() const { return rotation() * Vec3::up(); }

  Vec3 TransformPoint(Vec3 local) const;
  Vec3 InverseTransformPoint(Vec3 world) const;
  Vec3 TransformDirection(Vec3 local) const { return rotation() * local; }
  Vec3 InverseTransformDirection(Vec3 world) const { return rotation().Inverse() * world; }
  // World vector to local space with scale but without position (the inverse matrix applied to a
  // direction).
  Vec3 InverseTransformVector(Vec3 world) const;

  void Translate(Vec3 worldDelta) { SetPosition(position() + worldDelta); }
  void Rotate(Vec3 eulerDegrees) {
    localRotation_ = localRotation_ * Quat::Euler(eulerDegrees);
    Changed();
  }
  void LookAt(Vec3 worldTarget, Vec3 up = Vec3::up());

 private:
  friend class Runtime;
  friend class SceneObject;  // a layer change is listed too: the physics world's shapes carry it
  // Lists this transform in the runtime's change feed (once until the feed is taken), so the
  // physics world refreshes only the shapes that moved.
  void Changed();
  // Not copied: a copy starts unlisted.
  struct ChangeMark {
    bool listed = false;
    ChangeMark() = default;
    ChangeMark(const ChangeMark&) {}
    ChangeMark& operator=(const ChangeMark&) { return *this; }
  };

  Vec3 localPosition_{};
  Quat localRotation_{};
  Vec3 localScale_{1, 1, 1};
  ChangeMark changeMark_;
};

}  // namespace engine
