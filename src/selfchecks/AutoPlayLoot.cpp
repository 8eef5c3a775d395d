// The driver puts on loot as a player would: it opens the sheet with the inventory key, and on
// the loot tab walks the focus with the UI's direction actions and presses submit: onto the row of
// a piece it wants, select it, right to equip, submit (a worn piece it replaces goes into the
// inventory). A better piece the inventory holds (a potion bought in the city, a piece carried
// since) is put on from the inventory tab (the next tab after the loot): the focus on its slot and
// submit choose it, and submit on the description's equip button puts it on, the worn piece going
// back into that slot. The rest waits in the loot, and the inventory key closes the sheet. It never
// calls the game's equip code.
#include <algorithm>
#include <cmath>
#include <memory>
#include <typeinfo>
#include <utility>
#include <vector>

#include "characters/PlayerCharacter.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "items/CustomEquipment.h"
#include "items/CustomPotion.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "session/GameManager.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/inventory/UILootList.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

namespace {

// Frames between two UI presses: the focus and the sheet settle in between.
constexpr int kFramesBetweenUiPresses = 3;
// UI presses one opening of the sheet may take before the driver closes it (a screen that does
// not answer, an inventory without room).
constexpr int kUiPressLimit = 80;
// Frames the driver stands waiting for the hero to be idle before it gives an opening up.
constexpr int kIdleWaitFrames = 120;

using EquipmentPtr = std::shared_ptr<CustomEquipment>;

// What an item is, by its dynamic type. Every object of a type gives the same answer to each cast
// below, and the gear test asks them of every carried and looted item each frame: a look-up of
// the type stands in for a walk of its class tree per cast.
struct ItemKind {
  bool equipment, potion, weapon, armor;
};

ItemKind KindOf(const CustomItem& item) {
  thread_local std::vector<std::pair<const std::type_info*, ItemKind>> known;
  const std::type_info& type = typeid(item);
  // The same record first (names are compared only when the records differ).
  for (const auto& [seen, kind] : known)
    if (seen == &type) return kind;
  for (const auto& [seen, kind] : known)
    if (*seen == type) {
      const ItemKind same = kind;
      known.emplace_back(&type, same);
      return same;
    }
  const ItemKind kind{dynamic_cast<const CustomEquipment*>(&item) != nullptr,
                      dynamic_cast<const CustomPotion*>(&item) != nullptr,
                      dynamic_cast<const CustomWeapon*>(&item) != nullptr,
                      dynamic_cast<const CustomArmor*>(&item) != nullptr};
  known.emplace_back(&type, kind);
  return kind;
}

const CustomEquipment* AsEquipment(const CustomItem* item) {
  return item && KindOf(*item).equipment ? static_cast<const CustomEquipment*>(item) : nullptr;
}

const CustomWeapon* AsWeapon(const CustomEquipment* item) {
  return item && KindOf(*item).weapon ? static_cast<const CustomWeapon*>(item) : nullptr;
}

std::int32_t MainAttributeBonus(const CustomEquipment& item, CharacterClass cls) {
  if (cls == CharacterClass::RANGER) return item.dexterityBonus;
  if (cls == CharacterClass::MAGE) return item.intelligenceBonus;
  return item.strengthBonus;
}

// The most the usable pieces of the slot type in the inventory are worth (-1 for none).
std::int64_t BestCarried(const PlayerEquipment& gear, CustomSlotType slot, CharacterClass cls) {
  std::int64_t best = -1;
  for (const ItemPtr& item : gear.inventoryItems)
    if (const CustomEquipment* piece = AsEquipment(item.get()); piece && piece->slotType == slot && piece->CanUse())
      best = std::max(best, AutoPlayGearWorth(*piece, cls));
  return best;
}

// What the hero wears, piece by piece.
std::vector<const void*> WornPieces(const std::vector<EquipmentPtr>& worn) {
  std::vector<const void*> pieces;
  pieces.reserve(worn.size());
  for (const EquipmentPtr& piece : worn) pieces.push_back(piece.get());
  return pieces;
}

// The hero wears no weapon and the loot holds one it can use.
bool UnarmedWithAWeaponFound(const PlayerCharacter& hero) {
  const PlayerEquipment* gear = hero.equipment.Get();
  if (!gear || !gear->HasNoWeapon()) return false;
  for (const ItemPtr& item : gear->lootedItems)
    if (const CustomEquipment* piece = AsEquipment(item.get()); piece && piece->CanUse() &&
        (piece->slotType == CustomSlotType::MAIN_WEAPON || piece->slotType == CustomSlotType::RANGED_WEAPON))
      return true;
  return false;
}

}  // namespace

