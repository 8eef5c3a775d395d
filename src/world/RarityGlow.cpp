/*
 * Picks the one glow that stands for a group of items: BestRarity reduces the items to their
 * highest rarity, and GlowForRarity turns that rarity into a slot of the caller's glow table.
 */
#include "world/RarityGlow.h"

#include <algorithm>

#include "items/CustomItem.h"

namespace game {

CustomRarity BestRarity(const std::vector<std::shared_ptr<CustomItem>>& items) {
  // Starting at COMMON means an empty list, or one holding only null entries, still yields COMMON.
  auto best = static_cast<std::int32_t>(CustomRarity::COMMON);
  for (const auto& item : items)
    if (item) best = std::max(best, static_cast<std::int32_t>(item->GetRarity()));
  return static_cast<CustomRarity>(best);
}

engine::SceneObject* GlowForRarity(CustomRarity rarity, const RarityGlows& glows, bool otherIsCommon) {
  std::size_t index = 0;
  const auto value = static_cast<std::int32_t>(rarity);
  if (rarity == CustomRarity::BASIC || rarity == CustomRarity::COMMON)
    index = 0;
  else if (value >= static_cast<std::int32_t>(CustomRarity::UNCOMMON) &&
           value <= static_cast<std::int32_t>(CustomRarity::DIVINE))
    index = static_cast<std::size_t>(value - 1);
  else if (value > static_cast<std::int32_t>(CustomRarity::DIVINE) &&
           value <= static_cast<std::int32_t>(CustomRarity::DIVINE_5))
    index = 10;
  else if (rarity == CustomRarity::UNIQUE)
    index = 11;
  else if (otherIsCommon)
    index = 0;
  else
    return nullptr;
  // A slot holding a null pointer gives no glow instead of being dereferenced.
  return glows[index] ? glows[index]->Get() : nullptr;
}

}  // namespace game
