#pragma once
// Keeps the HUD's action-button area in step with the hero: each frame it picks the attack button
// (melee, ranged or empty hand), shows the defence and healing buttons the equipment allows and
// at most one interaction button for what the hero faces, hiding the attack buttons while one is
// shown. Its handlers, bound to the HUD buttons in the scene, forward presses to the input
// wrapper or, for the arrows, to the hero controller.
//
// The developer test actions exist only in a developer build (DUNGEON_DEVELOPER_BUILD): a release
// build has no way, from its UI or from saved data, to grant money, immortality or levels.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"
#include "types/CellType.h"
#include "types/CustomLocation.h"
#include "types/DifficultyFwd.h"
#include "types/DungeonFloor.h"

namespace engine {
class Sprite;
}

namespace engine::ui {
class Image;
class Text;
}

namespace game {

class AbstractInteractable;
class CustomInteractable;
class PlayerCharacter;
class PlayerController;
class UIButtonAction;

class ButtonController : public engine::Component {
 public:
  // ---- Attack area ----
  engine::Ref<engine::SceneObject> meleeButton, rangedButton, emptyHandButton, defenseButton, parryBackground,
      healingButton;
  bool kickAvailable = false;
  // The images that show the equipped items' icons; the kick's own icon replaces the weapon's
  // while a kick is possible.
  engine::Ref<engine::ui::Image> meleeButtonImage, rangedButtonImage;
  std::shared_ptr<engine::Sprite> kickIcon;
  engine::Ref<engine::ui::Image> shieldButtonImage, shieldButtonImageGrayScale, shieldAbsorbButtonImageIcon,
      shieldAbsorbButtonImageMask, potionButtonImage;
  engine::Ref<UIButtonAction> healingActionButton;
  // The forward step button of the button schemes; the start level's movement pointer rests on it.
  engine::Ref<engine::SceneObject> forwardButton;
  // ---- Interaction buttons and their frames ----
  engine::Ref<engine::SceneObject> shopButton, shopGemButton, talkButton, openChestButton, openDoorButton,
      backToCityButton, bloodPortalButton, unlockButton, lockedButton, switchLeverButton, ladderButton, fireOrbButton,
      shrineBuffButton, dwarvenChronicleButton, cupOfBloodButton;
  engine::Ref<engine::SceneObject> interactionBox, interactionBoxHorizontal;
  engine::Ref<engine::ui::Image> unlockKeyImage, lockedButtonImage;
  engine::Color colorGold = engine::Color::white();
  engine::Color colorSilver = engine::Color::white();
  engine::Color colorBronze = engine::Color::white();

  engine::Ref<PlayerCharacter> player;
  engine::Ref<PlayerController> controller;
  // False in the city, where the attack buttons act as the interact button.
  bool locationEnabled = true;

  // ---- Handlers bound in the scene ----
  void AttackUIButtonDown();
  void AttackUIButtonUp();
  void RangedAttackUIButtonDown();
  void RangedAttackUIButtonUp();
  void DefenseUIButtonDown();
  void DefenseUIButtonUp();
  // Uses the object the hero may interact with now, when it is `expectedTarget` (any, without
  // one): the hero faces it, it is used and every attack and interact press is spent. Without a
  // usable object the press waits for an object the hero is turning to, or becomes a melee attack
  // at what is in reach (grid schemes), or is dropped (scheme eight).
  bool InteractInternal(CustomInteractable* expectedTarget);
  // Scheme eight: the highlighted object only; the grid schemes: the faced one.
  void Interact();
  void InteractActivate();
  void InteractDeactivate();
  void InteractUIButtonDown(engine::ui::PointerEventData* event);
  void InteractUIButtonUp(engine::ui::PointerEventData* event);
  void EmptyHandAttackUIButtonDown(engine::ui::PointerEventData* event);
  void EmptyHandAttackUIButtonUp(engine::ui::PointerEventData* event);
  void ArrowUpStart();
  void ArrowUpEnd();
  void ArrowDownStart();
  void ArrowDownEnd();
  void ArrowLeftStart();
  void ArrowLeftEnd();
  void ArrowRightStart();
  void ArrowRightEnd();
  void ArrowStrafeLeftStart();
  void ArrowStrafeLeftEnd();
  void ArrowStrafeRightStart();
  void ArrowStrafeRightEnd();
  void Damage1Button() {}
  void Damage2Button() {}
  void CrowdControlButton() {}
  void SurvivalButton() {}

  // ---- What the selection asks ----
  // Scheme eight: the controller's offered object; the grid schemes: whatever the hero faces.
  CustomInteractable* GetInteractionTargetForButtons() const;
  CellType GetInteractionCellTypeForButtons() const;
  bool CanShowInteractionButtons() const;
  bool IsInteractionAvailableForButtons(AbstractInteractable* target) const;
  static bool ShouldForceSchemeEightMeleeDestructible(bool isSchemeEight, bool hasMeleeWeapon,
                                                      bool hasMeleeDestructibleTarget, bool explicitRangedTarget) {
    return isSchemeEight && hasMeleeWeapon && hasMeleeDestructibleTarget && !explicitRangedTarget;
  }
  void SetSchemeEightInteractionHighlight(bool promptShown);

