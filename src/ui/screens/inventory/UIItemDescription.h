#pragma once
// The panel that shows one selected item: icon with rarity frame, element icon, enchant badge,
// name, text, prices and the action buttons (equip or use, unequip, take, sell, buy back). Every
// screen that shows an item has its own instance; buttons an instance lacks are simply absent.
// It also carries the sell, buy-back and buy operations those screens call, and guards the
// destruction of a unique enchant scroll with a one-time warning.
#include <cstdint>
#include <memory>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "types/CustomSellingItemType.h"

namespace game {

class CustomItem;
class PlayerCharacter;
class UIInventoryWindow;
class UISlotBase;

class UIItemDescription : public engine::Component {
 public:
  static constexpr const char* EQUIP_BUTTON_KEY = "main__tabs__inventory__button__equip";
  static constexpr const char* USE_BUTTON_KEY = "main__tabs__inventory__button__use";
  static constexpr const char* UNIQUE_SCROLL_WARNING_KEY = "warning__unique_scroll_destroy";

  std::shared_ptr<CustomItem> selectedItem;
  engine::Ref<UISlotBase> selectedSlot;
  engine::Ref<engine::ui::Image> selectedItemIcon, selectedItemElementIcon, selectedItemScrollIcon,
      selectedItemScrollIconBorder, selectedItemBorder;
  engine::Ref<engine::ui::Text> selectedItemName, selectedItemDescription, selectedItemBuyPrice;
  // Optional; the sell button has a child "Value" with a text for the sell price, the equip
  // button a first child with its label.
  engine::Ref<engine::ui::Button> equipButton, unequipButton, takeButton, sellButton, buyBackButton;
  bool showOnlyItemEffects = false;
  engine::Ref<engine::ui::ScrollRect> scrollTransform;
  engine::Ref<UIInventoryWindow> inventoryWindow;
  engine::Ref<UIItemDescription> scrollItemDescription;
  bool uniqueConfirmationShown = false;
  bool disableCancelOnSelection = false;
  engine::Ref<PlayerCharacter> player;

  void SelectItem(const std::shared_ptr<CustomItem>& item) { SelectItem(item, nullptr); }
  void SelectItem(const std::shared_ptr<CustomItem>& item, UISlotBase* slotBase);
  void Deselect();
  void RefreshButtons();
  void RefreshBuyBackButton();
  bool SellSelectedItem();
  std::shared_ptr<CustomItem> BuyBackLastItem();
  void BuySelectedItem(CustomSellingItemType itemSellingType, bool buyForGems);
  void BuySelectedItem(CustomSellingItemType itemSellingType, std::int32_t moneyPrice, std::int32_t gemPrice);
  void EnchantWithSelectedItem();
  void OnIconTouchDown();
  void OnIconTouchUp();

  // The sell price label ("Value" under the sell button), when there is one.
  engine::ui::Text* SellValueText() const;
  static bool Shown(const engine::Ref<engine::ui::Button>& button);

 protected:
  void Start() override { FetchHero(); }
  void OnEnable() override;
  void OnDisable() override { OnIconTouchUp(); }

 private:
  PlayerCharacter* FetchHero();
  static void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown);
  void ScrollToTop();
};

}  // namespace game
