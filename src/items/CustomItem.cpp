/*
 * Gives items their look, display texts and sell price, and holds the rarity steps and colours.
 * setItemIconModel copies a look's translation keys into the item; the name and description are
 * looked up from those keys at each call, so the look has to be set before the texts are asked
 * for. Rarity texts go from the enum name through the colour table to rich-text markup.
 */
#include "items/CustomItem.h"

#include "foundation/CustomTextUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "foundation/TomeLocalization.h"
#include "items/ItemIconModel.h"
#include "stats/RPGConst.h"
#include "stats/StatMath.h"

namespace game {

void CustomItem::setItemIconModel(const ItemIconModel* itemIconModel) {
  // Without a look the item keeps whatever icon, model and keys it already had.
  if (!itemIconModel) return;
  iconIndex = itemIconModel->iconIndex;
  icon = itemIconModel->icon;
  modelIndex = itemIconModel->modelIndex;
  nameKey = itemIconModel->TranslationKey();
  descriptionKey = itemIconModel->DescriptionKey();
}

std::string CustomItem::ItemName() const { return TomeLocalization::GetTranslationText(nameKey); }

std::string CustomItem::Description() const {
  // An empty key is not looked up, and an empty text returns without the line end, so no blank
  // line appears.
  const std::string text = descriptionKey.empty() ? std::string() : TomeLocalization::GetTranslationText(descriptionKey);
  return text.empty() ? std::string() : CustomTextUtils::NormalWhite(text) + "\n";
}

std::int32_t CustomItem::GemPrice() const { return RPGConst::GetGemItemPrice(this); }

// A price of 1259 gives 125, and anything from 0 to 9 gives 0.
std::int32_t CustomItem::SellPrice() const { return TruncToInt(static_cast<float>(price) / 10.0f); }

std::string CustomItem::RarityToString(CustomRarity rarity) const {
  return CustomTextUtils::NormalWhite(TomeLocalization::GetTranslationText("item__rarity") + ": " +
                                      GetRarityValueTranslation(rarity) + "\n");
}

std::string CustomItem::ItemType() const { return ToString(itemType); }

std::string CustomItem::GetRarityValueTranslation(CustomRarity rarity) {
  const std::string name = EnumUtils::GetRarity(rarity);
  const std::string code = CustomItemUtils::GetRarityColorCode(rarity);
  // Outside the colour table the name goes back bare, without the size markup either.
  if (code.empty()) return name;
  return CustomTextUtils::Normal(CustomTextUtils::Color(name, code));
}

std::string CustomItem::PercentageString(std::int32_t value, bool percentageSign) {
  return CustomUtils::PercentageString(value, percentageSign ? "%" : "");
}

std::string CustomMoney::ItemName() const {
  // Only MONEY passes its amount into the phrase; other types take the base name.
  if (itemType != CustomItemType::MONEY) return CustomItem::ItemName();
  return TomeLocalization::GetTranslationText(nameKey, {price});
}

CustomRarity CustomItemUtils::GetLesserRarity(CustomRarity rarity) {
  const auto value = static_cast<std::int32_t>(rarity);
  // UNCOMMON (2) becomes COMMON (1), while BASIC, COMMON and UNIQUE come back as they are.
  if (value >= 2 && value <= 15) return static_cast<CustomRarity>(value - 1);
  return rarity;
}

CustomRarity CustomItemUtils::GetHigherRarity(CustomRarity rarity) {
  const auto value = static_cast<std::int32_t>(rarity);
  // Stops at DIVINE_4 (14), so stepping up from DIVINE_5 never leads to UNIQUE.
  if (value >= 0 && value <= 14) return static_cast<CustomRarity>(value + 1);
  return rarity;
}

std::string CustomItemUtils::GetRarityColorCode(CustomRarity rarity) {
  switch (rarity) {
    case CustomRarity::BASIC: return "666666";
    case CustomRarity::COMMON: return "8E8E8EFF";
    case CustomRarity::UNCOMMON: return "1DBB07FF";
    case CustomRarity::RARE: return "0E6ECCFF";
    case CustomRarity::OUTSTANDING: return "A582CFFF";
    case CustomRarity::EXCEPTIONAL: return "4EB9B9FF";
    case CustomRarity::MASTER: return "6A5FE2FF";
    case CustomRarity::ELITE: return "B5D973FF";
    case CustomRarity::EPIC: return "9B42D3FF";
    case CustomRarity::LEGENDARY: return "BB7227FF";
    case CustomRarity::HEROIC: return "CC5D29FF";
    case CustomRarity::DIVINE: return "D4B943FF";
    case CustomRarity::DIVINE_2: return "8AF133FF";
    case CustomRarity::DIVINE_3: return "33B0F1FF";
    case CustomRarity::DIVINE_4: return "DE5AF8FF";
    case CustomRarity::DIVINE_5: return "BC493EFF";
    case CustomRarity::UNIQUE: return "A63802FF";
    // GetRarityValueTranslation tests for this empty code.
    default: return {};
  }
}

}  // namespace game
