#pragma once
// The action of the summon skills (the Ranger's wolf, the Mage's elemental; which creature comes
// is the action's template). The possibility test searches and keeps the spawn cell; the start
// creates the creature there at once, with its first target and a timed buff on the owner that
// removes it when the skill's duration runs out.
#include <array>
#include <string>

#include "combat/CustomAction.h"
#include "combat/CustomEffect.h"
#include "engine/core/Math.h"
#include "types/Orientation.h"

namespace engine {
class SceneObject;
}  // namespace engine

namespace game {

class Cell;
class EnemyCharacter;

class SummonMinionAction : public CustomAction {
 public:
  // The eight grid directions clockwise from EAST (world +z).
  static constexpr std::array<Orientation, 8> SchemeEightOrientations = {
      Orientation::EAST,      Orientation::SOUTHEAST, Orientation::SOUTH,     Orientation::SOUTHWEST,
      Orientation::WEST,      Orientation::NORTHWEST, Orientation::NORTH,     Orientation::NORTHEAST};

  engine::Ref<engine::SceneObject> minionTemplate;
  engine::Ref<engine::SceneObject> smokeTemplate;
  std::string spawnSound;
  // The result of the last spawn-cell search and the creature's extra yaw there.
  Cell* spawnCell = nullptr;
  float rotation = 0.0f;
  engine::Vec3 schemeEightCameraForward{};
  engine::Ref<EnemyCharacter> schemeEightFocusEnemy;
  bool schemeEightRunning = false;
  engine::Vec3 schemeEightRunDirection{};

  // Searches the spawn cell and keeps it.
  bool ActionPossible() override;
  // Spends the energy and creates the creature on the kept cell. A summon that creates nothing
  // gives its energy back and reports false, so the skill does not go on cooldown either.
  bool StartAction() override;
  // Creates the creature on the kept cell; false when nothing was created.
  bool SpawnMinion();
  bool FindSpawnPlaceAndSpawn();
  void SpawnTwoMinions();

 private:
  bool CanSpawnMinion();
  bool CanSpawnMinionOnGrid();
  // The free-movement searches.
  bool CanSpawnMinionRelativeToSchemeEightCamera();
  bool CanSpawnMinionForSchemeEightEnemy();
  bool IsCurrentSchemeEightSpawnCellClear() const;
  engine::Quat GetSchemeEightSpawnRotation(engine::Vec3 position) const;
  bool UsesSchemeEightPlacement() const;
};

// Keeps a summoned creature alive for the skill's duration on its owner's effect list.
class SummonMinionBuff : public CustomDurationBuff {
 public:
  static constexpr float kSmokeSeconds = 2.0f;

  SummonMinionBuff(engine::SceneObject* minion, engine::SceneObject* smoke, engine::SpritePtr icon,
                   CustomCharacter* sourceCharacter, float duration);

  engine::Ref<engine::SceneObject> minion;
  engine::Ref<engine::SceneObject> smoke;

 protected:
  void OnAdd() override;
  void OnRemove() override;
};

}  // namespace game
