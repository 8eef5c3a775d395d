// The fields of item save strings: zero-padded numbers, lenient number reads with their warnings,
// and the writer and reader every item kind builds its text with.
#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/services/Culture.h"
#include "engine/services/NumberFormat.h"
#include "items/CustomItem.h"
#include "items/ItemManager.h"
#include "items/ItemSeedFormat.h"

namespace game {

namespace {

// Width 2 gives 99 and width 3 gives 999. The ten-digit fields reach 9999999999, which is why the
// sum is done in 64 bits.
std::int64_t FieldLimit(int width) {
  std::int64_t limit = 1;
  for (int i = 0; i < width; ++i) limit *= 10;
  return limit - 1;
}

// Pads but never cuts: 7 in width 3 becomes "007", while 1234 in width 3 stays "1234". A minus
// sign would end up behind the zeros (-5 in width 3 gives "0-5"), so callers take the sign off or
// clamp first.
std::string Padded(std::int64_t value, int width) {
  std::string digits = std::to_string(value);
  if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<std::size_t>(width) - digits.size(), '0');
  return digits;
}

// Logs the whole text with the range, so that the failing field can be found in it; start is the
// first character and end is one past the last.
void WarnDefault(const char* what, const std::string& valueName, const std::string& defaultText, const char* parsed,
                 const std::string& s, std::int32_t start, std::int32_t end) {
  engine::Log::Warning(std::string("Parsing ") + what + " failed for " + valueName + ". Using defaultValue '" +
                       defaultText + "' instead. " + parsed + ": '" + s + "' start include: " + std::to_string(start) +
                       " end excluded: " + std::to_string(end) + " length: " + std::to_string(s.size()));
}

}  // namespace

// ---- CustomItemUtils field helpers ------------------------------------------------------------

std::string CustomItemUtils::EnumToIntString(std::int64_t value, const std::string& format) {
  // Just the length of the format counts, not its characters. The sign goes before the padded
  // digits, so -5 with a two-character format gives "-05", one character wider than the format.
  if (value < 0) return "-" + Padded(-value, static_cast<int>(format.size()));
  return Padded(value, static_cast<int>(format.size()));
}

