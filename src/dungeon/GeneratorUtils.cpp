/*
 * Translates entrance types, directions and tile types into one another and into names, print
 * codes and seed digits. The lookups index constant tables by the enum's numeric value, and
 * IsMember is the bounds check in front of them. Contains and Length both go through
 * GetDirections, so they follow the same table row. Seed text written by GetSeedIndex is read back
 * through ParsePosition. Nothing changes after the tables and lists are built, so callers may keep
 * the references they get.
 */
#include "dungeon/GeneratorUtils.h"

#include <array>
#include <cstdio>

#include "engine/core/Log.h"

namespace game {

namespace {

using D = CustomDirection;

struct EntranceInfo {
  // LevelContent.cpp matches the shape word of a tile line against this name, so renaming one
  // makes existing tile files fail to load.
  const char* name;
  std::vector<CustomDirection> sides;
  const char* print;
};

// Indexed by the entrance type's value.
const std::array<EntranceInfo, 16>& Entrances() {
  // Row order must follow the enum's values. A missing row would still compile and leave a null
  // name. Being local, the table is built on first use, whatever the order of static
  // initialisation elsewhere.
  static const std::array<EntranceInfo, 16> table{{
      {"X", {}, "____"},
      {"N", {D::N}, "_N__"},
      {"S", {D::S}, "__S_"},
      {"W", {D::W}, "W___"},
      {"E", {D::E}, "___E"},
      {"SE", {D::S, D::E}, "__SE"},
      {"NE", {D::N, D::E}, "__NE"},
      {"NW", {D::N, D::W}, "WN__"},
      {"SW", {D::S, D::W}, "WS__"},
      {"NS", {D::N, D::S}, "_NS_"},
      {"EW", {D::E, D::W}, "W--E"},
      {"NSEW", {D::N, D::S, D::E, D::W}, "WNSE"},
      {"NWE", {D::N, D::W, D::E}, "WN-E"},
      {"NSW", {D::N, D::S, D::W}, "WNS_"},
      {"SEW", {D::S, D::E, D::W}, "W-SE"},
      {"NSE", {D::N, D::S, D::E}, "_NSE"},
  }};
  return table;
}

// A new tile type needs an entry here and in kTilePrints, and the literal 9 raised in IsMember,
// GetTileTypeValues and GetTileTypeFromSeedIndex.
constexpr std::array<const char*, 9> kTileNames{"EMPTY", "TILE", "ENTRY", "EXIT", "CAP",
                                                "SPOKE", "EVENT", "HUB",  "SIDE"};
constexpr std::array<const char*, 9> kTilePrints{"____", "TILE", "ENTR", "EXIT", "_CAP",
                                                 "SPOK", "EVNT", "_HUB", "SIDE"};

bool IsMember(EntranceType t) { return static_cast<int>(t) >= 0 && static_cast<int>(t) < 16; }
bool IsMember(TileType t) { return static_cast<int>(t) >= 0 && static_cast<int>(t) < 9; }

std::string TwoDigits(int value) {
  char buffer[16];
  std::snprintf(buffer, sizeof buffer, "%02d", value);
  return buffer;
}

// Decimal text to a position; -1 for anything that is not a short decimal number.
int ParsePosition(const std::string& text) {
  // Nine digits reach at most 999999999, which fits a 32-bit int, so the sum below cannot
  // overflow.
  if (text.empty() || text.size() > 9) return -1;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return -1;
    // "12" goes 0, 1, 12; leading zeros add nothing, so "07" gives 7.
    value = value * 10 + (c - '0');
  }
  return value;
}

}  // namespace

const std::vector<CustomDirection>& GeneratorUtils::GetDirections(EntranceType entranceType) {
  // A shared empty list, so that a value outside the enum still gets a reference that stays valid.
  static const std::vector<CustomDirection> none;
  return IsMember(entranceType) ? Entrances()[static_cast<int>(entranceType)].sides : none;
}

bool GeneratorUtils::Contains(EntranceType entranceType, CustomDirection direction) {
  for (CustomDirection d : GetDirections(entranceType))
    if (d == direction) return true;
  return false;
}

int GeneratorUtils::Length(EntranceType entranceType) {
  return static_cast<int>(GetDirections(entranceType).size());
}

