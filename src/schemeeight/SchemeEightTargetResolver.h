#pragma once
// Scheme eight's automatic target choice: given one candidate per enemy or destructible near the
// hero and one record of the hero's situation, pick what the hero aims at and say why. Pure and
// stateless, so the intent update can call it as often as it likes and tests can feed it tables.
// Beside it: whether combat still lingers after the last fight, and whether a box partly seen by
// the camera shows enough of itself to be aimed at.
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace game {

// The target is the enemy's character component or the destructible's component.
using SchemeEightTargetObject = engine::Ref<engine::Component>;

struct SchemeEightTargetCandidate {
  SchemeEightTargetObject target;
  bool isEnemy = false;
  bool inRange = false;
  bool hasClearPath = false;
  bool clearPathRecently = false;
  bool foughtPathRecently = false;
  bool onScreen = false;
  bool inView = false;
  // Viewport units from the centre: 0 centred, 0.5 at the edge, 1 behind the camera.
  float screenOffset = 1.0f;
  float aimYaw = 0.0f;  // degrees between the aim and the direction to the target
  float distance = 0.0f;  // metres
  bool isEngaged = false;
  bool isAttacker = false;
  bool inEnemyReach = false;
  bool inPlayerMeleeReach = false;
  bool isCloseThreat = false;
  bool kickable = false;
  float healthLeft = 0.0f;  // 0..1; 0 when unknown or the low-health preference is off
  bool isPetTarget = false;
  bool isPetAttacker = false;
};

struct SchemeEightTargetContext {
  SchemeEightTargetObject lockedTarget;
  SchemeEightTargetObject currentTarget;
  bool cameraAim = false;
  bool movementHeld = false;
  bool meleeCapable = false;
  bool kickCapable = false;
  bool inCombat = false;
  bool ranged = false;
  bool attackPress = false;
  bool autoRotateOff = false;
  bool cameraTurnedByHand = false;
  SchemeEightTargetObject recentChaser;
  bool lightningHands = false;
  bool meleeOnly = false;
  bool skillPress = false;
  bool powerShot = false;
  SchemeEightTargetObject foughtEnemy;
  bool foughtEnemyHeld = false;
  SchemeEightTargetObject farAimTarget;
};

enum class SchemeEightTargetReason : int {
  None = 0,
  CameraAim = 1,
  MovementDirection = 2,
  MeleeEngagement = 3,
  CloseThreat = 4,
  Locked = 5,
  KeptCurrent = 6,
  Auto = 7,
  MarkedOutOfView = 8,
  RangedOutOfView = 9,
  CombatDestructibleInView = 10,
  PetTarget = 11,
  FightingPlayer = 12,
  FightingPet = 13,
  CombatMeleeDestructible = 14,
  CameraAimFar = 15,
  FarAimHeld = 16,
};

struct SchemeEightTargetResult {
  SchemeEightTargetObject target;
  SchemeEightTargetReason reason = SchemeEightTargetReason::None;
};

class SchemeEightTargetResolver {
 public:
  using Candidate = SchemeEightTargetCandidate;
  using Context = SchemeEightTargetContext;
  using Result = SchemeEightTargetResult;
  using Candidates = std::span<const SchemeEightTargetCandidate>;

  // The current target keeps a camera-aim pick while this close to the best's screen offset (a
  // melee threat in view) or distance (otherwise), so the aim does not flicker between two.
  static constexpr float CameraAimDeadZone = 0.03f;
  static constexpr float CameraAimDeadZoneMetres = 1.0f;
  static constexpr float MovementArcDegrees = 90.0f;
  static constexpr float MovementDeadZoneDegrees = 10.0f;
  // Screen offsets within which a far enemy is picked under camera aim, and held afterwards.
  static constexpr float FarAimScreenOffset = 0.15f;
  static constexpr float FarAimHeldScreenOffset = 0.18f;

  static Result Resolve(Candidates candidates, const Context& context);
  static Result ResolveAmong(Candidates eligible, const Context& context);

  // Pickers over the eligible candidates.
  static bool TryPickCameraAim(Candidates eligible, const Context& context, SchemeEightTargetObject& picked,
                               bool& farAim);
  static bool TryPickFarAimEnemy(Candidates eligible, const Context& context, SchemeEightTargetObject& picked);
  static bool TryPickMovementMelee(Candidates eligible, const Context& context, SchemeEightTargetObject& picked);
  static bool TryPickCloseThreat(Candidates eligible, const Candidate& current, bool hasCurrent, bool useHealth,
                                 SchemeEightTargetObject& picked);
  static Result PickAuto(Candidates eligible, const Context& context);

  // Out-of-view and combat resolvers over all candidates.
  static bool TryPickMarkedOutOfView(Candidates candidates, const Context& context, SchemeEightTargetObject& picked);
  static bool TryResolveRangedOutOfView(Candidates candidates, const Context& context, Result& result);
  static bool TryFindFoughtOutOfView(Candidates candidates, const Context& context, SchemeEightTargetObject& picked);
  static bool TryResolveAutoMark(Candidates candidates, const Context& context, bool allowFighting, Result& result);
  static bool TryResolveCombatMeleeDestructible(Candidates candidates, const Context& context, Result& result);
  static bool TryResolveCombatDestructibleInView(Candidates candidates, const Context& context, Result& result);
  static bool BlocksOutOfViewPick(const Context& context);
  static bool HasOtherCloseThreat(Candidates candidates, const SchemeEightTargetObject& except);

  // Derived measures.
  static bool IsEligible(const Candidate& candidate);
  static float GetViewAngle(const Candidate& candidate);
  static float GetAttackerBonus(float distance);
  static float GetLowHealthBonus(float healthLeft);
  static float GetAutoScore(const Candidate& candidate, bool useHealth);
  static int GetAutoTier(const Candidate& candidate, bool meleeCapable);
  static bool IsMeleeCapableFor(const Candidate& candidate, const Context& context);
  static float GetCameraAimBand(const Candidate& candidate);
  static bool IsInCameraAimBand(const Candidate& candidate);
  static int GetCameraAimClass(const Candidate& candidate);
  static bool IsMeleeThreatInView(const Candidate& candidate);
  static bool IsCameraAimCandidate(const Candidate& candidate, const Context& context);
  static bool IsBasicRangedCameraAim(const Context& context);
  static bool PowerShotPrefersEnemy(const Context& context);
  static bool SkillSkipsDestructibles(const Context& context);
  static bool IsFoughtEnemy(const Candidate& candidate, const Context& context);
  static bool FoughtEnemyHoldsRangedShot(const Context& context);
  // The first candidate whose target is `target`; none for no target. `found` is a copy.
  static bool TryFind(Candidates list, const SchemeEightTargetObject& target, Candidate& found);

  // Comparisons: is a better than b.
  static bool IsBetterAimed(const Candidate& a, const Candidate& b);
  static bool IsMoreCentred(const Candidate& a, const Candidate& b);
  static bool IsBetterMovementMelee(const Candidate& a, const Candidate& b);
  static bool IsBetterThreat(const Candidate& a, const Candidate& b, bool useHealth);
};

// Combat counts as going on for a while after the last fight, so the target choice does not
// swing back to crates between two blows.
class SchemeEightCombatState {
 public:
  static bool IsActive(bool fighting, float now, float& lastFightTime, float lingerSeconds);
  // Ends combat at once when nobody fights and every last fighter is dead.
  static bool IsActive(bool fighting, bool lastFightersAllDead, float now, float& lastFightTime,
                       float lingerSeconds);
};

class SchemeEightPartialView {
 public:
  // `corners` in viewport coordinates (x, y, depth z); the first `count` are read (at most the
  // span's length). Corners behind the camera are ignored. True when the visible part is at least
  // `minVisibleWidth` wide and has some height; `visibleMiddleX` is then the middle of its x span.
  static bool TryGetVisibleSpan(std::span<const engine::Vec3> corners, int count, float minVisibleWidth,
                                float& visibleMiddleX);
};

}  // namespace game
