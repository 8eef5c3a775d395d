/*
 * Holds the hero's own reactions on top of the shared character code: combo points, damage
 * adjustments, item effects on hits, leaving combat, death and tile tracking. Most overrides call
 * the base version and add their part before or after it, and that order matters in death and in
 * the per-frame update. Equipment, controller and managers are looked up at each use and may be
 * absent, in which case the step is skipped or a default is used. Hardcore death either reports
 * the character as dead or uses up an ankh and leaves flags for later screens to read and clear.
 */
#include "characters/PlayerCharacter.h"

#include <algorithm>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerModel.h"
#include "combat/AttackUtils.h"
#include "combat/CustomAttack.h"
#include "dungeon/LevelManager.h"
#include "dungeon/TileInfo.h"
#include "enemies/EnemyCharacter.h"
#include "engine/core/Log.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/Probability.h"
#include "items/PlayerEquipment.h"
#include "online/services/CustomAnalyticsSender.h"
#include "player/PlayerController.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"
#include "types/CustomItemEffect.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "ui/screens/combat/DeathGreyOutScript.h"
#include "ui/screens/GuiManager.h"

namespace game {

namespace {

// The two flags outlive scene loads but not the runtime.
struct AnkhState {
  bool ankhUsedThisDeath = false;
  bool showAnkhMessage = false;
};

AnkhState& Ankh() { return engine::Runtime::Current().Service<AnkhState>(); }

}  // namespace

// Returned by reference so that the code which shows or handles the ankh can also clear the flag.
bool& PlayerCharacter::AnkhUsedThisDeath() { return Ankh().ankhUsedThisDeath; }
bool& PlayerCharacter::ShowAnkhMessage() { return Ankh().showAnkhMessage; }

PlayerCharacter::PlayerCharacter() : enemyPowerLevelIndex(RPGConst::POWER_LEVEL_DEFAULT_INDEX) { friendly = true; }

PlayerStats* PlayerCharacter::Stats() { return dynamic_cast<PlayerStats*>(CustomCharacter::Stats()); }

// Null when there is no controller or it is of another type, so callers test the result before
// using it.
PlayerController* PlayerCharacter::Controller() const { return dynamic_cast<PlayerController*>(controller.Get()); }

PlayerModel* PlayerCharacter::Model() const { return dynamic_cast<PlayerModel*>(model.Get()); }

// Kills at indexes 1, 2 and 4 average 2.33 and give 2. The empty list is handled apart to avoid
// dividing by zero, and the clamp also covers a chosen index outside the table, since callers may
// use the result as a table position.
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

// Raises the event even when the points were already zero, so listeners must accept repeated
// notices.
void PlayerCharacter::ClearComboPoints() {
  comboPoints = 0;
  OnMeleeComboPointChange.Raise(this);
}

// The attack is matched to the controller's basic attack by name, so a separate copy of that
// attack still counts. With two points a hit of 55 becomes 55 + 16.5, cut to 71. The points
// themselves are not changed here.
std::int32_t PlayerCharacter::MeleeHitAmount(const CustomAttack& attack, std::int32_t amount) {
  if (comboPoints != 2) return amount;
  const CustomController* heroController = controller.Get();
  const CustomAttack* basic = heroController ? heroController->basicAttack.get() : nullptr;
  if (!basic || basic->name != attack.name) return amount;
  return TruncToInt(static_cast<float>(amount) + static_cast<float>(amount) * 0.3f);
}

// The order matters because each step drops its fraction and the percentage applies to the already
// halved amount. With a 25 percent bonus, a trap of 61 on floor 2 becomes 30, then gains 7 (from
// 7.5) and ends at 37. Without game data the halving is left out.
std::int32_t PlayerCharacter::TrapAmountForThisCharacter(std::int32_t amount) {
  if (GameData::IsInstanceSet()) {
    const GameData& data = GameData::Instance();
    if (static_cast<std::int32_t>(data.loadFloorNumber) <= 2 && data.loadDifficulty == Difficulty::NORMAL)
      amount = TruncToInt(static_cast<float>(amount) * 0.5f);
  }
  if (enemyPowerLevelIndex < RPGConst::POWER_LEVEL_DEFAULT_INDEX)
    amount += TruncToInt(static_cast<float>(RPGConst::GetPowerLevelEnemyDamageBonusPercentage(enemyPowerLevelIndex)) *
                         0.01f * static_cast<float>(amount));
  return amount;
}

void PlayerCharacter::AddComboPoint() {
  // Two is the highest value; the next point wraps to zero, and any larger value would wrap as
  // well.
  comboPoints = comboPoints >= 2 ? 0 : comboPoints + 1;
  OnMeleeComboPointChange.Raise(this);
}

bool PlayerCharacter::IsHardcoreCharacterAndDead() const {
  // Without an id there is nothing to look up, so such a hero is never reported as dead.
  if (!hardcore || playerId.empty()) return false;
  const std::vector<std::string> dead = GamePrefs::LoadStringList(GamePrefKey::DEAD_HARDCORE_CHAR_ID_LIST);
  return std::find(dead.begin(), dead.end(), playerId) != dead.end();
}

void PlayerCharacter::SetIdle() {
  // A turn held back for a side opening does not outlive the step that carried it.
  if (PlayerController* pc = Controller()) {
    pc->skipTurningLeft = false;
    pc->skipTurningRight = false;
  }
  CustomCharacter::SetIdle();
}

void PlayerCharacter::OnDamageReceived(Health* /*sender*/, const DamageReceivedEventArgs& /*args*/) {
  CustomUtils::ExecuteTrigger(&damageReceivedTriggers);
}

void PlayerCharacter::CombatStateChange(CustomCharacter* /*sender*/) {
  // While the fight goes on nothing below may run: it would wipe the combo and grant a second
  // cheat-death rescue in the same fight.
  if (inCombat) return;
  ClearComboPoints();
  CharacterManager* registry = CharacterManager::InstanceIfSet();
  if (registry && registry->IsBossDefeated())
    if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->StopCombatMusic();
  cheatDeathAllowed = true;
  if (registry) registry->ReloadEnemyPowerLevelStats();
}

void PlayerCharacter::OnAttackHit(AttackType attackType, AttackResult result, CustomCharacter* targetCharacter,
                                  const CustomAttack* attack) {
  CustomCharacter::OnAttackHit(attackType, result, targetCharacter, attack);
  auto* enemy = EnemyOf(targetCharacter);
  // Damage over time ticks without a new strike by the hero, so it is kept out of the hit record.
  if (attackType != AttackType::DAMAGE_OVER_TIME && enemy && !enemy->friendly && CustomUtils::IsFreeMovement(this))
    if (PlayerController* c = Controller()) c->RecordSchemeEightPlayerHit(enemy);

  // Worn items with the stun effect may stun on the hero's basic attacks.
  const PlayerEquipment* gear = equipment.Get();
  // Everything after this point belongs to the stun effect. A new reaction to hits has to go above
  // it, or it would run only for heroes wearing such an item.
  if (!AttackUtils::Hit(result) || !gear || !gear->HasEnchantedItemWithItemEffectEquipped(CustomItemEffect::STUN_CHANCE))
    return;
  // The target may have died from this very hit, and the attack must be present because its name
  // is read next.
  if (!targetCharacter || !targetCharacter->isAlive || !attack) return;
  const CustomController* c = controller.Get();
  const bool basic = c && ((c->basicAttack && c->basicAttack->name == attack->name) ||
                           (c->basicRangedAttack && c->basicRangedAttack->name == attack->name));
  if (!basic) return;
  // The effect's value 0 feeds the roll and its value 1 is the number handed to Stun.
  if (Probability::Roll(EnumUtils::GetCustomItemEffectValue(CustomItemEffect::STUN_CHANCE, 0)))
    targetCharacter->Stun(static_cast<float>(EnumUtils::GetCustomItemEffectValue(CustomItemEffect::STUN_CHANCE, 1)),
                          true, true);
}

// Counters, analytics and the grey-out come before the base death; the hardcore decision comes
// after it, so an ankh does not prevent the death itself but changes what follows.
void PlayerCharacter::Death(const std::string& attackerName) {
  CustomUtils::LogFormatImportantProgramPhase("Hero died: {0}, killed by {1}", name, attackerName);
  CustomAnalyticsSender::SendLevelFailOnDeath(this, attackerName);
  ++charDeaths;
  GamePrefs::IncrementInt(GamePrefKey::TOTAL_DEATHS);
  if (DeathGreyOutScript* greyOut = deathGreyOutScript.Get()) greyOut->StartGreyOut();
  if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->SwitchCursorToClick();
  CustomCharacter::Death(attackerName);
  // Set before the hardcore check so that the raised death counter is marked for saving for every
  // hero.
  saveRequiredPlayerModified = true;
  // Other heroes stop here and keep any ankh they carry.
  if (!hardcore) return;
  PlayerEquipment* gear = equipment.Get();
  if (!gear || !gear->HasItemType(CustomItemType::ANKH_OF_RESURRECTION)) {
    // An empty id is passed on as no id at all, so the receiver can tell it from a real one. The
    // return below keeps the ankh flags untouched.
    if (GameManager* manager = GameManager::InstanceIfSet())
      manager->HardcoreCharDied(playerId.empty() ? std::nullopt : std::optional<std::string>(playerId), name);
    return;
  }
  // One ankh saves the hardcore hero once: the inventory's first, else the loot list's.
  if (PlayerEquipment::ItemPtr ankh = gear->GetInventoryItemByType(CustomItemType::ANKH_OF_RESURRECTION))
    gear->RemoveItemFromInventory(ankh);
  else if (PlayerEquipment::ItemPtr looted = gear->GetLootItemByType(CustomItemType::ANKH_OF_RESURRECTION))
    gear->RemoveItemFromLoot(looted, true);
  AnkhUsedThisDeath() = true;
  ShowAnkhMessage() = true;
  // The two flags last only as long as the runtime; the preference additionally records which hero
  // the pending message belongs to.
  GamePrefs::SaveString(GamePrefKey::ANKH_RESURRECTION_PENDING_MESSAGE_PLAYER_ID, playerId);
  saveRequiredPlayerModified = true;
}

void PlayerCharacter::Update() {
  // The base step runs first, so the tile is checked against the position the hero has after it.
  CustomCharacter::Update();
  TrackCurrentTile();
}

void PlayerCharacter::TrackCurrentTile() {
  if (GameManager::IsGamePaused() || !isAlive) return;
  const GameManager* manager = GameManager::InstanceIfSet();
  if (!manager || !manager->levelLoaded) return;
  const engine::Vec3 position = transform().position();
  const TileInfo* tile = currentTile.Get();
  // The level is searched only when the hero has left the remembered tile or has none. If the
  // search finds nothing, it is repeated on the next frame.
  if (!tile || !tile->IsPositionInTile(position)) currentTile = LevelManager::GetTileByPos(position);
}

bool PlayerCharacter::IsMainWeaponTwoHanded() const {
  const PlayerEquipment* gear = equipment.Get();
  // Without equipment the answer is false, the same as for a one-handed weapon.
  return gear && gear->IsMainWeaponTwoHanded();
}

}  // namespace game
