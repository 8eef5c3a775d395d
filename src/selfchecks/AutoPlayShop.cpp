// The driver's errands in the city, in order: the loot it has no use for is sold on the sheet's
// loot tab (its row selected, then the sell button), the hero walks to the shopkeeper and talks to
// it, and on the shop tab the best healing potion its gold pays for, better than the one it wears
// or carries, is bought through the discount dialog at the full price (no gems spent). Every step
// is a press of a key or a button; it never calls the game's buying or selling code.
#include <cmath>
#include <memory>

#include "characters/PlayerCharacter.h"
#include "dungeon/Cell.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "items/CustomPotion.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoPlayGoals.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/inventory/UILootList.h"
#include "ui/screens/inventory/UIShopList.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/NpcAndShrineInteractables.h"

namespace game {

namespace {

// Frames between two presses: the sheet, its focus and its dialogs settle in between.
constexpr int kFramesBetweenPresses = 3;
// Presses one errand may take before the driver gives it up (a screen that does not answer).
constexpr int kPressLimit = 60;
// Decisions of the walk to the shopkeeper and the wait for its offer before the visit is given up.
constexpr int kWalkPatience = 3000;
// The small push that turns the hero towards the shopkeeper.
constexpr float kNudge = 0.3f;

// A cell of the walk counts as passed this close to its centre (cells are 2 units apart).
constexpr float kPassedCellDistance = 0.6f;
constexpr int kSearchLimit = 4096;

UISwitchMenu* Sheet() {
  GuiManager* gui = GuiManager::InstanceIfSet();
  return gui ? gui->characterTabs.Get() : nullptr;
}

// The level played is the city (the location turns to the city already while a floor is left).
bool InCity() {
  const CustomLevel* level = LevelManager::IsInstanceSet() ? LevelManager::Instance().dungeonLevel.Get() : nullptr;
  return level && level->location == CustomLocation::CITY;
}

bool Shown(const engine::Component* c) { return c && c->sceneObject().activeInHierarchy(); }

// Loot the hero has no use for: what sells, but no potion (the potion slot may want it), nothing
// the hero is better off wearing, no key and no gold or gems (those are banked by themselves).
bool Unneeded(const CustomItem& item, const PlayerCharacter& hero) {
  if (!item.IsSellable() || item.itemType == CustomItemType::POTION || item.IsQuestItem()) return false;
  const auto* equipment = dynamic_cast<const CustomEquipment*>(&item);
  const PlayerEquipment* gear = hero.equipment.Get();
  if (equipment && gear && equipment->CanUse() && AutoPlayBetterGear(*equipment, gear->WornItems(), hero.characterClass))
    return false;
  return true;
}

std::shared_ptr<CustomItem> FirstUnneeded(const PlayerCharacter& hero) {
  const PlayerEquipment* gear = hero.equipment.Get();
  if (!gear) return nullptr;
  for (const ItemPtr& item : gear->lootedItems)
    if (item && Unneeded(*item, hero)) return item;
  return nullptr;
}

// The most a potion the hero has heals: worn, carried or in the loot.
std::int32_t BestHeal(const PlayerEquipment& gear) {
  std::int32_t best = 0;
  const auto note = [&best](const ItemPtr& item) {
    if (const auto* potion = dynamic_cast<const CustomPotion*>(item.get()); potion && potion->healAmount > best)
      best = potion->healAmount;
  };
  for (const auto& worn : gear.WornItems()) note(worn);
  for (const ItemPtr& item : gear.inventoryItems) note(item);
  for (const ItemPtr& item : gear.lootedItems) note(item);
  return best;
}

// The shop's row to buy: the potion healing most among those the gold pays for and that heal
// more than what the hero has (the cheaper one of equals); none when there is no such row.
UIItemShopSlot* PotionToBuy(const UIShopList& list, const PlayerEquipment& gear) {
  UIItemShopSlot* chosen = nullptr;
  const CustomPotion* best = nullptr;
  const std::int32_t have = BestHeal(gear);
  for (UIItemShopSlot* row : list.Rows()) {
    const auto* potion = dynamic_cast<const CustomPotion*>(row->item.get());
    if (!potion || potion->price > gear.money || potion->healAmount <= have || !potion->CanUse()) continue;
    if (!best || potion->healAmount > best->healAmount ||
        (potion->healAmount == best->healAmount && potion->price < best->price)) {
      best = potion;
      chosen = row;
    }
  }
  return chosen;
}

float FlatDistance(engine::Vec3 a, engine::Vec3 b) {
  const float dx = a.x - b.x, dz = a.z - b.z;
  return std::sqrt(dx * dx + dz * dz);
}

engine::SceneObject* ChildNamed(engine::Component& parent, const char* name) {
  engine::Transform* child = parent.transform().Find(name);
  return child ? &child->sceneObject() : nullptr;
}

const ShopNPCInteractable* Shopkeeper() {
  for (const ShopNPCInteractable* keeper : engine::Runtime::Current().FindAll<ShopNPCInteractable>(false))
    if (keeper->cell && keeper->shopType == CustomSellingItemType::ACCESSORY_OR_POTION_ITEM) return keeper;
  return nullptr;
}

}  // namespace

bool AutoPlayDriver::PressButton(engine::SceneObject* button) {
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  if (!button || !events || !button->activeInHierarchy()) return false;
  events->SetSelectedGameObject(button);
  AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, true);
  held_ = PlayerControls::ACTION_UI_SUBMIT;
  lastAction_ = PlayerControls::ACTION_UI_SUBMIT;
  errands_.wait = kFramesBetweenPresses;
  ++errands_.presses;
  return true;
}

