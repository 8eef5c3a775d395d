/*
 * Each shake is a small state machine in one list, and two frame hooks turn that list into camera
 * movement. The public static calls reach the current runtime's shaker through Get(), and Start()
 * appends an instance with its own noise seeds. In AfterLateUpdate, Step() advances the instances,
 * sums their offsets, drops the ended ones and writes the shaken pose. In the Physics phase,
 * Restore() takes that pose off again. Both share applied_ and the saved rest and shaken poses,
 * which mean something only while applied_ is set.
 */
#include "platform/camerashake/CameraShaker.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace platform {
namespace {

// Integer hash in which every step is reversible, so distinct inputs never collide. Zero maps to
// zero, which is why Start() adds 1 before hashing an instance's number.
std::uint32_t Mix(std::uint32_t x) {
  x ^= x >> 16;
  x *= 0x7FEB352Du;
  x ^= x >> 15;
  x *= 0x846CA68Bu;
  x ^= x >> 16;
  return x;
}

// Slope of the lattice point `cell`, -1 to 1.
float Gradient(std::uint32_t seed, std::int64_t cell) {
  const std::uint32_t h = Mix(seed ^ Mix(static_cast<std::uint32_t>(cell)));
  // The top 24 bits fit a float exactly: 0 gives -1, and 16777215 / 8388607.5 - 1 gives 1.
  return static_cast<float>(h >> 8) / 8388607.5f - 1.0f;
}

// One-dimensional gradient noise: smooth, -1 to 1, zero on the lattice points.
float Noise1(std::uint32_t seed, double x) {
  const double cell = std::floor(x);
  // The whole part is removed in double, so a large noise time does not cost the fraction its
  // precision.
  const float f = static_cast<float>(x - cell);
  const auto i = static_cast<std::int64_t>(cell);
  const float v0 = Gradient(seed, i) * f;
  const float v1 = Gradient(seed, i + 1) * (f - 1.0f);
  // Blend weight whose first and second derivatives are zero at both ends, so neighbouring cells
  // join without a jerk.
  const float u = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
  // Unscaled, the noise peaks at 0.5: slopes 1 and -1 at f = 0.5 give v0 = v1 = 0.5. Doubling
  // fills -1 to 1, and the clamp catches rounding.
  return engine::Mathf::Clamp(2.0f * (v0 + (v1 - v0) * u), -1.0f, 1.0f);
}

}  // namespace

CameraShaker::CameraShaker(engine::Runtime& runtime) : runtime_(runtime) {
  restoreHookId_ = runtime_.AddPhaseHook(engine::FramePhase::Physics, [this] { Restore(); });
  stepHookId_ = runtime_.AddPhaseHook(engine::FramePhase::AfterLateUpdate, [this] { Step(); });
}

CameraShaker::~CameraShaker() {
  // The hooks capture this, so they must not outlive the shaker.
  runtime_.RemovePhaseHook(restoreHookId_);
  runtime_.RemovePhaseHook(stepHookId_);
}

CameraShaker& CameraShaker::Get() { return engine::Runtime::Current().Service<CameraShaker>(); }

ShakeHandle CameraShaker::ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
  ShakeSettings settings;
  settings.magnitude = magnitude;
  settings.roughness = roughness;
  settings.fadeInTime = fadeInTime;
  settings.fadeOutTime = fadeOutTime;
  return ShakeOnce(settings);
}

ShakeHandle CameraShaker::ShakeOnce(const ShakeSettings& settings) { return Get().Start(settings, false); }

ShakeHandle CameraShaker::StartShake(float magnitude, float roughness, float fadeInTime) {
  ShakeSettings settings;
  settings.magnitude = magnitude;
  settings.roughness = roughness;
  settings.fadeInTime = fadeInTime;
  return StartShake(settings);
}

ShakeHandle CameraShaker::StartShake(const ShakeSettings& settings) { return Get().Start(settings, true); }

