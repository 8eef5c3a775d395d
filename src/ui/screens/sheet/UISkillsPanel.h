#pragma once
// The skills tab of the character sheet: the class tree, the info pane of the picked skill, the
// five HUD slot buttons and the resets (gems here, gold in its dialog). The skill model lives in
// PlayerSkills and CustomSkill; this screen reads it, calls it and redraws from its events.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

class CustomSkill;
class PlayerCharacter;
class PlayerSkills;
class PlayerStats;
class UIBuyDescriptionDialog;
class UINotEnoughGemsDialog;
class UISkillsPanel;

// One HUD slot of the skills tab; the slot a skill holds is stored in the skill itself.
class UISkillsButton : public engine::Component {
 public:
  engine::Ref<CustomSkill> skill;
  engine::Ref<UISkillsPanel> skillsPanel;
  engine::Ref<engine::SceneObject> selectionBorder, blinkingBorder, deleteButton;
  std::int32_t slot = 1;
  engine::Ref<engine::ui::Button> button;
  engine::Ref<PlayerCharacter> player;
  bool wasInitialized = false;

  void Init();
  // Holds the skill; the skill it already holds (or none) empties the slot instead.
  void SetSkill(CustomSkill* newSkill);
  void UnsetSkill(bool buttonClicked);
  void UnsetSkill() { UnsetSkill(true); }
  void SelectSlot();
  void ReloadSelectionBorder();
  void ReloadBlinkingBorder();
  void UpdateButton(PlayerSkills* sender);

 protected:
  void Start() override { Init(); }
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::ui::Image* ButtonImage() const;
  PlayerSkills* Tree();
  engine::Ref<PlayerSkills> subscribed;
};

class UISkillsPanel : public engine::Component {
 public:
  engine::Ref<PlayerCharacter> player;
  engine::Ref<PlayerSkills> skills;
  engine::Ref<engine::SceneObject> resetSkillsDialog;
  engine::Ref<engine::ui::Button> resetSkillsButton;
  engine::Ref<engine::SceneObject> slotSelectionPanel, selectedSkillPanel;
  // The rank texts' scroll content and its rectangle: a picked skill of rank 4 or more is shown
  // scrolled down by its share of the ranks.
  engine::Ref<engine::Transform> rankScrollTransform;
  engine::Ref<engine::ui::RectTransform> rankScrollRect;
  bool updateRankScrollBar = false, updateRankScrollBarNextFrame = false;
  engine::Ref<engine::ui::Text> hintText;
  engine::Ref<CustomSkill> selectedSkill;
  engine::Ref<engine::ui::Image> selectedSkillIcon;
  engine::Ref<engine::ui::Text> selectedSkillName, selectedSkillDescription;
  engine::Ref<engine::ui::Button> selectedSkillSelectButton;
  engine::Ref<engine::ui::Text> selectedSkillRank, selectedSkillRankDescription;
  engine::Ref<engine::ui::Text> selectedSkillRequiredLevel, selectedSkillRequiredSkill;
  engine::Ref<engine::ui::Text> selectedSkillCooldownText, selectedSkillEnergyRequiredText;
  engine::Ref<engine::ui::Button> selectedSkillPlusButton;
  engine::Ref<engine::ui::Text> selectedSkillStatus;
  engine::Ref<UISkillsButton> skillSlot1, skillSlot2, skillSlot3, skillSlot4, skillSlot5;
  bool showBlinkingBorder = false;
  engine::Ref<engine::ui::Text> pointsToSpent;
  engine::Ref<UIBuyDescriptionDialog> buyResetDialog;
  engine::Ref<UINotEnoughGemsDialog> notEnoughGemsDialog;
  // The tree icons: block B (1 to 4), column C (1 to 4) shows PlayerSkills' skillB_C.
  engine::Ref<engine::SceneObject> icon1_1, icon1_2, icon1_3, icon1_4, icon2_1, icon2_2, icon2_3, icon2_4, icon3_1,
      icon3_2, icon3_3, icon3_4, icon4_1, icon4_2, icon4_3, icon4_4;
  bool tutorialHintsActive = false;  // the start level's highlights are on
  // Focus tracking for the navigation borders.
  engine::Ref<engine::SceneObject> currentNavigationSelectedObject, lastNavigationSelectedObject;
  // The tree icon whose click opened the info pane last; learning up to the end of what can be
  // learned gives the gamepad focus back to it.
  engine::Ref<engine::SceneObject> lastSelectedSkillIcon;