bool AutoPlayDriver::TickCity(PlayerCharacter& hero) {
  using Shop = AutoPlayErrands::Shop;
  AutoPlayErrands& e = errands_;
  UISwitchMenu* sheet = Sheet();
  PlayerController* controller = hero.Controller();
  const PlayerControls* controls = controller ? controller->controls.Get() : nullptr;
  if (e.shop == Shop::Done || !sheet || !hero.equipment || !InCity() || !controls) return false;
  const bool open = sheet->IsGuiOverlayShown();
  // A sheet another errand opened (the loot put on) is left to it.
  if (open && !e.sheetMine) return false;
  if (e.wait > 0) {
    --e.wait;
    return true;
  }
  // The quest givers first: what is handed in pays gold for the shop.
  if (e.shop == Shop::Quests && !open) return TalkToGivers(hero);
  if (!open) {
    e.sheetMine = false;
    if (!hero.isAlive || !hero.spawned || GameManager::IsGamePaused()) return true;
    // What the loot holds for an empty slot is put on first, so that the shop sees what is worn.
    if (lootAttempts_ < kAutoPlayLootAttempts && AutoPlayGearToPutOn(hero)) return false;
  } else if (!sheet->IsCharacterSheetShown() || sheet->IsClosing()) {
    return true;
  }
  if (e.presses > kPressLimit) {
    if (open) CloseCitySheet(Shop::Done);
    else e.shop = Shop::Done;
    return true;
  }
  switch (e.shop) {
    case Shop::Quests: return false;
    case Shop::Sell: return SellLoot(hero, *sheet, open);
    case Shop::Walk: return WalkToShop(hero, *sheet, open);
    case Shop::Buy: return BuyPotion(hero, *sheet, open);
    case Shop::Done: break;
  }
  return false;
}

void AutoPlayDriver::OpenCitySheet(const char* action) {
  Tap(action);
  errands_.sheetMine = true;
  errands_.wait = kFramesBetweenPresses;
  ++errands_.presses;
}

void AutoPlayDriver::CloseCitySheet(AutoPlayErrands::Shop next) {
  Tap(PlayerControls::ACTION_OPEN_INVENTORY);
  errands_.wait = kFramesBetweenPresses;
  errands_.shop = next;
  errands_.presses = 0;
}

