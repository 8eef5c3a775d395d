/*
 * Builds one pool of looks per rarity band from six rarity lists and finds looks in them, at
 * random or by index. Init must run once the lists are filled, and again after they change,
 * because both lookups read only the built pools and the basic look. An empty or too short pool
 * passes the search to the band below, and the basic look, null if unset, ends it. The armour
 * collection picks one of three such collections by weight and forwards the call.
 */
#include "items/ItemIconModel.h"

#include <algorithm>
#include <cctype>

#include "foundation/Probability.h"

namespace game {

namespace {

// Empty text counts as blank too. The unsigned char matters: isspace is undefined for negative
// char values.
bool IsBlank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// The pool band of a rarity: COMMON 0 .. HEROIC 9, DIVINE and above and UNIQUE 10; -1 for none.
int Band(CustomRarity rarity) {
  const auto value = static_cast<std::int32_t>(rarity);
  if (value >= 1 && value <= 10) return value - 1;
  if ((value >= 11 && value <= 15) || rarity == CustomRarity::UNIQUE) return 10;
  return -1;
}

}  // namespace

const std::string& ItemIconModel::TranslationKeyOr(const std::string& key) const {
  return IsBlank(key) ? defaultTranslationKey : key;
}

const std::string& ItemIconModel::DescriptionKeyOr(const std::string& key) const {
  return IsBlank(key) ? defaultDescriptionKey : key;
}

void IconModelCollection::Init() {
  if (basic) basic->iconIndex = 0;
  // Odd bands repeat one list, even bands join the list below with the next one.
  const std::vector<ItemIconModelPtr>* sources[kBands][2] = {
      {&common, nullptr}, {&common, &uncommon}, {&uncommon, nullptr},  {&uncommon, &rare},
      {&rare, nullptr},   {&rare, &epic},       {&epic, nullptr},      {&epic, &legendary},
      {&legendary, nullptr}, {&legendary, &heroic}, {&heroic, nullptr}};
  for (int band = 0; band < kBands; ++band) {
    std::vector<ItemIconModelPtr> pool;
    for (const auto* list : sources[band])
      if (list)
        for (const ItemIconModelPtr& look : *list) {
          if (!look) continue;
          // Each pool needs its own clone because a look's index differs by band: with 3 common
          // looks, the first uncommon one is 3 in band 1 and 0 in band 2. A fourth common look
          // moves it to 4 in band 1.
          ItemIconModelPtr copy = look->Clone();
          copy->iconIndex = static_cast<std::int32_t>(pool.size());
          pool.push_back(std::move(copy));
        }
    pools_[band] = std::move(pool);
  }
}

ItemIconModelPtr IconModelCollection::GetRandomIconModel(CustomRarity rarity) const {
  for (int band = Band(rarity); band >= 0; --band)
    if (!pools_[band].empty()) return Probability::GetRandomItem(pools_[band]);
  return basic;
}

ItemIconModelPtr IconModelCollection::GetIconModel(CustomRarity rarity, std::int32_t iconIndex) const {
  if (iconIndex < 0) return basic;
  // With 3 common and 2 uncommon looks, index 4 asked of band 2 (size 2) is found in band 1 (size
  // 5).
  for (int band = Band(rarity); band >= 0; --band)
    if (static_cast<std::size_t>(iconIndex) < pools_[band].size()) return pools_[band][iconIndex];
  return basic;
}

const IconModelCollection* ArmorCollection::ByWeight(CustomArmorType armorType) const {
  switch (armorType) {
    case CustomArmorType::LIGHT: return &light;
    case CustomArmorType::MEDIUM: return &medium;
    case CustomArmorType::HEAVY: return &heavy;
    // Without a collection both lookups return null, not a basic look.
    default: return nullptr;
  }
}

void ArmorCollection::Init() {
  light.Init();
  medium.Init();
  heavy.Init();
}

ItemIconModelPtr ArmorCollection::GetRandomIconModel(CustomArmorType armorType, CustomRarity rarity) const {
  const IconModelCollection* collection = ByWeight(armorType);
  return collection ? collection->GetRandomIconModel(rarity) : nullptr;
}

ItemIconModelPtr ArmorCollection::GetIconModel(CustomArmorType armorType, CustomRarity rarity,
                                               std::int32_t iconIndex) const {
  const IconModelCollection* collection = ByWeight(armorType);
  return collection ? collection->GetIconModel(rarity, iconIndex) : nullptr;
}

}  // namespace game