  // ---- Rewarded-offer hooks (the gold and ad resets) ----
  std::string AdPlacementName() const { return "skills_reset"; }
  void OnShowSucccesText() {}
  void ReloadParentAfterReward();
  // The gold price of a reset: the item price of the hero level's rarity, times 0.8.
  std::int32_t ReloadPriceCalculation();
  // Resets the tree and empties the five slots.
  void MoneyReward();
  void EmptySlots();
  void WatchAdReward() { MoneyReward(); }

  void ReloadWindow();
  void ShowSkillInfo(CustomSkill* skill);
  void AddSkillPoint();
  void ShowSlotSelection();
  void HideSlotSelection();
  void SelectSlot(std::int32_t newSlotId, bool buttonClicked);
  UISkillsButton* GetEmptySlot();
  UISkillsButton* GetSlotBySkill(const CustomSkill* skill);
  UISkillsButton* GetSlotBySlot(std::int32_t slot);
  std::string GetRankDescription(CustomSkill* skill);
  std::string GetRankText(CustomSkill* skill, std::int32_t rank);
  std::string GetCurrentRankText(CustomSkill* skill);
  std::string GetNextRankText(CustomSkill* skill);
  // The hero level the picked skill still waits for (0: none pending or at the maximum rank).
  std::int32_t PendingRequiredLevel(const CustomSkill* skill);
  void UpdateSkills();
  void UpdateButtons();
  // Runs after every other update; scrolls in two frames while the layout settles.
  void MoveScrollBasedOnRank();
  // The gem reset: the price at the hero's level, then the charge and the reset.
  void DialogResetShow();
  void DialogBuyReset();
  // The "NavigationBorder" of the tree icons and the slot buttons: on exactly for the focused one.
  void ReloadNavigationBorder();
  // On the start level with points to spend: the plus button pulses for a learnable picked skill,
  // else every learnable icon's navigation border does.
  void UpdateTutorialHints();
  void SelectSkill() {}

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override { HideSlotSelection(); }
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override { MoveScrollBasedOnRank(); }

 private:
  PlayerSkills* Tree();
  std::int32_t HeroLevel();
  void OnSkillPointSpent(PlayerSkills* sender);
  void OnLoadGame(PlayerSkills* sender);
  void FixPoints();
  void Subscribe();
  void DrawTreeIcon(engine::SceneObject& icon, CustomSkill& skill, std::int32_t points);
  std::vector<engine::SceneObject*> TreeIcons() const;
  std::vector<CustomSkill*> TreeSkills();
  bool AnyDialogShown() const;
  void RefreshTabMarker();
  void ScrollRanksTo(float height);
  bool initialized = false;
  engine::Ref<PlayerStats> levelSubscribed;
  bool loadGameSubscribed = false;
  engine::Ref<PlayerSkills> subscribed;
};

// The gold offer of a full skill reset, beside the rewarded-ad button for the same.
class UIResetSkillsDialog : public engine::Component {
 public:
  engine::Ref<UISkillsPanel> parent;
  engine::Ref<engine::ui::Text> moneyText;
  engine::Ref<engine::ui::Button> buyButton, watchAddButton;
  engine::Ref<engine::SceneObject> buyButtonText;
  engine::Ref<PlayerCharacter> player;
  std::int32_t price = 0;
  bool checkOnlineState = false;
  double lastCheckOnlineTime = 0.0;
  std::int32_t retryCount = 0;

  void RefreshReloadPrice();
  void RefreshMoney();
  // Pays the price in gold and resets the tree; refused while the hero holds less.
  bool ReloadForMoney();
  void ReloadWatchAd() {}

 protected:
  void OnEnable() override;

 private:
  PlayerCharacter* Hero();
};

}  // namespace game
