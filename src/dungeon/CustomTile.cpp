/*
 * Writes a tile as a string of fixed-width digit fields and reads it back. Writer and reader share
 * the same offsets, so a changed field width must be changed in both.
 */
#include "dungeon/CustomTile.h"

#include <cstdio>

#include "dungeon/GeneratorUtils.h"

namespace game {

namespace {

// Reads up to `count` digits and stops at the end of the text: "012" gives 12. Characters are not
// checked, so the caller must pass digits.
int Digits(const std::string& text, std::size_t from, std::size_t count) {
  int value = 0;
  for (std::size_t i = from; i < from + count && i < text.size(); ++i) value = value * 10 + (text[i] - '0');
  return value;
}

}  // namespace

std::optional<std::string> CustomTile::GetTileSeed(std::string* error) const {
  const struct {
    const char* name;
    int value;
  } fields[] = {{"row", row}, {"column", column}, {"order", order}};
  for (const auto& field : fields) {
    // This also refuses a tile whose order is still -1, so an order must be assigned before a seed
    // is asked for.
    if (field.value < 0 || field.value > MAX_SEED_FIELD) {
      if (error)
        *error = "tile[" + std::to_string(row) + "][" + std::to_string(column) + "] " + field.name + " " +
                 std::to_string(field.value) + " does not fit its 3-digit field";
      return std::nullopt;
    }
  }
  char buffer[32];
  // Row 12, column 5 and order 7 give "012005", the two type indices, then "007".
  std::snprintf(buffer, sizeof buffer, "%03d%03d%s%s%03d", row, column, GeneratorUtils::GetSeedIndex(entranceType).c_str(),
                GeneratorUtils::GetSeedIndex(tileType).c_str(), order);
  return std::string(buffer);
}

CustomTile CustomTile::GetTileFromSeed(const std::string& seed) {
  return CustomTile(Digits(seed, 0, 3), Digits(seed, 3, 3),
                    GeneratorUtils::GetEntranceTypeFromSeedIndex(GeneratorUtils::JavaSubString(seed, 6, 8)),
                    GeneratorUtils::GetTileTypeFromSeedIndex(GeneratorUtils::JavaSubString(seed, 8, 10)),
                    Digits(seed, 10, 3));
}

std::string CustomTile::ToString() const {
  return "tile[" + std::to_string(row) + "][" + std::to_string(column) +
         "] entranceType: " + GeneratorUtils::Name(entranceType) + " tileType:" + GeneratorUtils::Name(tileType) +
         " order:" + std::to_string(order);
}

}  // namespace game
