#pragma once
// Small components the editor puts on objects to act once when they are created or before their
// first frame.
#include "engine/Engine.h"

namespace game {

// Marks objects whose activation is worth watching in the editor; does nothing.
class ActivationLogger : public engine::Component {
 protected:
  void OnEnable() override {}
};

// Keeps a collider's shape under a mirrored parent: on each axis where the parent's local scale
// is negative, its own local scale changes sign.
class ColliderScaleFixer : public engine::Component {
 protected:
  void Awake() override;
};

// Detaches its object and destroys it at once when created.
class DestroyAfterSpawn : public engine::Component {
 protected:
  void Awake() override;
};

// Deactivates its object before its first frame.
class DisableAfterSpawn : public engine::Component {
 protected:
  void Start() override;
};

// Before its first frame: leaves one copy of its object under the same parent (carrying this
// component disabled, so the copy does not repeat it) and destroys the original.
class DuplicateAndDestroy : public engine::Component {
 protected:
  void Start() override;
};

// Before its first frame: moves its object to the scene root and marks its name.
class KeepAlwaysVisible : public engine::Component {
 public:
  static inline const char* NAME_SUFFIX = "_KeepAlwaysVisible";

 protected:
  void Start() override;
};

}  // namespace game