CustomDirection GeneratorUtils::GetOpposite(CustomDirection direction) {
  switch (direction) {
    case D::N: return D::S;
    case D::S: return D::N;
    case D::E: return D::W;
    case D::W: return D::E;
    default: engine::Log::Error("Invalid direction"); return D::NONE;
  }
}

EntranceType GeneratorUtils::GetEntranceType(CustomDirection direction) {
  switch (direction) {
    case D::N: return EntranceType::N;
    case D::S: return EntranceType::S;
    case D::E: return EntranceType::E;
    case D::W: return EntranceType::W;
    default: engine::Log::Error("Incorrect entrance type"); return EntranceType::X;
  }
}

// Not written as GetOpposite(a) == b: that would log an error for NONE and call NONE the opposite
// of itself.
bool GeneratorUtils::IsOpposite(CustomDirection a, CustomDirection b) {
  switch (a) {
    case D::N: return b == D::S;
    case D::S: return b == D::N;
    case D::E: return b == D::W;
    case D::W: return b == D::E;
    default: return false;
  }
}

const std::vector<CustomDirection>& GeneratorUtils::GetDirectionValues() {
  // NONE is in the list, so a loop that passes each value to GetOpposite or GetEntranceType logs
  // an error on the last.
  static const std::vector<CustomDirection> values{D::N, D::S, D::E, D::W, D::NONE};
  return values;
}

const std::vector<EntranceType>& GeneratorUtils::GetEntranceTypeValues() {
  static const std::vector<EntranceType> values = [] {
    std::vector<EntranceType> v;
    for (int i = 0; i < 16; ++i) v.push_back(static_cast<EntranceType>(i));
    return v;
  }();
  return values;
}

const std::vector<TileType>& GeneratorUtils::GetTileTypeValues() {
  static const std::vector<TileType> values = [] {
    std::vector<TileType> v;
    for (int i = 0; i < 9; ++i) v.push_back(static_cast<TileType>(i));
    return v;
  }();
  return values;
}

// The values run without gaps from 0, so a value's position is the value itself.
std::string GeneratorUtils::GetSeedIndex(EntranceType entranceType) {
  return IsMember(entranceType) ? TwoDigits(static_cast<int>(entranceType)) : "-1";
}

std::string GeneratorUtils::GetSeedIndex(TileType tileType) {
  return IsMember(tileType) ? TwoDigits(static_cast<int>(tileType)) : "-1";
}

EntranceType GeneratorUtils::GetEntranceTypeFromSeedIndex(const std::string& text) {
  const int position = ParsePosition(text);
  // "15" is the last position accepted and "16" gives X, which a caller cannot tell from a genuine
  // X.
  return position >= 0 && position < 16 ? static_cast<EntranceType>(position) : EntranceType::X;
}

TileType GeneratorUtils::GetTileTypeFromSeedIndex(const std::string& text) {
  const int position = ParsePosition(text);
  return position >= 0 && position < 9 ? static_cast<TileType>(position) : TileType::EMPTY;
}

std::string GeneratorUtils::GetFourLetterPrintString(EntranceType entranceType) {
  return IsMember(entranceType) ? Entrances()[static_cast<int>(entranceType)].print : "____";
}

std::string GeneratorUtils::GetFourLetterPrintString(TileType tileType) {
  // A value outside the enum prints as its plain number, which need not be four characters wide.
  return IsMember(tileType) ? kTilePrints[static_cast<int>(tileType)] : std::to_string(static_cast<int>(tileType));
}

const char* GeneratorUtils::Name(EntranceType entranceType) {
  return IsMember(entranceType) ? Entrances()[static_cast<int>(entranceType)].name : "?";
}

const char* GeneratorUtils::Name(TileType tileType) {
  return IsMember(tileType) ? kTileNames[static_cast<int>(tileType)] : "?";
}

std::string GeneratorUtils::JavaSubString(const std::string& text, int start, int end) {
  const int size = static_cast<int>(text.size());
  if (start < 0) start = 0;
  if (end > size) end = size;
  // Must come before the casts, where a negative length would turn into a huge one. With end
  // already clamped, it also catches a start past the text, on which substr would throw. For
  // "abcdef", 2 to 9 becomes 2 to 6 and gives "cdef".
  if (start >= end) return {};
  return text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start));
}

}  // namespace game
