#pragma once
// Small rules the inventory's slots, panels and description share.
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
// A scroll dropped on held equipment ends the drop: a scroll that cannot enchant it says so. The
// enchant and disenchant dialogs are not part of the window yet, so nothing else happens.
bool OpensEnchantDialog(const CustomItem* target, const CustomItem* dragged);

}  // namespace inventory
}  // namespace game
