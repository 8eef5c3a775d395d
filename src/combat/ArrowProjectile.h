#pragma once
// The arrow the hero's bow shoots: a physics body with gravity, a solid box collider and a
// trigger at its tip. Physics moves it; the arrow handles what it touches: an enemy (damage,
// pierce, sticking into the body), a destructible (damage, pierce) or level geometry (it drops
// and tumbles). Under free movement it adds a range falloff, an optional level flight and
// thin-wall flight (each physics step's path is swept while physical collisions with the walls
// ahead are switched off), strikes free-moving characters through their body capsules, and
// point-blank hits stay visible for a moment.
#include <memory>
#include <optional>
#include <unordered_set>
#include <utility>
#include <vector>

#include "combat/CustomAttack.h"
#include "combat/ProjectileFlight.h"
#include "engine/core/Component.h"
#include "foundation/CustomUtils.h"

namespace engine {
class BoxCollider;
class Collider;
class Collision;
class ParticleSystem;
class Rigidbody;
class SceneObject;
}  // namespace engine

namespace game {

class CustomCharacter;
class CustomDestructable;
class PierceSkill;

class ArrowProjectile : public engine::Component {
 public:
  static constexpr float LEVEL_FLIGHT_MIN_SPEED = 5.0f;
  // A tumbling arrow lies on the floor this long.
  static constexpr float TUMBLE_SECONDS = 5.0f;
  static constexpr float FALLOFF_GRAVITY_SCALE = 0.6f;

  std::optional<engine::Vec3> alertContactPoint;
  engine::Ref<CustomCharacter> sourceCharacter;
  std::shared_ptr<CustomAttack> attack;
  engine::Ref<engine::SceneObject> arrowEffect;
  engine::Ref<engine::SceneObject> arrowHitEffectTemplate;
  engine::Ref<engine::SceneObject> trail;
  std::int32_t damageBonus = 0;
  std::int32_t numberOfEnemiesHit = 0;
  engine::Ref<CustomCharacter> lastHitCharacter;
  bool defensiveStanceBonusResolved = false;
  engine::Ref<engine::BoxCollider> arrowCollider;
  engine::Ref<engine::Rigidbody> rigidbodyScript;
  engine::Vec3 lastPosition{}, lastVelocity{}, lastAngularVelocity{};

  // ---- Contacts with the body capsules of free-moving characters ----
  std::unordered_set<const CustomCharacter*> capsuleHitCharacters;
  // Capsules the arrow's collider no longer collides with after a pierce.
  std::vector<engine::Ref<engine::Collider>> ignoredCapsuleFlightColliders;
  engine::Ref<engine::Collider> capsuleContact;
  engine::Ref<CustomCharacter> piercedCharacter;
  bool piercedCapsule = false;
  bool capsuleFlightFinished = false;
  bool capsuleContactContinues = false;
  // The body's motion predicted for the end of the physics step, before a contact changes it.
  bool physicsFlightSnapshotValid = false;
  engine::Vec3 physicsFlightVelocity{}, physicsFlightAngularVelocity{};
  engine::Quat physicsFlightRotation{};

  bool thinFlightInitialized = false;
  bool thinFlightFinished = false;
  bool checkingThinFlight = false;
  bool thinContactDispatch = false;
  engine::Vec3 thinPreviousPosition{}, thinPreviousTip{};
  engine::Quat thinPreviousRotation{};
  engine::Ref<engine::Collider> thinTipCollider;
  std::vector<engine::Ref<engine::Collider>> thinFlightColliders;
  std::unordered_set<const engine::Collider*> ignoredThinWalls;
  std::vector<std::pair<engine::Ref<engine::Collider>, engine::Ref<engine::Collider>>> ignoredThinWallPairs;
  std::unordered_set<const engine::Collider*> thinHitColliders;
  std::unordered_set<const CustomCharacter*> thinHitCharacters;
  std::unordered_set<const CustomDestructable*> thinHitDestructibles;
  // The sweep's clearance shapes, built once per flight.
  std::optional<CustomUtils::SchemeEightProjectileTrace> thinFlightTrace;
  ProjectileRangeFalloff rangeFalloff;
  bool levelFlight = false;
  std::optional<engine::Vec3> pointBlankOrigin;
  bool applyingInitialContact = false;
  engine::Vec3 nearMissPrevious{};
  bool nearMissStarted = false;
  engine::Ref<engine::SceneObject> arrowEffectParticlesOwner;
  std::vector<engine::Ref<engine::ParticleSystem>> arrowEffectParticles;

  // ---- What the bow calls while it launches the arrow ----
  void ResetProjectileRuntimeState();
  void SetLevelFlight() { levelFlight = true; }
  void SetLaunchOrigin(engine::Vec3 origin) { pointBlankOrigin = origin; }
  engine::Vec3 GetLaunchPoint() const;
  void ApplyInitialContact(engine::Collider* collider);
  void InitializeThinWallFlight(engine::Rigidbody* body);
  void ConfigureRangeFalloff(engine::Vec3 launchPoint, float groundY, float reliableRange) {
    rangeFalloff.Configure(launchPoint, groundY, reliableRange, FALLOFF_GRAVITY_SCALE);
  }
  bool IsFlightFinished() const { return thinFlightFinished || capsuleFlightFinished; }
  // The centre of the tip's trigger, else the arrow's position.
  engine::Vec3 ThinTipPosition() const;
  // The hero plays control scheme 8; asked once per frame for all arrows.
  static bool IsSchemeEightControlSchemeActive();
  // Plays the particle effects of the flying effect whose objects are active.
  void PlayArrowEffects();

  virtual bool RollPierce(std::int32_t percentage);
  // A copy of the hit effect at the arrow; with a sound, a shake and the sound at the shooter.
  virtual void PlayArrowHitEffects(const char* hitSound);
  virtual void PlayPowerHitSound(CustomCharacter* player);
  virtual bool OnCharacterHit(CustomCharacter* targetCharacter, engine::Collider* collider, CustomAttack* usedAttack);
  virtual void OnEnvironmentHit(engine::Collider* collider);
  virtual void OnArrowHit(engine::Collider* other, bool canHitCharacter);
  virtual void OnDestructableHit(engine::Collider* collider);
  virtual void DestroyProjectile();
  bool IsPointBlankVisibleHit() const;
  bool AcceptThinFlightContact(const engine::Collider* collider) const;

 protected:
  void OnDisable() override;
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void FixedUpdate() override;
  void OnTriggerEnter(engine::Component& other) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

  void CaptureLegacyFlightSnapshot();
  void CapturePhysicsFlightSnapshot(float dt);
  void IgnoreCapsuleFlightCollider(engine::Collider* capsule);
  void ResetCapsuleFlight();
  void CheckThinFlight();
  void IgnoreUpcomingThinWalls();
  void ReleaseThinWallPairs();
  void StepRangeFalloff(float dt);
  void EndLevelFlight(float dt);
  void StickArrow(engine::SceneObject* arrowObject, engine::Collider* collider, CustomCharacter* target);
  // The body, the solid collider and the trail go: the arrow stays only as a picture.
  void StripFlight();
  void ResolveDefensiveStanceBonus();
  void Alert(engine::Collider* collider, CustomCharacter* directTarget);
  PierceSkill* LearnedPierce() const;
  bool UsesThinWalls() const;
  void FindComponents();
  // The collider when it is a box, else the target's body box, else none.
  static engine::Collider* GetCharacterHitCollider(CustomCharacter* target, engine::Collider* collider);
  engine::Vec3 PredictedVelocity(float dt) const;
};

}  // namespace game
