#pragma once
// Keeps the HUD's action-button area in step with the hero: each frame it picks the attack button
// (melee, ranged or empty hand), shows the defence and healing buttons the equipment allows and
// at most one interaction button for what the hero faces, hiding the attack buttons while one is
// shown. Its handlers, bound to the HUD buttons in the scene, forward presses to the input
// wrapper or, for the arrows, to the hero controller.
//
// The developer test actions exist only in a developer build (DUNGEON_DEVELOPER_BUILD): a release
// build has no way, from its UI or from saved data, to grant money, immortality or levels.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"
#include "types/CellType.h"

namespace engine::ui {
class Image;
}

namespace game {

class AbstractInteractable;
class PlayerCharacter;
class PlayerController;

class ButtonController : public engine::Component {
 public:
  // ---- Attack area ----
  engine::Ref<engine::SceneObject> meleeButton, rangedButton, emptyHandButton, defenseButton, parryBackground,
      healingButton;
  bool kickAvailable = false;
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
  // Uses the target, or without one the interactable the hero faces on the grid; false when
  // there is nothing usable.
  bool InteractInternal(AbstractInteractable* target);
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
  AbstractInteractable* GetInteractionTargetForButtons() const;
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

#ifdef DUNGEON_DEVELOPER_BUILD
  // ---- Developer test actions (developer builds only) ----
  void TestSave() {}
  void TestCycleAgeTier() {}
  void TestIncreaseHp();
  void TestFastRun();
  void TestInstaKill();
#endif

 protected:
  void Start() override;
  void Update() override;
  void OnDisable() override { SetSchemeEightInteractionHighlight(false); }

 private:
  // The lock rule shared by the unlock and locked buttons: the lockable target, or none.
  class LockableInteractable* LockedTarget(CellType cellType, bool anotherButtonShown) const;
  bool ShowEmptyHandIcon();
  void ShowInteractionButtonsAndFrames(bool schemeEight, bool meleeRange, bool facingDestructible);
};

}  // namespace game
