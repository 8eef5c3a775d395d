#pragma once
// A rectangular tile layout addressed [row, column]; every position holds a tile, empty ones
// included. Its text form, the layout seed, is the only stored form of a layout.
#include <optional>
#include <string>
#include <vector>

#include "dungeon/CustomTile.h"
#include "types/CustomDirection.h"
#include "types/EntranceType.h"

namespace game {

class GeneratedLevel {
 public:
  // The largest row or column count a seed can address: positions are written with 3 digits.
  static constexpr int MAX_SEED_SIZE = CustomTile::MAX_SEED_FIELD + 1;

  GeneratedLevel() = default;
  // Every position gets a new empty tile carrying its own row and column.
  GeneratedLevel(int rows, int columns);

  // None outside the grid.
  CustomTile* GetTile(int row, int column);
  const CustomTile* GetTile(int row, int column) const;
  // Row by row.
  const std::vector<CustomTile>& GetTiles() const { return tiles; }
  int GetRows() const { return rows; }
  int GetColumns() const { return columns; }
  bool Contains(int row, int column) const { return row >= 0 && row < rows && column >= 0 && column < columns; }

  // Stores the tile at [tile.row, tile.column]; outside the grid nothing is stored.
  void PlaceTile(const CustomTile& tile);
  void PlaceTile(int row, int column, CustomTile tile);

  // The neighbouring position, none for no tile, NONE or outside the grid.
  CustomTile* GetAdjacentTile(const CustomTile* tile, CustomDirection direction);
  const CustomTile* GetAdjacentTile(const CustomTile* tile, CustomDirection direction) const;
  bool canPlaceTile(const CustomTile* tile, CustomDirection direction, bool checkEmpty) const;
  // The neighbour exists and is empty.
  bool CheckEmptyPath(const CustomTile* tile, CustomDirection direction) const;
  // The neighbour exists, is not empty and is open back toward the tile.
  bool CheckExistingPath(const CustomTile* tile, CustomDirection direction) const;
  // No neighbour, or a neighbour that is not empty and not open back toward the tile.
  bool CheckBlockedPath(const CustomTile* tile, CustomDirection direction) const;

  // ---- Walk queries of the generator (random picks from the shared generator) ----
  static CustomDirection GetRandomAnyDirection();
  std::vector<CustomDirection> GetEmptyPathDirections(const CustomTile* tile) const;
  CustomDirection GetRandomEmptyPathDirection(const CustomTile* tile) const;
  // Entrance types that join every tile already leading here, open no blocked side and open at
  // least one free side; `entranceCounts` empty means any count.
  std::vector<EntranceType> GetCurrentTilePossibleEntrances(const CustomTile* tile,
                                                            const std::vector<int>& entranceCounts) const;
  EntranceType GetRandomCurrentTilePossibleEntrance(const CustomTile* tile, const std::vector<int>& entranceCounts) const;
  std::vector<EntranceType> GetInitialTilePossibleEntrances(const CustomTile* tile,
                                                            const std::vector<int>& entranceCounts) const;
  EntranceType GetRandomInitialTilePossibleEntrance(const CustomTile* tile, const std::vector<int>& entranceCounts) const;

  // Crops to the bounding rectangle of the tiles and reverses the orders (the entry becomes 1).
  void ShrinkLevel();

  // ---- Layout seed ----
  // "rows;columns" then the 13-digit seeds of the non-empty tiles row by row, ";" between, no
  // trailing ";". A count, row, column or order that does not fit its field is refused: none,
  // with the reason in `error` when given (nothing is logged here).
  std::optional<std::string> GetSeed(std::string* error = nullptr) const;
  // The bounded reader: counts of plain decimal digits up to MAX_SEED_SIZE, tile pieces of at
  // least 13 digits (later characters are ignored) that lie inside the declared size. A later
  // piece for the same position replaces an earlier one; a type field outside its enumeration
  // reads as X or EMPTY. None for a refused seed, with the reason in `error`.
  static std::optional<GeneratedLevel> FromSeed(const std::string& seed, std::string& error);

  // ---- Diagnostic printouts (through the start-up diagnostics) ----
  void PrintLevel() const;
  void PrintLevelTypes() const;
  void PrintLevelOrder() const;
  enum class PrintKind { ENTRANCES, TYPES, ORDERS };
  std::string FormatLevel(PrintKind kind) const;

 private:
  std::vector<CustomTile> tiles;  // [row * columns + column]
  int rows = 0;
  int columns = 0;
};

}  // namespace game
