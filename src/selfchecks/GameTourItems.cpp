// The tour's steps on the hero's items, in the city after the tutorial: the enchant scroll of the
// tutorial's last chest taken from the loot and dragged with the virtual pointer onto the worn
// weapon, and a bag position unlocked for gems and chosen on the inventory tab.
#include <memory>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "foundation/CustomTextUtils.h"
#include "foundation/CustomUtils.h"
#include "items/CustomEquipment.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "selfchecks/GameTourSteps.h"
#include "stats/RPGConst.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "ui/screens/inventory/UIItemDescription.h"

namespace game::tour {

namespace {

const std::string kInventory = "CharacterSheet/InventoryTabContent";
const std::string kLoot = "CharacterSheet/LootTabContent";

UIInventoryWindow* InventoryWindow(TourDriver& d) {
  engine::SceneObject* page = d.Find(kInventory);
  return page ? page->GetComponent<UIInventoryWindow>() : nullptr;
}

// The middle of a slot on the screen, where a finger or the mouse takes it.
engine::Vec2 Centre(const UISlotBase& slot) {
  const auto* rect = slot.sceneObject().GetComponent<engine::ui::RectTransform>();
  return rect ? engine::ui::RectTransformUtility::ScreenPointOf(*rect, engine::ui::RectTransformUtility::CanvasPoint(*rect))
              : engine::Vec2{};
}

// The virtual pointer pressed at `from`, moved over two frames to `to` and let go there.
void PointerDrag(TourDriver& d, engine::Vec2 from, engine::Vec2 to) {
  AutoTestVirtualActions::SetPointerPosition(from);
  AutoTestVirtualActions::SetPointerButton(0, true);
  d.Frame();
  AutoTestVirtualActions::SetPointerPosition((from + to) * 0.5f);
  d.Frame();
  AutoTestVirtualActions::SetPointerPosition(to);
  d.Frame();
  AutoTestVirtualActions::SetPointerButton(0, false);
  d.Frame();
}

// A tap of the virtual pointer at `at`, then the frames past the double-tap interval.
void PointerTap(TourDriver& d, engine::Vec2 at) {
  AutoTestVirtualActions::SetPointerPosition(at);
  AutoTestVirtualActions::SetPointerButton(0, true);
  d.Frame();
  AutoTestVirtualActions::SetPointerButton(0, false);
  d.Until([n = 0]() mutable { return ++n > 40; });
}

PlayerEquipment* Gear() {
  PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  return hero ? hero->equipment.Get() : nullptr;
}

std::shared_ptr<CustomEnchantScroll> CarriedScroll(const PlayerEquipment& gear) {
  for (const auto& item : gear.inventoryItems)
    if (auto scroll = std::dynamic_pointer_cast<CustomEnchantScroll>(item)) return scroll;
  return nullptr;
}

// A shown text as one plain line for the log: without its rich-text tags and line breaks.
std::string Plain(const std::string& text) {
  std::string plain;
  bool inTag = false;
  for (char c : text) {
    if (c == '<') inTag = true;
    else if (c == '>') inTag = false;
    else if (!inTag) plain += c == '\n' ? ' ' : c;
  }
  while (!plain.empty() && plain.back() == ' ') plain.pop_back();
  return plain;
}

}  // namespace

TourOutcome EnchantByDragging(TourDriver& d) {
  PlayerEquipment* gear = Gear();
  if (!gear) return std::string("the city holds no hero");
  // The inventory key opens the sheet on the loot while the loot holds something: Take all puts it
  // into the inventory, which the sheet then shows.
  for (int tries = 0; tries < 60 && !d.Shown(kInventory) && !d.Shown(kLoot + "/TakeAll"); ++tries) {
    d.PressAction(PlayerControls::ACTION_OPEN_INVENTORY);
    d.Until([&d, n = 0]() mutable { return d.Shown(kInventory) || d.Shown(kLoot + "/TakeAll") || ++n > 10; });
  }
  if (d.Shown(kLoot + "/TakeAll")) {
    d.Press(kLoot + "/TakeAll");
    if (!d.Until([&d] { return d.Shown(kInventory); })) return d.RanOut("the inventory after the loot's Take all");
  }
  UIInventoryWindow* window = InventoryWindow(d);
  if (!window) return d.RanOut("the inventory tab");
  const std::shared_ptr<CustomEnchantScroll> scroll = CarriedScroll(*gear);
  if (!scroll) return std::string("the hero carries no enchant scroll after the tutorial");
  CustomEquipment* weapon = nullptr;
  for (CustomSlotType slot : {CustomSlotType::MAIN_WEAPON, CustomSlotType::RANGED_WEAPON})
    if (CustomEquipment* worn = gear->EquippedItem(slot); worn && scroll->CanEnchant(worn)) {
      weapon = worn;
      break;
    }
  if (!weapon) return std::string("the hero wears no weapon the scroll can enchant");
  d.Until([n = 0]() mutable { return ++n > 10; });  // the page laid out
  UISlotBase* from = window->GetSelectedItemSlot(scroll.get());
  UISlotBase* onto = window->GetSelectedItemSlot(weapon);
  if (!from || !onto) return std::string("the inventory shows the scroll or the weapon in no slot");
  const std::string before = CustomTextUtils::TrimNewLine(weapon->Description());
  PointerDrag(d, Centre(*from), Centre(*onto));
  const std::string dialog = kInventory + "/EnchantDialog";
  if (!d.Until([&d, &dialog] { return d.Shown(dialog + "/EnchantButton"); }))
    return d.RanOut("the enchant dialog after the scroll dragged onto " + weapon->ItemName());
  d.Press(dialog + "/EnchantButton");
  if (!d.Until([&d, &dialog, weapon] { return !d.Shown(dialog) && weapon->enchantItem; }))
    return d.RanOut("the weapon enchanted");
  if (weapon->enchantItem != scroll) return std::string("the weapon carries another scroll than the one dragged");
  if (CarriedScroll(*gear)) return std::string("the scroll stayed in the inventory");
  // The description shows the enchanted weapon, its text with the scroll's bonus.
  const std::string shown = d.ShownText(kInventory + "/Description/Text");
  if (shown == before || shown != CustomTextUtils::TrimNewLine(weapon->Description()))
    return "the weapon's text does not show its enchantment: \"" + shown + "\"";
  CustomUtils::LogImportantProgramPhase("Tour: the enchant scroll dragged onto " + Plain(weapon->ItemName()) +
                                        " enchanted it: " + Plain(scroll->ItemEffects()));
  return std::nullopt;
}

TourOutcome BagChoice(TourDriver& d) {
  UIInventoryWindow* window = InventoryWindow(d);
  PlayerEquipment* gear = Gear();
  if (!window || !gear) return std::string("the inventory tab is not open");
  UIBagSlot* bag = window->bagSlot1.Get();
  if (!bag) return std::string("the inventory shows no second bag position");
  const std::string unlock = kInventory + "/UnlockDialog";
  if (bag->IsLocked()) {
    // A touch on the locked position asks its price in gems; Buy pays it.
    PointerTap(d, Centre(*bag));
    if (!d.Shown(unlock + "/BuyButton")) return std::string("a touch on the locked bag position showed no price");
    const std::int64_t gems = InAppPurchaseManager::GetCurrentGemCount();
    const std::int32_t price = RPGConst::GetUnlockBagCost(bag->slotId);
    engine::Log::Info("Tour: the bag position's price: " + d.ShownText(unlock + "/Text") + " " + d.ShownText(unlock + "/Price"));
    d.Press(unlock + "/BuyButton");
    if (gems < price) {
      // Too few gems: the notice of gems short instead, closed again; nothing is unlocked.
      const std::string notice = kInventory + "/NotEnoughGemsDialog";
      if (!d.Until([&d, &notice] { return d.Shown(notice + "/CloseButton"); })) return d.RanOut("the notice of gems short");
      d.Press(notice + "/CloseButton");
      if (!d.Until([&d, &notice] { return !d.Shown(notice); })) return d.RanOut("the notice closed");
      if (!bag->IsLocked() || InAppPurchaseManager::GetCurrentGemCount() != gems)
        return std::string("a bag position was unlocked without its gems");
      CustomUtils::LogImportantProgramPhase("Tour: " + std::to_string(gems) + " gems do not pay the bag position's " +
                                            std::to_string(price) + ", the notice of gems short shows");
      return std::nullopt;
    }
    if (!d.Until([&d, &unlock] { return !d.Shown(unlock); })) return d.RanOut("the bag position unlocked");
    if (bag->IsLocked() || InAppPurchaseManager::GetCurrentGemCount() != gems - price)
      return std::string("the bag position was not unlocked for its gems");
  }
  if (!gear->bag1) return std::string("the unlocked bag position holds no bag");
  // The bag chosen: its panel shows in the first bag's place; the first bag chosen again.
  PointerTap(d, Centre(*bag));
  if (!d.Shown(kInventory + "/Panel 1") || d.Shown(kInventory + "/Panel 0"))
    return std::string("a touch on the second bag did not show its panel");
  const std::string count = d.ShownText(kInventory + "/Bag 1/Count");
  if (UIBagSlot* first = window->bagInventory.Get()) PointerTap(d, Centre(*first));
  if (!d.Shown(kInventory + "/Panel 0") || d.Shown(kInventory + "/Panel 1"))
    return std::string("a touch on the first bag did not show its panel again");
  CustomUtils::LogImportantProgramPhase("Tour: the second bag chosen, its panel shown (" + count + " slots used), then the first again");
  return std::nullopt;
}

TourOutcome CityAfterTheInventory(TourDriver& d) {
  return CloseSheet(d, PlayerControls::ACTION_OPEN_INVENTORY, "the character sheet after the items");
}

}  // namespace game::tour
