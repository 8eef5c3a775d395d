#pragma once
// The two steps of every reward for a rewarded ad. The offer dialog lets the player pay gold
// instead or watch an ad; the connection dialog then drives the ad through the ads facade: a row
// of dots grows once a second while it starts the network, requests and shows the ad, holds for
// a consent form, and watches the facade's flags for a failure, a close and the reward; at the
// end it grants the reward or explains the failure. Three connection dialogs share the counting:
// the generic one for any screen with a reward, the level-complete bonus and the skill reset.
//
// Timed steps wait in real time, so they go on while the character sheet pauses the game; they
// end with the dialog's object.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

class IPlayerData;
class MultiAdManager;
class PlayerCharacter;
class UICompleteLevelDialog;
class UIResetSkillsDialog;
class UISkillsPanel;

// A screen that grants something for gold or for a rewarded ad.
class RewardedAdParentBehavior {
 public:
  virtual ~RewardedAdParentBehavior() = default;
  // Sent to analytics and to the facade.
  virtual std::string AdPlacementName() const { return "unknown"; }
  virtual void OnShowSucccesText() = 0;
  virtual void ReloadParentAfterReward() = 0;
  // The gold price of paying instead.
  virtual std::int32_t ReloadPriceCalculation() = 0;
  virtual void MoneyReward() = 0;
  virtual void WatchAdReward() = 0;
};

// A game screen as the parent of the dialogs: the screen keeps its own operations of these names.
template <class Screen>
class RewardedAdParentOf : public RewardedAdParentBehavior {
 public:
  explicit RewardedAdParentOf(Screen& screen_) : screen(screen_) {}
  std::string AdPlacementName() const override { return screen.AdPlacementName(); }
  void OnShowSucccesText() override {
    if constexpr (requires(Screen& s) { s.OnShowSucccesText(); }) screen.OnShowSucccesText();
  }
  void ReloadParentAfterReward() override { screen.ReloadParentAfterReward(); }
  std::int32_t ReloadPriceCalculation() override { return screen.ReloadPriceCalculation(); }
  void MoneyReward() override { screen.MoneyReward(); }
  void WatchAdReward() override { screen.WatchAdReward(); }

 private:
  Screen& screen;
};

class UIAdConnectionDialog;

// The offer: pay gold or watch an ad.
class UIRewardedAdDialog : public engine::Component {
 public:
  static constexpr float CHECK_INTERVAL = 5.0f;
  static constexpr int MAX_RETRY_COUNT = 1;

  MultiAdManager* adManager = nullptr;
  std::shared_ptr<RewardedAdParentBehavior> parent;
  engine::Ref<UIAdConnectionDialog> adConnectionDialog;
  engine::Ref<engine::ui::Text> moneyText, buyButtonText, rewardedAdText;
  engine::Ref<engine::ui::Button> buyButton, watchAddButton;
  engine::Ref<PlayerCharacter> player;
  std::int32_t price = 0;
  bool checkOnlineState = false;
  float lastCheckOnlineTime = 0.0f;
  int retryCount = 0;

  void ShowRewardedAdDialog();
  void CheckOnlineVideoLoaded();
  void RefreshReloadPrice();
  void RefreshMoney();
  void ReloadForMoney();
  void ReloadWatchAd();
  void HideRewardedAdDialog();

 protected:
  void OnEnable() override;
  void Update() override;
};

// What the three connection dialogs share: the counting routine, the per-frame watch of the
// facade's flags, the texts and the consent button. The differences are the hooks below.
class AdConnectionDialogBase : public engine::Component {
 public:
  static constexpr float POST_AD_SETTLE_SECONDS = 2.0f;
  static constexpr int CONSENT_HOLD_LIMIT_SECONDS = 120;
  static constexpr int TICK_LIMIT = 100;

  MultiAdManager* adManager = nullptr;
  engine::Ref<engine::ui::Text> connectionText, dotsText, failureText;
  engine::Ref<engine::SceneObject> successText;
  engine::Ref<engine::ui::Button> cancelButton, consentButton;
  bool exitDotsLoop = false;
  bool showAlreadyCalled = false;
  bool requestAdCalled = false;