bool AutoPlayDriver::SellLoot(PlayerCharacter& hero, UISwitchMenu& sheet, bool open) {
  const std::shared_ptr<CustomItem> unneeded = FirstUnneeded(hero);
  if (!open) {
    if (!unneeded) {
      errands_.shop = AutoPlayErrands::Shop::Walk;
      return true;
    }
    Steer(hero, {}, 0.0f);
    OpenCitySheet(PlayerControls::ACTION_OPEN_INVENTORY);
    return true;
  }
  UILootList* list = sheet.lootTabContent ? sheet.lootTabContent->GetComponent<UILootList>() : nullptr;
  UIItemDescription* description = list ? list->itemDescription.Get() : nullptr;
  if (!unneeded || sheet.activeTabIndex != UISwitchMenu::LOOT || !description) {
    CloseCitySheet(AutoPlayErrands::Shop::Walk);
    return true;
  }
  if (description->selectedItem != unneeded) {
    // Its row first: the description then offers the sale.
    for (const auto& ref : list->Rows())
      if (UIItemLootSlot* row = ref.Get(); row && row->item == unneeded && PressButton(ChildNamed(*row, "Selectable")))
        return true;
    CloseCitySheet(AutoPlayErrands::Shop::Walk);
    return true;
  }
  engine::ui::Button* sell = description->sellButton.Get();
  if (!PressButton(sell ? &sell->sceneObject() : nullptr)) CloseCitySheet(AutoPlayErrands::Shop::Walk);
  return true;
}

bool AutoPlayDriver::WalkToShop(PlayerCharacter& hero, UISwitchMenu& sheet, bool open) {
  AutoPlayErrands& e = errands_;
  if (open) {
    // The talk opened the shop.
    if (sheet.activeTabIndex == UISwitchMenu::SHOP) {
      e.shop = AutoPlayErrands::Shop::Buy;
      e.presses = 0;
    } else {
      CloseCitySheet(AutoPlayErrands::Shop::Done);
    }
    return true;
  }
  // Loot that came in on the way (a grant, a pick-up) is sold first.
  if (FirstUnneeded(hero)) {
    e.shop = AutoPlayErrands::Shop::Sell;
    return true;
  }
  const ShopNPCInteractable* keeper = Shopkeeper();
  switch (WalkBeside(hero, keeper, e.patience)) {
    case AutoPlayWalk::Failed: e.shop = AutoPlayErrands::Shop::Done; return false;
    case AutoPlayWalk::Offered: OpenCitySheet(PlayerControls::ACTION_ATTACK_INTERACT); return true;
    case AutoPlayWalk::Walking: return true;
  }
  return true;
}

AutoPlayWalk AutoPlayDriver::WalkBeside(PlayerCharacter& hero, const AbstractInteractable* target, int& patience) {
  DataModel* grid = DataModel::InstanceIfSet();
  const Cell* here = hero.lastCellPosition ? hero.lastCellPosition : AutoPlayCellOf(hero);
  PlayerController* controller = hero.Controller();
  if (!target || !target->cell || !grid || !here || !controller || ++patience > kWalkPatience) {
    Steer(hero, {}, 0.0f);
    return AutoPlayWalk::Failed;
  }
  if (controller->GetInteractionTarget() == target) {
    Steer(hero, {}, 0.0f);
    return AutoPlayWalk::Offered;
  }
  const PlayerControls* controls = controller->controls.Get();
  if (controls && !controls->IsSchemeEight()) return WalkBesideOnGrid(hero, *target, *grid);
  const CardinalSearch::Path& path =
      grid->FindPath(const_cast<Cell*>(here), const_cast<Cell*>(target->cell), true, kSearchLimit);
  const engine::Vec3 at = hero.transform().position();
  if (path.size() > 1) {
    // Along the walk up to the cell beside the target.
    std::size_t next = 0;
    while (next + 2 < path.size() && FlatDistance(at, path[next]->position) < kPassedCellDistance) ++next;
    Steer(hero, path[next]->position, 1.0f);
    return AutoPlayWalk::Walking;
  }
  // Beside it: turned to it until the game offers the talk.
  Steer(hero, target->transform().position(), kNudge);
  return AutoPlayWalk::Walking;
}

