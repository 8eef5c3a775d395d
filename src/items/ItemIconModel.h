#pragma once
// Item looks: an icon, a model index and the phrase keys of name and description, held per item
// type in collections with one pool per rarity band. The pool position is an item's icon index,
// so a loaded item finds the same look again.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "types/CustomArmorType.h"
#include "types/CustomRarity.h"

namespace game {

class ItemIconModel {
 public:
  // Position in its rarity pool; 0 for a basic look.
  std::int32_t iconIndex = 0;
  // Name of the inventory icon asset.
  std::string icon;
  std::int32_t modelIndex = 0;
  std::string translationKey;
  std::string defaultTranslationKey;
  std::string descriptionKey;
  std::string defaultDescriptionKey;

  std::shared_ptr<ItemIconModel> Clone() const { return std::make_shared<ItemIconModel>(*this); }
  // The own key unless it is blank, else the default key.
  const std::string& TranslationKey() const { return TranslationKeyOr(translationKey); }
  const std::string& DescriptionKey() const { return DescriptionKeyOr(descriptionKey); }
  // The given key (a loaded item's own) unless it is blank, else this look's default key.
  const std::string& TranslationKeyOr(const std::string& key) const;
  const std::string& DescriptionKeyOr(const std::string& key) const;
};

using ItemIconModelPtr = std::shared_ptr<ItemIconModel>;

class IconModelCollection {
 public:
  ItemIconModelPtr basic;
  std::vector<ItemIconModelPtr> common, uncommon, rare, epic, legendary, heroic;

  // Builds the eleven pools from the lists; rebuilding replaces them.
  void Init();
  // A uniform pick from the rarity's pool, stepping down past empty pools to the basic look.
  ItemIconModelPtr GetRandomIconModel(CustomRarity rarity) const;
  // The look at the index, in the first pool from the rarity down that is long enough; a
  // negative index (only a damaged save holds one) gives the basic look.
  ItemIconModelPtr GetIconModel(CustomRarity rarity, std::int32_t iconIndex) const;
  // The built pool of a rarity band: 0 COMMON up to 10 DIVINE and above.
  const std::vector<ItemIconModelPtr>& Pool(int band) const { return pools_[band]; }

 private:
  static constexpr int kBands = 11;
  std::vector<ItemIconModelPtr> pools_[kBands];
};

class ArmorCollection {
 public:
  IconModelCollection light, medium, heavy;
  void Init();
  // None for the weight NONE.
  ItemIconModelPtr GetRandomIconModel(CustomArmorType armorType, CustomRarity rarity) const;
  ItemIconModelPtr GetIconModel(CustomArmorType armorType, CustomRarity rarity, std::int32_t iconIndex) const;

 private:
  const IconModelCollection* ByWeight(CustomArmorType armorType) const;
};

}  // namespace game
