#pragma once
// An in-memory record of the hero's action flags, input and animator state, kept only while the
// debug-logging setting is on. Its newest entries go into the idle watchdog's repair lines. It
// never changes game state. The record belongs to the runtime (one hero per runtime).
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace engine {
class AnimationClip;
class CapsuleCollider;
class Collider;
}  // namespace engine

namespace game {

class PlayerCharacter;

class PlayerIdleDiagnosticHistory {
 public:
  static constexpr int Capacity = 32;
  static constexpr int ReportCount = 24;
  static constexpr int MovementCapacity = 360;
  static constexpr float MovementStallDuration = 0.3f;
  static constexpr float MovementLeadUp = 0.75f;
  static constexpr float MovementIntentThreshold = 0.1f;
  static constexpr float MovementStillSpeed = 0.3f;
  static constexpr float MovementWarningCooldown = 1.0f;

  // One frame of free movement: what the hero did, what held it and what played.
  struct MovementSample {
    float time = 0.0f;
    float speed = -1.0f;  // -1: not measured
    float clipTime = 0.0f;
    engine::Vec2 axes{};
    std::string gate;
    const engine::Collider* blocker = nullptr;
    const engine::CapsuleCollider* body = nullptr;
    std::string bodyName;
    std::string blockerName;
    const engine::AnimationClip* clip = nullptr;
    std::string clipName;
    bool transitioning = false, owner = false, idle = false, idleNeeded = false, blockStarted = false,
         blocking = false, attack = false, ranged = false, rooted = false, stunned = false, frozen = false,
         interactQueued = false;
    float bodyRadius = 0.0f, bodyHeight = 0.0f;
  };

  // A compact state; a change of it is recorded once.
  struct IdleDiagnosticState {
    bool idle = false;
    bool movement = false;
    bool blockStarted = false;
    bool blocking = false;
    bool forward = false;
    bool defend = false;
    int animatorState = 0;
    bool transitioning = false;
    bool operator==(const IdleDiagnosticState&) const = default;
    bool Equals(const IdleDiagnosticState& other) const { return *this == other; }
    std::string ToString() const;
  };

  PlayerIdleDiagnosticHistory() = delete;

  // Reads the debug-logging preference on first use.
  static bool IsEnabled();
  // Clears the record on the first setting and on every change.
  static void SetEnabled(bool value);
  static void Clear();
  static void Record(PlayerCharacter* player, const std::string& eventName);
  static std::string CaptureSnapshot(PlayerCharacter* player);
  static void RecordTransitionIfChanged(PlayerCharacter* player);
  static IdleDiagnosticState CaptureTransitionState(PlayerCharacter* player);
  // Records the recovery itself, then lists the newest entries, oldest first.
  static std::string GetWatchdogReport(PlayerCharacter* player);
  // One sample per frame while the stick drives the hero under free movement; a stall (stick held,
  // hero still) of MovementStallDuration is warned about once with the states that led to it, and
  // its end is logged.
  static void SampleFreeMovement(PlayerCharacter* player, engine::Vec2 axes, const std::string& gate,
                                 const engine::Collider* blocker, const engine::CapsuleCollider* body);
  // Stored entries, at most Capacity (visible for testing).
  static int EntryCount();
};

}  // namespace game
