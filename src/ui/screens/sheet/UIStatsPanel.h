#pragma once
// The stat-point part of the character tab (the four attributes, their add buttons, the resets)
// and the critical-chance line of the read-out beside it. The stat model lives in PlayerStats.
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "stats/RPGStat.h"
#include "types/RPGStatType.h"

namespace game {

class CriticalChance;
class PlayerCharacter;
class PlayerStats;
class TooltipScript;
class UIBuyDescriptionDialog;
class UINotEnoughGemsDialog;

class UIStatsPanel : public engine::Component {
 public:
  engine::Ref<PlayerCharacter> player;
  engine::Ref<engine::ui::Text> pointsToSpent;
  engine::Ref<engine::ui::Text> strengthValue;
  engine::Ref<engine::ui::Button> strengthAddButton;
  engine::Ref<engine::ui::Text> dexterityValue;
  engine::Ref<engine::ui::Button> dexterityAddButton;
  engine::Ref<engine::ui::Text> vitalityValue;
  engine::Ref<engine::ui::Button> vitalityAddButton;
  engine::Ref<engine::ui::Text> intelligenceValue;
  engine::Ref<engine::ui::Button> intelligenceAddButton;
  engine::Ref<engine::SceneObject> unusableItemsDialog;
  engine::Ref<engine::ui::Button> resetStatsButton;
  engine::Ref<engine::SceneObject> hardcoreIcon, nextLevelObject;
  engine::Ref<UIBuyDescriptionDialog> buyResetDialog;
  engine::Ref<UINotEnoughGemsDialog> notEnoughGemsDialog;
  engine::Ref<engine::SceneObject> boosterImage;  // shown while the ad booster runs
  engine::Ref<TooltipScript> tooltipStrength, tooltipDexterity, tooltipIntelligence, tooltipVitality;
  engine::Ref<PlayerStats> stats;
  bool itemsUnequipped = false;

  // ---- Rewarded-offer hooks (the gold and ad resets) ----
  std::string AdPlacementName() const { return "stat_reset"; }
  void OnShowSucccesText() {}
  void ReloadParentAfterReward();
  // The gold price of a reset: the item price of the hero level's rarity, times 0.6.
  std::int32_t ReloadPriceCalculation();
  void MoneyReward();
  void WatchAdReward();

  void IncreaseStrength() { Increase(RPGStatType::Strength); }
  void IncreaseDexterity() { Increase(RPGStatType::Dexterity); }
  void IncreaseVitality() { Increase(RPGStatType::Vitality); }
  void IncreaseIntelligence() { Increase(RPGStatType::Intelligence); }
  void UpdateStats();
  void UpdateButtons();
  // Shows the notice that a reset took items off, for 3 s of real time.
  void ShowUnusableItemsDialog();
  // The gem reset: the price at the hero's level (only while he is idle), then the charge, the
  // reset and the save.
  void DialogResetShow();
  void DialogBuyReset();
  // On the start level with stat points and no skill points left: the add button of the class's
  // main attribute pulses.
  void UpdateTutorialHints();

  // An attribute's line: base plus elixir, and the full value in green when modifiers differ.
  static std::string AttributeText(const RPGAttribute& attribute, std::int32_t elixirBonus);

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  PlayerStats* Stats();
  void Increase(RPGStatType type);
  void OnStatPointSpent();
  void RefreshTabMarker();
  bool AnyDialogShown() const;
  engine::Ref<PlayerStats> subscribed;
  bool loadGameSubscribed = false;
};

// The critical chance in its tiers of 75 points, each in the colour of its state, joined by ", ".
std::string CriticalChanceTiersText(const CriticalChance& chance, engine::Color normal, engine::Color modified,
                                    engine::Color limitReached);

}  // namespace game
