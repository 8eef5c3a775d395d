#pragma once
// The owner of the in-game interface: every other part of the game reaches the HUD, the message
// panels, the character sheet, the quest window, the cursors and the store's spinners through it.
// It holds what the scene wires to it and adds only small rules of its own.
#include <array>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Material.h"
#include "engine/render/Texture.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/RandomNonRepeatingList.h"
#include "foundation/Singleton.h"
#include "foundation/TomeLocalization.h"
#include "types/AttackDamageType.h"
#include "types/CustomSellingItemType.h"
#include "types/HitEffectType.h"
#include "types/QuestId.h"
#include "types/QuestNPC.h"
#include "types/TouchIconId.h"
#include "ui/screens/hud/InfoPanelScript.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

class ButtonController;
class CustomItem;
class CustomWeapon;
class HUDFPS;
class PlayerCharacter;
struct GuiTutorialHints;
class UIInaAppPurchasePanel;
class UIMenuInfoPanel;
class UIQuestWindow;
class UIStatisticsDialog;

class GuiManager : public Singleton<GuiManager> {
 public:
  using Duration = InfoPanelScript::InfoPanelMessageDuration;
  using Priority = InfoPanelScript::InfoPanelMessagePriority;
  using EffectList = std::vector<engine::Ref<engine::SceneObject>>;

  // ---- Scene data ----
  bool onlyInfoPanel = false;  // a message host only: no start-up work
  engine::Ref<InfoPanelScript> infoPanel;
  engine::Ref<InfoPanelScript> importantInfoPanel;
  engine::Ref<UIMenuInfoPanel> menuInfoPanel;
  engine::Ref<UISwitchMenu> characterTabs;  // the sheet hub with HUD, background and pause menu
  engine::Ref<HUDFPS> fpsCounter;           // the frame-rate read-out; may be absent
  engine::Ref<UIQuestWindow> questWindow;
  QuestNPC questNPC = QuestNPC::NONE;  // the giver whose dialog is open
  engine::Ref<UIStatisticsDialog> hardcoreEndDialog;
  engine::Ref<engine::SceneObject> guiCanvas;  // the HUD canvas
  engine::Ref<ButtonController> buttonController;
  engine::Ref<UIInaAppPurchasePanel> inappPurchasePanel;
  engine::Ref<engine::SceneObject> enemyPowerLevelDialog;
  engine::Ref<engine::SceneObject> importantForFinishFloor;  // the marker that the floor may be finished
  engine::Ref<engine::SceneObject> exitFloorDialogAfterAdWatch;

  // Damage icons of the elements; the physical one stands for every other type.
  engine::SpritePtr physicalDamage, bleedingDamage, fireDamage, lightningDamage, waterDamage, arcaneDamage,
      healDamage, poisonDamage;
  engine::SpritePtr infinityIcon;  // the element icon of potions
  // Effect icons of the buffs and debuffs, and the web shown around a rooted target.
  engine::SpritePtr confusionDebuff, stunDebuff, rootDebuff, frozenDebuff, armorBuff, energyRegenerationBuff,
      damageBuff, criticalChanceBuff, attackSpeedBuff, healthBuff, energyBuff;
  engine::Ref<engine::SceneObject> rootWebEffectPrefab;
  engine::MaterialPtr grayScaleMaterial;  // put on skill slot images by the skills panel

  // Debug markers over enemies, chests and doors that carry or need a key.
  bool showGizmoObject = true;
  engine::Ref<engine::SceneObject> gizmoObject;

  // Hit effect families and their non-repeating pickers (built at start-up).
  EffectList slashEffects, blueEffects, redEffects, greenEffects, whiteEffects, yellowEffects, scratchEffects;
  RandomNonRepeatingList<engine::Ref<engine::SceneObject>> slashRandomList, blueRandomList, redRandomList,
      greenRandomList, whiteRandomList, yellowRandomList, scratchRandomList;

  // Purchase progress spinners of the store products.
  engine::Ref<engine::SceneObject> purchaseStarterPackLoadingCircle, purchaseNoAdsLoadingCircle,
      purchaseDailyGemsLoadingCircle, purchase300GemsLoadingCircle, purchase500GemsLoadingCircle,
      purchase1200GemsLoadingCircle, purchase2600GemsLoadingCircle, purchase5000GemsLoadingCircle,
      purchase7500GemsLoadingCircle;

  // HUD canvas scale.
  engine::Ref<engine::ui::CanvasScaler> hudCanvasScaler;
  int pcScaleX = 1280, pcScaleY = 768;
  float ultrawidePcMatchWidthOrHeight = 0.5f;
  float defaultMatchWidthOrHeight = 0.0f;
  int mobileScaleX = 800, mobileScaleY = 600;
  engine::Ref<engine::Transform> tabsWindowTransform;  // the character-sheet window
  float pcTabsScaleX = 0.55f, pcTabsScaleY = 0.55f;
  float mobileTabsScaleX = 0.44f, mobileTabsScaleY = 0.44f;

  // Desktop cursors with their hotspots.
  engine::Texture2DPtr currentCursorIcon;
  engine::Texture2DPtr cursorAttack, cursorClick, cursorDefend, cursorTurn, cursorInteract;
  engine::Vec2 cursorAttackHotspot{}, cursorClickHotspot{}, cursorDefendHotspot{}, cursorTurnHotspot{},
      cursorInteractHotspot{};

  // Touch hint icons over HUD controls; the swipe icon is driven by the game manager and the grid
  // joystick.
  engine::Ref<engine::SceneObject> touchIconAvatar, touchIconHeal, touchIconDefend, touchIconInventory,
      touchIconSkills, touchIconStats, touchIconSwipe;

