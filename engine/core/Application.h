/*
 * Static one-line forwards to the current runtime, so game code need not hold a reference to one.
 * Nothing is stored here: each call reads or changes whichever runtime is current at that moment.
 */
#pragma once
// Application-level facts and requests of the current runtime.
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

struct Application {
  // Tests HasCurrent first, so it answers false between runtimes; the other calls here go straight
  // to Current() without that test.
  static bool isPlaying() { return Runtime::HasCurrent() && Runtime::Current().isPlaying(); }
  static bool isFocused() { return Runtime::Current().isFocused(); }
  static const std::string& persistentDataPath() { return Runtime::Current().persistentDataPath(); }
  static const std::string& dataPath() { return Runtime::Current().dataPath(); }
  static void Quit() { Runtime::Current().RequestQuit(); }
  static int targetFrameRate() { return Runtime::Current().targetFrameRate; }
  static void SetTargetFrameRate(int fps) { Runtime::Current().targetFrameRate = fps; }
};

// Short forms of the runtime's object calls, as game code writes them.
inline void Destroy(Object* object) { Runtime::Current().Destroy(object); }
inline void DestroyImmediate(Object* object) { Runtime::Current().DestroyImmediate(object); }
inline void KeepAliveAcrossLoads(SceneObject& object) { Runtime::Current().KeepAliveAcrossLoads(object); }
inline SceneObject& Instantiate(const SceneObject& original, Transform* parent = nullptr) {
  return Runtime::Current().Instantiate(original, parent);
}
template <class T>
T* FindFirst() {
  return Runtime::Current().FindFirst<T>();
}
template <class T>
std::vector<T*> FindAll(bool includeInactive = true) {
  // Inactive objects are included unless the caller passes false, the opposite default to
  // Component's GetComponentsInChildren.
  return Runtime::Current().FindAll<T>(includeInactive);
}

}  // namespace engine
