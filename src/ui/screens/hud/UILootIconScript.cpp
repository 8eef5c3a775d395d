/*
 * Keeps the bag button in step with the hero's looted items and picks the tab a click opens. Start
 * finds the hero and the badge images, refreshes once and then subscribes; from there each change
 * event leads to a full recount in OnLootedItemsChange. A click reads the badge that refresh left
 * behind together with the live item list.
 */
#include "ui/screens/hud/UILootIconScript.h"

#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/animation/Animator.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "foundation/CustomUtils.h"
#include "items/CustomItem.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "ui/screens/GuiManager.h"

namespace game {

namespace {

// Touches the object only when its state differs, so repeated refreshes don't reactivate it.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get())
    if (o->activeSelf() != shown) o->SetActive(shown);
}

UISwitchMenu* Tabs() { return GuiManager::IsInstanceSet() ? GuiManager::Instance().characterTabs.Get() : nullptr; }

}  // namespace

// Looks the hero up on first need and keeps it in the player field, which the refresh reads
// directly.
PlayerCharacter* UILootIconScript::Hero() {
  if (!player && CharacterManager::IsInstanceSet()) player = CharacterManager::GetPlayerCharacter();
  return player.Get();
}

void UILootIconScript::Start() {
  PlayerCharacter* hero = Hero();
  if (engine::SceneObject* badge = lootCountPanel.Get()) lootCountImage = badge->GetComponent<engine::ui::Image>();
  if (engine::SceneObject* badge = lootCountPane2.Get()) lootCountImage2 = badge->GetComponent<engine::ui::Image>();
  // Needs the hero and both badge images from the lines above: without a hero it returns early,
  // and without the images no colour is set.
  OnLootedItemsChange();
  if (PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr) {
    // Remembered so that OnDestroy unsubscribes from the very object subscribed to here.
    equipment_ = gear;
    gear->OnLootedItemsChange.Add([this](PlayerEquipment* s, const ItemDropEventArgs* a) { OnLootedItemsChange(s, a); },
                                  this);
  }
}

void UILootIconScript::OnDestroy() {
  if (PlayerEquipment* gear = equipment_.Get()) gear->OnLootedItemsChange.RemoveOwner(this);
}

// Ignores its arguments and recounts everything, so OnEnable and Start can call it without an
// event. While no hero is stored it changes nothing.
void UILootIconScript::OnLootedItemsChange(PlayerEquipment* /*sender*/, const ItemDropEventArgs* /*args*/) {
  const PlayerCharacter* hero = player.Get();
  if (!hero) return;
  const PlayerEquipment* gear = hero->equipment.Get();
  // Basic items never colour the badges: the best starts at common.
  CustomRarity best = CustomRarity::COMMON;
  std::size_t count = 0;
  if (gear)
    for (const auto& item : gear->lootedItems) {
      // An empty entry still counts towards the number but has no say in the colour.
      ++count;
      // Relies on the rarity values being ordered from lowest to highest. Two common items and one
      // rarer one give "3" in the rarer item's colour.
      if (item && item->GetRarity() > best) best = item->GetRarity();
    }
  const ItemManager* items = ItemManager::InstanceIfSet();
  const engine::Color colour =
      best == CustomRarity::COMMON || !items ? engine::Color::white() : items->GetRarityColor(best);
  for (const auto* image : {&lootCountImage, &lootCountImage2})
    if (engine::ui::Image* badge = image->Get()) badge->color = colour;
  const std::string number = std::to_string(count);
  for (const auto* label : {&lootCountText, &lootCountText2})
    if (engine::ui::Text* text = label->Get()) text->text = number;
  const bool loot = count > 0;
  // Fires on each refresh that finds loot, not only when the first item arrives.
  if (loot)
    if (engine::Animator* animator = lootAnimator.Get()) animator->SetTrigger(ACTIVATE_TRIGGER);
  SetShown(lootCountPanel, loot);
  SetShown(lootCountPane2, loot);
  if (engine::ui::Image* icon = dropImage.Get()) icon->sprite = loot ? lootIcon : inventoryIcon;
  // Without a store client no booster runs.
  SetShown(boosterIcon, InAppPurchaseManager::IsInstanceSet() && CustomUtils::IsBoosterActive());
}

void UILootIconScript::InventoryButtonClicked() {
  const PlayerCharacter* hero = Hero();
  const PlayerEquipment* gear = hero ? hero->equipment.Get() : nullptr;
  const engine::SceneObject* badge = lootCountPanel.Get();
  UISwitchMenu* tabs = Tabs();
  // Both must agree: a badge still showing over a list emptied since leads to the inventory, and
  // so does loot whose badge is hidden.
  if (badge && badge->activeSelf() && gear && !gear->lootedItems.empty()) {
    if (engine::Animator* animator = lootAnimator.Get()) animator->SetTrigger(DEACTIVATE_TRIGGER);
    engine::Log::Info("Show loot window.");
    if (tabs) tabs->ShowLootTab();
    return;
  }
  engine::Log::Info("Show inventory");
  if (tabs) tabs->ShowInventoryTab();
}

}  // namespace game
