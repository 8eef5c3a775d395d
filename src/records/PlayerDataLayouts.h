/*
 * Builds 23 record classes from one template and one field table. The table is expanded here to
 * declare the members and to pass them to a visitor, and again in PlayerDataLayouts.cpp to copy
 * them. Each layout declares every name in the table, but a field newer than its version has the
 * empty type AbsentField, so code shared by all layouts can still name it. The accessors choose at
 * compile time between the field and a fixed answer. A record climbs through ConvertToNextVersion,
 * which creates the next layout, copies the fields and then runs the fix-up of that step.
 */
#pragma once
// The older player record layouts, versions 1 to 23. They exist only to read old save files: a
// file is read into the layout of its version, fields by name, and climbs one version per step
// (ConvertToNextVersion) to the newest layout, PlayerData_24. They are records only; the live
// hero is never saved into or restored from them.
//
// Layouts only ever added fields and kept the names, types and order of the older ones, so one
// table describes them all: every field of the newest layout, in save order, with the version
// that added it. Layout N holds the fields added up to N. A list may be absent (null in the file)
// as against empty, hence the optional lists.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/services/Json.h"
#include "records/PlayerData_24.h"
#include "types/Difficulty.h"

namespace game {

// X(version that added the field, type, name, constructor value)
#define PLAYER_DATA_FIELDS(X) \
  X(1, std::int32_t, dataVersion, ) \
  X(6, CustomLocation, location, ) \
  X(11, CustomLocation, lastDungeonLocation, ) \
  X(1, DungeonFloor, gameLevel, ) \
  X(4, Difficulty, difficulty, ) \
  X(1, Text, playerName, ) \
  X(1, CharacterClass, playerClass, ) \
  X(1, std::int32_t, currentLevel, ) \
  X(1, std::int32_t, currentExp, ) \
  X(1, std::int32_t, statPointsToSpent, ) \
  X(1, std::int32_t, maxHealth, ) \
  X(1, std::int32_t, armor, ) \
  X(1, std::int32_t, healthRegeneration, ) \
  X(1, std::int32_t, minMeleeDamage, ) \
  X(1, std::int32_t, maxMeleeDamage, ) \
  X(1, std::int32_t, minRangedDamage, ) \
  X(1, std::int32_t, maxRangedDamage, ) \
  X(1, std::int32_t, criticalChance, ) \
  X(12, std::int32_t, magicResistance, ) \
  X(1, std::int32_t, dodge, ) \
  X(1, std::int32_t, parry, ) \
  X(1, std::int32_t, strength, ) \
  X(1, std::int32_t, dexterity, ) \
  X(1, std::int32_t, vitality, ) \
  X(12, std::int32_t, intelligence, ) \
  X(23, std::int32_t, permanentStrengthElixirBonus, ) \
  X(23, std::int32_t, permanentDexterityElixirBonus, ) \
  X(23, std::int32_t, permanentVitalityElixirBonus, ) \
  X(23, std::int32_t, permanentIntelligenceElixirBonus, ) \
  X(1, std::int32_t, skillPointsToSpent, ) \
  X(1, std::int32_t, skill1pointsSpent, ) \
  X(1, std::int32_t, skill2pointsSpent, ) \
  X(1, std::int32_t, skill3pointsSpent, ) \
  X(1, std::int32_t, skill4pointsSpent, ) \
  X(1, std::int32_t, skill5pointsSpent, ) \
  X(1, bool, skill1_1_unlocked, ) \
  X(1, bool, skill1_1_selected, ) \
  X(10, std::int32_t, skill1_1_slot, ) \
  X(5, std::int32_t, skill1_1_rank, ) \
  X(1, bool, skill1_2_unlocked, ) \
  X(1, bool, skill1_2_selected, ) \
  X(10, std::int32_t, skill1_2_slot, ) \
  X(5, std::int32_t, skill1_2_rank, ) \
  X(1, bool, skill1_3_unlocked, ) \
  X(1, bool, skill1_3_selected, ) \
  X(10, std::int32_t, skill1_3_slot, ) \
  X(5, std::int32_t, skill1_3_rank, ) \
  X(14, bool, skill1_4_unlocked, ) \
  X(14, std::int32_t, skill1_4_slot, ) \
  X(14, std::int32_t, skill1_4_rank, ) \
  X(1, bool, skill2_1_unlocked, ) \
  X(1, bool, skill2_1_selected, ) \
  X(10, std::int32_t, skill2_1_slot, ) \
  X(5, std::int32_t, skill2_1_rank, ) \
  X(1, bool, skill2_2_unlocked, ) \
  X(1, bool, skill2_2_selected, ) \
  X(10, std::int32_t, skill2_2_slot, ) \
  X(5, std::int32_t, skill2_2_rank, ) \
  X(1, bool, skill2_3_unlocked, ) \
  X(1, bool, skill2_3_selected, ) \
  X(10, std::int32_t, skill2_3_slot, ) \
  X(5, std::int32_t, skill2_3_rank, ) \
  X(14, bool, skill2_4_unlocked, ) \
  X(14, std::int32_t, skill2_4_slot, ) \
  X(14, std::int32_t, skill2_4_rank, ) \
  X(1, bool, skill3_1_unlocked, ) \
  X(1, bool, skill3_1_selected, ) \
  X(10, std::int32_t, skill3_1_slot, ) \
  X(5, std::int32_t, skill3_1_rank, ) \
  X(1, bool, skill3_2_unlocked, ) \
  X(1, bool, skill3_2_selected, ) \
  X(10, std::int32_t, skill3_2_slot, ) \
  X(5, std::int32_t, skill3_2_rank, ) \
  X(1, bool, skill3_3_unlocked, ) \
  X(1, bool, skill3_3_selected, ) \
  X(10, std::int32_t, skill3_3_slot, ) \
  X(5, std::int32_t, skill3_3_rank, ) \
  X(14, bool, skill3_4_unlocked, ) \
  X(14, std::int32_t, skill3_4_slot, ) \
  X(14, std::int32_t, skill3_4_rank, ) \
  X(1, bool, skill4_1_unlocked, ) \
  X(1, bool, skill4_1_selected, ) \
  X(10, std::int32_t, skill4_1_slot, ) \
  X(5, std::int32_t, skill4_1_rank, ) \
  X(1, bool, skill4_2_unlocked, ) \
  X(1, bool, skill4_2_selected, ) \
  X(10, std::int32_t, skill4_2_slot, ) \
  X(5, std::int32_t, skill4_2_rank, ) \
  X(1, bool, skill4_3_unlocked, ) \
  X(1, bool, skill4_3_selected, ) \
  X(10, std::int32_t, skill4_3_slot, ) \
  X(5, std::int32_t, skill4_3_rank, ) \
  X(14, bool, skill4_4_unlocked, ) \
  X(14, std::int32_t, skill4_4_slot, ) \
  X(14, std::int32_t, skill4_4_rank, ) \
  X(1, bool, skill5_unlocked, ) \
  X(1, bool, skill5_selected, ) \
  X(10, std::int32_t, skill5_slot, ) \
  X(1, std::int32_t, money, ) \
  X(3, std::int32_t, reloadShopItemCount, ) \
  X(1, Text, rangedWeaponSeed, ) \
  X(1, Text, helmetSeed, ) \
  X(1, Text, amuletSeed, ) \
  X(1, Text, mainWeaponSeed, ) \
  X(1, Text, armorSeed, ) \
  X(1, Text, offHandSeed, ) \
  X(1, Text, glovesSeed, ) \
  X(1, Text, bootsSeed, ) \
  X(1, Text, beltSeed, ) \
  X(1, Text, shouldersSeed, ) \
  X(1, Text, ringSeed, ) \
  X(1, Text, potionSeed, ) \
  X(20, Text, bag1Seed, ) \
  X(20, Text, bag2Seed, ) \
  X(20, Text, bag3Seed, ) \
  X(20, bool, bag1Unlocked, ) \
  X(20, bool, bag2Unlocked, ) \
  X(20, bool, bag3Unlocked, ) \
  X(1, TextList, lootedItemsSeeds, std::in_place) \
  X(1, TextList, inventoryItemsSeeds, std::in_place) \
  X(2, TextList, shopItemsSeeds, std::in_place) \
  X(7, TextList, shopWeaponOrShieldSeeds, std::in_place) \
  X(7, TextList, shopArmorSeeds, std::in_place) \
  X(7, TextList, shopAccessoryOrPotionSeeds, std::in_place) \
  X(15, TextList, shopScrollsOrOtherSeeds, std::in_place) \
  X(7, IntList, enemyLevelSeeds, std::in_place) \
  X(7, FlagList, tipCompletedSeeds, std::in_place) \
  X(9, std::int32_t, activeQuestId, ) \
  X(9, TextList, questSeeds, std::in_place) \
  X(9, RewardList, questRewardItemSeeds, std::in_place) \
  X(9, bool, hasAvailableQuests, ) \
  X(9, bool, hasFinishedQuests, ) \
  X(14, bool, bossDefeated, ) \
  X(16, std::int64_t, charKills, ) \
  X(16, std::int64_t, charBossKills, ) \
  X(16, std::int64_t, charLevelsFinished, ) \
  X(16, std::int64_t, charPlaythroughsFinished, ) \
  X(16, std::int64_t, charTimePlayedInSeconds, ) \
  X(16, std::int32_t, charDeaths, ) \
  X(16, std::int64_t, charGemsFromAds, ) \
  X(16, std::int64_t, charGemsFromNoAds, ) \
  X(16, std::int64_t, charGemsFromDaily, ) \
  X(16, std::int64_t, charGemsBought, ) \
  X(16, std::int64_t, charGemsSpent, ) \
  X(16, std::int64_t, charWatchAds, ) \
  X(16, std::int64_t, charConsumableBuys, ) \
  X(16, std::int64_t, charLongTermConsumableBuys, ) \
  X(16, std::int64_t, charPermanentBuys, ) \
  X(16, Text, playerId, ) \
  X(16, bool, hardcore, ) \
  X(19, std::int32_t, enemyPowerLevelIndex, RPGConst::POWER_LEVEL_DEFAULT_INDEX) \
  X(21, std::int64_t, appVersion, )

// A field the layout does not have yet; it takes any constructor value and holds nothing.
struct AbsentField {
  // Serves the rows with an empty constructor value, whose member is declared as name{}.
  AbsentField() = default;
  // Swallows values such as std::in_place, so one declaration macro fits present and absent fields
  // alike. Being explicit, it still permits name{value} but not assignment: a fix-up that writes a
  // number to a field its layout lacks does not compile.
  template <class U>
  constexpr explicit AbsentField(U&&) {}
};

// Declared ahead because NextPlayerDataLayout names it before the definition. For layout 23 that
// alias picks PlayerData_24; PlayerDataLayout<24> is then only named, not instantiated, so the
// range check in the class does not fire.
template <std::int32_t Version>
class PlayerDataLayout;

// The record a step of layout Version produces.
template <std::int32_t Version>
using NextPlayerDataLayout =
    std::conditional_t<Version + 1 == PlayerData_24::VERSION, PlayerData_24, PlayerDataLayout<Version + 1>>;

// The fields are public because the copy step, the fix-ups and the JSON visitor reach them
// directly. Converting moves the texts and lists out of the old record, so afterwards only its
// numbers, flags and enums can be relied on; the fix-ups run after the copy and read nothing else
// from it. ResetForNextDifficulty is not overridden, so on these layouts it does nothing.
template <std::int32_t Version>
class PlayerDataLayout : public IPlayerData {
 public:
  // The newest version is a class of its own, so the template stops one short of it.
  static_assert(Version >= 1 && Version < PlayerData_24::VERSION);
  // The number of the layout, as against dataVersion, which is what the record stores. Versions 8,
  // 13, 17, 18 and 22 add no row to the table and hold the same fields as the layout before, but
  // they keep their own number because the fix-ups hang on it: the step from 12 to 13 only moves a
  // boss floor.
  static constexpr std::int32_t VERSION = Version;