ShakeHandle CameraShaker::Start(const ShakeSettings& settings, bool sustained) {
  Instance shake{};
  shake.id = nextId_++;
  shake.settings = settings;
  shake.settings.fadeInTime = std::max(settings.fadeInTime, 0.0f);
  shake.settings.fadeOutTime = std::max(settings.fadeOutTime, 0.0f);
  shake.sustained = sustained;
  shake.startFrame = runtime_.frameCount();
  // The noise of the n-th instance since the seed was set.
  const std::uint32_t base = Mix(seed_ ^ Mix(static_cast<std::uint32_t>(startedSinceSeed_++) * 0x9E3779B9u + 1u));
  for (std::uint32_t axis = 0; axis < 3; ++axis) shake.noiseSeed[axis] = Mix(base + (axis + 1u) * 0x68E31DA4u);
  shake.noiseTime = static_cast<double>(Mix(base ^ 0xB5297A4Du) & 0xFFFFu) / 256.0;  // off the lattice's zeros
  if (shake.settings.fadeInTime > 0.0f) {
    shake.state = ShakeState::FadingIn;
  } else {
    // Without a fade-in the shake starts at full strength, and a one-shot is already in its
    // fade-out.
    shake.fade = 1.0f;
    shake.state = sustained ? ShakeState::Sustained : ShakeState::FadingOut;
    shake.fadeOutTime = shake.settings.fadeOutTime;
  }
  shakes_.push_back(shake);
  return ShakeHandle(shake.id);
}

// The pointer goes into shakes_ and is invalid after any insertion or removal. Ids are not reused,
// so a handle whose shake has ended finds nothing.
CameraShaker::Instance* CameraShaker::Find(ShakeHandle handle) {
  if (!handle) return nullptr;
  for (auto& shake : shakes_)
    if (shake.id == handle.id_) return &shake;
  return nullptr;
}

void CameraShaker::StartFadeOut(ShakeHandle handle, float fadeOutTime) {
  Instance* shake = Get().Find(handle);
  if (!shake) return;
  if (!(fadeOutTime > 0.0f)) {
    Stop(handle);
    return;
  }
  shake->state = ShakeState::FadingOut;
  shake->phaseTime = 0.0;
  // The fade falls at 1 / fadeOutTime per second from where it stands. A shake at 0.4 given 0.3
  // seconds therefore ends after 0.12.
  shake->fadeOutFrom = shake->fade;
  shake->fadeOutTime = fadeOutTime;
}

void CameraShaker::Stop(ShakeHandle handle) {
  CameraShaker& shaker = Get();
  std::erase_if(shaker.shakes_, [&](const Instance& s) { return handle && s.id == handle.id_; });
  // Only the last shake's removal restores the camera at once. While others run, the offset
  // already applied stays until the next Restore().
  if (shaker.shakes_.empty()) shaker.Restore();
}

bool CameraShaker::IsRunning(ShakeHandle handle) { return Get().Find(handle) != nullptr; }

ShakeState CameraShaker::State(ShakeHandle handle) {
  const Instance* shake = Get().Find(handle);
  return shake ? shake->state : ShakeState::Ended;
}

float CameraShaker::Strength(ShakeHandle handle) {
  const Instance* shake = Get().Find(handle);
  return shake ? shake->settings.magnitude * shake->fade : 0.0f;
}

int CameraShaker::Count() { return static_cast<int>(Get().shakes_.size()); }

void CameraShaker::SetTarget(engine::Transform* target) {
  // The offset must leave the old target before target_ changes; the new one is first moved by the
  // next Step().
  Restore();
  hasTarget_ = target != nullptr;
  target_ = target;
}

void CameraShaker::SetSeed(std::uint32_t seed) {
  seed_ = seed;
  startedSinceSeed_ = 0;
}

