#include "characters/PlayerCharacter.h"

#include "characters/CharacterModel.h"
#include "dungeon/TileInfo.h"
#include "foundation/CustomUtils.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"

namespace game {

PlayerCharacter::PlayerCharacter() : enemyPowerLevelIndex(RPGConst::POWER_LEVEL_DEFAULT_INDEX) { friendly = true; }

PlayerStats* PlayerCharacter::Stats() { return dynamic_cast<PlayerStats*>(CustomCharacter::Stats()); }

PlayerController* PlayerCharacter::Controller() const { return dynamic_cast<PlayerController*>(controller.Get()); }

PlayerModel* PlayerCharacter::Model() const { return dynamic_cast<PlayerModel*>(model.Get()); }

std::int32_t PlayerCharacter::GetAveragePowerLevelIndexForLevel() const {
  std::int32_t index = enemyPowerLevelIndex;
  if (!enemyPowerLevelIndexesOnKill.empty()) {
    float sum = 0.0f;
    for (std::int32_t kill : enemyPowerLevelIndexesOnKill) sum += static_cast<float>(kill);
    index = CustomUtils::RoundToInt(sum / static_cast<float>(enemyPowerLevelIndexesOnKill.size()));
  }
  const auto last = static_cast<std::int32_t>(RPGConst::POWER_LEVEL_LEADERBOARD_POINTS_BONUS.size()) - 1;
  return index < 0 ? 0 : index > last ? last : index;
}

AttackDamageType PlayerCharacter::GetMainWeaponDamageType() const {
  const PlayerEquipment* gear = equipment.Get();
  return gear ? gear->GetMainWeaponDamageType() : AttackDamageType::PHYSICAL;
}

AttackDamageType PlayerCharacter::GetRangedWeaponDamageType() const {
  const PlayerEquipment* gear = equipment.Get();
  return gear ? gear->GetRangedWeaponDamageType() : AttackDamageType::PHYSICAL;
}

void PlayerCharacter::SetCurrentTile(TileInfo* tileInfo) { currentTile = tileInfo; }

void PlayerCharacter::AddComboPoint() {
  comboPoints = comboPoints < 2 ? comboPoints + 1 : 2;
  OnMeleeComboPointChange.Raise(this);
}

void PlayerCharacter::ClearComboPoints() {
  comboPoints = 0;
  OnMeleeComboPointChange.Raise(this);
}

bool PlayerCharacter::IsMainWeaponTwoHanded() const {
  const PlayerEquipment* gear = equipment.Get();
  return gear && gear->IsMainWeaponTwoHanded();
}

}  // namespace game
