#pragma once
// The Ranger's bear trap. There is one trap per action, a scene object hidden under the action
// while not planted: the use spends the energy and plays the planting animation, its event puts
// the trap one cell pitch ahead of the hero (grid schemes) or at the free-movement placement.
// The planted trap's own volume springs it on the first hostile living character that enters:
// the victim is hurt after a short delay and rooted for the skill's duration. Every path that
// plants nothing gives the cast back (energy and cooldown).
#include <array>
#include <vector>
#include <cstdint>
#include <string>

#include "combat/CustomAction.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "world/StepTriggers.h"

namespace engine {
class Animator;
class Collider;
class Renderer;
class SceneObject;
}  // namespace engine

namespace game {

class AudioManager;
class Cell;
class CustomStateBehavior;
class CustomStateMachine;
class EnemyCharacter;
class PlayerCharacter;

class PlantTrapAction : public TriggerAttackAction, public IStepTriggerable {
 public:
  static constexpr float SchemeEightTrapDistance = 2.0f;
  static constexpr float SchemeEightAttackerRange = 18.1f;
  static constexpr std::array<float, 8> SchemeEightPlacementAngles = {0, 45, -45, 90, -90, 135, -135, 180};

  engine::Ref<engine::SceneObject> trapObject;
  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::Renderer> trapRenderer;
  engine::Ref<engine::Collider> trapCollider;
  bool trapActivated = false;
  engine::Vec3 schemeEightPlacementDirection{};
  engine::Vec3 schemeEightPlacementPosition{};
  bool schemeEightPlacementPending = false;
  engine::Vec3 schemeEightPreferredDirection{};
  engine::Vec3 schemeEightPlacementOrigin{};
  bool schemeEightCast = false;
  bool schemeEightOwnsFacing = false;
  // The owner's animation state machine while subscribed (it lives as long as the owner).
  CustomStateMachine* schemeEightPlantStateMachine = nullptr;
  std::int32_t trapGeneration = 0;
  engine::Ref<EnemyCharacter> schemeEightPlacementEnemy;
  bool schemeEightEnemyDirected = false;
  bool schemeEightPlantStateEntered = false;
  std::string activateAnimation = "Activate";
  std::string deactivateAnimation = "Deactivate";
  float damageDelay = 0.5f;
  float animatorStopTime = 0.5f;
  float activationDelay = 2.0f;  // no behaviour reads it
  engine::Ref<engine::Animator> animator;
  engine::Ref<AudioManager> audioManager;

  bool ActionPossible() override;
  bool StartAction() override;
  // The planting animation's event.
  void ShootProjectile() override;
  // Springs the trap without a victim (a level step trigger).
  void Activate() override;
  // Springs the trap on a victim: hurt after the delay, rooted for the skill's duration.
  void Activate(CustomCharacter* targetCharacter) override;
  // A collider entered the planted trap's volume.
  void OnTrapContact(engine::Collider* collider);

  // The free-movement placement search: the preferred direction and the enemy aimed at, and a
  // placement along it.
  bool GetSchemeEightPreferredDirection(engine::Vec3& direction, EnemyCharacter*& enemy);
  bool TryResolveSchemeEightPlacement(engine::Vec3 preferredDirection, EnemyCharacter* enemy, engine::Vec3& direction,
                                      engine::Vec3& position);
  bool IsSchemeEightTrapPlacementClear(engine::Vec3 position, engine::Vec3 direction);
  static engine::Vec3 HorizontalDirectionTo(engine::Vec3 from, engine::Vec3 to);
  bool TryGetSchemeEightGroundHeight(engine::Vec3 position, float& height);

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  // The space test's own collider buffer; a full one counts as blocked.
  std::vector<engine::Collider*> schemeEightPlacementOverlaps = std::vector<engine::Collider*>(32);
  bool IsValidSchemeEightEnemy(const EnemyCharacter* enemy, float range) const;
  bool TryResolveSchemeEightEnemyPlacement(EnemyCharacter* enemy, engine::Vec3 enemyDirection, engine::Vec3& direction,
                                           engine::Vec3& position);
  static bool IsAdjacentSchemeEightTrapCell(const Cell* origin, const Cell* candidate);
  bool TryUseSchemeEightTrapCell(const Cell* cell, engine::Vec3 enemyDirection, engine::Vec3& direction,
                                 engine::Vec3& position);
  bool IsSchemeEightTrapGroundClear(engine::Vec3 position, const Cell* origin) const;
  static bool IsSchemeEightTrapCellClear(const Cell* cell);
  bool IsSchemeEightTrapRouteClear(engine::Vec3 start, engine::Vec3 end, const Cell* origin) const;
  bool CanPlantTrap() const;
  void SpawnSchemeEightTrap(engine::Vec3 position, engine::Vec3 direction);
  void StartPlantAnimation();
  // Grid planting; false when nothing was planted.
  bool SpawnTrap();
  void HideTrap();
  void ShowTrap();
  void ClearSchemeEightPlacement(const std::string& reason);
  void HandlePlantTrapStateChange(CustomCharacter* sender);
  void HandlePlantTrapAnimationEntered(CustomStateBehavior* state);
  void CancelCast();
  void SubscribeToOwner();
  void UnsubscribeFromOwner();
  engine::Routine DamageRoutine(CustomCharacter* target);
  engine::Routine RootRoutine(CustomCharacter* target, float duration, std::int32_t generation);

  engine::EventToken stateChangeToken_ = 0;
  engine::EventToken stateEnteredToken_ = 0;
  engine::Ref<CustomCharacter> stateChangeSource_;
};

}  // namespace game
