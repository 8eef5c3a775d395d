#pragma once
// Small rules the inventory's slots, panels and description share.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"
#include "types/GemPurpose.h"
#include "types/TouchIconId.h"

namespace engine::ui {
class Text;
}

namespace game {

class CustomItem;
class UIBuyDescriptionDialog;
class UINotEnoughGemsDialog;

namespace inventory {

// The item's icon by its asset name; none without one.
engine::SpritePtr ItemSprite(const CustomItem& item);
// The enchant badge of enchanted equipment with a scroll (icon and rarity frame), off otherwise.
void DrawEnchantBadge(const CustomItem* item, engine::SceneObject* badge, engine::ui::Image* icon,
                      engine::ui::Image* border);
// A list row's look of the item: the icon tinted by whether the hero can use it, the element icon
// (off without one), the rarity frame (the quest colour for a quest item) and the name.
void DrawItemRow(const CustomItem& item, engine::ui::Image* icon, engine::ui::Image* elementIcon,
                 engine::ui::Image* iconBorder, engine::ui::Text* name);
void PlaySound(const std::string& name);
// "#RRGGBB" or "#RRGGBBAA" as a colour; opaque white for anything else.
engine::Color HexColor(std::string_view hex);
enum class GemPayment { Free = 0, Paid = 1, Refused = 2 };
// Takes `price` gems for `purpose` ("MONEY_ACTION" plays), or nothing while paid features are free
// (the developer test mode). Short of gems nothing is taken: the buy dialog gives way to the
// not-enough-gems dialog, or, without purchases, an important message names the price.
GemPayment PayGems(std::int64_t price, GemPurpose purpose, UIBuyDescriptionDialog* buyDialog,
                   UINotEnoughGemsDialog* notEnoughGems);
// On the start level, once a tab's last point (stat or skill) is spent: the touch icon of the
// other tab when points wait there, else the character-sheet tip is done.
void LeadOnFromLastPoint(std::int32_t pointsLeft, std::int32_t otherPointsLeft, TouchIconId otherTab);
// A share of the item price of the hero level's rarity, truncated: the gold price of the resets.
std::int32_t HeroLevelItemPriceShare(float share);

}  // namespace inventory
}  // namespace game
