#pragma once
// The fixed-width decimal text every item is saved as: a writer that keeps each value inside its
// field, and a reader that walks the fields in order, strict or with a default. Used by the item
// classes' own writers and readers only.
#include <cstdint>
#include <string>
#include <utility>

#include "items/ItemIconModel.h"
#include "types/CustomArmorType.h"
#include "types/CustomItemType.h"
#include "types/CustomRarity.h"

namespace game {

class CustomItem;

class SeedWriter {
 public:
  // Starts with the head every kind shares: type, icon index, the zeroed old rarity and price,
  // and the two keys with their lengths.
  explicit SeedWriter(const CustomItem& item);

  // Zero-padded to the width. A value that does not fit (negative, or more digits) would shift
  // every later field, so it is clamped into the field with an error log instead.
  SeedWriter& Number(std::int64_t value, int width, const char* field);
  SeedWriter& Flag(bool value) { text_ += value ? '1' : '0'; return *this; }
  SeedWriter& Raw(const std::string& text) { text_ += text; return *this; }
  SeedWriter& Zeros(int width) { text_.append(static_cast<std::size_t>(width), '0'); return *this; }
  // The length in lengthWidth digits, then the text; a text too long for its length field is cut.
  SeedWriter& Sized(const std::string& text, int lengthWidth, const char* field);
  std::string Take() { return std::move(text_); }

 private:
  std::string text_;
  CustomItemType itemType_;
};

// The head fields as read.
struct SeedHead {
  CustomItemType itemType = CustomItemType::NONE;
  std::int32_t iconIndex = 0;
  std::int32_t oldRarity = 0;
  std::int32_t oldPrice = 0;
  std::string nameKey;
  std::string descriptionKey;
};

class SeedReader {
 public:
  // How the head's one-digit rarity is read: not at all (plain items, scrolls), strictly, or
  // with a default.
  enum class OldRarity { Skip, Strict, Lenient };

  explicit SeedReader(const std::string& seed) : seed_(seed) {}

  SeedHead Head(OldRarity oldRarity);
  // A field that must be there: a failure raises ItemSeedFormatError.
  std::int32_t Strict(int width);
  // A field older layouts may lack: a failure logs a warning and gives the default.
  std::int32_t Lenient(int width, const char* valueName, std::int32_t defaultValue = 0);
  bool LenientFlag(const char* valueName, bool defaultValue = false);
  std::string Text(int length);
  std::int32_t Position() const { return position_; }

 private:
  const std::string& seed_;
  std::int32_t position_ = 0;
};

// The item manager's look for a loaded item, as a copy carrying the stored keys and icon index;
// none without a manager or a look of that kind.
ItemIconModelPtr SeedLook(const SeedHead& head, CustomArmorType armorType, CustomRarity rarity);

// The error line of a reader that gave up: its prefix, the whole text and the reason.
void LogSeedError(const char* prefix, const std::string& seed, const std::exception& failure);

}  // namespace game
