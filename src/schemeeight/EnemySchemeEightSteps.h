#pragma once
// A monster's free-movement steps (control scheme 8): one step from cell centre to cell centre in
// eight directions with the cells it holds in the runtime's reservation table, the routine that
// turns, moves and completes or gives up the step, the charge's steps, the patrol, and the way
// back to the origin of a given-up step. Bound to one controller; its memory is the controller's
// (EnemySchemeEightStepMemory). The routines are static: they outlive the call that starts them
// and hold the controller itself.
#include <string>

#include "dungeon/Cell.h"
#include "engine/Engine.h"
#include "types/Orientation.h"

namespace game {

class CustomCharacter;
class EnemyAIController;

class EnemySchemeEightSteps {
 public:
  static constexpr Orientation SchemeEightPatrolDirections[8] = {
      Orientation::NORTH, Orientation::NORTHEAST, Orientation::EAST, Orientation::SOUTHEAST,
      Orientation::SOUTH, Orientation::SOUTHWEST, Orientation::WEST, Orientation::NORTHWEST};

  explicit EnemySchemeEightSteps(EnemyAIController& ai) : ai_(&ai) {}
  // For the controller's const queries: only the const members are called through it.
  explicit EnemySchemeEightSteps(const EnemyAIController& ai) : ai_(const_cast<EnemyAIController*>(&ai)) {}

  // ---- The reservation table ----
  static EnemyAIController* GetSchemeEightCellReservationOwner(const Cell* cell);
  // Held by another controller; an entry whose holder is gone does not count here.
  bool IsSchemeEightReserved(const Cell* cell) const;
  bool CanReserveSchemeEightCell(const Cell* cell) const;
  void ReserveSchemeEightCell(const Cell* cell);
  // Removes the entry only when this controller holds it.
  void RemoveSchemeEightReservation(const Cell* cell);
  bool OwnsSchemeEightStepCell(const Cell* cell) const;
  bool TryReserveSchemeEightStep(CellPtr origin, CellPtr destination, CellPtr sideA, CellPtr sideB, bool diagonal,
                                 const Cell* acceptedSide);
  void ReleaseSchemeEightReservations();
  bool IsSchemeEightSceneUnloading() const;

  // ---- The step ----
  static bool IsDiagonal(Orientation direction);
  // The flank cells of a step from `origin`: north or south, and west or east of it.
  static void GetSchemeEightSideCells(const Cell* origin, Orientation direction, CellPtr& sideA, CellPtr& sideB);
  bool IsRecentSchemeEightBlockedStep(const Cell* from, const Cell* to) const;
  bool MoveSchemeEightStep(CellPtr destination, Orientation direction);
  static engine::Routine SchemeEightDiagonalStep(EnemyAIController* ai, CellPtr origin, CellPtr destination,
                                                 CellPtr sideA, CellPtr sideB, bool diagonal,
                                                 engine::Quat finalRotation, CellPtr acceptedSide);
  engine::Vec3 GetSchemeEightRestPosition();
  static std::string DescribeSchemeEightOwner(const CustomCharacter* owner);
  // The turn between two rotations in degrees; 0 when they are the same to within rounding.
  static float SchemeEightTurnAngle(engine::Quat from, engine::Quat to);
  // The speed of a step: the monster's walking speed, at least 0.01 so that every step ends.
  static float SchemeEightStepSpeed(const EnemyAIController& ai);
  // The step's share of the life cycle: enabling, disabling and destruction with a held step.
  void OnSchemeEightStepEnable();
  void OnSchemeEightStepDisable();
  void OnSchemeEightStepDestroy();

  // ---- Charge steps ----
  bool IsSchemeEightChargeStepClear(CellPtr from, CellPtr to, engine::Quat facing);
  bool BeginSchemeEightChargeStep(CellPtr from, CellPtr to, engine::Quat facing);
  bool IsSchemeEightChargeMotionClear(engine::Vec3 nextPosition);
  bool CompleteSchemeEightChargeStep();
  bool RollbackSchemeEightChargeStep();

  // ---- Patrol and the way back after a given-up step ----
  bool PatrolSchemeEight();
  bool CanUseSchemeEightPatrolStep(CellPtr origin, CellPtr destination, Orientation direction,
                                   bool synchronizeTransforms);
  bool RestoreSchemeEightStepOriginWithRotation(bool preserveCurrentRotation);
  bool RestoreSchemeEightStepOrigin() { return RestoreSchemeEightStepOriginWithRotation(false); }
  void StartSchemeEightBackwardReturnAnimation();
  static engine::Routine SchemeEightReturnToOrigin(EnemyAIController* ai);
  static engine::Routine SchemeEightSmoothReturnToOrigin(EnemyAIController* ai, float forwardSpeed,
                                                         engine::Vec3 endPosition);
  // After a return whose origin is taken: nothing held, on the nearest free cell, idle.
  void SettleAfterUnrestorableSchemeEightStep();

 private:
  EnemyAIController* ai_;
};

}  // namespace game
