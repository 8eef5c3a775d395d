/*
 * Holds the drawing, payment and price rules shared by the inventory's widgets, as free functions
 * that keep no state and ask the game's managers on each call. The two Draw functions fill in
 * widgets handed to them and take their icons from ItemSprite. PayGems decides whether a purchase
 * may go ahead and sounds through PlaySound.
 */
#include "ui/screens/inventory/InventoryRules.h"

#include <cctype>

#include "characters/CharacterManager.h"
#include "dungeon/LevelManager.h"
#include "engine/ui/Text.h"
#include "foundation/AudioManager.h"
#include "items/CustomEquipment.h"
#include "items/CustomItemGenerator.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/inventory/UIBuyDialogs.h"
#include "world/TipManager.h"

namespace game::inventory {

engine::SpritePtr ItemSprite(const CustomItem& item) {
  return item.icon.empty() ? nullptr : std::make_shared<engine::Sprite>(item.icon, nullptr, engine::Rect{});
}

void DrawItemRow(const CustomItem& item, engine::ui::Image* icon, engine::ui::Image* elementIcon,
                 engine::ui::Image* iconBorder, engine::ui::Text* name) {
  // Without an ItemManager the tint and the frame keep the colours they had, while the icon, the
  // element and the name are still drawn.
  const ItemManager* items = ItemManager::InstanceIfSet();
  if (icon) {
    icon->sprite = ItemSprite(item);
    if (items) icon->color = item.CanUse() ? items->usableColor : items->unusableColor;
  }
  if (elementIcon) {
    elementIcon->sprite = GuiManager::GetElementIconColor(&item);
    elementIcon->SetEnabled(elementIcon->sprite != nullptr);
  }
  if (iconBorder && items)
    iconBorder->color = item.IsQuestItem() ? items->questItemColor : items->GetRarityColor(item.GetRarity());
  if (name) name->text = item.ItemName();
}

GemPayment PayGems(std::int64_t price, GemPurpose purpose, UIBuyDescriptionDialog* buyDialog,
                   UINotEnoughGemsDialog* notEnoughGems) {
  // Tested before the balance, so in this mode no dialog opens, no sound plays and even a hero
  // without gems passes. Free and Paid both let a purchase go ahead; Refused stops it.
  if (RPGConst::PaidFeaturesFree()) return GemPayment::Free;
  if (!PlayerEquipment::HasEnoughGems(price)) {
    if (CustomConstants::ENABLE_INAPPS) {
      if (buyDialog) buyDialog->Hide();
      if (notEnoughGems) notEnoughGems->Show(price);
    } else if (GuiManager* gui = GuiManager::InstanceIfSet()) {
      gui->ShowImportantMessage("main__tabs__not_enough_gems_dialog_description", GuiManager::Duration::LONG,
                                GuiManager::Priority::HIGH, {std::to_string(price)});
    }
    return GemPayment::Refused;
  }
  PlaySound("MONEY_ACTION");
  if (InAppPurchaseManager::IsInstanceSet()) InAppPurchaseManager::Instance().RemoveGems(price, false, purpose);
  return GemPayment::Paid;
}

void LeadOnFromLastPoint(std::int32_t pointsLeft, std::int32_t otherPointsLeft, TouchIconId otherTab) {
  if (pointsLeft > 0 || !LevelManager::IsInstanceSet() || !LevelManager::IsStartLevel()) return;
  // The else below belongs to this test. With 0 points here and 0 there the tip completes; with 0
  // and 2 but no GuiManager neither thing happens.
  if (otherPointsLeft > 0) {
    if (GuiManager* gui = GuiManager::InstanceIfSet()) gui->ChangeStateTouchIcon(otherTab, true);
  } else if (TipManager::IsInstanceSet()) {
    TipManager::Instance().CompleteTip(TipId::TUTORIAL__OPEN_CHARACTER_SHEET);
  }
}

void DrawEnchantBadge(const CustomItem* item, engine::SceneObject* badge, engine::ui::Image* icon,
                      engine::ui::Image* border) {
  // A dynamic_cast of null gives null, so a missing item, one that is no equipment and equipment
  // without a scroll all end in the branch that turns the badge off.
  const auto* equipment = dynamic_cast<const CustomEquipment*>(item);
  const CustomEnchantScroll* scroll = equipment ? equipment->enchantItem.get() : nullptr;
  if (!scroll) {
    if (badge) badge->SetActive(false);
    return;
  }
  if (icon) {
    icon->sprite = ItemSprite(*scroll);
    icon->SetEnabled(icon->sprite != nullptr);
  }
  if (const ItemManager* items = ItemManager::InstanceIfSet(); items && border)
    border->color = items->GetRarityColor(scroll->GetRarity());
  if (badge) badge->SetActive(true);
}

void PlaySound(const std::string& name) {
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play(name);
}

engine::Color HexColor(std::string_view hex) {
  if (!hex.empty() && hex.front() == '#') hex.remove_prefix(1);
  if (hex.size() != 6 && hex.size() != 8) return engine::Color::white();
  float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
  // Two digits make one channel: "#FF8000" gives 255, 128 and 0, so 1.0, about 0.502 and 0.0, and
  // six digits leave the alpha at its initial 1. One bad digit discards the channels already read.
  for (std::size_t i = 0; i < hex.size() / 2; ++i) {
    unsigned value = 0;
    for (char c : hex.substr(i * 2, 2)) {
      // std::isdigit is undefined for negative values, which a plain char may hold, hence the
      // cast.
      const int digit = std::isdigit(static_cast<unsigned char>(c)) ? c - '0'
                        : (c >= 'a' && c <= 'f')                  ? c - 'a' + 10
                        : (c >= 'A' && c <= 'F')                  ? c - 'A' + 10
                                                                  : -1;
      if (digit < 0) return engine::Color::white();
      value = value * 16 + static_cast<unsigned>(digit);
    }
    channels[i] = static_cast<float>(value) / 255.0f;
  }
  return engine::Color{channels[0], channels[1], channels[2], channels[3]};
}

std::int32_t HeroLevelItemPriceShare(float share) {
  // Level 1 stands in when there is no CharacterManager. The cast at the end drops the fraction: a
  // price of 250 with a share of 0.25 is 62.5 and returns 62.
  const std::int32_t level = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacterLevel() : 1;
  const CustomRarity rarity = CustomItemGenerator::GetStaticRarity(level);
  return static_cast<std::int32_t>(static_cast<float>(CustomItemGenerator::GetItemPricePerRarity(rarity)) * share);
}

}  // namespace game::inventory
