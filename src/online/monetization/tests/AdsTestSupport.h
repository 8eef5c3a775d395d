#pragma once
// What the ads tests share: a runtime in a scratch folder, stepped at a frame time that is exact
// in binary, so frame times add up without rounding.
#include <string>
#include <thread>

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"

namespace game::adstest {

constexpr float kDelta = 1.0f / 64.0f;

inline engine::RuntimeOptions InFolder(const std::string& path) {
  engine::RuntimeOptions options;
  options.persistentDataPath = path;
  return options;
}

// Frames of kDelta until `seconds` of unscaled time have passed.
inline void Seconds(engine::Runtime& rt, float seconds) {
  const float until = engine::Time::unscaledTime() + seconds;
  while (engine::Time::unscaledTime() < until) rt.Step(kDelta);
}

// Runs `fire` on a thread of the SDK's, then one frame, in which the posted answer lands.
template <typename F>
void FromSdk(engine::Runtime& rt, F fire) {
  std::thread sdkThread(fire);
  sdkThread.join();
  rt.Step(kDelta);
}

// A widget on a child object of `parent`.
template <class T>
T& Child(engine::Runtime& rt, engine::SceneObject& parent, const char* name) {
  engine::SceneObject& child = rt.CreateObject(name);
  child.transform().SetParent(&parent.transform());
  return child.AddComponent<T>();
}

}  // namespace game::adstest