  // ---- Interaction buttons: each shows its button exactly when its rule holds ----
  bool ShowShopButton(CellType cellType, bool anotherButtonShown);
  bool ShowShopGemButton(CellType cellType, bool anotherButtonShown);
  bool ShowTalkButton(CellType cellType, bool anotherButtonShown);
  bool ShowOpenChestButton(CellType cellType, bool anotherButtonShown);
  bool ShowOpenDoorButton(CellType cellType, bool anotherButtonShown);
  bool ShowBackToCityButton(CellType cellType, bool anotherButtonShown);
  bool ShowBloodPortalButton(CellType cellType, bool anotherButtonShown);
  bool ShowUnlockButton(CellType cellType, bool anotherButtonShown);
  bool ShowLockedButton(CellType cellType, bool anotherButtonShown);
  bool ShowSwitchLeverButton(CellType cellType, bool anotherButtonShown);
  bool ShowLadderButton(CellType cellType, bool anotherButtonShown);
  bool ShowFireOrbButton(CellType cellType, bool anotherButtonShown);
  bool ShowShrineBuffButton(CellType cellType, bool anotherButtonShown);
  bool ShowDwarvenChronicleButton(CellType cellType, bool anotherButtonShown);
  bool ShowCupOfBloodAltarButton(CellType cellType, bool anotherButtonShown);

  void ShowRangedIcon(bool show);
  void ShowMeleeIcon(bool show);
  void CheckDefenseButton();
  void CheckHealingButton();
  // Each image is set only when it differs from the equipped item's icon.
  void ExchangeIconsByEquip();

#ifdef DUNGEON_DEVELOPER_BUILD
  // ---- Developer test actions (developer builds only) ----
  engine::Ref<engine::ui::Text> cheatLocationLabel, cheatFloorLabel, cheatDifficultyLabel;
  CustomLocation cheatLocation = CustomLocation::NONE;
  DungeonFloor cheatFloorNumber = DungeonFloor::NONE;
  Difficulty cheatDifficulty = kDifficultyNormal;
  void TestSave() {}
  void TestCycleAgeTier() {}
  void TestIncreaseHp();
  void TestFastRun();
  void TestInstaKill();
  // One level up; ten levels up (a living hero only).
  void TestExperience();
  void TestExperience2();
  void TestClearGems();
  void CheatDistributeRemainingSkillPoints();
  // The free stat points on the class's attributes, round by round in the class's order, each
  // round's portion growing with the level.
  void CheatDistributeRemainingStatPoints();
  // Outside the city: the floor's experience and twice its static gold (less on a floor with a
  // boss room, the tutorial excepted).
  void IncreaseExpToNextFloor();
  // IncreaseExpToNextFloor, then the level completed.
  void TestLoad();
  // Gold up to the int range, three uncommon two-handed weapons, a unique scroll and the four
  // elixirs into the loot list.
  void TestDropItem();
  // Points spent, the class's test kit worn, the record saved.
  void TestEquip();
  // Experience up to the total of the current difficulty and floor, points spent, the test kit
  // worn, the record saved and the enemies' stats reloaded; `cheat` also turns the cheat mode on.
  void TestFull(bool cheat);
  void TestStandardFull() { TestFull(false); }
  // Immortality and insta-kill toggled, then TestFull.
  void TestImmortalFull();
  // The test panel kept across the load, then the chosen location, floor and difficulty loaded
  // through level completion.
  void TestLoadNextDungeon();
  // The load and current difficulty one higher, the enemies' stats reloaded, its name shown.
  void TestNextDifficulty();
  // Cycle the floor (back to the tutorial after the last), the location (dungeon, boss room,
  // city) and the difficulty (back to normal after the last) a developer load would use.
  void TestSetNextLevelNumber();
  void TestSetNextLocation();
  void TestSetNextDifficulty();
  // The active quest: its required item into the loot list when the hero lacks it, then one step.
  void TestQuest();
#endif

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override { SetSchemeEightInteractionHighlight(false); }

 private:
  bool RefuseInteraction(const CustomInteractable* target);
  // The faced object, prepared and turned to, when it may be activated or deactivated now.
  CustomInteractable* ActivationTarget();
#ifdef DUNGEON_DEVELOPER_BUILD
  void ShowCheatLabels();
#endif
  // The lock rule shared by the unlock and locked buttons: the lockable target, or none.
  class LockableInteractable* LockedTarget(CellType cellType, bool anotherButtonShown) const;
  bool ShowEmptyHandIcon();
  void ShowInteractionButtonsAndFrames(bool schemeEight, bool meleeRange, bool facingDestructible);
};

}  // namespace game
