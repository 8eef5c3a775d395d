/*
 * Builds the inventory's scene objects in code, wires their buttons and places them on the page.
 * AddInventoryWindow creates the window component first, because the Add functions store what they
 * make in its fields, and runs LayOut last, because that walks the registered slots and panels and
 * finds the dialogs by object name. The click handlers hold an engine::Ref and test it before use,
 * so a click whose target is gone does nothing. AddPriceDialog and AddNotEnoughGemsDialog lay
 * themselves out and work on any page given to them.
 */
#include "ui/screens/inventory/InventoryWindowLayout.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "ui/screens/inventory/UIInventorySlot.h"
#include "ui/screens/inventory/UIItemDescription.h"
#include "ui/screens/inventory/UIItemDialogs.h"

namespace game {

namespace {

using layout::Child;

// A dialog over the middle of a sheet's page (1280 x 768).
constexpr layout::Box kDialogBox{240, 134, 800, 500};

// The gamepad focus border over a slot, hidden until the slot has the focus.
void AddNavigationBorder(UISlotBase& slot) {
  // The border lies over its slot, so it is taken out of raycasts to let touches reach the slot.
  engine::ui::Image& border = Child(slot.sceneObject(), "NavigationBorder").AddComponent<engine::ui::Image>();
  border.raycastTarget = false;
  border.SetEnabled(false);
  slot.navigationBorder = &border;
}

// The item's name and its text (its stats, bonuses and enchantment) on a description panel.
void AddItemTexts(UIItemDescription& description) {
  // LayOut finds these children again by the names "Name" and "Text", so a rename has to be made
  // in both places.
  description.selectedItemName = &layout::ChildWith<engine::ui::Text>(description.sceneObject(), "Name");
  description.selectedItemDescription = &layout::ChildWith<engine::ui::Text>(description.sceneObject(), "Text");
}

void AddDescription(UIInventoryWindow& window, engine::SceneObject& root) {
  engine::SceneObject& o = Child(root, "Description");
  UIItemDescription& description = o.AddComponent<UIItemDescription>();
  description.inventoryWindow = &window;
  AddItemTexts(description);
  // Made apart from the other buttons because it carries a text child of its own, "Value".
  engine::SceneObject& sell = Child(o, "Sell");
  description.sellButton = &sell.AddComponent<engine::ui::Button>();
  Child(sell, "Value").AddComponent<engine::ui::Text>();
  // Pairs the address of a description field with an object name, so one loop can create a button
  // and store it in its field.
  const std::pair<engine::Ref<engine::ui::Button>*, const char*> buttons[] = {
      {&description.equipButton, "Equip"}, {&description.unequipButton, "Unequip"}, {&description.takeButton, "Take"}};
  for (const auto& [button, name] : buttons) *button = &Child(o, name).AddComponent<engine::ui::Button>();
  window.itemDescriptionPanel = &description;
  // The scene's wiring of the buttons: the window acts on the item the description shows.
  const engine::Ref<UIInventoryWindow> self(&window);
  // The Get calls read the fields at this moment, so the table has to come after the loop that
  // fills them.
  const std::pair<engine::ui::Button*, void (UIInventoryWindow::*)()> actions[] = {
      {description.equipButton.Get(), &UIInventoryWindow::EquipSelectedItemByButton},
      {description.unequipButton.Get(), &UIInventoryWindow::UnequipSelectedItemByButton},
      {description.sellButton.Get(), &UIInventoryWindow::SellSelectedItem}};
  // The init-capture `action = action` copies the member pointer into the lambda, since C++17 does
  // not let a lambda capture a structured binding directly.
  for (const auto& [button, action] : actions)
    button->onClick.Add([self, action = action] {
      if (UIInventoryWindow* w = self.Get()) (w->*action)();
    });
}

void AddEquipment(UIInventoryWindow& window, engine::SceneObject& root) {
  using S = CustomSlotType;
  UIEquipmentPanel& equipment = Child(root, "Equipment").AddComponent<UIEquipmentPanel>();
  equipment.parentWindow = &window;
  window.equipmentPanel = &equipment;
  // The order here is the order on the page, as LayGrid fills two columns row by row from `slots`.
  // The off hand, at index 5, lands in column 1 of row 2, so moving a line moves the slot on
  // screen.
  const std::pair<engine::Ref<UIEquipmentSlot> UIEquipmentPanel::*, S> kinds[] = {
      {&UIEquipmentPanel::rangedWeapon, S::RANGED_WEAPON}, {&UIEquipmentPanel::helmet, S::HELMET},
      {&UIEquipmentPanel::amulet, S::AMULET},              {&UIEquipmentPanel::mainWeapon, S::MAIN_WEAPON},
      {&UIEquipmentPanel::armor, S::ARMOR},                {&UIEquipmentPanel::offHand, S::OFFHAND},
      {&UIEquipmentPanel::gloves, S::GLOVES},              {&UIEquipmentPanel::boots, S::BOOTS},
      {&UIEquipmentPanel::belt, S::BELT},                  {&UIEquipmentPanel::ring, S::RING},
      {&UIEquipmentPanel::potion, S::POTION},              {&UIEquipmentPanel::shoulders, S::SHOULDERS}};
  for (const auto& kind : kinds) {
    // The object's name carries the number of its slot type, so renumbering CustomSlotType renames
    // these objects.
    const std::string name = "Equip " + std::to_string(static_cast<int>(kind.second));
    UIEquipmentSlot& slot = Child(equipment.sceneObject(), name).AddComponent<UIEquipmentSlot>();
    slot.equipType = kind.second;
    slot.m_InventoryPanel = &window;
    engine::SceneObject& icon = Child(slot.sceneObject(), "EquipIcon");
    icon.AddComponent<engine::ui::Image>();
    slot.equipBackgroundIcon = &icon;
    AddNavigationBorder(slot);
    // Registered twice: in the field for its kind, for direct access, and in `slots`, which LayOut
    // walks.
    equipment.*kind.first = &slot;
    equipment.slots.emplace_back(&slot);
  }
}

void AddBags(UIInventoryWindow& window, engine::SceneObject& root) {
  // Both arrays are indexed by bag position and must stay in step, so that a bag slot and the
  // panel made in the same pass belong together.
  engine::Ref<UIBagSlot> UIInventoryWindow::*bagFields[] = {&UIInventoryWindow::bagInventory, &UIInventoryWindow::bagSlot1,
                                                            &UIInventoryWindow::bagSlot2, &UIInventoryWindow::bagSlot3};
  engine::Ref<UIInventoryPanel> UIInventoryWindow::*panelFields[] = {
      &UIInventoryWindow::inventoryPanel, &UIInventoryWindow::bagInventoryPanel1, &UIInventoryWindow::bagInventoryPanel2,
      &UIInventoryWindow::bagInventoryPanel3};
  for (int position = 0; position < 4; ++position) {
    UIBagSlot& bag = Child(root, "Bag " + std::to_string(position)).AddComponent<UIBagSlot>();
    // UIBagSlot indexes the hero's bags and the free slot counts with this id, so it has to stay
    // within 0 to 3.
    bag.slotId = position;
    bag.m_InventoryPanel = &window;
    bag.slotCount = &Child(bag.sceneObject(), "Count").AddComponent<engine::ui::Text>();
    bag.lockedObject = &Child(bag.sceneObject(), "Lock");
    bag.lockedObject->AddComponent<engine::ui::Image>();
    bag.equipBackgroundIcon = &Child(bag.sceneObject(), "EquipIcon");
    bag.equipBackgroundIcon->AddComponent<engine::ui::Image>();
    AddNavigationBorder(bag);
    window.*bagFields[position] = &bag;
    UIInventoryPanel& panel = Child(root, "Panel " + std::to_string(position)).AddComponent<UIInventoryPanel>();
    panel.bagSlotIndex = position;
    panel.parentWindow = &window;
    for (int i = 0; i < UIInventoryPanel::INVENTORY_SLOT_COUNT; ++i) {
      // Slot ids run on through all four panels: with 20 slots each, slot 3 of position 2 is 2 *
      // 20 + 3 = 43. UIBagSlot hands this id to the equipment as the item's place, so it must be
      // unique across the bags.
      const int id = position * UIInventoryPanel::INVENTORY_SLOT_COUNT + i;
      UIInventorySlot& slot = Child(panel.sceneObject(), "Slot " + std::to_string(id)).AddComponent<UIInventorySlot>();
      slot.slotId = id;
      slot.m_InventoryPanel = &window;
      AddNavigationBorder(slot);
      if (id == 0) window.firstInventorySlot = &slot;
      panel.slots.emplace_back(&slot);
    }
    window.*panelFields[position] = &panel;
  }
  // A locked position's price, confirmed by its buy button (the dialog had no buttons, so no
  // player could unlock a bag position for gems), and the notice of gems short.
  UIBuyDescriptionDialog& unlock = AddPriceDialog(root, "UnlockDialog", [self = engine::Ref<UIInventoryWindow>(&window)] {
    if (UIInventoryWindow* w = self.Get()) w->DialogBuyUnlock();
  });
  window.unlockDialogText = &layout::ChildWith<engine::ui::Text>(unlock.sceneObject(), "Text");
  // AddPriceDialog has already laid the dialog out with the price alone. It is done again now that
  // "Text" exists, so that both lines get their place.
  layout::Dialog(unlock.sceneObject(), kDialogBox, {"Text", "Price"}, {"BuyButton"});
  window.buyUnlockDialog = &unlock;
  window.notEnoughGemsDialog = &AddNotEnoughGemsDialog(root, "NotEnoughGemsDialog");
}

// The enchant and disenchant dialogs over the window: the target item's description, the added
// and removed scrolls' descriptions beside it, the one- and two-scroll backgrounds and the
// confirm and close buttons; and the three bag choices (a bag, an enchant scroll or a disenchant
// scroll dropped on a held bag), each with its confirm button.
void AddItemDialogs(UIInventoryWindow& window, engine::SceneObject& root) {
  const engine::Ref<UIInventoryWindow> self(&window);
  // Takes the base class, so the enchant dialogs and the bag choices can share it. The handler
  // keeps its own Ref rather than the `base` reference, which would dangle if the dialog were
  // destroyed.
  const auto closeButton = [](engine::SceneObject& dialog, UIDialogBase& base) {
    const engine::Ref<UIDialogBase> d(&base);
    Child(dialog, "CloseButton").AddComponent<engine::ui::Button>().onClick.Add([d] {
      if (UIDialogBase* b = d.Get()) b->Hide();
    });
  };
  // The flag picks the object's name, the dialog's mode and the action of its button, so one loop
  // body builds both dialogs.
  const std::pair<engine::Ref<UIEnchantDialog>*, bool> enchants[] = {{&window.enchantDialog, false},
                                                                     {&window.disenchantDialog, true}};
  for (const auto& [field, disenchant] : enchants) {
    engine::SceneObject& o = Child(root, disenchant ? "DisenchantDialog" : "EnchantDialog");
    // Switched off before the component is added, so the dialog does not show while its fields are
    // still being filled.
    o.SetActive(false);
    UIEnchantDialog& dialog = o.AddComponent<UIEnchantDialog>();
    dialog.disenchantDialog = disenchant;
    dialog.inventoryPanel = &window;
    dialog.singleBackground = &Child(o, "SingleBackground");
    dialog.dualBackground = &Child(o, "DualBackground");
    const std::pair<engine::Ref<UIItemDescription>*, const char*> descriptions[] = {
        {&dialog.itemDescription, "Target"},
        {&dialog.itemDescriptionAddedCenter, "AddedCenter"},
        {&dialog.itemDescriptionAddedLeft, "AddedLeft"},
        {&dialog.itemDescriptionRemovedRight, "RemovedRight"}};
    for (const auto& [description, name] : descriptions) {
      *description = &Child(o, name).AddComponent<UIItemDescription>();
      // The first star reaches the dialog's Ref field, the second the description it was just
      // given.
      AddItemTexts(**description);
    }
    const engine::Ref<UIEnchantDialog> d(&dialog);
    dialog.enchantButton = &Child(o, "EnchantButton").AddComponent<engine::ui::Button>();
    dialog.enchantButton->onClick.Add([d, disenchant = disenchant] {
      if (UIEnchantDialog* e = d.Get()) disenchant ? e->DisenchantSelectedItem() : e->EnchantSelectedItem();
    });
    closeButton(o, dialog);
    *field = &dialog;
  }
  // One row per bag choice: the window field to fill, the object's name, which LayOut looks up
  // again, and the action of the confirm button.
  struct Insert {
    engine::Ref<UIEquipInsertDialog> UIInventoryWindow::*field;
    const char* name;
    void (UIEquipInsertDialog::*confirm)();
  };
  const Insert inserts[] = {{&UIInventoryWindow::equipInsertBagDialog, "EquipInsertBagDialog", &UIEquipInsertDialog::EquipItem},
                            {&UIInventoryWindow::enchantInsertBagDialog, "EnchantInsertBagDialog", &UIEquipInsertDialog::EnchantItem},
                            {&UIInventoryWindow::disenchantInsertBagDialog, "DisenchantInsertBagDialog",
                             &UIEquipInsertDialog::DisenchantItem}};
  for (const Insert& insert : inserts) {
    engine::SceneObject& o = Child(root, insert.name);
    o.SetActive(false);
    UIEquipInsertDialog& dialog = o.AddComponent<UIEquipInsertDialog>();
    dialog.inventoryPanel = &window;
    const engine::Ref<UIEquipInsertDialog> d(&dialog);
    Child(o, "ConfirmButton").AddComponent<engine::ui::Button>().onClick.Add([d, confirm = insert.confirm] {
      if (UIEquipInsertDialog* e = d.Get()) (e->*confirm)();
    });
    // The second button's action follows from the first: the row confirming with EquipItem gets
    // InsertItem, while EnchantItem and DisenchantItem both get InsertScroll. A new row with
    // another confirm action would get InsertScroll too.
    const auto insertInstead = insert.confirm == &UIEquipInsertDialog::EquipItem ? &UIEquipInsertDialog::InsertItem
                                                                                  : &UIEquipInsertDialog::InsertScroll;
    Child(o, "InsertButton").AddComponent<engine::ui::Button>().onClick.Add([d, insertInstead] {
      if (UIEquipInsertDialog* e = d.Get()) (e->*insertInstead)();
    });
    closeButton(o, dialog);
    window.*insert.field = &dialog;
  }
}

// Where the slots lie on the page, in canvas units from its centre (a rectangle's position is
// from its parent's centre): the worn slots in two columns on the left, the shown bag's 20 slots
// in five columns on the right under the row of bag positions. Touches and drags find their slot
// by these rectangles.
constexpr engine::Vec2 kPageSize{1280.0f, 768.0f};
// The pitch is measured from centre to centre, so neighbouring slots lie 72 - 64 = 8 units apart.
constexpr float kSlotSize = 64.0f, kSlotPitch = 72.0f;
constexpr engine::Vec2 kEquipmentCentre{-380.0f, 16.0f}, kPanelCentre{260.0f, 16.0f}, kBagSlotsCentre{260.0f, 256.0f};

// Reuses the object's RectTransform if it has one, so calling it again moves and resizes the
// object without adding a second.
engine::ui::RectTransform& Rect(engine::SceneObject& object, engine::Vec2 centre, engine::Vec2 size) {
  engine::ui::RectTransform* rect = object.GetComponent<engine::ui::RectTransform>();
  if (!rect) rect = &object.AddComponent<engine::ui::RectTransform>();
  rect->SetSize(size);
  rect->SetAnchoredPosition(centre);
  return *rect;
}

// The slots of a grid of `columns`, row by row from the top, around the container's centre.
void LayGrid(engine::SceneObject& container, engine::Vec2 centre, const std::vector<engine::SceneObject*>& slots,
             int columns) {
  // Division rounded up: 12 slots in 2 columns give 6 rows and 20 in 5 give 4, while 21 would give
  // 5. `columns` must be above zero; an empty list gives 0 rows and a container without height.
  const int rows = (static_cast<int>(slots.size()) + columns - 1) / columns;
  Rect(container, centre, {kSlotPitch * static_cast<float>(columns), kSlotPitch * static_cast<float>(rows)});
  for (std::size_t i = 0; i < slots.size(); ++i) {
    // Counted from the grid's middle, with y growing upwards. Among 20 slots in 5 columns, slot 0
    // lies at (-2 * 72, 1.5 * 72) = (-144, 108), and slot 7, in column 2 of row 1, at (0, 36).
    const int column = static_cast<int>(i) % columns, row = static_cast<int>(i) / columns;
    const engine::Vec2 at{(static_cast<float>(column) - static_cast<float>(columns - 1) * 0.5f) * kSlotPitch,
                          (static_cast<float>(rows - 1) * 0.5f - static_cast<float>(row)) * kSlotPitch};
    Rect(*slots[i], at, {kSlotSize, kSlotSize});
  }
}

void LayOut(UIInventoryWindow& window, engine::SceneObject& page) {
  // A page that already has a rectangle keeps it; otherwise it gets the full size, centred at
  // (640, 384).
  if (!page.GetComponent<engine::ui::RectTransform>()) Rect(page, kPageSize * 0.5f, kPageSize);
  std::vector<engine::SceneObject*> worn;
  for (const engine::Ref<UIEquipmentSlot>& slot : window.equipmentPanel->slots) worn.push_back(&slot->sceneObject());
  LayGrid(window.equipmentPanel->sceneObject(), kEquipmentCentre, worn, 2);
  // The four bag positions in a row above the panel (children of the page itself).
  float x = kBagSlotsCentre.x - 1.5f * kSlotPitch;
  // Starting one and a half pitches left of the centre puts the middle of four slots on it: x runs
  // 152, 224, 296, 368 around 260.
  for (UIBagSlot* bag : window.BagSlots()) {
    Rect(bag->sceneObject(), {x, kBagSlotsCentre.y}, {kSlotSize, kSlotSize});
    x += kSlotPitch;
  }
  // The panels all get the same centre and so cover one another; which bag is seen depends on
  // which panel is active.
  for (UIInventoryPanel* panel : window.Panels()) {
    std::vector<engine::SceneObject*> slots;
    for (const engine::Ref<UIInventorySlot>& slot : panel->slots) slots.push_back(&slot->sceneObject());
    LayGrid(panel->sceneObject(), kPanelCentre, slots, 5);
  }
  // Under the slots: the picked item's description with its buttons in a row.
  layout::PlaceAll(page, {{"Description", {340, 600, 920, 160}},
                          {"Description/Name", {0, 0, 920, 24}},
                          {"Description/Text", {0, 24, 920, 36}},
                          {"Description/Sell", {0, 64, 218, 88}},
                          {"Description/Equip", {234, 64, 218, 88}},
                          {"Description/Unequip", {468, 64, 218, 88}},
                          {"Description/Take", {702, 64, 218, 88}}});
  // The dialogs over the middle of the page: the enchants with the target item between the added
  // and removed scrolls, the bag choices (the unlock's price and the gems short are laid out
  // where they are made).
  for (const char* dialog : {"EnchantDialog", "DisenchantDialog"}) {
    // Looked up by name under the page, and passed over when it is not there.
    engine::SceneObject* o = layout::FindPath(page, dialog);
    if (!o) continue;
    layout::Dialog(*o, {140, 84, 1000, 600}, {}, {"EnchantButton"});
    // Three columns 300 wide with gaps of 20. "AddedCenter" and "RemovedRight" share one box, so
    // they would cover each other if shown together. The shorter boxes start lower, and all four
    // end at 444 (24 + 420 and 100 + 344).
    layout::PlaceAll(*o, {{"SingleBackground", {0, 0, 1000, 600}},
                          {"DualBackground", {0, 0, 1000, 600}},
                          {"AddedLeft", {20, 24, 300, 420}},
                          {"Target", {340, 24, 300, 420}},
                          {"AddedCenter", {660, 100, 300, 344}},
                          {"RemovedRight", {660, 100, 300, 344}}});
    // These paths start at the dialog, not at the page, because both dialogs have children of the
    // same names. Name and text take 32 + 300 = 332 units, which fits the shorter boxes of 344.
    for (const char* description : {"AddedLeft", "Target", "AddedCenter", "RemovedRight"})
      if (engine::SceneObject* d = layout::FindPath(*o, description))
        layout::PlaceAll(*d, {{"Name", {0, 0, 300, 32}}, {"Text", {0, 32, 300, 300}}});
  }
  for (const char* dialog : {"EquipInsertBagDialog", "EnchantInsertBagDialog", "DisenchantInsertBagDialog"})
    if (engine::SceneObject* o = layout::FindPath(page, dialog)) layout::Dialog(*o, kDialogBox, {}, {"ConfirmButton", "InsertButton"});
}

}  // namespace

// The handler of "BuyButton" runs `confirm` and nothing else, so closing the dialog after a
// purchase is left to the callback. `name` has to differ between dialogs on one page that are
// looked up by name.
UIBuyDescriptionDialog& AddPriceDialog(engine::SceneObject& page, const char* name, std::function<void()> confirm) {
  engine::SceneObject& object = Child(page, name);
  object.SetActive(false);
  UIBuyDescriptionDialog& dialog = object.AddComponent<UIBuyDescriptionDialog>();
  dialog.price = &layout::ChildWith<engine::ui::Text>(object, "Price");
  layout::ChildWith<UINavigationButton>(object, "BuyButton").onClick.Add(std::move(confirm));
  layout::ChildWith<UINavigationButton>(object, "CloseButton").onClick.Add([d = engine::Ref<UIDialogBase>(&dialog)] {
    if (UIDialogBase* b = d.Get()) b->Hide();
  });
  // Comes after the children are made, since they are placed by name. kDialogBox is centred on a
  // page of 1280 x 768: 240 + 800 / 2 = 640 and 134 + 500 / 2 = 384.
  layout::Dialog(object, kDialogBox, {"Price"}, {"BuyButton"});
  return dialog;
}

UINotEnoughGemsDialog& AddNotEnoughGemsDialog(engine::SceneObject& page, const char* name) {
  engine::SceneObject& object = Child(page, name);
  object.SetActive(false);
  UINotEnoughGemsDialog& noGems = object.AddComponent<UINotEnoughGemsDialog>();
  // One Ref serves both buttons, as each lambda copies it.
  const engine::Ref<UINotEnoughGemsDialog> self(&noGems);
  layout::ChildWith<UINavigationButton>(object, "GetMoreGemsButton").onClick.Add([self] {
    if (UINotEnoughGemsDialog* d = self.Get()) d->GetMoreGems();
  });
  layout::ChildWith<UINavigationButton>(object, "CloseButton").onClick.Add([self] {
    if (UINotEnoughGemsDialog* d = self.Get()) d->Hide();
  });
  layout::Dialog(object, kDialogBox, {}, {"GetMoreGemsButton"});
  return noGems;
}

// The window component belongs to the page object; the caller gets a reference to it, not
// ownership.
UIInventoryWindow& AddInventoryWindow(engine::SceneObject& page) {
  UIInventoryWindow& window = page.AddComponent<UIInventoryWindow>();
  AddDescription(window, page);
  AddEquipment(window, page);
  AddBags(window, page);
  AddItemDialogs(window, page);
  LayOut(window, page);
  return window;
}

}  // namespace game
