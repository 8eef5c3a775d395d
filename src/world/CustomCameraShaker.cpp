#include "world/CustomCameraShaker.h"

#include "engine/core/Runtime.h"

namespace game {

namespace {
struct ShakeLog {
  explicit ShakeLog(engine::Runtime&) {}
  std::vector<CameraShake> shakes;
};
}  // namespace

void CustomCameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  if (!engine::Runtime::HasCurrent()) return;
  engine::Runtime::Current().Service<ShakeLog>().shakes.push_back({magnitude, roughness, fadeInTime, fadeOutTime});
}

const std::vector<CameraShake>& CustomCameraShaker::Shakes() {
  static const std::vector<CameraShake> kNone;
  if (!engine::Runtime::HasCurrent()) return kNone;
  return engine::Runtime::Current().Service<ShakeLog>().shakes;
}

}  // namespace game
