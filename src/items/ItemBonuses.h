#pragma once
// The bonus table of an item: a whole number per stat, over a fixed set of 16 stats kept in a
// fixed order. The order decides ties when an item is named after its largest bonus, so the
// table is a list, never a hash map.
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "types/RPGStatType.h"

namespace game {

class ItemBonuses {
 public:
  using Entry = std::pair<RPGStatType, std::int32_t>;

  // The 16 keys of a fresh table, in their order.
  static constexpr std::array<RPGStatType, 16> kKeys = {
      RPGStatType::Strength,        RPGStatType::Dexterity, RPGStatType::Vitality,  RPGStatType::Intelligence,
      RPGStatType::CriticalChance,  RPGStatType::Energy,    RPGStatType::Dodge,     RPGStatType::Lifesteal,
      RPGStatType::ElementalDamage, RPGStatType::MinDamage, RPGStatType::MaxDamage, RPGStatType::Armor,
      RPGStatType::Absorb,          RPGStatType::MagicResistance, RPGStatType::MagicFind, RPGStatType::GoldFind};

  // Every key, all 0.
  ItemBonuses() {
    entries_.reserve(kKeys.size());
    for (RPGStatType key : kKeys) entries_.emplace_back(key, 0);
  }

  bool Contains(RPGStatType stat) const { return Find(stat) != nullptr; }
  // 0 for a stat outside the table.
  std::int32_t Get(RPGStatType stat) const {
    const Entry* entry = Find(stat);
    return entry ? entry->second : 0;
  }
  // A stat outside the table is appended after the fixed keys.
  void Set(RPGStatType stat, std::int32_t value) {
    for (Entry& entry : entries_)
      if (entry.first == stat) {
        entry.second = value;
        return;
      }
    entries_.emplace_back(stat, value);
  }

  const std::vector<Entry>& Entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const ItemBonuses&) const = default;

 private:
  const Entry* Find(RPGStatType stat) const {
    for (const Entry& entry : entries_)
      if (entry.first == stat) return &entry;
    return nullptr;
  }
  std::vector<Entry> entries_;
};

}  // namespace game