std::int64_t AutoPlayGearWorth(const CustomEquipment& item, CharacterClass cls) {
  const ItemKind kind = KindOf(item);
  if (kind.potion) return static_cast<const CustomPotion&>(item).healAmount;
  std::int64_t worth = 0;
  if (kind.weapon) {
    const auto& weapon = static_cast<const CustomWeapon&>(item);
    worth += std::llround(weapon.DamagePerSecond() * 10.0) + weapon.TotalAbsorb();
  }
  if (kind.armor) worth += static_cast<const CustomArmor&>(item).TotalArmor();
  worth += 3 * (static_cast<std::int64_t>(MainAttributeBonus(item, cls)) + item.vitalityBonus);
  worth += static_cast<std::int64_t>(item.criticalChanceBonus) + item.dodgeBonus + item.magicResistanceBonus;
  return worth;
}

bool AutoPlayBetterGear(const CustomEquipment& candidate, const std::vector<EquipmentPtr>& worn, CharacterClass cls) {
  if (candidate.slotType == CustomSlotType::BAG || candidate.slotType == CustomSlotType::NONE) return false;
  const CustomEquipment* same = nullptr;
  const CustomEquipment* offHand = nullptr;
  bool twoHandedWorn = false;
  for (const EquipmentPtr& piece : worn) {
    if (!piece || piece.get() == &candidate) continue;
    if (piece->slotType == candidate.slotType) same = piece.get();
    if (piece->slotType == CustomSlotType::OFFHAND) offHand = piece.get();
    if (const CustomWeapon* weapon = AsWeapon(piece.get());
        weapon && weapon->slotType == CustomSlotType::MAIN_WEAPON && weapon->twoHanded)
      twoHandedWorn = true;
  }
  if (candidate.slotType == CustomSlotType::OFFHAND && twoHandedWorn) return false;
  std::int64_t given = same ? AutoPlayGearWorth(*same, cls) : -1;
  if (const CustomWeapon* weapon = AsWeapon(&candidate);
      weapon && weapon->twoHanded && candidate.slotType == CustomSlotType::MAIN_WEAPON && offHand)
    given = std::max<std::int64_t>(given, 0) + AutoPlayGearWorth(*offHand, cls);
  return AutoPlayGearWorth(candidate, cls) > given;
}

AutoPlayWornGear::AutoPlayWornGear(const std::vector<EquipmentPtr>& worn, CharacterClass cls) : worn_(worn), cls_(cls) {
  for (const EquipmentPtr& piece : worn) {
    if (!piece) continue;
    if (const int slot = static_cast<int>(piece->slotType); slot >= 0 && slot < kSlotTypes) last_[slot] = piece.get();
    if (const CustomWeapon* weapon = AsWeapon(piece.get());
        weapon && weapon->slotType == CustomSlotType::MAIN_WEAPON && weapon->twoHanded)
      twoHandedWorn_ = true;
  }
}

std::int64_t AutoPlayWornGear::WorthOf(int slot) const {
  if (!weighed_[slot]) {
    worth_[slot] = last_[slot] ? AutoPlayGearWorth(*last_[slot], cls_) : -1;
    weighed_[slot] = true;
  }
  return worth_[slot];
}

bool AutoPlayWornGear::Better(const CustomEquipment& candidate) const {
  const int slot = static_cast<int>(candidate.slotType);
  // A worn piece held against the others, or a slot type out of the table: weighed piece by piece.
  if (slot < 0 || slot >= kSlotTypes ||
      std::any_of(worn_.begin(), worn_.end(), [&](const EquipmentPtr& p) { return p.get() == &candidate; }))
    return AutoPlayBetterGear(candidate, worn_, cls_);
  if (candidate.slotType == CustomSlotType::BAG || candidate.slotType == CustomSlotType::NONE) return false;
  if (candidate.slotType == CustomSlotType::OFFHAND && twoHandedWorn_) return false;
  std::int64_t given = WorthOf(slot);
  constexpr int kOffHand = static_cast<int>(CustomSlotType::OFFHAND);
  if (const CustomWeapon* weapon = AsWeapon(&candidate);
      weapon && weapon->twoHanded && candidate.slotType == CustomSlotType::MAIN_WEAPON && last_[kOffHand])
    given = std::max<std::int64_t>(given, 0) + WorthOf(kOffHand);
  return AutoPlayGearWorth(candidate, cls_) > given;
}

