#pragma once
// The level-complete screen: the gold and gems the floor paid, the offer to double them with a
// rewarded ad (at once for owners of "No Ads"), then on to the city, an act-end picture or, after
// the last floor, the statistics. Beside it the panel that chooses the next floor or the city,
// and the statistics of the character beside the player's totals over all characters.
#include <cstdint>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "types/CustomLocation.h"

namespace game {

class IPlayerData;
class PlayerCharacter;
class UIChooseLocation;
class UIStatisticsDialog;

class UICompleteLevelDialog : public engine::Component {
 public:
  static constexpr float kOnlineCheckSeconds = 5.0f;
  static constexpr int kMaxWatcherRequests = 1;

  // The floor money the dialog pays for the record.
  static std::int32_t ReloadBonusMoneyAmount(const IPlayerData* playerData);

  // ---- Scene references ----
  engine::Ref<engine::ui::Button> bonusMoneyButton, watchAddMoneyButton, singleBonusMoneyButton,
      singleDoubleBonusMoneyButton;
  engine::Ref<engine::ui::Text> bonusMoneyButtonText, watchAddMoneyButtonText, singleBonusMoneyButtonText,
      singleDoubleBonusMoneyButtonText, bonusGemButtonText, watchAddGemButtonText, singleBonusGemButtonText,
      singleDoubleBonusGemButtonText, money, gems;
  engine::Ref<engine::SceneObject> chooseDescription, rewardDescription, completeLevelDialog, adConnectionDialog,
      endDialogAct1, endDialogAct2, bestPlayersLeaderboard, currentPlayerPlace;
  engine::Ref<UIStatisticsDialog> statisticsDialog;
  engine::Ref<UIChooseLocation> chooseLocationDialog;

  // ---- State ----
  std::int32_t bonusMoney = 0, watchAddMoney = 0;
  std::int32_t bonusGems = 0, fullGemsForAd = -1, watchAddGems = 0, adExtraGems = 0;
  std::shared_ptr<IPlayerData> playerData;
  bool checkOnlineState = false;
  float lastCheckOnlineTime = 0.0f;
  int retryCount = 0;
  bool hasNoAdsBought = false, rewardReceived = false;

  void ShowCompleteLevelDialog();
  void HideCompleteLevelDialog();
  void HideWatchAdDialog();
  void OnShowSucccesText();
  void ShowLocationDialog();
  void GetBonusMoney();
  void RewardWatchMoney();
  void ShowAdClicked();
  bool CanOpenDoubleRewardFlow() const;
  void ShowStatisticsOrToCity();
  void ToCity();
  void LoadMainMenu();
  static bool IsRepeatTutorialReward();

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;

 private:
  void ComputeGems();
  bool AdShowOnlyWhenFill() const;
  bool AdOptionOffered() const;
  static void UpdateLocationAndSave(CustomLocation location);
  static void LoadLevel();
};

// Sends the hero to the next dungeon floor or to the city.
class UIChooseLocation : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> money, gems;
  engine::Ref<engine::SceneObject> availableQuestsIcon, finishedQuestsIcon;
  std::shared_ptr<IPlayerData> playerData;

  void NextFloor() { Choose(CustomLocation::DUNGEON); }
  void ToCity() { Choose(CustomLocation::CITY); }

 protected:
  void OnEnable() override;

 private:
  static void Choose(CustomLocation location);
};

// The character's counters beside the player's totals over all characters.
class UIStatisticsDialog : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> charName, charPlaytime, charEnemiesKilled, charBossesKilled, charDeaths,
      charDungeonsFinished, charActsFinished, charMaxCharacterLevel;
  engine::Ref<engine::ui::Text> totalPlaytime, totalEnemiesKilled, totalBossesKilled, totalDeaths,
      totalDungeonsFinished, totalActsFinished, totalMaxCharacterLevel;
  engine::Ref<engine::SceneObject> hardcoreIcon;
  engine::Ref<PlayerCharacter> player;
  std::shared_ptr<IPlayerData> playerData;

  void Show();
  void Hide();
  void HardcoreHide();
};

// The statistics dialog as its scenes hold it, hidden under `parent`: the character's and the
// totals' labels, the hardcore icon and one close button, which for the hardcore end dialog
// leaves the dead hero's game (`HardcoreHide`) and otherwise only closes.
UIStatisticsDialog& AddStatisticsDialog(engine::SceneObject& parent, bool hardcoreEnd);

}  // namespace game