  using Text = PlayerData_24::Text;
  using TextList = PlayerData_24::TextList;
  using IntList = std::optional<std::vector<std::int32_t>>;
  using FlagList = std::optional<std::vector<bool>>;
  using RewardList = std::optional<std::vector<Text>>;
  // In layout 11, for example, lastDungeonLocation (added in 11) is a real CustomLocation, while
  // magicResistance (added in 12) is an AbsentField. A row has no end version: the selection flags
  // are still members of layout 10 and later, although the steps from 9 on no longer copy them and
  // leave them false.
  template <std::int32_t Since, class T>
  using Field = std::conditional_t<(Since <= Version), T, AbsentField>;

// Empty braces value-initialise, so numbers start at 0 and flags at false. The lists get
// std::in_place and start present but empty; a list is absent only when something makes it so,
// such as a fix-up calling reset().
#define PLAYER_DATA_DECLARE(since, type, name, init) Field<since, type> name{init};
  PLAYER_DATA_FIELDS(PLAYER_DATA_DECLARE)
#undef PLAYER_DATA_DECLARE

  // The fields the layout has, in save order.
#define PLAYER_DATA_VISIT(since, type, name, init) \
  if constexpr (since <= Version) visitor(#name, self.name);
  template <class Visitor>
  friend void EngineJsonFields(Visitor& visitor, PlayerDataLayout& self) {
    // The member name itself is the key handed to the visitor, so renaming a row changes the key
    // that old files are matched by. CopyFields also compares these names as text (dataVersion,
    // shopItemsSeeds and the ending _selected), and a rename there would change what is copied
    // without a compile error. Fields the layout lacks are discarded at compile time, so a visitor
    // needs no case for AbsentField.
    PLAYER_DATA_FIELDS(PLAYER_DATA_VISIT)
  }
  // The same walk over a const record, for visitors that only read. Both overloads are friends
  // defined inside the class, so they are found only through their PlayerDataLayout argument.
  template <class Visitor>
  friend void EngineJsonFields(Visitor& visitor, const PlayerDataLayout& self) {
    // Expanding the same macro as the overload above keeps reading and writing in the same fields
    // and order.
    PLAYER_DATA_FIELDS(PLAYER_DATA_VISIT)
  }
#undef PLAYER_DATA_VISIT

  // ---- IPlayerData ----
  std::int32_t GetDataVersion() const override { return dataVersion == 0 ? Version : dataVersion; }
  // Can be 0 in a converted record too: the step from 19 leaves dataVersion unset, so layout 20
  // answers 0 here and 20 from GetDataVersion.
  std::int32_t GetRealDataVersion() const override { return dataVersion; }
  // A new record of the next layout: the fields copied by name, then the step's fix-ups. The
  // steps from versions 1 and 6 fail with the singleton's error without an item or tip manager.
  std::shared_ptr<IPlayerData> ConvertToNextVersion() override;
  // This field and those behind the next five accessors date from version 1, so they need no
  // version test.
  std::optional<std::string> GetPlayerName() const override { return playerName; }
  CharacterClass GetPlayerClass() const override { return playerClass; }
  std::int32_t GetPlayerLevel() const override { return currentLevel; }
  // The value is in the layout's own numbering. Up to layout 5 floors count from 0, so a stored 3
  // reads as 3 here and as 4 once the step to layout 6 has added 1.
  DungeonFloor GetFloorLevel() const override { return gameLevel; }
  std::int32_t GetMoney() const override { return money; }
  // Stores the value as given, with no lower or upper bound.
  void SetMoney(std::int32_t value) override { money = value; }
  // The test must be if constexpr: in layouts 1 to 3 difficulty is an AbsentField, and returning
  // it would not compile. NORMAL is also what the step from 3 to 4 writes, so the answer stays the
  // same across the upgrade.
  Difficulty GetDifficulty() const override {
    if constexpr (Version >= 4) return difficulty;
    return Difficulty::NORMAL;
  }
  // DUNGEON matches what the step from 5 to 6 writes.
  CustomLocation GetLocation() const override {
    if constexpr (Version >= 6) return location;
    return CustomLocation::DUNGEON;
  }
  // Before version 6 the value is dropped, and the later step to 6 sets DUNGEON whatever was
  // passed here.
  void SetLocation(CustomLocation value) override {
    if constexpr (Version >= 6) location = value;
  }
  // The quest flags came with version 9; the step to it writes false as well.
  bool HasAvailableQuests() const override {
    if constexpr (Version >= 9) return hasAvailableQuests;
    return false;
  }
  bool HasFinishedQuests() const override {
    if constexpr (Version >= 9) return hasFinishedQuests;
    return false;
  }
  // Unlike the other fallbacks, this one changes on upgrade: a record below 16 has no id until the
  // step from 15 creates one.
  std::optional<std::string> GetPlayerId() const override {
    if constexpr (kHasCounters) return playerId;
    return std::nullopt;
  }
  bool GetHardcore() const override {
    if constexpr (kHasCounters) return hardcore;
    return false;
  }
  // In layouts below 16 the member pointer refers to an AbsentField, which Counter accepts and
  // never reads.
  std::int64_t GetCharKills() const override { return Counter(&PlayerDataLayout::charKills); }
  std::int64_t GetCharBossKills() const override { return Counter(&PlayerDataLayout::charBossKills); }
  std::int64_t GetCharLevelsFinished() const override { return Counter(&PlayerDataLayout::charLevelsFinished); }
  std::int64_t GetCharPlaythroughsFinished() const override {
    return Counter(&PlayerDataLayout::charPlaythroughsFinished);
  }
  std::int64_t GetCharTimePlayedInSeconds() const override {
    return Counter(&PlayerDataLayout::charTimePlayedInSeconds);
  }
  // The one counter stored in 32 bits. Counter widens it to 64, so casting back loses nothing.
  std::int32_t GetCharDeaths() const override { return static_cast<std::int32_t>(Counter(&PlayerDataLayout::charDeaths)); }
  std::int64_t GetCharGemsFromAds() const override { return Counter(&PlayerDataLayout::charGemsFromAds); }
  std::int64_t GetCharGemsFromNoAds() const override { return Counter(&PlayerDataLayout::charGemsFromNoAds); }
  std::int64_t GetCharGemsFromDaily() const override { return Counter(&PlayerDataLayout::charGemsFromDaily); }
  std::int64_t GetCharGemsBought() const override { return Counter(&PlayerDataLayout::charGemsBought); }
  std::int64_t GetCharGemsSpent() const override { return Counter(&PlayerDataLayout::charGemsSpent); }
  std::int64_t GetCharWatchAds() const override { return Counter(&PlayerDataLayout::charWatchAds); }
  std::int64_t GetCharConsumableBuys() const override { return Counter(&PlayerDataLayout::charConsumableBuys); }
  std::int64_t GetCharLongTermConsumableBuys() const override {
    return Counter(&PlayerDataLayout::charLongTermConsumableBuys);
  }
  std::int64_t GetCharPermanentBuys() const override { return Counter(&PlayerDataLayout::charPermanentBuys); }
  // Below version 16 there is nowhere to count, so the call has no effect, and the step from 15
  // starts the counter at 0.
  void IncrementWatchAds() override {
    if constexpr (kHasCounters) ++charWatchAds;
  }
  // The default is also the constructor value in the table and what the step from 18 to 19 writes.
  std::int32_t GetEnemyPowerLevelIndex() const override {
    if constexpr (Version >= 19) return enemyPowerLevelIndex;
    return RPGConst::POWER_LEVEL_DEFAULT_INDEX;
  }
  // Overridden in the template because the concrete layout type is known here, which the interface
  // lacks; the text then holds this layout's fields, not those of the newest.
  std::string ToJson(bool prettyPrint) const override { return engine::JsonRecords::ToJson(*this, prettyPrint); }

 private:
  // The per-character counters, the player id and the hardcore flag came with version 16.
  static constexpr bool kHasCounters = Version >= 16;
  // T is deduced per field: std::int64_t for most counters, std::int32_t for charDeaths,
  // AbsentField in layouts below 16.
  template <class T>
  std::int64_t Counter(T PlayerDataLayout::*field) const {
    // Discarded below version 16, where an AbsentField could not convert to the return type.
    if constexpr (kHasCounters) return this->*field;
    return 0;
  }
};

using PlayerData_1 = PlayerDataLayout<1>;
using PlayerData_2 = PlayerDataLayout<2>;
using PlayerData_3 = PlayerDataLayout<3>;
using PlayerData_4 = PlayerDataLayout<4>;
using PlayerData_5 = PlayerDataLayout<5>;
using PlayerData_6 = PlayerDataLayout<6>;
using PlayerData_7 = PlayerDataLayout<7>;
using PlayerData_8 = PlayerDataLayout<8>;
using PlayerData_9 = PlayerDataLayout<9>;
using PlayerData_10 = PlayerDataLayout<10>;
using PlayerData_11 = PlayerDataLayout<11>;
using PlayerData_12 = PlayerDataLayout<12>;
using PlayerData_13 = PlayerDataLayout<13>;
using PlayerData_14 = PlayerDataLayout<14>;
using PlayerData_15 = PlayerDataLayout<15>;
using PlayerData_16 = PlayerDataLayout<16>;
using PlayerData_17 = PlayerDataLayout<17>;
using PlayerData_18 = PlayerDataLayout<18>;
using PlayerData_19 = PlayerDataLayout<19>;
using PlayerData_20 = PlayerDataLayout<20>;
using PlayerData_21 = PlayerDataLayout<21>;
using PlayerData_22 = PlayerDataLayout<22>;
using PlayerData_23 = PlayerDataLayout<23>;

// Tells including files that the layouts are instantiated elsewhere, namely in
// PlayerDataLayouts.cpp, the only place that sees the body of ConvertToNextVersion. That
// instantiation compiles all ordinary members for each layout, used or not, so an accessor has to
// compile even where its field is absent.
#define PLAYER_DATA_EXTERN(version) extern template class PlayerDataLayout<version>;
// Has to name the same versions as the explicit instantiations in PlayerDataLayouts.cpp; one
// listed here but not there would leave ConvertToNextVersion undefined at link time.
PLAYER_DATA_EXTERN(1) PLAYER_DATA_EXTERN(2) PLAYER_DATA_EXTERN(3) PLAYER_DATA_EXTERN(4) PLAYER_DATA_EXTERN(5)
PLAYER_DATA_EXTERN(6) PLAYER_DATA_EXTERN(7) PLAYER_DATA_EXTERN(8) PLAYER_DATA_EXTERN(9) PLAYER_DATA_EXTERN(10)
PLAYER_DATA_EXTERN(11) PLAYER_DATA_EXTERN(12) PLAYER_DATA_EXTERN(13) PLAYER_DATA_EXTERN(14) PLAYER_DATA_EXTERN(15)
PLAYER_DATA_EXTERN(16) PLAYER_DATA_EXTERN(17) PLAYER_DATA_EXTERN(18) PLAYER_DATA_EXTERN(19) PLAYER_DATA_EXTERN(20)
PLAYER_DATA_EXTERN(21) PLAYER_DATA_EXTERN(22) PLAYER_DATA_EXTERN(23)
#undef PLAYER_DATA_EXTERN

}  // namespace game
