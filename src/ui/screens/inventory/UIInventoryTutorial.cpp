// The inventory's start-level teaching: a hand moving from an item to the slot it belongs in (or
// from an enchant scroll to the armour it fits), a highlight over that slot, the item selected for
// the player, a hand on the close button once the first equipment is worn, and outside the
// tutorial a soft pulse on the empty slot the selected equipment would go to. All on unscaled time:
// the sheet pauses the game.
#include <cmath>

#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "items/CustomBag.h"
#include "items/PlayerEquipment.h"
#include "types/Difficulty.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "world/TipManager.h"

namespace game {

namespace {

using M = engine::Mathf;
constexpr float kHintCycleSeconds = UIInventoryWindow::HINT_MOVE_SECONDS + UIInventoryWindow::HINT_FADE_SECONDS;

float SmoothStep(float t) { return 3.0f * t * t - 2.0f * t * t * t; }

engine::ui::Image* EquipIconOf(const UISlotBase* slot) {
  const auto* equipment = dynamic_cast<const UIEquipmentSlot*>(slot);
  engine::SceneObject* icon = equipment ? equipment->equipBackgroundIcon.Get() : nullptr;
  return icon ? icon->GetComponent<engine::ui::Image>() : nullptr;
}

// Overlays only point: they never take a touch meant for the slots under them.
void NoTouches(engine::SceneObject& object) {
  auto* group = object.GetComponent<engine::ui::CanvasGroup>();
  if (!group) group = &object.AddComponent<engine::ui::CanvasGroup>();
  group->blocksRaycasts = false;
}

void DrawLast(engine::Transform& transform) {
  if (const engine::Transform* parent = transform.parent())
    transform.SetSiblingIndex(static_cast<int>(parent->children().size()) - 1);
}

void Hide(engine::SceneObject* object) {
  if (object) object->SetActive(false);
}

template <class T>
void Hide(const engine::Ref<T>& component) {
  if (T* c = component.Get()) c->sceneObject().SetActive(false);
}

}  // namespace

bool UIInventoryWindow::HasTutorialStartingEquipment() {
  PlayerCharacter* hero = Player();
  PlayerEquipment* gear = Equipment();
  if (!hero || !gear) return false;
  const bool weapon = hero->IsCharacterClass(CharacterClass::MAGE) ? gear->rangedWeapon != nullptr : gear->mainWeapon != nullptr;
  return weapon && gear->potion != nullptr;
}

UIInventorySlot* UIInventoryWindow::FindEquipHintItem(const UIEquipmentSlot* target) const {
  const UIInventoryPanel* panel = CurrentPanel();
  if (!panel || !target) return nullptr;
  for (const auto& slot : panel->slots)
    if (slot && slot->sceneObject().activeInHierarchy() && !slot->disabled && slot->item &&
        target->CheckEquipType(slot->item.get()))
      return slot.Get();
  return nullptr;
}

bool UIInventoryWindow::TutorialHintAllowed() {
  PlayerCharacter* hero = Player();
  if (!hero || !LevelManager::IsInstanceSet() || !TipManager::IsInstanceSet()) return false;
  const LevelManager& levels = LevelManager::Instance();
  const bool firstCityVisit = levels.currentLocation == CustomLocation::CITY && levels.currentFloor == DungeonFloor::MINES_1 &&
                              levels.currentDifficulty == Difficulty::NORMAL && hero->charLevelsFinished == 1;
  if (!LevelManager::IsStartLevel() && !firstCityVisit) return false;
  TipManager& tips = TipManager::Instance();
  const TipManager::Tip* sarcophagus = tips.GetTip(TipId::TUTORIAL__OPEN_SARCOPHAGUS);
  if (!sarcophagus || !sarcophagus->completed || !tips.GetTip(TipId::TUTORIAL__EQUIP_WEAPON_AND_POTION)) return false;
  const UIInventoryPanel* panel = CurrentPanel();
  return panel && panel->sceneObject().activeInHierarchy() && !beingDragged && !AnyDialogShown();
}

void UIInventoryWindow::ChooseEquipHint(UIInventorySlot*& source, UISlotBase*& target, bool& enchantMode) {
  source = nullptr;
  target = nullptr;
  enchantMode = false;
  UIEquipmentPanel* equipment = equipmentPanel.Get();
  PlayerEquipment* gear = Equipment();
  UIInventoryPanel* panel = CurrentPanel();
  if (!equipment || !gear || !panel) return;
  for (const auto& slot : equipment->slots)
    if (slot && slot->item) completedTutorialEquipSlots.insert(slot->equipType);
  const auto pending = [this](UIEquipmentSlot* slot, TipId tip) {
    TipManager& tips = TipManager::Instance();
    const TipManager::Tip* both = tips.GetTip(TipId::TUTORIAL__EQUIP_WEAPON_AND_POTION);
    const TipManager::Tip* own = tips.GetTip(tip);
    return slot && both && !both->completed && own && !own->completed && !slot->item &&
           !completedTutorialEquipSlots.count(slot->equipType);
  };
  const bool startLevel = LevelManager::IsStartLevel();
  if (startLevel) {
    const PlayerCharacter* hero = player.Get();
    UIEquipmentSlot* weaponSlot = hero && hero->IsCharacterClass(CharacterClass::MAGE) ? equipment->rangedWeapon.Get()
                                                                                       : equipment->mainWeapon.Get();
    for (auto [slot, tip] : {std::pair{weaponSlot, TipId::TUTORIAL__EQUIP_WEAPON},
                             std::pair{equipment->potion.Get(), TipId::TUTORIAL__EQUIP_POTION}}) {
      if (source || !pending(slot, tip)) continue;
      if ((source = FindEquipHintItem(slot))) target = slot;
    }
  }
  if (!source && !gear->HasEnchantedItem()) {
    UIInventorySlot* scrollSlot = nullptr;
    UIInventorySlot* armourSlot = nullptr;
    for (const auto& slot : panel->slots) {
      if (!slot || slot->disabled || !slot->item) continue;
      if (const auto* scroll = dynamic_cast<const CustomEnchantScroll*>(slot->item.get());
          scroll && scroll->bonuses.Get(RPGStatType::Vitality) >= 1)
        scrollSlot = slot.Get();
      if (const auto* piece = dynamic_cast<const CustomEquipment*>(slot->item.get());
          piece && piece->slotType == CustomSlotType::ARMOR && !piece->IsEnchanted())
        armourSlot = slot.Get();
    }
    const auto* scroll = scrollSlot ? dynamic_cast<const CustomEnchantScroll*>(scrollSlot->item.get()) : nullptr;
    UIEquipmentSlot* armourTarget = equipment->armor.Get();
    const CustomEquipment* wornArmour = gear->armor.get();
    if (scroll && armourTarget) {
      if (!wornArmour && armourSlot && armourTarget->CheckEquipType(armourSlot->item.get())) {
        source = armourSlot;
        target = armourTarget;
      } else if (wornArmour && !wornArmour->IsEnchanted() && scroll->CanEnchant(wornArmour)) {
        source = scrollSlot;
        target = armourTarget;
        enchantMode = true;
      } else if (armourSlot && scroll->CanEnchant(dynamic_cast<const CustomEquipment*>(armourSlot->item.get()))) {
        source = scrollSlot;
        target = armourSlot;
        enchantMode = true;
      }
    }
  }
  if (!source && startLevel) {
    for (const auto& slot : panel->slots) {
      if (!slot || slot->disabled || !slot->item) continue;
      const auto* piece = dynamic_cast<const CustomEquipment*>(slot->item.get());
      UIEquipmentSlot* own = piece ? equipment->GetSlotByType(piece->slotType) : nullptr;
      if (!own || gear->EquippedItem(piece->slotType) || completedTutorialEquipSlots.count(piece->slotType) ||
          !own->CheckEquipType(piece))
        continue;
      source = slot.Get();
      target = own;
      break;
    }
  }
}

engine::SceneObject* UIInventoryWindow::HandClone(engine::Ref<engine::SceneObject>& hand, const char* name) {
  if (!hand) {
    const GuiManager* gui = GuiManager::InstanceIfSet();
    const engine::SceneObject* original = gui ? gui->touchIconInventory.Get() : nullptr;
    if (!original) return nullptr;
    engine::SceneObject& clone = engine::Runtime::Current().Instantiate(*original, &transform());
    clone.SetName(name);
    NoTouches(clone);
    hand = &clone;
  }
  return hand.Get();
}

engine::ui::Image* UIInventoryWindow::HighlightOver(engine::Ref<engine::ui::Image>& highlight, const UISlotBase* slot,
                                                    const char* name) {
  engine::ui::Image* icon = EquipIconOf(slot);
  if (!icon) return nullptr;
  if (!highlight) {
    engine::SceneObject& object = engine::Runtime::Current().CreateObject(name);
    object.transform().SetParent(&transform(), false);
    highlight = &object.AddComponent<engine::ui::Image>();
    NoTouches(object);
  }
  engine::ui::Image* image = highlight.Get();
  image->sprite = icon->sprite;
  image->transform().SetPosition(icon->transform().position());
  image->transform().SetLocalScale(icon->transform().localScale());
  image->sceneObject().SetActive(true);
  DrawLast(image->transform());
  return image;
}

void UIInventoryWindow::HideEquipHint() {
  Hide(tutorialHand.Get());
  Hide(tutorialHighlight);
  hintSource = nullptr;
  hintTarget = nullptr;
  hintTime = 0.0f;
  pendingTutorialSelection = nullptr;
}

void UIInventoryWindow::HideSelectionTarget() {
  Hide(selectionTargetHighlight);
  selectionTarget = nullptr;
}

void UIInventoryWindow::UpdateEquipHint() {
  UIInventorySlot* source = nullptr;
  UISlotBase* target = nullptr;
  bool enchantMode = false;
  if (TutorialHintAllowed()) ChooseEquipHint(source, target, enchantMode);
  if (!source || !target || (!enchantMode && !EquipIconOf(target))) {
    HideEquipHint();
    return;
  }
  if (source != hintSource.Get() || target != hintTarget.Get()) {
    hintSource = source;
    hintTarget = target;
    hintTime = 0.0f;
    pendingTutorialSelection = source;
    pendingTutorialSelectionAt = engine::Time::unscaledTime() + HINT_SELECT_DELAY_SECONDS;
  }
  hintEnchantMode = enchantMode;
  hintTime = std::fmod(hintTime + engine::Time::unscaledDeltaTime(), kHintCycleSeconds);
  const float t = M::Clamp01(hintTime);
  if (engine::SceneObject* hand = HandClone(tutorialHand, "Tutorial Hand")) {
    const engine::Vec3 from = source->transform().position(), to = target->transform().position();
    hand->transform().SetPosition(from + (to - from) * t);
    hand->SetActive(true);
    DrawLast(hand->transform());
  }
  if (enchantMode) {
    Hide(tutorialHighlight);
    return;
  }
  const float s = hintTime <= HINT_MOVE_SECONDS
                      ? SmoothStep(t)
                      : 1.0f - SmoothStep(M::Clamp01((hintTime - HINT_MOVE_SECONDS) / HINT_FADE_SECONDS));
  if (engine::ui::Image* highlight = HighlightOver(tutorialHighlight, target, "Tutorial Highlight"))
    highlight->color = {1, 1, 1, M::Clamp(0.8f * s, 0.0f, 0.8f)};
}

void UIInventoryWindow::UpdatePendingTutorialSelection() {
  UIInventorySlot* slot = pendingTutorialSelection.Get();
  if (!slot || engine::Time::unscaledTime() < pendingTutorialSelectionAt) return;
  pendingTutorialSelection = nullptr;
  if (slot == hintSource.Get() && slot->sceneObject().activeInHierarchy() && slot->item && !beingDragged)
    if (UIInventoryPanel* panel = CurrentPanel()) panel->SelectInventorySlotItemDescription(slot->slotId);
}

void UIInventoryWindow::UpdateTutorialCloseHint() {
  engine::Transform* exit = transform().Find("Button (Exit)");
  const bool show = tutorialInitialEquipPending && !tutorialCloseHintFinished && LevelManager::IsStartLevel() &&
                    HasTutorialStartingEquipment() && !hintSource && !beingDragged && !AnyDialogShown() && exit &&
                    exit->sceneObject().activeInHierarchy();
  if (!show) {
    Hide(tutorialCloseHint.Get());
    return;
  }
  if (engine::SceneObject* hand = HandClone(tutorialCloseHint, "Tutorial Close Hint")) {
    hand->transform().SetPosition(exit->position());
    hand->SetActive(true);
  }
}

void UIInventoryWindow::UpdateSelectedEquipmentTarget() {
  const ItemPtr selected = SelectedItem();
  const engine::SceneObject* hand = tutorialHand.Get();
  const bool handShown = hand && hand->activeSelf();
  UISlotBase* target = nullptr;
  engine::ui::Image* lockImage = nullptr;
  if (Player() && selected && !handShown && !AnyDialogShown()) {
    if (dynamic_cast<const CustomBag*>(selected.get())) {
      UIBagSlot* locked = nullptr;
      for (UIBagSlot* slot : {bagSlot1.Get(), bagSlot2.Get(), bagSlot3.Get()}) {
        if (!slot || !slot->sceneObject().activeInHierarchy()) continue;
        if (!slot->IsLocked() && !slot->item) {
          target = slot;
          break;
        }
        if (!locked && slot->IsLocked()) locked = slot;
      }
      if (!target && locked) {
        target = locked;
        engine::SceneObject* lock = locked->lockedObject.Get();
        lockImage = lock ? lock->GetComponent<engine::ui::Image>() : nullptr;
      }
    } else if (const auto* piece = dynamic_cast<const CustomEquipment*>(selected.get()); piece && equipmentPanel) {
      UIEquipmentSlot* own = equipmentPanel->GetSlotByType(piece->slotType);
      if (own && !own->item && own->CheckEquipType(piece)) target = own;
    }
  }
  engine::ui::Image* pulse = nullptr;
  if (target && lockImage) {
    // A locked position pulses its lock instead of its icon.
    if (!selectionTargetHighlight) {
      engine::SceneObject& object = engine::Runtime::Current().CreateObject("Selection Target");
      object.transform().SetParent(&transform(), false);
      selectionTargetHighlight = &object.AddComponent<engine::ui::Image>();
      NoTouches(object);
    }
    pulse = selectionTargetHighlight.Get();
    pulse->sprite = lockImage->sprite;
    pulse->transform().SetPosition(lockImage->transform().position());
    pulse->sceneObject().SetActive(true);
  } else if (target) {
    pulse = HighlightOver(selectionTargetHighlight, target, "Selection Target");
  }
  if (!pulse) {
    HideSelectionTarget();
    return;
  }
  selectionTarget = target;
  const float wave = M::Clamp01((std::sin(3.5f * engine::Time::unscaledTime()) + 1.0f) / 2.0f);
  pulse->color = {1, 1, 1, 0.1f + 0.65f * wave};
}

}  // namespace game
