#pragma once
// Small rules the inventory's slots, panels and description share.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/render/Texture.h"
#include "engine/ui/Image.h"

namespace game {

class CustomItem;

namespace inventory {

// The item's icon by its asset name; none without one.
engine::SpritePtr ItemSprite(const CustomItem& item);
// The enchant badge of enchanted equipment with a scroll (icon and rarity frame), off otherwise.
void DrawEnchantBadge(const CustomItem* item, engine::SceneObject* badge, engine::ui::Image* icon,
                      engine::ui::Image* border);
void PlaySound(const std::string& name);
// "#RRGGBB" or "#RRGGBBAA" as a colour; opaque white for anything else.
engine::Color HexColor(std::string_view hex);
// A share of the item price of the hero level's rarity, truncated: the gold price of the resets.
std::int32_t HeroLevelItemPriceShare(float share);

}  // namespace inventory
}  // namespace game
