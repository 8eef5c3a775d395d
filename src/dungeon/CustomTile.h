#pragma once
// One position of a tile layout: empty, or a room whose open sides connect it to its neighbours.
#include <cstdint>
#include <optional>
#include <string>

#include "types/EntranceType.h"
#include "types/TileType.h"

namespace game {

class CustomTile {
 public:
  // Length of a tile seed: row 3, column 3, entrance type 2, tile type 2, order 3 digits.
  static constexpr int SEED_LENGTH = 13;
  // Row, column and order must fit their three-digit fields.
  static constexpr int MAX_SEED_FIELD = 999;

  std::int32_t row = 0;  // grows toward the south: N is row - 1
  std::int32_t column = 0;  // grows toward the east: E is column + 1
  EntranceType entranceType = EntranceType::X;
  TileType tileType = TileType::EMPTY;
  std::int32_t order = -1;  // -1: no order

  CustomTile() = default;
  CustomTile(int row, int column) : row(row), column(column) {}
  CustomTile(int row, int column, EntranceType entranceType, TileType tileType)
      : row(row), column(column), entranceType(entranceType), tileType(tileType) {}
  CustomTile(int row, int column, EntranceType entranceType, TileType tileType, int order)
      : row(row), column(column), entranceType(entranceType), tileType(tileType), order(order) {}

  int GetRow() const { return row; }
  int GetColumn() const { return column; }
  EntranceType GetEntranceType() const { return entranceType; }
  TileType GetTileType() const { return tileType; }
  int GetOrder() const { return order; }
  void SetRow(int value) { row = value; }
  void SetColumn(int value) { column = value; }
  void SetEntranceType(EntranceType value) { entranceType = value; }
  void SetTileType(TileType value) { tileType = value; }
  void SetOrder(int value) { order = value; }

  // Empty exactly when there is no entrance, whatever the tile type says.
  bool IsEmpty() const { return entranceType == EntranceType::X; }

  // The 13-digit tile seed. A row, column or order outside 0..999, which would widen its field
  // and shift every later one, is refused: none, with the reason in `error` when given.
  std::optional<std::string> GetTileSeed(std::string* error = nullptr) const;
  // A tile from a tile seed that has already passed the seed reader's checks (13 digits).
  static CustomTile GetTileFromSeed(const std::string& seed);

  std::string ToString() const;

  bool operator==(const CustomTile&) const = default;
};

}  // namespace game
