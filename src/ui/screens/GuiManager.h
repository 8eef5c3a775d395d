#pragma once
// The owner of the in-game interface. So far: its message panel, the status icons, the touch
// hint icons and the shop the shop tab shows.
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/render/Texture.h"
#include "foundation/Singleton.h"
#include "foundation/RandomNonRepeatingList.h"
#include "foundation/TomeLocalization.h"
#include "types/HitEffectType.h"
#include "types/QuestId.h"
#include "types/QuestNPC.h"
#include "types/AttackDamageType.h"
#include "types/CustomSellingItemType.h"
#include "types/TouchIconId.h"
#include "ui/screens/InfoPanelScript.h"
#include "ui/screens/UISwitchMenu.h"

namespace game {

class ButtonController;
class CustomWeapon;

class GuiManager : public Singleton<GuiManager> {
 public:
  engine::Ref<InfoPanelScript> infoPanel;
  // Editor data the game manager touches when play starts and ends; each may be unset.
  engine::Ref<engine::SceneObject> guiCanvas;  // the HUD canvas
  engine::Ref<UISwitchMenu> characterTabs;     // the character-sheet tab bar
  engine::Ref<engine::SceneObject> exitFloorDialogAfterAdWatch;
  engine::Ref<engine::SceneObject> touchIconSwipe;
  // The HUD's marker that the floor may be finished now (an image on it is tinted).
  engine::Ref<engine::SceneObject> importantForFinishFloor;
  // The shop the shop tab lists (NONE while no shop is open) and whether it shows gem prices;
  // a shopkeeper sets both before it opens the tab.
  CustomSellingItemType shopItemTypeToShow = CustomSellingItemType::NONE;
  bool showGemPrice = false;
  int cursorClickFormCount = 0;  // how often the pointer took its click form
  // Status icons of the buffs and debuffs, and the web shown around a rooted hero.
  engine::SpritePtr armorBuff;
  engine::SpritePtr attackSpeedBuff;
  engine::SpritePtr criticalChanceBuff;
  engine::SpritePtr damageBuff;
  engine::SpritePtr energyBuff;
  engine::SpritePtr energyRegenerationBuff;
  engine::SpritePtr healthBuff;
  engine::SpritePtr frozenDebuff;
  engine::SpritePtr rootDebuff;
  engine::SpritePtr stunDebuff;
  engine::SpritePtr confusionDebuff;
  engine::Ref<engine::SceneObject> rootWebEffectPrefab;
  // Damage icons of the elements; the physical one stands for every other type.
  engine::SpritePtr physicalDamage, bleedingDamage, fireDamage, lightningDamage, waterDamage, arcaneDamage,
      healDamage, poisonDamage;
  engine::SpritePtr GetIcon(AttackDamageType type) const {
    switch (type) {
      case AttackDamageType::BLEED: return bleedingDamage;
      case AttackDamageType::FIRE: return fireDamage;
      case AttackDamageType::LIGHTNING: return lightningDamage;
      case AttackDamageType::WATER: return waterDamage;
      case AttackDamageType::ARCANE: return arcaneDamage;
      case AttackDamageType::HEAL: return healDamage;
      case AttackDamageType::POISON: return poisonDamage;
      default: return physicalDamage;
    }
  }

  // The trail of a weapon by its element: the item manager's colour, white for the others.
  static engine::Color GetTrailColor(const CustomWeapon* weapon);

  // The pulsing hint icons that are lit.
  std::set<TouchIconId> litTouchIcons;
  void ChangeStateTouchIcon(TouchIconId id, bool enable) {
    if (enable) litTouchIcons.insert(id);
    else litTouchIcons.erase(id);
  }

  // The quest window for a quest a character offers (it hides the HUD and pauses the game); so
  // far the last request is kept and the game paused.
  QuestId questWindowQuestId = QuestId::NONE;
  QuestNPC questWindowNpc = QuestNPC::NONE;
  int questWindowShownCount = 0;
  void ShowQuestWindow(QuestId questId, QuestNPC npc);

  // The HUD's attack and interaction buttons.
  engine::Ref<ButtonController> buttonController;

  // The movement tutorial's joystick was touched on the start level.
  bool movementTutorialUsed = false;
  // The movement hint is shown on the start level and not yet dismissed.
  bool movementTutorialHintShown = false;
  bool TutorialMovementHintPending() const { return movementTutorialHintShown && !movementTutorialUsed; }
  void TutorialMovementUsed() { movementTutorialUsed = true; }
  // The tutorial's locked door was opened with its key.
  bool doorTutorialUsed = false;
  void TutorialDoorUsed() { doorTutorialUsed = true; }
  // The first attack was used on the start level.
  bool attackTutorialUsed = false;
  void TutorialAttackUsed() { attackTutorialUsed = true; }
  bool potionTutorialUsed = false;
  void TutorialPotionUsed() { potionTutorialUsed = true; }

  // The pointer takes its click, attack, defend or interact form (only desktop builds draw one).
  void SwitchCursorToClick() { ++cursorClickFormCount; }
  void SwitchCursorToAttack() { ++cursorAttackFormCount; }
  void SwitchCursorToDefend() { ++cursorDefendFormCount; }
  void SwitchCursorToInteract() { ++cursorInteractFormCount; }
  int cursorAttackFormCount = 0, cursorDefendFormCount = 0, cursorInteractFormCount = 0;

  // The localized message of the phrase key, formatted, in the message panel; the previous
  // message is hidden first.
  void ShowAndHideLastMessage(const std::string& textKey, InfoPanelScript::InfoPanelMessageDuration duration,
                              InfoPanelScript::InfoPanelMessagePriority priority, const TextArgs& arguments);
  void ShowMessage(const std::string& textKey, InfoPanelScript::InfoPanelMessageDuration duration,
                   InfoPanelScript::InfoPanelMessagePriority priority, const TextArgs& arguments);
  // Hides and clears the message panel; nothing without one.
  void HideMessage();
  // The phrase key in the panel of important messages; every key shown is kept, oldest first.
  void ShowImportantMessage(const std::string& key, InfoPanelScript::InfoPanelMessageDuration duration,
                            InfoPanelScript::InfoPanelMessagePriority priority);
  std::vector<std::string> importantMessageKeys;

  // The hit-effect objects of each kind (editor data); GetHitEffect hands them out without
  // repeating one until all of its kind were used. None for NONE or a kind without objects.
  std::map<HitEffectType, RandomNonRepeatingList<engine::Ref<engine::SceneObject>>> hitEffects;
  engine::SceneObject* GetHitEffect(HitEffectType hitEffectType);
};

}  // namespace game
