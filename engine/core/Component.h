#pragma once
// Components live on scene objects and receive the engine's callbacks. The order is fixed:
//   Awake      when the component comes into existence on an active object (or on first activation)
//   OnEnable   right after Awake, and on every re-enable
//   Start      once, before the first Update (and before the first FixedUpdate)
//   per frame: the physics phase (each fixed step due: FixedUpdate, the world's fixedStep event,
//              then bodies move and collision contacts are delivered; after the steps, trigger
//              contacts; without a physics world, FixedUpdate for each step due), Update,
//              routines and delayed calls, scheduler segment, LateUpdate, OnGui, then deferred
//              destruction and scene switches
//   OnDisable  on deactivation, disabling, or before destruction when enabled
//   OnDestroy  only for components whose Awake ran
#include <concepts>
#include <functional>
#include <memory>
#include <new>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/GroupedStorage.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class SceneObject;
class Transform;
class Runtime;
class Collision;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override;

  // Components are stored together (GroupedStorage.h), so a frame pass over them reads memory
  // close together; over-aligned types and placement keep the usual forms.
  static void* operator new(std::size_t size) { return GroupedStorage::Components().Allocate(size); }
  static void operator delete(void* memory, std::size_t size) noexcept {
    GroupedStorage::Components().Release(memory, size);
  }
  static void* operator new(std::size_t size, std::align_val_t alignment) { return ::operator new(size, alignment); }
  static void operator delete(void* memory, std::size_t, std::align_val_t alignment) noexcept {
    ::operator delete(memory, alignment);
  }
  static void* operator new(std::size_t, void* place) noexcept { return place; }
  static void operator delete(void*, void*) noexcept {}

  SceneObject& sceneObject() const { return *object_; }
  Transform& transform() const;
  const std::string& GetName() const override;
  void SetName(std::string name) override;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;
  bool HasAwoken() const { return awoken_; }
  bool HasStarted() const { return started_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  bool CompareTag(const std::string& tag) const;

  // Engine-runner routines: end with this component, also when its object is deactivated.
  // Refused (error log, empty handle) while the object is inactive.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Delayed call by name after `seconds` of game time; cancelled with the component.
  void Invoke(const std::string& name, float seconds, std::function<void()> call);
  void CancelInvoke(const std::string& name);
  void CancelInvoke();
  bool IsInvoking(const std::string& name) const;

  using Cloner = std::unique_ptr<Component> (*)(const Component&);

  // The per-frame callbacks (FixedUpdate: per fixed step); each pass visits only the components
  // whose type overrides it.
  enum FrameCallback : int { kUpdate = 0, kLateUpdate = 1, kOnGui = 2, kFixedUpdate = 3, kFrameCallbackCount = 4 };

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void FixedUpdate() {}
  virtual void LateUpdate() {}
  virtual void OnGui() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationFocus(bool /*focused*/) {}
  virtual void OnApplicationQuit() {}
  // Trigger contacts: `other` is the collider that entered or left this object's trigger.
  virtual void OnTriggerEnter(Component& /*other*/) {}
  virtual void OnTriggerExit(Component& /*other*/) {}
  virtual void OnTriggerStay(Component& /*other*/) {}
  // Collision contacts of solid colliders (engine/physics/Collision.h): the other collider, its
  // body, the contact points and the relative velocity.
  virtual void OnCollisionEnter(const Collision& /*collision*/) {}
  virtual void OnCollisionStay(const Collision& /*collision*/) {}
  virtual void OnCollisionExit(const Collision& /*collision*/) {}

 private:
  friend class Runtime;
  friend class SceneObject;

  // Bit per FrameCallback that type T overrides. A type that declares none of these names gets
  // the base's empty body, which no pass needs to call; any declaration of the name in T or a
  // base between (an override, public or not, or a hiding overload) counts as overriding.
  template <class T>
  static constexpr unsigned FrameCallbacksOf() {
    unsigned bits = 0;
    if (!requires { requires std::same_as<decltype(&T::Update), void (Component::*)()>; }) bits |= 1u << kUpdate;
    if (!requires { requires std::same_as<decltype(&T::LateUpdate), void (Component::*)()>; })
      bits |= 1u << kLateUpdate;
    if (!requires { requires std::same_as<decltype(&T::OnGui), void (Component::*)()>; }) bits |= 1u << kOnGui;
    if (!requires { requires std::same_as<decltype(&T::FixedUpdate), void (Component::*)()>; })
      bits |= 1u << kFixedUpdate;
    return bits;
  }

  // Runtime hooks: the engine calls the protected callbacks through these.
  // Small fields first and the object's own last: a frame pass reads only the derived type's
  // fields, and the fewer bytes a component takes, the fewer of them a long pass waits for.
  unsigned frameCallbacks_ = (1u << kFrameCallbackCount) - 1;  // set from the type when added
  SceneObject* object_ = nullptr;
  Cloner cloner_ = nullptr;
  int frameSlot_[kFrameCallbackCount] = {-1, -1, -1, -1};     // slot in each frame pass, or -1
  bool enabled_ = true;
  bool awoken_ = false;
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  bool started_ = false;
  bool destroying_ = false;
  bool everStartedRoutine_ = false;
  bool pendingStart_ = false;
  int behaviourIndex_ = -1;  // slot in the runtime's update list
};

}  // namespace engine