namespace {

// The first piece of the loot AutoPlayWantedLoot names, or none.
const ItemPtr* WantedLootIn(PlayerEquipment& gear, const AutoPlayWornGear& worn, CharacterClass cls) {
  // The loot tab puts a replaced piece into the inventory, which needs a free slot.
  const bool room = gear.HasEmptyInventorySlot();
  for (const ItemPtr& item : gear.lootedItems) {
    const CustomEquipment* equipment = AsEquipment(item.get());
    if (!equipment || !equipment->CanUse() || !worn.Better(*equipment)) continue;
    if (gear.EquippedItem(equipment->slotType) &&
        (!room || AutoPlayGearWorth(*equipment, cls) <= BestCarried(gear, equipment->slotType, cls)))
      continue;
    return &item;
  }
  return nullptr;
}

// The piece of the inventory worth most of those the hero is better off wearing (the first of
// them when `any` is enough), or none.
const ItemPtr* InventoryUpgradeIn(const PlayerEquipment& gear, const AutoPlayWornGear& worn, CharacterClass cls,
                                  bool any) {
  const ItemPtr* best = nullptr;
  std::int64_t bestWorth = 0;
  for (const ItemPtr& item : gear.inventoryItems) {
    const CustomEquipment* equipment = AsEquipment(item.get());
    if (!equipment || !equipment->CanUse() || !worn.Better(*equipment)) continue;
    if (any) return &item;
    const std::int64_t worth = AutoPlayGearWorth(*equipment, cls);
    if (!best || worth > bestWorth) {
      best = &item;
      bestWorth = worth;
    }
  }
  return best;
}

}  // namespace

std::shared_ptr<CustomEquipment> AutoPlayWantedLoot(PlayerCharacter& hero) {
  PlayerEquipment* gear = hero.equipment.Get();
  if (!gear) return nullptr;
  const auto worn = gear->WornItems();
  const ItemPtr* wanted = WantedLootIn(*gear, AutoPlayWornGear(worn, hero.characterClass), hero.characterClass);
  return wanted ? std::dynamic_pointer_cast<CustomEquipment>(*wanted) : nullptr;
}

std::shared_ptr<CustomEquipment> AutoPlayInventoryUpgrade(PlayerCharacter& hero) {
  PlayerEquipment* gear = hero.equipment.Get();
  if (!gear) return nullptr;
  const auto worn = gear->WornItems();
  const ItemPtr* best =
      InventoryUpgradeIn(*gear, AutoPlayWornGear(worn, hero.characterClass), hero.characterClass, false);
  return best ? std::dynamic_pointer_cast<CustomEquipment>(*best) : nullptr;
}

namespace {

bool GearToPutOn(PlayerEquipment& gear, const std::vector<EquipmentPtr>& worn, CharacterClass cls) {
  const AutoPlayWornGear weighed(worn, cls);
  return WantedLootIn(gear, weighed, cls) || InventoryUpgradeIn(gear, weighed, cls, true);
}

}  // namespace

bool AutoPlayGearToPutOn(PlayerCharacter& hero) {
  PlayerEquipment* gear = hero.equipment.Get();
  return gear && GearToPutOn(*gear, gear->WornItems(), hero.characterClass);
}

void AutoPlayDriver::PressUi(const char* axis, float value) {
  if (axis) {
    AutoTestVirtualActions::SetAxis(axis, value);
    heldAxis_ = axis;
  } else {
    AutoTestVirtualActions::SetButton(PlayerControls::ACTION_UI_SUBMIT, true);
    held_ = PlayerControls::ACTION_UI_SUBMIT;
  }
  lastAction_ = axis ? axis : PlayerControls::ACTION_UI_SUBMIT;
  uiWait_ = kFramesBetweenUiPresses;
}

void AutoPlayDriver::FocusAndSubmit(engine::SceneObject& target) {
  if (engine::ui::EventSystem* events = engine::ui::EventSystem::current()) events->SetSelectedGameObject(&target);
  PressUi(nullptr, 0.0f);
}

