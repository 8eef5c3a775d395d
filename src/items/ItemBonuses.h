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
    const std::size_t i = IndexOf(stat);
    if (i < entries_.size())
      entries_[i].second = value;
    else
      entries_.emplace_back(stat, value);
  }

  const std::vector<Entry>& Entries() const { return entries_; }
  auto begin() const { return entries_.begin(); }
  auto end() const { return entries_.end(); }
  bool operator==(const ItemBonuses&) const = default;

 private:
  // Where each fixed key stands in a fresh table, by the stat's number; -1 for the others.
  static constexpr std::array<std::int8_t, 64> kFixedIndex = [] {
    std::array<std::int8_t, 64> index{};
    index.fill(-1);
    for (std::size_t i = 0; i < kKeys.size(); ++i) index[static_cast<std::size_t>(kKeys[i])] = static_cast<std::int8_t>(i);
    return index;
  }();

  // The entry's position, or the size for none. A fixed key is looked for where a fresh table
  // holds it first (the bonuses are read and written field by field with every item save).
  std::size_t IndexOf(RPGStatType stat) const {
    const auto number = static_cast<std::size_t>(stat);
    const int fixed = number < kFixedIndex.size() ? kFixedIndex[number] : -1;
    if (fixed >= 0 && static_cast<std::size_t>(fixed) < entries_.size() &&
        entries_[static_cast<std::size_t>(fixed)].first == stat)
      return static_cast<std::size_t>(fixed);
    for (std::size_t i = 0; i < entries_.size(); ++i)
      if (entries_[i].first == stat) return i;
    return entries_.size();
  }
  const Entry* Find(RPGStatType stat) const {
    const std::size_t i = IndexOf(stat);
    return i < entries_.size() ? &entries_[i] : nullptr;
  }
  std::vector<Entry> entries_;
};

}  // namespace game