// One call can cross from fade-in through fade-out to the end, so a long step loses no time.
void CameraShaker::Advance(Instance& shake, double dt) {
  shake.noiseTime += dt * shake.settings.roughness;
  if (shake.state == ShakeState::FadingIn) {
    shake.phaseTime += dt;
    const double in = shake.settings.fadeInTime;
    // The tolerance stops a rounded sum of frame steps from needing one extra frame.
    if (shake.phaseTime < in - kTimeTolerance) {
      shake.fade = static_cast<float>(shake.phaseTime / in);
      return;
    }
    const double over = std::max(shake.phaseTime - in, 0.0);
    shake.fade = 1.0f;
    shake.phaseTime = 0.0;
    if (shake.sustained) {
      shake.state = ShakeState::Sustained;
      return;
    }
    // A one-shot shake turns at full strength, carrying the step's rest into the fade-out.
    shake.state = ShakeState::FadingOut;
    // With a 0.05 fade-in and steps of 0.02, the third step reaches 0.06. The 0.01 left over goes
    // into a fade-out of 2 seconds, giving 1 - 0.01 / 2 = 0.995.
    shake.fadeOutFrom = 1.0f;
    shake.fadeOutTime = shake.settings.fadeOutTime;
    shake.phaseTime = over;
  } else if (shake.state == ShakeState::FadingOut) {
    shake.phaseTime += dt;
  }
  if (shake.state != ShakeState::FadingOut) return;
  // A fade-out from part strength lasts only that part of fadeOutTime. A zero fadeOutTime also
  // ends here, before the division below.
  if (shake.phaseTime >= static_cast<double>(shake.fadeOutFrom) * shake.fadeOutTime - kTimeTolerance) {
    shake.fade = 0.0f;
    shake.state = ShakeState::Ended;
    return;
  }
  shake.fade = shake.fadeOutFrom - static_cast<float>(shake.phaseTime / shake.fadeOutTime);
}

engine::Vec3 CameraShaker::Noise(const Instance& shake) {
  return {Noise1(shake.noiseSeed[0], shake.noiseTime), Noise1(shake.noiseSeed[1], shake.noiseTime),
          Noise1(shake.noiseSeed[2], shake.noiseTime)};
}

engine::Transform* CameraShaker::ResolveTarget() const {
  // Once a target has been set, a reference that yields nothing means no target, not a fall back
  // to the main camera.
  if (hasTarget_) return target_.Get();
  engine::Camera* camera = engine::Camera::main();
  return camera ? &camera->transform() : nullptr;
}

// Clearing applied_ first makes a repeated call do nothing. Position and rotation are checked
// separately, so a game write to one still lets the other return to rest.
void CameraShaker::Restore() {
  engine::Transform* shaken = applied_.Get();
  applied_.Reset();
  if (!shaken) return;
  // A channel the game set meanwhile is its new rest pose: keep it.
  if (shaken->localPosition() == shakenPosition_) shaken->SetLocalPosition(restPosition_);
  if (shaken->localRotation() == shakenRotation_) shaken->SetLocalRotation(restRotation_);
}

void CameraShaker::Step() {
  const double dt = unscaledTime_ ? runtime_.unscaledDeltaTime() : runtime_.deltaTime();
  const int frame = runtime_.frameCount();
  engine::Vec3 position{}, rotation{};
  for (Instance& shake : shakes_) {
    if (shake.startFrame != frame) Advance(shake, dt);  // the frame it started in passed before it
    if (shake.state == ShakeState::Ended) continue;
    // The same noise drives position and rotation. At magnitude 2, full fade and influence 0.15,
    // an axis moves at most 0.3.
    const engine::Vec3 noise = Noise(shake) * (shake.settings.magnitude * shake.fade);
    position += engine::Vec3::Scale(noise, shake.settings.positionInfluence);
    rotation += engine::Vec3::Scale(noise, shake.settings.rotationInfluence);
  }
  std::erase_if(shakes_, [](const Instance& s) { return s.state == ShakeState::Ended; });
  positionOffset_ = position;
  rotationOffset_ = rotation;
  // This must precede reading the rest pose: an offset still applied would be taken for rest and
  // pile up.
  Restore();
  engine::Transform* target = shakes_.empty() ? nullptr : ResolveTarget();
  if (!target) return;
  restPosition_ = target->localPosition();
  restRotation_ = target->localRotation();
  shakenPosition_ = restPosition_ + position;
  // Multiplying on the right turns the camera about its own rested axes.
  shakenRotation_ = restRotation_ * engine::Quat::Euler(rotation);
  target->SetLocalPosition(shakenPosition_);
  target->SetLocalRotation(shakenRotation_);
  applied_ = target;
}

}  // namespace platform
