#pragma once
// The fixed-width decimal text every item is saved as: a writer that keeps each value inside its
// field, and a reader that walks the fields in order, strict or with a default. Used by the item
// classes' own writers and readers only.
#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "items/ItemIconModel.h"
#include "types/CustomArmorType.h"
#include "types/CustomItemType.h"
#include "types/CustomRarity.h"

namespace game {

class CustomItem;

// The largest value a field of the width holds.
constexpr std::int64_t SeedFieldLimit(int width) {
  std::int64_t limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  return limit - 1;
}

// The value of a field of one to ten plain digits that fits 32 bits; none for anything else
// (outside the text, signs, blanks), which the tolerant parser then decides.
inline std::optional<std::int32_t> SeedDigits(const std::string& seed, std::int32_t start, int width) {
  if (start < 0 || width < 1 || width > 10 || static_cast<std::size_t>(start) + static_cast<std::size_t>(width) > seed.size())
    return std::nullopt;
  std::uint64_t value = 0;
  for (const char c : std::string_view(seed).substr(static_cast<std::size_t>(start), static_cast<std::size_t>(width))) {
    const unsigned digit = static_cast<unsigned char>(c) - unsigned{'0'};
    if (digit > 9) return std::nullopt;
    value = value * 10 + digit;
  }
  if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())) return std::nullopt;
  return static_cast<std::int32_t>(value);
}

class SeedWriter {
 public:
  // Starts with the head every kind shares: type, icon index, the zeroed old rarity and price,
  // and the two keys with their lengths.
  explicit SeedWriter(const CustomItem& item);

  // Zero-padded to the width. A value that does not fit (negative, or more digits) would shift
  // every later field, so it is clamped into the field with an error log instead.
  SeedWriter& Number(std::int64_t value, int width, const char* field) {
    const std::int64_t stored = std::clamp<std::int64_t>(value, 0, SeedFieldLimit(width));
    if (stored != value) [[unlikely]]
      LogClamped(value, width, field, stored);
    char* out = Room(static_cast<std::size_t>(width));
    auto rest = static_cast<std::uint64_t>(stored);
    for (int i = width; i-- > 0; rest /= 10) out[i] = static_cast<char>('0' + rest % 10);
    return *this;
  }
  SeedWriter& Flag(bool value) {
    *Room(1) = value ? '1' : '0';
    return *this;
  }
  SeedWriter& Raw(const std::string& text) {
    text.copy(Room(text.size()), text.size());
    return *this;
  }
  SeedWriter& Zeros(int width) {
    std::fill_n(Room(static_cast<std::size_t>(width)), width, '0');
    return *this;
  }
  // The length in lengthWidth digits, then the text; a text too long for its length field is cut.
  SeedWriter& Sized(const std::string& text, int lengthWidth, const char* field);
  std::string Take() {
    text_.resize(size_);
    return std::move(text_);
  }

 private:
  // Room for the longest kind (a weapon) besides its keys: the text is sized once, and again
  // only for long keys or a nested scroll.
  static constexpr std::size_t kTypicalLength = 112;

  // The next n characters of the text, counted as written.
  char* Room(std::size_t n) {
    if (size_ + n > text_.size()) Grow(n);
    char* out = text_.data() + size_;
    size_ += n;
    return out;
  }
  void Grow(std::size_t n);
  void LogClamped(std::int64_t value, int width, const char* field, std::int64_t stored) const;

  // Sized ahead of the writing; its first size_ characters are written.
  std::string text_;
  std::size_t size_ = 0;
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
  std::int32_t Strict(int width) {
    const std::int32_t start = Advance(width);
    if (const std::optional<std::int32_t> value = SeedDigits(seed_, start, width)) return *value;
    return StrictOtherwise(start);
  }
  // A field older layouts may lack: a failure logs a warning and gives the default.
  std::int32_t Lenient(int width, const char* valueName, std::int32_t defaultValue = 0) {
    const std::int32_t start = Advance(width);
    if (const std::optional<std::int32_t> value = SeedDigits(seed_, start, width)) return *value;
    return LenientOtherwise(start, valueName, defaultValue);
  }
  bool LenientFlag(const char* valueName, bool defaultValue = false) {
    const std::int32_t start = Advance(1);
    if (const std::optional<std::int32_t> value = SeedDigits(seed_, start, 1)) return *value != 0;
    return LenientFlagOtherwise(start, valueName, defaultValue);
  }
  std::string Text(int length);
  std::int32_t Position() const { return position_; }

 private:
  std::int32_t Advance(int width) {
    const std::int32_t start = position_;
    position_ += width;
    return start;
  }
  // The field from start to the position through the tolerant parser, for what is not plain digits.
  std::int32_t StrictOtherwise(std::int32_t start) const;
  std::int32_t LenientOtherwise(std::int32_t start, const char* valueName, std::int32_t defaultValue) const;
  bool LenientFlagOtherwise(std::int32_t start, const char* valueName, bool defaultValue) const;

  const std::string& seed_;
  std::int32_t position_ = 0;
};

// The item manager's shared look for a loaded item; none without a manager or a look of that
// kind. The item copies what it shows from it: the look itself is never changed.
ItemIconModelPtr SeedLook(const SeedHead& head, CustomArmorType armorType, CustomRarity rarity);

// The error line of a reader that gave up: its prefix, the whole text and the reason.
void LogSeedError(const char* prefix, const std::string& seed, const std::exception& failure);

}  // namespace game
