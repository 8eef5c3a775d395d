#pragma once
// Base of every manager that exists once per type. The instance is found lazily among the
// loaded scenes on first use, survives scene loads, and a second copy that wakes up re-initialises
// the registered one and destroys itself (or stays, with an error log, when told to).
#include <stdexcept>
#include <string>

#include "engine/core/Application.h"
#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/TypeName.h"

namespace game {

template <class T>
class Singleton : public engine::Component {
 public:
  // Set per placed object; read from the object that wakes up, never from the registered one.
  bool dontDestroyOnLoad = true;
  bool destroyIfDuplicate = true;
  bool reinitializeOnDuplicate = true;

  // The registered instance; searches the loaded scenes once when none is registered.
  static T& Instance() {
    if (!IsInstanceSet()) InitializeInstance();
    T* instance = s_Instance.Get();
    if (!instance) throw std::runtime_error("No " + engine::TypeName<T>() + " found in the scene!");
    return *instance;
  }

  // Never searches, never raises.
  static bool IsInstanceSet() { return s_Instance.Get() != nullptr; }
  // The registered instance or none; never searches, never raises.
  static T* InstanceIfSet() { return s_Instance.Get(); }

 protected:
  virtual void InitializeSingleton() {}
  virtual void ReinitializeSingleton() { InitializeSingleton(); }

  void Awake() override {
    T* self = static_cast<T*>(this);
    if (!IsInstanceSet()) {
      SetInstance(self);
      return;
    }
    if (s_Instance.Get() == self) return;  // found by an earlier lookup: already initialised
    if (reinitializeOnDuplicate) static_cast<Singleton&>(*s_Instance.Get()).ReinitializeSingleton();
    if (destroyIfDuplicate) {
      engine::Runtime::Current().DestroyImmediate(&sceneObject());
    } else {
      engine::Log::Error("More than one " + engine::TypeName<T>() + " component found in the scene!", this);
    }
  }

  void OnDestroy() override {
    // Raw identity: this object already reads as none while its destruction runs.
    if (s_Instance.SameIdentity(engine::Ref<T>(static_cast<T*>(this)))) s_Instance.Reset();
  }

  static inline engine::Ref<T> s_Instance;

 private:
  static void InitializeInstance() {
    if (IsInstanceSet() || !engine::Runtime::HasCurrent()) return;
    if (T* found = engine::Runtime::Current().FindFirst<T>()) SetInstance(found);
  }

  static void SetInstance(T* instance) {
    s_Instance = engine::Ref<T>(instance);
    Singleton& base = *instance;
    if (base.dontDestroyOnLoad) engine::Runtime::Current().KeepAliveAcrossLoads(instance->sceneObject());
    base.InitializeSingleton();
  }
};

}  // namespace game
