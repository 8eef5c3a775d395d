/*
 * Passes shakes on to the platform's shaker and keeps a log of them per runtime. Both ways of
 * starting a shake go through Record first, which can refuse it. A refused sustained shake yields
 * an empty handle, which the fade-out and stop calls ignore, so callers needn't check the setting
 * themselves.
 */
#include "world/CustomCameraShaker.h"

#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {
struct ShakeLog {
  explicit ShakeLog(engine::Runtime&) {}
  std::vector<CameraShake> shakes;
};

// Records the shake; true when a main camera is there to play it. With the player's screen-shake
// setting off no shake starts at all.
bool Record(const CameraShake& shake) {
  // The runtime is tested first because the log lives in it. A shake without a main camera is
  // still logged, though not played.
  if (!engine::Runtime::HasCurrent() || !GamePrefs::LoadBool(GamePrefKey::SCREENSHAKE, true)) return false;
  engine::Runtime::Current().Service<ShakeLog>().shakes.push_back(shake);
  return engine::Camera::main() != nullptr;
}
}  // namespace

void CustomCameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  if (Record({magnitude, roughness, fadeInTime, fadeOutTime}))
    platform::CameraShaker::ShakeOnce(magnitude, roughness, fadeInTime, fadeOutTime);
}

platform::ShakeHandle CustomCameraShaker::StartShake(float magnitude, float roughness, float fadeInTime) {
  // The fade-out is logged as 0 because its length is only given later, to StartFadeOut.
  if (!Record({magnitude, roughness, fadeInTime, 0.0f, true})) return {};
  return platform::CameraShaker::StartShake(magnitude, roughness, fadeInTime);
}

void CustomCameraShaker::StartFadeOut(platform::ShakeHandle handle, float fadeOutTime) {
  if (handle && engine::Runtime::HasCurrent()) platform::CameraShaker::StartFadeOut(handle, fadeOutTime);
}

void CustomCameraShaker::Stop(platform::ShakeHandle handle) {
  if (handle && engine::Runtime::HasCurrent()) platform::CameraShaker::Stop(handle);
}

namespace {

constexpr float kEarthquakeFadeOutSeconds = 1.0f;

engine::Routine MediumEarthquakeRoutine(float initDelay, float duration) {
  // A delay of zero or less starts the shake without waiting.
  if (initDelay > 0.0f) co_await platform::Scheduler::WaitForSeconds(initDelay);
  const platform::ShakeHandle shake = CustomCameraShaker::StartMediumEarthquake();
  // No handle means the shake was not started, so there is nothing to time or fade.
  if (!shake) co_return;
  // Game time: a paused game holds the countdown.
  float remaining = duration;
  for (;;) {
    co_await platform::Scheduler::WaitForOneFrame();
    // Checked after a frame's wait, so even a zero duration lasts one frame. A duration of 1 with
    // frames of 0.5 seconds ends on the third wait.
    if (remaining <= 0.0f) break;
    remaining -= engine::Time::deltaTime();
  }
  // The fade comes on top of the duration: 3 seconds of shaking take about 4 in all.
  CustomCameraShaker::StartFadeOut(shake, kEarthquakeFadeOutSeconds);
}

}  // namespace

void CustomCameraShaker::DoMediumEarthquakeForDuration(float initDelay, float duration) {
  platform::Scheduler::Run(MediumEarthquakeRoutine(initDelay, duration));
}

const std::vector<CameraShake>& CustomCameraShaker::Shakes() {
  // Static, so the returned reference stays valid when there is no runtime to hold a log.
  static const std::vector<CameraShake> kNone;
  if (!engine::Runtime::HasCurrent()) return kNone;
  // Refers to the live log, so shakes recorded later show up in it too.
  return engine::Runtime::Current().Service<ShakeLog>().shakes;
}

}  // namespace game