std::string CustomItemUtils::JavaSubString(const std::string& s, std::int32_t start, std::int32_t end) {
  // The order of the tests matters: once start is not negative and end is not below it, the cast
  // of end to an unsigned type is sound. An empty range is allowed, even at the very end of the
  // text. Without the test, substr would quietly return a shorter field for a text that ends
  // early.
  if (start < 0 || end < start || static_cast<std::size_t>(end) > s.size())
    throw ItemSeedFormatError("the range " + std::to_string(start) + " to " + std::to_string(end) +
                              " lies outside the text of length " + std::to_string(s.size()));
  return s.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

std::int32_t CustomItemUtils::NumberParseFromJavaSubString(const std::string& s, std::int32_t start,
                                                           std::int32_t end) {
  // Save strings are fixed-width digit fields: those of up to nine digits are read directly,
  // anything else through the tolerant parser, which gives the same value for plain digits.
  if (start >= 0 && end > start && end - start <= 9 && static_cast<std::size_t>(end) <= s.size()) {
    // Nine digits reach at most 999999999, which fits 32 bits, so this sum needs no overflow test.
    // Ten digits could exceed the type.
    std::int32_t digits = 0;
    bool plain = true;
    for (std::int32_t i = start; i < end && plain; ++i) {
      const char c = s[static_cast<std::size_t>(i)];
      plain = c >= '0' && c <= '9';
      // A character that is no digit is still added in here, but plain is then false, so the loop
      // ends and the sum is thrown away.
      digits = digits * 10 + (c - '0');
    }
    if (plain) return digits;
  }
  // Ranges outside the text raise their error here, before any parsing. The invariant culture
  // keeps the result independent of the player's regional settings.
  const std::string field = JavaSubString(s, start, end);
  std::int32_t value = 0;
  if (!engine::TryParseInt32(field, value, engine::NumberStyles::Any, engine::Culture::Invariant()))
    throw ItemSeedFormatError("'" + field + "' at " + std::to_string(start) + " to " + std::to_string(end) +
                              " is not a whole number");
  return value;
}

std::int32_t CustomItemUtils::TryNumberParseFromJavaSubString(const std::string& s, std::int32_t start,
                                                              std::int32_t end, const std::string& valueName) {
  // The overload without a default falls back to 0.
  return TryNumberParseFromJavaSubString(s, start, end, 0, valueName);
}

std::int32_t CustomItemUtils::TryNumberParseFromJavaSubString(const std::string& s, std::int32_t start,
                                                              std::int32_t end, std::int32_t defaultValue,
                                                              const std::string& valueName) {
  // Both causes of failure, a range beyond the text and a field that is no number, arrive as
  // ItemSeedFormatError and end in the default. Other exceptions pass through.
  try {
    return NumberParseFromJavaSubString(s, start, end);
  } catch (const ItemSeedFormatError&) {
    WarnDefault("number", valueName, std::to_string(defaultValue), "Parsed string", s, start, end);
    return defaultValue;
  }
}

bool CustomItemUtils::BooleanParseFromJavaSubString(const std::string& s, std::int32_t start, std::int32_t end) {
  // Any number other than 0 counts as true, so "7" reads as true just as "1" does.
  return NumberParseFromJavaSubString(s, start, end) != 0;
}

bool CustomItemUtils::TryBooleanParseFromJavaSubString(const std::string& s, std::int32_t start, std::int32_t end,
                                                       const std::string& valueName) {
  return TryBooleanParseFromJavaSubString(s, start, end, false, valueName);
}

bool CustomItemUtils::TryBooleanParseFromJavaSubString(const std::string& s, std::int32_t start, std::int32_t end,
                                                       bool defaultValue, const std::string& valueName) {
  try {
    return BooleanParseFromJavaSubString(s, start, end);
  } catch (const ItemSeedFormatError&) {
    WarnDefault("boolean", valueName, defaultValue ? "True" : "False", "Parsed boolean", s, start, end);
    return defaultValue;
  }
}

// ---- Writer -----------------------------------------------------------------------------------

SeedWriter::SeedWriter(const CustomItem& item) : itemType_(item.itemType) {
  // The type has to come first: ItemManager::CreateItemFromSeed picks the reader from characters 0
  // and 1. The fields that follow must keep the order in which SeedReader::Head takes them.
  Number(static_cast<std::int32_t>(item.itemType), 2, "item type");
  // The icon index sits at characters 2 and 3, and CustomItem::CompareStatsTo cuts it out by that
  // position.
  Number(item.iconIndex, 2, "icon index");
  // The old rarity and the old five-digit price are read only from older saves.
  Zeros(1).Zeros(5);
  Sized(item.nameKey, 2, "name key");
  Sized(item.descriptionKey, 3, "description key");
}

SeedWriter& SeedWriter::Number(std::int64_t value, int width, const char* field) {
  const std::int64_t limit = FieldLimit(width);
  // In a two-digit field 120 becomes 99 and -3 becomes 0. The item then loads with the clamped
  // value, but the fields after it stay in place.
  const std::int64_t stored = std::clamp<std::int64_t>(value, 0, limit);
  if (stored != value)
    engine::Log::Error("Item save string of " + ToString(itemType_) + ": " + field + " " + std::to_string(value) +
                       " does not fit its " + std::to_string(width) + " digits; stored as " + std::to_string(stored) +
                       ".");
  text_ += Padded(stored, width);
  return *this;
}

SeedWriter& SeedWriter::Sized(const std::string& text, int lengthWidth, const char* field) {
  const auto limit = static_cast<std::size_t>(FieldLimit(lengthWidth));
  if (text.size() <= limit) {
    // The length counts the bytes of the string, and SeedReader::Text steps over the same number.
    // It has just been checked against the limit, so Number cannot clamp it.
    Number(static_cast<std::int64_t>(text.size()), lengthWidth, field);
    text_ += text;
    return *this;
  }
  engine::Log::Error("Item save string of " + ToString(itemType_) + ": " + field + " of " +
                     std::to_string(text.size()) + " characters is longer than " + std::to_string(limit) +
                     "; stored cut to that length.");
  // The announced length and the appended part must agree, or the reader would start the next
  // field in the wrong place. A 120-byte key with a two-digit length is written as 99 and its
  // first 99 bytes.
  Number(static_cast<std::int64_t>(limit), lengthWidth, field);
  text_.append(text, 0, limit);
  return *this;
}

// ---- Reader -----------------------------------------------------------------------------------

std::int32_t SeedReader::Strict(int width) {
  const std::int32_t start = position_;
  position_ += width;
  return CustomItemUtils::NumberParseFromJavaSubString(seed_, start, position_);
}

std::int32_t SeedReader::Lenient(int width, const char* valueName, std::int32_t defaultValue) {
  const std::int32_t start = position_;
  // The position moves on whether or not the field can be read, so one damaged field does not
  // displace those behind it. Once the text has ended, each further lenient read gives its
  // default.
  position_ += width;
  return CustomItemUtils::TryNumberParseFromJavaSubString(seed_, start, position_, defaultValue, valueName);
}

bool SeedReader::LenientFlag(const char* valueName, bool defaultValue) {
  const std::int32_t start = position_;
  position_ += 1;
  return CustomItemUtils::TryBooleanParseFromJavaSubString(seed_, start, position_, defaultValue, valueName);
}

std::string SeedReader::Text(int length) {
  // The tolerant parser accepts signs, so a length field can yield a negative number; it is
  // refused before the position could move backwards.
  if (length < 0) throw ItemSeedFormatError("negative length " + std::to_string(length));
  const std::int32_t start = position_;
  position_ += length;
  return CustomItemUtils::JavaSubString(seed_, start, position_);
}

SeedHead SeedReader::Head(OldRarity oldRarity) {
  SeedHead head;
  head.itemType = static_cast<CustomItemType>(Strict(2));
  head.iconIndex = Lenient(2, "newIconIndex");
  switch (oldRarity) {
    // The digit still takes up its place and must be stepped over; oldRarity then stays 0.
    case OldRarity::Skip: position_ += 1; break;
    case OldRarity::Strict: head.oldRarity = Strict(1); break;
    case OldRarity::Lenient: head.oldRarity = Lenient(1, "newRarity1"); break;
  }
  head.oldPrice = Strict(5);
  // The inner read runs first and leaves the position at the start of the key. From "04name003abc"
  // this takes "name" and the next line "abc".
  head.nameKey = Text(Strict(2));
  head.descriptionKey = Text(Strict(3));
  return head;
}

ItemIconModelPtr SeedLook(const SeedHead& head, CustomArmorType armorType, CustomRarity rarity) {
  // Looks for a manager before asking for one, so items can also be loaded where none exists; they
  // then come without a look.
  if (!ItemManager::IsInstanceSet() &&
      !(engine::Runtime::HasCurrent() && engine::Runtime::Current().FindFirst<ItemManager>()))
    return nullptr;
  const ItemIconModelPtr shared = ItemManager::Instance().GetIconModel(head.itemType, armorType, rarity, head.iconIndex);
  if (!shared) return nullptr;
  // Looks are shared by every item that shows them: the stored keys go on a copy.
  ItemIconModelPtr look = shared->Clone();
  look->translationKey = head.nameKey;
  look->descriptionKey = head.descriptionKey;
  // The copy carries the index from the text, so the item is saved again with the index it was
  // loaded with.
  look->iconIndex = head.iconIndex;
  return look;
}

void LogSeedError(const char* prefix, const std::string& seed, const std::exception& failure) {
  engine::Log::Error(std::string(prefix) + seed + " \n:" + failure.what());
}

}  // namespace game