AutoPlayWalk AutoPlayDriver::WalkBesideOnGrid(PlayerCharacter& hero, const AbstractInteractable& target,
                                              DataModel& grid) {
  // One tap at a time, once the last step or turn has played out.
  if (wait_ > 0) {
    --wait_;
    return AutoPlayWalk::Walking;
  }
  if (AutoPlayGridHeroBusy(hero)) return AutoPlayWalk::Walking;
  Cell* here = const_cast<Cell*>(AutoPlayCellOf(hero));
  if (!here) return AutoPlayWalk::Failed;
  const CardinalSearch::Path& path = grid.FindPath(here, const_cast<Cell*>(target.cell), true, kSearchLimit);
  if (path.empty()) return AutoPlayWalk::Failed;
  if (path.size() > 1) {
    StepTowards(hero, path.front());
    return AutoPlayWalk::Walking;
  }
  // On the cell beside it: a quarter turn or two to face it, and the game offers the talk.
  Face(hero, target.cell);
  return AutoPlayWalk::Walking;
}

bool AutoPlayDriver::BuyPotion(PlayerCharacter& hero, UISwitchMenu& sheet, bool open) {
  using Shop = AutoPlayErrands::Shop;
  UIShopList* list = sheet.shopTabContent ? sheet.shopTabContent->GetComponent<UIShopList>() : nullptr;
  if (!open) {
    errands_.shop = Shop::Done;
    return false;
  }
  if (!list || sheet.activeTabIndex != UISwitchMenu::SHOP) {
    CloseCitySheet(Shop::Done);
    return true;
  }
  // A dialog other than the purchase's (full price, not enough gold or gems) is closed: the
  // driver buys nothing it cannot pay.
  for (engine::Component* dialog : {static_cast<engine::Component*>(list->buyDialog.Get()),
                                    static_cast<engine::Component*>(list->notEnoughGoldDialog.Get()),
                                    static_cast<engine::Component*>(list->notEnoughGemsDialog.Get())})
    if (Shown(dialog)) {
      if (!PressButton(ChildNamed(*dialog, "CloseButton"))) CloseCitySheet(Shop::Done);
      return true;
    }
  // A store offer the shop presents is declined the same way.
  for (engine::SceneObject* offer : {list->starterPackDialog.Get(), list->nextPurchaseBonusDialog.Get()})
    if (offer && offer->activeInHierarchy()) {
      if (!PressButton(ChildNamed(offer->transform(), "CloseButton"))) CloseCitySheet(Shop::Done);
      return true;
    }
  if (UIBuyDiscountDialog* discount = list->buyDiscountDialog.Get(); Shown(discount)) {
    // The slider stays at no discount: the full price in gold.
    engine::ui::Button* buy = discount->buyButton.Get();
    if (!(buy && buy->interactable && PressButton(&buy->sceneObject())) &&
        !PressButton(ChildNamed(*discount, "CloseButton")))
      CloseCitySheet(Shop::Done);
    return true;
  }
  // A full bag takes nothing bought: the shop says so, and the driver leaves it at that.
  UIItemShopSlot* row = hero.equipment->HasEmptyInventorySlot() ? PotionToBuy(*list, *hero.equipment) : nullptr;
  if (!row) {
    CloseCitySheet(Shop::Done);
    return true;
  }
  const UIItemDescription* description = list->itemDescription.Get();
  engine::ui::Button* buy = list->buyButton.Get();
  const bool described = description && description->selectedItem == row->item;
  if (!PressButton(described ? (buy ? &buy->sceneObject() : nullptr) : &row->sceneObject())) CloseCitySheet(Shop::Done);
  return true;
}

}  // namespace game
