#pragma once
// The Warden's hero controller: the handlers its attack animations call when a blow lands (the
// basic hit and its cleave, the eight sectors of the whirlwind, the crushing blow, the assault,
// the shield bash, the shockwave and the retaliation buff), each finding its target on the cell
// grid and damaging a destructible where no character stands.
#include <unordered_set>
#include <vector>

#include "engine/animation/Animator.h"
#include "player/PlayerController.h"
#include "types/AttackResult.h"

namespace game {

class CleaveSkill;
class ContainerDestructable;
class CustomDestructable;
class ThrowHammerAction;
class WardenCharacter;

class WardenController : public PlayerController, public engine::AnimationEventReceiver {
 public:
  engine::Ref<WardenCharacter> warden;
  // The hammer-throw skill's action, found when the controller starts.
  engine::Ref<ThrowHammerAction> throwHammerAction;
  // Characters and destructibles already hit in the current whirlwind.
  std::unordered_set<const CustomCharacter*> schemeEightWhirlwindHits;
  std::unordered_set<const CustomDestructable*> schemeEightWhirlwindDestructibles;
  // The target of the basic blow, which its cleave skips.
  engine::Ref<CustomCharacter> cleavePrimaryTarget;
  std::vector<CustomCharacter*> schemeEightWhirlwindCandidates;
  engine::Ref<CleaveSkill> cleaveSkill;

  // The basic melee hit, then the cleave after a contact of a basic attack or a power attack.
  AttackResult AttackHit() override;
  AttackResult WhirlwindHitFront();
  AttackResult WhirlwindHitFrontLeft();
  AttackResult WhirlwindHitFrontRight();
  AttackResult WhirlwindHitBackLeft();
  AttackResult WhirlwindHitBackRight();
  AttackResult WhirlwindHitBack();
  AttackResult WhirlwindHitLeft();
  AttackResult WhirlwindHitRight();
  void WhirlwindSound();
  AttackResult CrushingBlowHit();
  AttackResult AssaultHit();
  void ShieldBash() override;
  void StartThrowHammer();
  void EndThrowHammer();
  void ShockwaveEffect();
  void CastRetaliationBuff();

  // One whirlwind target: each character once per whirlwind where the hit set is kept.
  AttackResult WhirlwindHit(CustomCharacter* target);
  // Empties both whirlwind sets (the skill's start and the front sector call it).
  void ResetSchemeEightWhirlwindHits();
  void OnWhirlwindStarted() override { ResetSchemeEightWhirlwindHits(); }
  CustomCharacter* GetSchemeEightDirectMeleeTarget(engine::Collider* attackCollider);
  AttackResult CleaveSecondaryHit();
  AttackResult CleaveHit(CustomCharacter* target);
  // The handlers above by name (the basic blow comes through the model's own hit event).
  bool OnAnimationEvent(const engine::AnimationEvent& animationEvent) override;
  // The destructible operations: true when they damaged one.
  bool DamageDestructableAtCell(const Cell* cell, bool explosionAllowed);
  bool DamageDestructableInHitzone(engine::Collider* col, bool explosionAllowed);
  bool DamageWhirlwindDestructableInHitzone(engine::Collider* col, bool explosionAllowed);
  bool DamageSchemeEightWhirlwindDestructableInHitzone(engine::Collider* col, bool explosionAllowed);
  bool DamageSchemeEightDestructableInHitzone(engine::Collider* col, bool explosionAllowed,
                                              std::unordered_set<const CustomDestructable*>& alreadyHit);
  bool DamageSchemeEightDestructableFootprint(engine::Vec3 localOffset, bool explosionAllowed,
                                              std::unordered_set<const CustomDestructable*>* alreadyHit);
  // One whirlwind sector under free movement: the enemies within 23 degrees of its direction and
  // in whirlwind reach, else a destructible there.
  AttackResult WhirlwindSchemeEightSectorHit(engine::Vec3 localDirection, engine::Collider* fallbackCollider,
                                             bool diagonalFallback, bool explosionAllowed);
  // The character in the footprint of the cell at the local offset (cells of 2 units).
  CustomCharacter* GetSchemeEightWhirlwindTarget(engine::Vec3 localOffset, const CustomCharacter* excluded);

 protected:
  void Start() override;

 private:
  bool FreeMovement() const;
  // A grid sector: the character of the zone or cell, else its destructible.
  AttackResult GridZoneSector(engine::Collider* zone, bool explosionAllowed);
  AttackResult GridCellSector(Cell* cell);
  AttackResult DirectBlow(bool crushing);
  void DamageDestructable(CustomDestructable* destructible);
};

}  // namespace game
