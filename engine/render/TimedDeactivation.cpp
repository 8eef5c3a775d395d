#include "engine/render/TimedDeactivation.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {
namespace {

// Game time sums single-precision frame times; a time that is due up to this is due.
constexpr double kSlack = 1e-5;

}  // namespace

void TimedDeactivation::OnEnable() { enabledAt_ = Time::timeAsDouble(); }

float TimedDeactivation::RemainingTime() const {
  return static_cast<float>(std::max(0.0, enabledAt_ + seconds - Time::timeAsDouble()));
}

void TimedDeactivation::Update() {
  if (Time::timeAsDouble() + kSlack < enabledAt_ + seconds) return;
  if (action == Action::Destroy) Runtime::Current().Destroy(&sceneObject());
  else sceneObject().SetActive(false);
}

}  // namespace engine
