#pragma once
// Stateless helpers over the layout vocabulary: the open sides of an entrance type, opposites,
// the two-digit seed indices and the print codes of the layout printouts.
#include <string>
#include <vector>

#include "types/CustomDirection.h"
#include "types/EntranceType.h"
#include "types/TileType.h"

namespace game {

class GeneratorUtils {
 public:
  GeneratorUtils() = delete;

  // The open sides in the order of the type's name; empty for X.
  static const std::vector<CustomDirection>& GetDirections(EntranceType entranceType);
  static bool Contains(EntranceType entranceType, CustomDirection direction);
  static int Length(EntranceType entranceType);
  // N<->S, E<->W; anything else logs "Invalid direction" and gives NONE.
  static CustomDirection GetOpposite(CustomDirection direction);
  // The one-entrance type of a side; anything else logs "Incorrect entrance type" and gives X.
  static EntranceType GetEntranceType(CustomDirection direction);
  static bool IsOpposite(CustomDirection a, CustomDirection b);

  static const std::vector<CustomDirection>& GetDirectionValues();
  static const std::vector<EntranceType>& GetEntranceTypeValues();
  static const std::vector<TileType>& GetTileTypeValues();

  // The value's position in its value list with at least two digits ("07", "15"); "-1" when it is
  // not a member.
  static std::string GetSeedIndex(EntranceType entranceType);
  static std::string GetSeedIndex(TileType tileType);
  // A decimal position back to its value; a position outside the list gives X or EMPTY. Text
  // that is not a decimal number gives X or EMPTY as well (the seed reader checks digits first).
  static EntranceType GetEntranceTypeFromSeedIndex(const std::string& text);
  static TileType GetTileTypeFromSeedIndex(const std::string& text);

  static std::string GetFourLetterPrintString(EntranceType entranceType);
  static std::string GetFourLetterPrintString(TileType tileType);
  static const char* Name(EntranceType entranceType);
  static const char* Name(TileType tileType);

  static bool HasOneEntrance(EntranceType entranceType) { return Length(entranceType) == 1; }
  static bool HasTwoEntrances(EntranceType entranceType) { return Length(entranceType) == 2; }
  static bool HasThreeEntrances(EntranceType entranceType) { return Length(entranceType) == 3; }
  static bool HasFourEntrances(EntranceType entranceType) { return Length(entranceType) == 4; }

  // The characters from start up to, not including, end (clamped to the text).
  static std::string JavaSubString(const std::string& text, int start, int end);
};

}  // namespace game
