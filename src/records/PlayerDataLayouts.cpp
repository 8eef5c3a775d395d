// The upgrade steps of the older player record layouts: each copies its fields by name into a new
// record of the next layout and applies that step's fix-ups.
#include "records/PlayerDataLayouts.h"

#include <string_view>

#include "engine/core/Log.h"
#include "engine/services/Guid.h"
#include "foundation/CustomPlatformUtils.h"
#include "items/CustomItem.h"
#include "items/ItemManager.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "types/Difficulty.h"
#include "types/GamePrefKey.h"
#include "world/TipManager.h"

namespace game {

namespace {

// Which of the fields that only some steps carry a step copies: the selection flags went with the
// button slots of version 10, the single shop list with the per-kind lists of version 7.
struct CopyRule {
  bool selectionFlags;
  bool shopItems;
};

template <std::int32_t Version>
constexpr CopyRule kCopyRule{Version <= 8, Version <= 6};

constexpr bool IsSelectionFlag(std::string_view name) { return name.ends_with("_selected"); }

// The steps bound nothing they copy; sums of stored values wrap rather than overflow.
std::int32_t WrappingAdd(std::int32_t a, std::int32_t b) {
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
}

// Every field of the old layout into the field of the same name, lists handed over as they are
// (an absent list stays absent); the version is the step's to set.
template <std::int32_t Version>
void CopyFields(PlayerDataLayout<Version>& from, NextPlayerDataLayout<Version>& to) {
  constexpr CopyRule rule = kCopyRule<Version>;
#define PLAYER_DATA_COPY(since, type, name, init)                                                   \
  if constexpr (since <= Version) {                                                                 \
    constexpr std::string_view field = #name;                                                       \
    if constexpr (field != "dataVersion" && (rule.shopItems || field != "shopItemsSeeds") &&        \
                  (rule.selectionFlags || !IsSelectionFlag(field)))                                 \
      to.name = std::move(from.name);                                                               \
  }
  PLAYER_DATA_FIELDS(PLAYER_DATA_COPY)
#undef PLAYER_DATA_COPY
}

// ---- Fix-ups, one per step ----

// A fresh weapon-and-shield shop for the stored level; the item generator also follows the live
// hero's level and the class chosen for loading.
void FixUp(PlayerData_1& old, PlayerData_2& next) {
  next.shopItemsSeeds = std::vector<std::string>{};
  if (const CustomItemGenerator* generator = ItemManager::Instance().generator.Get())
    for (const auto& item :
         generator->GenerateNewShopItems(CustomSellingItemType::WEAPON_OR_SHIELD_ITEM, false, old.currentLevel))
      if (item) next.shopItemsSeeds->push_back(item->GetSeed());
}

void FixUp(PlayerData_2&, PlayerData_3& next) { next.reloadShopItemCount = 0; }

void FixUp(PlayerData_3&, PlayerData_4& next) { next.difficulty = Difficulty::NORMAL; }

// Skills learned before ranks existed count as rank 3.
void FixUp(PlayerData_4&, PlayerData_5& next) {
  for (auto [unlocked, rank] :
       {std::pair{&next.skill1_1_unlocked, &next.skill1_1_rank}, {&next.skill1_2_unlocked, &next.skill1_2_rank},
        {&next.skill1_3_unlocked, &next.skill1_3_rank}, {&next.skill2_1_unlocked, &next.skill2_1_rank},
        {&next.skill2_2_unlocked, &next.skill2_2_rank}, {&next.skill2_3_unlocked, &next.skill2_3_rank},
        {&next.skill3_1_unlocked, &next.skill3_1_rank}, {&next.skill3_2_unlocked, &next.skill3_2_rank},
        {&next.skill3_3_unlocked, &next.skill3_3_rank}, {&next.skill4_1_unlocked, &next.skill4_1_rank},
        {&next.skill4_2_unlocked, &next.skill4_2_rank}, {&next.skill4_3_unlocked, &next.skill4_3_rank}})
    if (*unlocked) *rank = 3;
}

// Saves were made in the dungeon, and the floors were counted from 0.
void FixUp(PlayerData_5& old, PlayerData_6& next) {
  next.location = CustomLocation::DUNGEON;
  next.gameLevel = static_cast<DungeonFloor>(WrappingAdd(static_cast<std::int32_t>(old.gameLevel), 1));
}

// No per-kind shops yet (the restore stocks them), no enemy met, every tip seen.
void FixUp(PlayerData_6&, PlayerData_7& next) {
  next.shopWeaponOrShieldSeeds.reset();
  next.shopArmorSeeds.reset();
  next.shopAccessoryOrPotionSeeds.reset();
  next.enemyLevelSeeds = std::vector<std::int32_t>(200, 0);
  next.tipCompletedSeeds = std::vector<bool>(TipManager::Instance().tips.size(), true);
}

void FixUp(PlayerData_7&, PlayerData_8&) {}

void FixUp(PlayerData_8&, PlayerData_9& next) {
  next.activeQuestId = 0;
  next.questSeeds = std::vector<std::string>{};
  next.questRewardItemSeeds = std::vector<PlayerData_9::Text>{};
  next.hasAvailableQuests = false;
  next.hasFinishedQuests = false;
}

// A selected skill sat on the button of its row.
void FixUp(PlayerData_9& old, PlayerData_10& next) {
  auto slot = [](bool selected, std::int32_t row) { return selected ? row : -1; };
  next.skill1_1_slot = slot(old.skill1_1_selected, 1);
  next.skill1_2_slot = slot(old.skill1_2_selected, 1);
  next.skill1_3_slot = slot(old.skill1_3_selected, 1);
  next.skill2_1_slot = slot(old.skill2_1_selected, 2);
  next.skill2_2_slot = slot(old.skill2_2_selected, 2);
  next.skill2_3_slot = slot(old.skill2_3_selected, 2);
  next.skill3_1_slot = slot(old.skill3_1_selected, 3);
  next.skill3_2_slot = slot(old.skill3_2_selected, 3);
  next.skill3_3_slot = slot(old.skill3_3_selected, 3);
  next.skill4_1_slot = slot(old.skill4_1_selected, 4);
  next.skill4_2_slot = slot(old.skill4_2_selected, 4);
  next.skill4_3_slot = slot(old.skill4_3_selected, 4);
  next.skill5_slot = slot(old.skill5_selected, 5);
}

void FixUp(PlayerData_10&, PlayerData_11& next) { next.lastDungeonLocation = CustomLocation::DUNGEON; }

void FixUp(PlayerData_11&, PlayerData_12& next) {
  next.magicResistance = 0;
  next.intelligence = 10;
}

// The boss of act 1 moved from floor 13 to floor 14.
void FixUp(PlayerData_12&, PlayerData_13& next) {
  if (next.location == CustomLocation::DUNGEON_BOSS && next.gameLevel == DungeonFloor::MOLTEN_CORE_2)
    next.gameLevel = DungeonFloor::MOLTEN_CORE_3;
}

void FixUp(PlayerData_13&, PlayerData_14& next) {
  for (std::int32_t* slot : {&next.skill1_4_slot, &next.skill2_4_slot, &next.skill3_4_slot, &next.skill4_4_slot})
    *slot = -1;
  next.skill1_4_unlocked = next.skill2_4_unlocked = next.skill3_4_unlocked = next.skill4_4_unlocked = false;
  next.skill1_4_rank = next.skill2_4_rank = next.skill3_4_rank = next.skill4_4_rank = 0;
  next.bossDefeated = false;
}

// The restore stocks the new shop.
void FixUp(PlayerData_14&, PlayerData_15& next) { next.shopScrollsOrOtherSeeds.reset(); }

// The counters start with this version; the character gets its id.
void FixUp(PlayerData_15&, PlayerData_16& next) {
  for (std::int64_t* counter :
       {&next.charKills, &next.charBossKills, &next.charLevelsFinished, &next.charPlaythroughsFinished,
        &next.charTimePlayedInSeconds, &next.charGemsFromAds, &next.charGemsFromNoAds, &next.charGemsFromDaily,
        &next.charGemsBought, &next.charGemsSpent, &next.charWatchAds, &next.charConsumableBuys,
        &next.charLongTermConsumableBuys, &next.charPermanentBuys})
    *counter = 0;
  next.charDeaths = 0;
  next.playerId = engine::Guid::NewText();
  next.hardcore = false;
}

void FixUp(PlayerData_16&, PlayerData_17&) {}

void FixUp(PlayerData_17&, PlayerData_18&) {}

void FixUp(PlayerData_18&, PlayerData_19& next) { next.enemyPowerLevelIndex = RPGConst::POWER_LEVEL_DEFAULT_INDEX; }

// No bags yet; the positions open by level.
void FixUp(PlayerData_19& old, PlayerData_20& next) {
  next.bag1Seed.reset();
  next.bag2Seed.reset();
  next.bag3Seed.reset();
  next.bag1Unlocked = old.currentLevel >= RPGConst::BAG_SLOT_1_REQUIRED_LEVEL;
  next.bag2Unlocked = old.currentLevel >= RPGConst::BAG_SLOT_2_REQUIRED_LEVEL;
  next.bag3Unlocked = old.currentLevel >= RPGConst::BAG_SLOT_3_REQUIRED_LEVEL;
}

// Build 1 stands for every build before the number was stored: the first restore restocks.
void FixUp(PlayerData_20&, PlayerData_21& next) { next.appVersion = 1; }

// The player played before forced interstitials were allowed (the built-in first build, never a
// remote one); the developer's own account keeps its preference.
void FixUp(PlayerData_21&, PlayerData_22&) {
  if (CustomPlatformUtils::IsDevelopmentOrMyAccount()) return;
  const std::int64_t build = RPGConst::DEFAULT_IINTERSTITIAL_FORCED_FIRST_ALLOWED_BUILD_NUMBER - 2;
  engine::Log::Info("Setting FIRST_PLAYED_GAME_BUILD_NUMBER to : " + std::to_string(build));
  GamePrefs::SaveLong(GamePrefKey::FIRST_PLAYED_GAME_BUILD_NUMBER, build);
}

void FixUp(PlayerData_22&, PlayerData_23&) {}

// The Mage's first fourth skill lost its ranks above 5; they go back to the unspent points.
void FixUp(PlayerData_23&, PlayerData_24& next) {
  if (next.playerClass != CharacterClass::MAGE || next.skill1_4_rank <= 5) return;
  next.skillPointsToSpent = WrappingAdd(next.skillPointsToSpent, next.skill1_4_rank - 5);
  next.skill1_4_rank = 5;
}

}  // namespace

template <std::int32_t Version>
std::shared_ptr<IPlayerData> PlayerDataLayout<Version>::ConvertToNextVersion() {
  const std::int32_t from = dataVersion == 0 ? Version : dataVersion;
  engine::Log::Info("Converting older save from version " + std::to_string(from) + " to " + std::to_string(from + 1));
  auto next = std::make_shared<NextPlayerDataLayout<Version>>();
  // The step from 19 leaves the number unstored; the new layout reports its own.
  if constexpr (Version != 19) next->dataVersion = Version + 1;
  CopyFields(*this, *next);
  FixUp(*this, *next);
  return next;
}

template class PlayerDataLayout<1>;
template class PlayerDataLayout<2>;
template class PlayerDataLayout<3>;
template class PlayerDataLayout<4>;
template class PlayerDataLayout<5>;
template class PlayerDataLayout<6>;
template class PlayerDataLayout<7>;
template class PlayerDataLayout<8>;
template class PlayerDataLayout<9>;
template class PlayerDataLayout<10>;
template class PlayerDataLayout<11>;
template class PlayerDataLayout<12>;
template class PlayerDataLayout<13>;
template class PlayerDataLayout<14>;
template class PlayerDataLayout<15>;
template class PlayerDataLayout<16>;
template class PlayerDataLayout<17>;
template class PlayerDataLayout<18>;
template class PlayerDataLayout<19>;
template class PlayerDataLayout<20>;
template class PlayerDataLayout<21>;
template class PlayerDataLayout<22>;
template class PlayerDataLayout<23>;

}  // namespace game