  // ---- State shared with the sheet, the shops and the tabs ----
  CustomSellingItemType shopItemTypeToShow = CustomSellingItemType::NONE;  // NONE: no shop open
  bool showGemPrice = false;
  bool mapTabShow = false, questTabShow = false;  // opened explicitly: offered until the sheet closes
  bool forbidTabSwitch = false;                   // a dialog in the sheet blocks tab cycling
  // How often each cursor form was asked for (desktop or not).
  int cursorClickFormCount = 0, cursorAttackFormCount = 0, cursorDefendFormCount = 0, cursorTurnFormCount = 0,
      cursorInteractFormCount = 0;

  // ---- Messages ----
  void ShowMessage(const std::string& textKey, Duration duration, Priority priority, const TextArgs& arguments = {});
  void ShowAndHideLastMessage(const std::string& textKey, Duration duration, Priority priority,
                              const TextArgs& arguments = {});
  void ShowImportantMessage(const std::string& textKey, Duration duration, Priority priority,
                            const TextArgs& arguments = {});
  void ShowImportantMessage(const std::string& textKey, Duration duration, Priority priority,
                            bool hidePreviousMessage, const TextArgs& arguments);
  void ReplaceImportantMessageImmediately(const std::string& textKey, Duration duration, Priority priority,
                                          const TextArgs& arguments = {});
  // Queues the message and makes the button non-interactable for half a second of real time.
  void ShowImportantMessageButtonDisable(const std::string& textKey, Duration duration, Priority priority,
                                         engine::ui::Button* button, const TextArgs& arguments = {});
  void RemoveImportantMessage(const std::string& textKey);
  // On the menu panel for that many seconds of real time.
  void ShowMenuInfoMessage(const std::string& textKey, float seconds, const TextArgs& arguments = {});
  // Clears the three panels.
  void HideMessage();
  bool IsShowingMessage(const std::string& text) const;

  // Fixed refusals of the inventory and the sheet, on the menu panel.
  void ShowInventoryIsFullErrorMessage();
  void ShowInventoryBagLocked();
  void ShowInventoryBagCannotUnequipFullInventory();
  void ShowInventoryBagCannotUnequipBagHasItems();
  void ShowInventoryBagFull();
  void ShowInventoryBagNoFreeSlot();
  void ShowInventoryBagTooSmall();
  void ShowInventoryIsFullUnusableEquipmentErrorMessage();
  void ShowUnusableEquipmentMovedToInventoryOrLootErrorMessage();
  void ShowItemAlreadyEnchanted();
  void ShowItemCannotBeEnchanted();
  void ShowActionRequiresIdleState();

  // ---- Screens ----
  // The quest dialog of a giver: hides the HUD and pauses the game; nothing for NONE.
  void ShowQuestWindow(QuestId questId, QuestNPC npc);
  // The giver's next quest, or back to play.
  void NextQuestOrHideQuestWindow();
  void HideQuestWindow();
  void ShowHardcoreEndDialog();
  bool IsCharacterSheetShown() const;

  // Refused for an icon whose control is not offered now; disabling always works.
  void ChangeStateTouchIcon(TouchIconId touchIconId, bool enable);

  // ---- Cursors (desktop mode only) ----
  void SwitchCursorToClick();
  void SwitchCursorToAttack();
  void SwitchCursorToDefend();
  void SwitchCursorToTurn();
  void SwitchCursorToInteract();
  void SetCursorIcon(const engine::Texture2DPtr& cursorTexture, engine::Vec2 cursorHotspot);

  // ---- Look-ups ----
  engine::SpritePtr GetIcon(AttackDamageType dmgType) const;
  // The element icon shown beside an item: a weapon's element, the potion's infinity, else none.
  static engine::SpritePtr GetElementIconColor(const CustomItem* item);
  // The trail of a weapon by its element: the item manager's colour, opaque white for the others.
  static engine::Color GetTrailColor(const CustomWeapon* weapon);
  // The next effect of the family, none for NONE or a family without effects.
  engine::SceneObject* GetHitEffect(HitEffectType type);

  // ---- Store ----
  void SetLoadingCircleEnabled(const std::string& productName, bool enabled);

  // ---- Canvas ----
  void RefreshHUDCanvasScale();

  // ---- Start-level tutorial hints ----
  // The movement pointer has not been dismissed; the hero controller asks before reporting a move.
  bool TutorialMovementHintPending() const;
  // The hero moved (or touched the movement stick): no more movement pointer.
  void TutorialMovementUsed();
  // The hero attacked: the attack pointer, when shown, is dismissed until he leaves the web.
  void TutorialAttackUsed();
  // A healing potion was started: no heal icon until health has been at 30 % or more again.
  void TutorialPotionUsed();
  // A door was used: no more door pointer on this visit of the start level.
  void TutorialDoorUsed();
  GuiTutorialHints& TutorialHints() { return *tutorialHints_; }

  GuiManager();
  ~GuiManager() override;

 protected:
  void InitializeSingleton() override;
  void Update() override;

 private:
  void HideQuestWindowParts();
  void CreateHitDirectionIndicator();
  // The start-level hints: each frame on the start level, reset anywhere else.
  void UpdateTutorialHints();
  void ResetTutorialHints();
  void UpdateTutorialMovementHint(PlayerCharacter& player);
  void UpdateTutorialHealthHint(PlayerCharacter& player);
  void UpdateTutorialWebHint(PlayerCharacter& player);
  void UpdateTutorialDoorHint(PlayerCharacter& player);
  void UpdateTutorialSarcophagusHint(PlayerCharacter& player);
  bool TutorialOverlayShown() const;

  std::unique_ptr<GuiTutorialHints> tutorialHints_;
};

}  // namespace game
