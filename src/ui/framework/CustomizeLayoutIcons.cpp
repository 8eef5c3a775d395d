/*
 * Collects icon names into a map keyed by HUD item id, from the hero's skills and gear. ForPlayer
 * finds the hero and For fills the map, skipping whichever of the two parts is absent. An id gets
 * an entry only if some icon was found, so callers must expect missing keys.
 */
#include "ui/framework/CustomizeLayoutIcons.h"

#include <set>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomSkill.h"
#include "combat/PlayerSkills.h"
#include "items/CustomEquipment.h"
#include "items/PlayerEquipment.h"

namespace game {

namespace {

std::string IconOf(const std::shared_ptr<CustomEquipment>& item) { return item ? item->icon : std::string(); }

// Selected skills claim their slots first, and only then are the gaps filled. The same icon
// selected in two slots stays in both; only spares are kept unique.
void AddSkillIcons(const PlayerSkills& skills, std::map<std::string, std::string>& icons) {
  std::string slotIcons[CustomizeLayoutIcons::SkillSlots];
  std::set<std::string> used;
  for (int slot = 1; slot <= CustomizeLayoutIcons::SkillSlots; ++slot)
    if (const CustomSkill* skill = skills.GetSelectedSkill(slot); skill && !skill->icon.empty()) {
      slotIcons[slot - 1] = skill->icon;
      used.insert(skill->icon);
    }
  // Spare icons for the empty slots: unlocked skills first, then locked ones, none twice.
  std::vector<std::string> spares;
  for (const bool unlockedPass : {true, false})
    for (const engine::Ref<CustomSkill>& ref : skills.ClassSkills()) {
      const CustomSkill* skill = ref.Get();
      // Only active, non-passive skills with an icon that isn't shown yet can be spares. The
      // unlocked test splits them between the two passes.
      if (!skill || !skill->active || skill->passive || skill->icon.empty() || skill->unlocked != unlockedPass ||
          used.count(skill->icon))
        continue;
      used.insert(skill->icon);
      spares.push_back(skill->icon);
    }
  std::size_t next = 0;
  for (int slot = 1; slot <= CustomizeLayoutIcons::SkillSlots; ++slot) {
    std::string& icon = slotIcons[slot - 1];
    // With slots 1 and 3 selected and spares A and B, slot 2 gets A, slot 4 gets B and slot 5 gets
    // no entry.
    if (icon.empty() && next < spares.size()) icon = spares[next++];
    if (!icon.empty()) icons["Slot" + std::to_string(slot) + "Position"] = icon;
  }
}

// For each button, worn gear comes first and the inventory is the fallback. A worn item without an
// icon counts as no icon and the search goes on.
void AddEquipmentIcons(const PlayerEquipment& gear, std::map<std::string, std::string>& icons) {
  const auto add = [&icons](const char* id, const std::string& icon) {
    if (!icon.empty()) icons[id] = icon;
  };
  std::string potion = IconOf(gear.potion);
  if (potion.empty()) potion = CustomizeLayoutIcons::InventoryIcon(gear, CustomSlotType::POTION);
  add("HealingPosition", potion);

  std::string defend = IconOf(gear.offHand);
  // The two-handed weapon stands in only when the off hand is really empty, not when its item
  // merely lacks an icon.
  if (defend.empty() && !gear.offHand && gear.IsMainWeaponTwoHanded()) defend = IconOf(gear.mainWeapon);
  if (defend.empty()) defend = CustomizeLayoutIcons::InventoryIcon(gear, CustomSlotType::OFFHAND);
  add("DefendPosition", defend);

  // Ranged goes before main weapon, both among the worn gear and in the inventory.
  std::string attack = IconOf(gear.rangedWeapon);
  if (attack.empty()) attack = IconOf(gear.mainWeapon);
  if (attack.empty()) attack = CustomizeLayoutIcons::InventoryIcon(gear, CustomSlotType::RANGED_WEAPON);
  if (attack.empty()) attack = CustomizeLayoutIcons::InventoryIcon(gear, CustomSlotType::MAIN_WEAPON);
  add("AttackInteractPosition", attack);
}

}  // namespace

std::map<std::string, std::string> CustomizeLayoutIcons::ForPlayer() {
  if (!CharacterManager::IsInstanceSet()) return {};
  return For(CharacterManager::GetPlayerCharacter());
}

std::map<std::string, std::string> CustomizeLayoutIcons::For(const PlayerCharacter* player) {
  std::map<std::string, std::string> icons;
  if (!player) return icons;
  if (const PlayerSkills* skills = player->skills.Get()) AddSkillIcons(*skills, icons);
  if (const PlayerEquipment* gear = player->equipment.Get()) AddEquipmentIcons(*gear, icons);
  return icons;
}

std::string CustomizeLayoutIcons::InventoryIcon(const PlayerEquipment& equipment, CustomSlotType slot) {
  for (const auto& item : equipment.inventoryItems) {
    // Inventory entries that aren't equipment fail the cast and are skipped, as are matching items
    // without an icon.
    const auto* worn = dynamic_cast<const CustomEquipment*>(item.get());
    if (worn && worn->slotType == slot && !worn->icon.empty()) return worn->icon;
  }
  return {};
}

}  // namespace game
