#pragma once
// The game's enumerations as phrase keys, translated texts, notification icon names and
// achievement ids, plus small questions about them. Every text goes through the phrase lookup, so
// a key without a phrase shows as the key. Unknown values give the empty text, none, 0 or false.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "types/CharacterClass.h"
#include "types/AttackDamageType.h"
#include "types/Skill.h"
#include "types/CustomLocation.h"
#include "types/DifficultyFwd.h"
#include "types/DungeonFloor.h"
#include "types/CustomEnchantRestriction.h"
#include "types/CustomItemEffect.h"
#include "types/CustomItemType.h"
#include "types/CustomRarity.h"
#include "types/RPGStatType.h"
#include "types/ShrineBuffType.h"

namespace game {

class CustomBag;

class EnumUtils {
 public:
  EnumUtils() = delete;

  // The ad networks' load-failure codes.
  static inline const int ERROR_CODE_INTERNAL_ERROR = 0;
  static inline const int ERROR_CODE_INVALID_REQUEST = 1;
  static inline const int ERROR_CODE_NETWORK_ERROR = 2;
  static inline const int ERROR_CODE_NO_FILL = 3;

  static std::string GetClassName(CharacterClass characterClass);
  // "Bag" (untranslated) for no bag; else small, medium or large by its slot count.
  static std::string GetBagName(const CustomBag* bag);
  static std::string GetClassNotificationIconName(CharacterClass characterClass, bool large);
  static Difficulty GetNextDifficulty(Difficulty difficulty);
  static std::string GetDifficulty(Difficulty difficulty);
  static std::int64_t GetDifficultyScore(Difficulty difficulty);
  static std::optional<std::string> GetDifficultyAchievement(Difficulty difficulty);
  static bool HasBossLevel(DungeonFloor floor);
  static std::string GetRarity(CustomRarity rarity);
  static std::string GetLevelName(CustomLocation location, DungeonFloor floor);
  static std::string GetEnchantRestrictionsDescription(const std::vector<CustomEnchantRestriction>& restrictions);
  static std::vector<int> GetCustomItemEffectArguments(CustomItemEffect itemEffect);
  static std::string GetCustomItemEffectDescription(CustomItemEffect itemEffect);
  static int GetCustomItemEffectValue(CustomItemEffect itemEffect, int argumentIndex);
  static float GetCustomItemEffectModifier(CustomItemEffect itemEffect, int argumentIndex, bool isIncrease);
  static std::string GetItemSuffix(CustomItemEffect itemEffect);
  static std::string GetItemSuffix(RPGStatType highestBonusStatType, AttackDamageType damageType, CustomItemType itemType);
  static std::string GetStatName(RPGStatType statType, CustomItemType itemType);
  static bool IsKey(CustomItemType itemType);
  static std::string GetAdLoadingErrorMessage(int errorCode, bool isOnline);
  static std::string GetDamageTypeTranslation(AttackDamageType damageType);
  static std::string GetPurchaseFailureReasonTranslation(const std::optional<std::string>& failureReason);
  static std::string GetShrineBuffTranslation(ShrineBuffType shrineBuff);
  static bool IsMageSkill(Skill skill);
};

}  // namespace game
