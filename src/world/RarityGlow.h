#pragma once
// The glow that chests and loot bags light for the best rarity they hold.
#include <array>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "types/CustomRarity.h"

namespace game {

class CustomItem;

// The glow objects in rarity order: common, uncommon, rare, outstanding, exceptional, master,
// elite, epic, legendary, heroic, divine, unique.
using RarityGlows = std::array<const engine::Ref<engine::SceneObject>*, 12>;

// The highest rarity of the items, at least COMMON (basic items count as common).
CustomRarity BestRarity(const std::vector<std::shared_ptr<CustomItem>>& items);
// The glow of the rarity (DIVINE to DIVINE_5 share one); for a rarity outside the table the
// common glow when `otherIsCommon`, else none.
engine::SceneObject* GlowForRarity(CustomRarity rarity, const RarityGlows& glows, bool otherIsCommon);

}  // namespace game
