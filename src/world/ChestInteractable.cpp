/*
 * Runs a chest from its loot roll to the handover. Start prepares the loot, or leaves it for later
 * while the dungeon's startup preparation is pending. Interact only checks conditions, unlocks and
 * triggers the animation; ActivationFinished then gives out gold, items and key. lootPrepared
 * keeps the roll to one, and lootDropped keeps the handover to one however often the chest is
 * opened again.
 */
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/LevelManager.h"
#include "foundation/Probability.h"
#include "items/CustomItem.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomLootTypeGenerator.h"
#include "items/PlayerEquipment.h"
#include "stats/RPGEnemyStatCalculator.h"
#include "ui/screens/GuiManager.h"
#include "world/KeyMarkers.h"
#include "world/LevelInteractables.h"
#include "world/RarityGlow.h"

namespace game {

void ChestInteractable::Start() {
  Init();
  // Debug markers of the key it gives and of the key it needs.
  KeyMarkers::Add(&transform(), dropKeyType, 8.0f, 1.0f);
  if (locked) KeyMarkers::Add(&transform(), requiredKeyType, 5.0f, 1.5f);
  ShowMinimapIcon();
  // Rolling is left to a later PrepareStartupLoot call, and startupDeferred records that this
  // chest still waits for it.
  if (DungeonCreator::IsStartupPreparationPending(sceneObject().scene())) {
    startupDeferred = true;
    return;
  }
  PrepareStartupLoot();
}

void ChestInteractable::ShowMinimapIcon() {
  if (engine::SceneObject* opened = minimapOpenedIcon.Get()) opened->SetActive(activated);
  if (engine::SceneObject* closed = minimapClosedIcon.Get()) closed->SetActive(!activated);
}

void ChestInteractable::PrepareStartupLoot() {
  if (lootPrepared) return;
  // Set before rolling, so a repeated call neither replaces the items nor raises lootRolls.
  lootPrepared = true;
  ++lootRolls;
  lootItems = CustomLootTypeGenerator::PrepareDropItems(nullptr, lootType);
  // The glow shows the best rarity in the list. A chest with nothing to give hides its stars
  // instead.
  if (!lootDropped && !lootItems.empty()) {
    // The effects are matched by position, so their order must stay that of the RarityGlows
    // fields.
    const RarityGlows glows{&commonEffect,      &uncommonEffect, &rareEffect,   &outstandingEffect,
                            &exceptionalEffect, &masterEffect,   &eliteEffect,  &epicEffect,
                            &legendaryEffect,   &heroicEffect,   &divineEffect, &uniqueEffect};
    if (engine::SceneObject* glow = GlowForRarity(BestRarity(lootItems), glows, true)) glow->SetActive(true);
  } else if (engine::SceneObject* stars = starsParent.Get()) {
    stars->SetActive(false);
  }
}

bool ChestInteractable::IsInteractable() {
  // Opening an unlooted chest clears idle, which also blocks further chest interactions until the
  // loot is given.
  const PlayerCharacter* hero = Player();
  return hero && hero->idle && LockableInteractable::IsInteractable();
}

void ChestInteractable::Interact() {
  if (!IsInteractable() || !animator) return;
  if (TryShowLockedFeedback(manualInteractionAllowed && !lootDropped)) return;
  engine::Log::Info("Interact");
  // An open chest takes the closing path and returns, so neither the hero's idle state nor the
  // lock is touched.
  if (activated) {
    if (!CanDeactivate()) return;
    PlayAtTransform("CHEST_CLOSE");
    SetAnimatorTrigger("Deactivate");
    interactionInProgress = true;
    return;
  }
  PlayerCharacter* hero = Player();
  // Cleared only while loot is due, because ActivationFinished restores idle only in that case;
  // clearing it on a reopening would leave the hero stuck.
  if (!lootDropped && hero) hero->SetIdle(false);  // idle again once the loot is given
  if (locked && HasKey())
    if (PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr) equipment->UnlockInteractable(*this);
  PlayAtTransform("CHEST_OPEN");
  SetAnimatorTrigger("Activate");
  interactionInProgress = true;
}

namespace {

// The chest's gold joins gold already waiting in the loot list (or carried), else comes as a new
// gold item in the loot list.
void GiveChestMoney(PlayerEquipment& equipment, std::int32_t amount) {
  if (std::shared_ptr<CustomItem> waiting = equipment.GetItemByType(CustomItemType::MONEY)) {
    // Changes the shared item in place: 30 gold waiting plus 12 from the chest becomes one item
    // worth 42.
    waiting->price += amount;
    return;
  }
  equipment.AddLoot(CustomItemGenerator::GenerateMoney(CustomItemType::MONEY, amount));
}

}  // namespace

void ChestInteractable::ActivationFinished() {
  LockableInteractable::ActivationFinished();
  PlayerCharacter* hero = Player();
  PlayerEquipment* equipment = hero ? hero->equipment.Get() : nullptr;
  // A reopened chest skips all of this and goes on to the level check at the end.
  if (hero && !lootDropped) {
    // The start level gives no gem or gold, but the prepared items and the key still drop.
    if (equipment && !LevelManager::IsStartLevel()) {
      if (Probability::RollFifty()) equipment->AddLoot(CustomItemGenerator::GenerateMoney(CustomItemType::GEM, 0));
      const std::int32_t amount =
          CustomItemGenerator::GenerateMoneyCount(RPGEnemyStatCalculator::State().moneyToDropFromChests);
      GiveChestMoney(*equipment, amount);
      equipment->TestDoubleMoneyChanceAndDropIt(amount);
    }
    // Hands over the list rolled earlier, so the items match the glow shown on the closed chest.
    CustomLootTypeGenerator::DropItems(lootType, &lootItems);
    if (dropKeyType != CustomItemType::NONE) CustomLootTypeGenerator::DropKey(dropKeyType);
    lootDropped = true;
    hero->SetIdle(true);
    if (GuiManager::IsInstanceSet())
      if (UISwitchMenu* tabs = GuiManager::Instance().characterTabs.Get()) tabs->ShowLootTab();
    ShowMinimapIcon();
    FireTriggers(chestOpenedTriggers);
    if (engine::SceneObject* stars = starsParent.Get()) stars->SetActive(false);
  }
  // Runs after each finished activation, with or without loot.
  if (LevelManager::IsInstanceSet())
    if (CustomLevel* level = LevelManager::Instance().dungeonLevel.Get())
      level->ShowImportantForFinishFloorIfReady(false);
}

}  // namespace game