  void ShowDialog() { ShowConnectionText(); }
  void ShowConnectionText();
  void HideAllTexts();
  void ShowFailureText(int errorCode);
  void ShowConsentOptionsMenu();
  void HideAdConnectionDialog();
  engine::Routine DotsCounting();
  engine::Routine ShowFailure(int capturedErrorCode);

 protected:
  enum class Kind { Generic, CompleteLevel, Skills };
  explicit AdConnectionDialogBase(Kind kind_) : kind(kind_) {}
  virtual std::string Placement() const = 0;
  // The success routine of the dialog.
  virtual engine::Routine Success(bool adShown) = 0;
  virtual void CloseWithoutReward() = 0;
  virtual void FailureEnd() = 0;
  // Marks the screen that polls for connectivity.
  virtual void MarkOffline() = 0;
  // Whether the per-frame watch runs this frame.
  virtual bool Watching() const;
  void TakeFacade();
  void Update() override;
  void OnApplicationPause(bool paused) override;
  void ShowSuccessObject();
  static void UnmuteMusic();

  const Kind kind;

 private:
  bool AnyOutcome() const;
  void TenthTick();
  std::string LogTag() const;
};

class UIAdConnectionDialog : public AdConnectionDialogBase {
 public:
  UIAdConnectionDialog() : AdConnectionDialogBase(Kind::Generic) {}
  engine::Ref<PlayerCharacter> player;
  std::shared_ptr<RewardedAdParentBehavior> parent;
  engine::Ref<UIRewardedAdDialog> rewardedAdDialog;
  engine::Ref<engine::ui::Text> rewardSuccessText;
  bool rewaredAdDialogNotUsed = false;  // scene setting: no offer dialog goes with this one

  void ShowAdConnectionDialog();
  void ShowSuccessText();
  // After a purchase or restore in the gem store: the texts without an ad.
  void ShowSuccessWithoutAd();
  void ShowFailureWithoutAd();
  void SetRewardSuccessText(const std::string& successTextValue);

 protected:
  void OnEnable() override;
  std::string Placement() const override;
  engine::Routine Success(bool adShown) override;
  void CloseWithoutReward() override;
  void FailureEnd() override;
  void MarkOffline() override;
  bool Watching() const override;

 private:
  engine::Routine ShowFailureDialogWithoutAd();
};

class UIAdConnectionCompleteLevel : public AdConnectionDialogBase {
 public:
  UIAdConnectionCompleteLevel() : AdConnectionDialogBase(Kind::CompleteLevel) {}
  engine::Ref<UICompleteLevelDialog> completeLevel;
  std::shared_ptr<IPlayerData> playerData;
  engine::Ref<engine::ui::Text> rewardMoneyText, rewardGemsText;
  // The bonus is granted once for the life of the dialog.
  bool rewardReceived = false;

  void ShowSuccessText();
  // For an owner of "No Ads": the bonus at once, without an ad.
  void ShowSuccessWithoutAd();
  void ApplySuccessReward(bool adShown);

 protected:
  void OnEnable() override;
  std::string Placement() const override { return "level_complete"; }
  engine::Routine Success(bool adShown) override;
  void CloseWithoutReward() override;
  void FailureEnd() override;
  void MarkOffline() override;
  bool Watching() const override;
};

class UIAdConnectionSkills : public AdConnectionDialogBase {
 public:
  UIAdConnectionSkills() : AdConnectionDialogBase(Kind::Skills) {}
  engine::Ref<PlayerCharacter> player;
  engine::Ref<UISkillsPanel> parent;
  engine::Ref<UIResetSkillsDialog> dialog;

  void ShowDialog();

 protected:
  void OnEnable() override;
  std::string Placement() const override { return "skills_reset"; }
  engine::Routine Success(bool adShown) override;
  void CloseWithoutReward() override;
  void FailureEnd() override {}
  void MarkOffline() override;
};

}  // namespace game