bool AutoPlayDriver::TickLoot(PlayerCharacter& hero) {
  if (!heldAxis_.empty()) {
    AutoTestVirtualActions::SetAxis(heldAxis_, 0.0f);
    heldAxis_.clear();
  }
  GuiManager* gui = GuiManager::InstanceIfSet();
  UISwitchMenu* tabs = gui ? gui->characterTabs.Get() : nullptr;
  if (!tabs) return false;
  if (!tabs->IsGuiOverlayShown()) {
    if (uiWait_ > 0) {
      --uiWait_;
      return true;
    }
    // The worn gear, listed once for the frame: nothing below changes it before the sheet opens.
    PlayerEquipment* gear = hero.equipment.Get();
    const std::vector<EquipmentPtr> worn = gear ? gear->WornItems() : std::vector<EquipmentPtr>{};
    // An opening that put something on is no attempt spent: the next piece gets its own.
    if (std::vector<const void*> pieces = WornPieces(worn); pieces != wornAtOpen_) {
      if (!wornAtOpen_.empty() && lootAttempts_ > 0) --lootAttempts_;
      wornAtOpen_ = std::move(pieces);
    }
    if (lootAttempts_ >= kAutoPlayLootAttempts || !hero.isAlive || !hero.spawned || GameManager::IsGamePaused()) return false;
    // In a fight only an unarmed hero opens it, for the weapon it has just found: the open sheet
    // holds the game still, and bare hands lose the fight. (The fight's test first: it is the
    // cheaper, and neither changes anything.)
    if ((hero.inCombat && !UnarmedWithAWeaponFound(hero)) || !gear || !GearToPutOn(*gear, worn, hero.characterClass))
      return false;
    // The sheet opens on a standing hero: the stick is let go first, for a while at most.
    if (!hero.idle || hero.attackStarted || hero.rangedAttackStarted) {
      if (++lootWaits_ > kIdleWaitFrames) {
        lootWaits_ = 0;
        ++lootAttempts_;
        return false;
      }
      Steer(hero, {}, 0.0f);
      return true;
    }
    lootWaits_ = 0;
    ++lootAttempts_;
    uiPresses_ = 0;
    Steer(hero, {}, 0.0f);
    Tap(PlayerControls::ACTION_OPEN_INVENTORY);
    uiWait_ = kFramesBetweenUiPresses;
    return true;
  }
  if (uiWait_ > 0) {
    --uiWait_;
    return true;
  }
  if (!tabs->IsCharacterSheetShown() || tabs->IsClosing()) return true;
  ++uiPresses_;
  const auto wanted = AutoPlayWantedLoot(hero);
  if (uiPresses_ <= kUiPressLimit) {
    if (wanted && tabs->activeTabIndex == UISwitchMenu::LOOT && WorkLootTab(*tabs, wanted)) return true;
    if (const auto upgrade = wanted ? nullptr : AutoPlayInventoryUpgrade(hero)) {
      if (tabs->activeTabIndex == UISwitchMenu::LOOT) {
        Tap(PlayerControls::ACTION_UI_NEXT_TAB);
        uiWait_ = kFramesBetweenUiPresses;
        return true;
      }
      if (tabs->activeTabIndex == UISwitchMenu::INVENTORY && WorkInventoryTab(*tabs, upgrade)) return true;
    }
  }
  // Done, stuck or on another tab: the inventory key closes the sheet (what stays in the loot
  // waits there; its gold and gems are banked on the way out).
  Tap(PlayerControls::ACTION_OPEN_INVENTORY);
  uiWait_ = kFramesBetweenUiPresses;
  return true;
}

bool AutoPlayDriver::WorkLootTab(UISwitchMenu& tabs, const std::shared_ptr<CustomEquipment>& wanted) {
  UILootList* list = tabs.lootTabContent ? tabs.lootTabContent->GetComponent<UILootList>() : nullptr;
  engine::ui::EventSystem* events = engine::ui::EventSystem::current();
  if (!list || !events) return false;
  const engine::SceneObject* focused = events->currentSelectedGameObject();
  const UIItemDescription* description = list->itemDescription.Get();
  if (description && description->equipButton && focused == &description->equipButton->sceneObject()) {
    if (description->selectedItem == wanted) PressUi(nullptr, 0.0f);
    else PressUi(PlayerControls::ACTION_UI_HORIZONTAL, -1.0f);
    return true;
  }
  int target = -1, at = -1;
  const auto& rows = list->Rows();
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const UIItemLootSlot* row = rows[static_cast<std::size_t>(i)].Get();
    if (!row) continue;
    if (row->item == wanted) target = i;
    if (focused && focused->transform().parent() == &row->transform()) at = i;
  }
  if (target < 0) return false;
  if (at < 0 || at > target)
    PressUi(PlayerControls::ACTION_UI_VERTICAL, 1.0f);
  else if (at < target)
    PressUi(PlayerControls::ACTION_UI_VERTICAL, -1.0f);
  else if (description && description->selectedItem != wanted)
    PressUi(nullptr, 0.0f);
  else
    PressUi(PlayerControls::ACTION_UI_HORIZONTAL, 1.0f);
  return true;
}

bool AutoPlayDriver::WorkInventoryTab(UISwitchMenu& tabs, const std::shared_ptr<CustomEquipment>& upgrade) {
  UIInventoryWindow* window = tabs.inventoryTabContent ? tabs.inventoryTabContent->GetComponent<UIInventoryWindow>() : nullptr;
  const UIItemDescription* description = window ? window->Description() : nullptr;
  auto* slot = window ? dynamic_cast<UIInventorySlot*>(window->GetSelectedItemSlot(upgrade.get())) : nullptr;
  // A piece in a bag position not shown is left where it is.
  if (!description || !slot || !slot->sceneObject().activeInHierarchy()) return false;
  engine::ui::Button* equip = description->equipButton.Get();
  if (description->selectedItem != upgrade || !equip || !equip->sceneObject().activeInHierarchy())
    FocusAndSubmit(slot->sceneObject());
  else
    FocusAndSubmit(equip->sceneObject());
  return true;
}

}  // namespace game
