#pragma once
// The camera-shake package: one shaker per runtime offsets a camera's local pose by the sum of its
// running shake instances. Each instance follows smooth noise (its roughness sets how fast the
// noise changes) scaled by its magnitude and its fade, times its position and rotation influence.
// The offset goes on top of the camera's rest pose after LateUpdate and comes off again at the
// start of the next frame, so game code always moves the rest pose; with no shake running the
// camera stays exactly at rest. The noise comes from the shaker's seed and the order in which
// instances start: no clock and no shared random state.
#include <cstdint>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {
class Runtime;
class Transform;
}  // namespace engine

namespace platform {

class ShakeHandle {
 public:
  ShakeHandle() = default;
  explicit operator bool() const { return id_ != 0; }
  bool operator==(const ShakeHandle&) const = default;

 private:
  friend class CameraShaker;
  explicit ShakeHandle(std::uint64_t id) : id_(id) {}
  std::uint64_t id_ = 0;
};

struct ShakeSettings {
  float magnitude = 1.0f;
  float roughness = 1.0f;  // noise cycles per second
  float fadeInTime = 0.0f;
  float fadeOutTime = 0.0f;  // one-shot shakes only; a sustained one takes it from StartFadeOut
  // Units of position offset and degrees of rotation offset per unit of magnitude, per axis.
  engine::Vec3 positionInfluence{0.15f, 0.15f, 0.15f};
  engine::Vec3 rotationInfluence{1.0f, 1.0f, 1.0f};
};

enum class ShakeState { FadingIn, Sustained, FadingOut, Ended };

class CameraShaker {
 public:
  explicit CameraShaker(engine::Runtime& runtime);
  ~CameraShaker();
  CameraShaker(const CameraShaker&) = delete;
  CameraShaker& operator=(const CameraShaker&) = delete;

  // The shaker of the current runtime (installed into its frame on first use).
  static CameraShaker& Get();

  // Fades in, then at once fades out, and ends.
  static ShakeHandle ShakeOnce(float magnitude, float roughness, float fadeInTime, float fadeOutTime);
  static ShakeHandle ShakeOnce(const ShakeSettings& settings);
  // Fades in and holds full strength until StartFadeOut or Stop.
  static ShakeHandle StartShake(float magnitude, float roughness, float fadeInTime);
  static ShakeHandle StartShake(const ShakeSettings& settings);
  // Fades out from the present strength at the rate of `fadeOutTime` for full strength; 0 or less
  // stops at once. Ignored for ended or empty handles.
  static void StartFadeOut(ShakeHandle handle, float fadeOutTime);
  static void Stop(ShakeHandle handle);
  static bool IsRunning(ShakeHandle handle);
  static ShakeState State(ShakeHandle handle);
  // Magnitude times the present fade (0 to 1); 0 once ended.
  static float Strength(ShakeHandle handle);
  static int Count();

  // The transform it moves: this one, or with none set the main camera's of each frame.
  void SetTarget(engine::Transform* target);
  // Noise of the instances started from now on; the same seed and order give the same offsets.
  void SetSeed(std::uint32_t seed);
  std::uint32_t seed() const { return seed_; }
  // Fades and noise on unscaled time instead of game time (a paused game keeps shaking).
  void SetUseUnscaledTime(bool unscaled) { unscaledTime_ = unscaled; }

  // The summed offsets of the last step: local position, and Euler degrees applied after the rest
  // rotation.
  engine::Vec3 positionOffset() const { return positionOffset_; }
  engine::Vec3 rotationOffset() const { return rotationOffset_; }

  static constexpr std::uint32_t kDefaultSeed = 0x5AFEu;
  // Fade time left over by float rounding of the frame steps that still counts as reached.
  static constexpr double kTimeTolerance = 1e-5;

 private:
  struct Instance {
    std::uint64_t id;
    ShakeSettings settings;
    bool sustained;
    ShakeState state;
    double phaseTime = 0.0;  // seconds into the present fade phase
    float fade = 0.0f;
    float fadeOutFrom = 1.0f;  // the fade a fade-out started from
    float fadeOutTime = 0.0f;
    double noiseTime = 0.0;
    std::uint32_t noiseSeed[3];
    int startFrame = 0;
  };

  ShakeHandle Start(const ShakeSettings& settings, bool sustained);
  Instance* Find(ShakeHandle handle);
  static void Advance(Instance& shake, double dt);
  static engine::Vec3 Noise(const Instance& shake);
  engine::Transform* ResolveTarget() const;
  void Restore();
  void Step();

  engine::Runtime& runtime_;
  int restoreHookId_ = 0;
  int stepHookId_ = 0;
  std::uint32_t seed_ = kDefaultSeed;
  std::uint64_t startedSinceSeed_ = 0;
  std::uint64_t nextId_ = 1;
  bool unscaledTime_ = false;
  bool hasTarget_ = false;
  engine::Ref<engine::Transform> target_;
  std::vector<Instance> shakes_;
  engine::Vec3 positionOffset_{};
  engine::Vec3 rotationOffset_{};
  // The pose it put on the camera, and the rest pose under it, while an offset is applied.
  engine::Ref<engine::Transform> applied_;
  engine::Vec3 restPosition_{};
  engine::Quat restRotation_ = engine::Quat::identity();
  engine::Vec3 shakenPosition_{};
  engine::Quat shakenRotation_ = engine::Quat::identity();
};

}  // namespace platform
