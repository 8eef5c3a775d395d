/*
 * Keeps a dungeon layout as one row-major array of tiles and answers the questions a generator
 * asks while walking over it. Neighbour lookups all go through a tile's own row and column, and
 * the empty, existing and blocked checks built on them decide which entrance types may be placed.
 * Once a layout is finished it can be cropped and renumbered, then written as a text seed and read
 * back through a parser that rejects malformed input with a reason. Reading rebuilds the full grid
 * first and then places the listed tiles, so empty positions need no text. The printouts share one
 * formatter and differ in which tile field they show.
 */
#include "dungeon/GeneratedLevel.h"

#include <algorithm>
#include <cstdio>

#include "dungeon/DungeonStartupDiagnostics.h"
#include "dungeon/GeneratorUtils.h"
#include "foundation/Probability.h"

namespace game {

namespace {

// Rows grow to the south and columns to the east, so north of [2,3] is [1,3]. Any value other than
// the four sides leaves the position unchanged.
void Step(CustomDirection direction, int& row, int& column) {
  switch (direction) {
    case CustomDirection::N: --row; break;
    case CustomDirection::S: ++row; break;
    case CustomDirection::E: ++column; break;
    case CustomDirection::W: --column; break;
    default: break;
  }
}

// The order matters: candidate types are gathered side by side in this sequence, so it shapes the
// list a random pick draws from.
constexpr CustomDirection kSides[] = {CustomDirection::N, CustomDirection::S, CustomDirection::E, CustomDirection::W};

// An empty list places no restriction; otherwise the type's length must appear in it.
bool CountAllowed(EntranceType type, const std::vector<int>& counts) {
  if (counts.empty()) return true;
  return std::find(counts.begin(), counts.end(), GeneratorUtils::Length(type)) != counts.end();
}

// The opposite side without the error log (callers pass only the four sides).
CustomDirection Opposite(CustomDirection d) {
  switch (d) {
    case CustomDirection::N: return CustomDirection::S;
    case CustomDirection::S: return CustomDirection::N;
    case CustomDirection::E: return CustomDirection::W;
    case CustomDirection::W: return CustomDirection::E;
    default: return CustomDirection::NONE;
  }
}

}  // namespace

// Negative counts become 0 and give an empty grid. Tiles are added row by row, which the index
// formula relies on: with 4 columns, [2,3] is element 2 * 4 + 3 = 11.
GeneratedLevel::GeneratedLevel(int rowCount, int columnCount)
    : rows(std::max(0, rowCount)), columns(std::max(0, columnCount)) {
  tiles.reserve(static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns));
  for (int r = 0; r < rows; ++r)
    for (int c = 0; c < columns; ++c) tiles.emplace_back(r, c);
}

// The bounds check comes first, so a negative row or column is never turned into an index. The
// pointer leads into the tile array and dangles once the level is cropped or assigned over.
CustomTile* GeneratedLevel::GetTile(int row, int column) {
  return Contains(row, column) ? &tiles[static_cast<std::size_t>(row) * columns + column] : nullptr;
}

const CustomTile* GeneratedLevel::GetTile(int row, int column) const {
  return Contains(row, column) ? &tiles[static_cast<std::size_t>(row) * columns + column] : nullptr;
}

void GeneratedLevel::PlaceTile(const CustomTile& tile) {
  if (CustomTile* slot = GetTile(tile.row, tile.column)) *slot = tile;
}

// The copy is renumbered before it is stored, so its row and column agree with its slot. Neighbour
// lookups depend on that, because they start from the tile's own numbers.
void GeneratedLevel::PlaceTile(int row, int column, CustomTile tile) {
  tile.row = row;
  tile.column = column;
  PlaceTile(tile);
}

// Casting away const is valid here because this overload runs on a non-const level, whose tiles
// are themselves modifiable.
CustomTile* GeneratedLevel::GetAdjacentTile(const CustomTile* tile, CustomDirection direction) {
  return const_cast<CustomTile*>(static_cast<const GeneratedLevel&>(*this).GetAdjacentTile(tile, direction));
}

// Works from the row and column in the tile, not from its address, so a copy held outside the grid
// finds the same neighbour.
const CustomTile* GeneratedLevel::GetAdjacentTile(const CustomTile* tile, CustomDirection direction) const {
  if (!tile || direction == CustomDirection::NONE) return nullptr;
  int row = tile->row, column = tile->column;
  Step(direction, row, column);
  return GetTile(row, column);
}

bool GeneratedLevel::canPlaceTile(const CustomTile* tile, CustomDirection direction, bool checkEmpty) const {
  const CustomTile* next = GetAdjacentTile(tile, direction);
  if (!next) return false;
  return !checkEmpty || next->IsEmpty();
}

bool GeneratedLevel::CheckEmptyPath(const CustomTile* tile, CustomDirection direction) const {
  const CustomTile* next = GetAdjacentTile(tile, direction);
  return next && next->IsEmpty();
}

// For a tile at [2,2] looking north, the tile at [1,2] must be open to the south. Whether the
// asking tile is open to the north is not checked.
bool GeneratedLevel::CheckExistingPath(const CustomTile* tile, CustomDirection direction) const {
  const CustomTile* next = GetAdjacentTile(tile, direction);
  return next && !next->IsEmpty() && GeneratorUtils::Contains(next->entranceType, Opposite(direction));
}

// For a given side exactly one of the empty, existing and blocked checks is true. A null tile or
// NONE also counts as blocked, since no neighbour is found.
bool GeneratedLevel::CheckBlockedPath(const CustomTile* tile, CustomDirection direction) const {
  const CustomTile* next = GetAdjacentTile(tile, direction);
  return !next || (!next->IsEmpty() && !GeneratorUtils::Contains(next->entranceType, Opposite(direction)));
}

CustomDirection GeneratedLevel::GetRandomAnyDirection() {
  static constexpr CustomDirection directions[] = {CustomDirection::N, CustomDirection::S, CustomDirection::E,
                                                   CustomDirection::W};
  return Probability::GetRandomItem(directions);
}

// Looks only at sides the tile itself opens. A tile open to north and east whose northern
// neighbour is already filled yields just east, if that one is empty.
std::vector<CustomDirection> GeneratedLevel::GetEmptyPathDirections(const CustomTile* tile) const {
  std::vector<CustomDirection> result;
  if (!tile) return result;
  for (CustomDirection d : GeneratorUtils::GetDirections(tile->entranceType))
    if (CheckEmptyPath(tile, d)) result.push_back(d);
  return result;
}

// NONE marks a dead end; passing it on to the neighbour lookup gives null, so a walk can test
// either.
CustomDirection GeneratedLevel::GetRandomEmptyPathDirection(const CustomTile* tile) const {
  const std::vector<CustomDirection> directions = GetEmptyPathDirections(tile);
  return directions.empty() ? CustomDirection::NONE : Probability::GetRandomItem(directions);
}

namespace {

// For each free side in order, every entrance type opening it (in value order) that `accept`
// allows, has an allowed count and is not listed yet.
template <class Accept>
std::vector<EntranceType> CollectTypes(const std::vector<CustomDirection>& freeSides, const std::vector<int>& counts,
                                       Accept accept) {
  std::vector<EntranceType> result;
  for (CustomDirection free : freeSides)
    for (int value = 1; value <= 15; ++value) {
      const auto type = static_cast<EntranceType>(value);
      if (!GeneratorUtils::Contains(type, free) || !accept(type)) continue;
      // A type that opens two free sides is met once for each of them. Without the duplicate check
      // it would take two places in the list the random pick draws from.
      if (std::find(result.begin(), result.end(), type) != result.end() || !CountAllowed(type, counts)) continue;
      result.push_back(type);
    }
  return result;
}

// X is the answer when nothing fits, so callers have to expect it as well as the listed types.
EntranceType PickType(const std::vector<EntranceType>& types) {
  return types.empty() ? EntranceType::X : Probability::GetRandomItem(types);
}

}  // namespace

std::vector<EntranceType> GeneratedLevel::GetCurrentTilePossibleEntrances(const CustomTile* tile,
                                                                          const std::vector<int>& entranceCounts) const {
  if (!tile) return {};
  // Classify the sides: a tile open back here must be joined, an empty one may be opened, anything
  // else (edge, closed tile) must stay shut.
  std::vector<CustomDirection> existing, empty, blocked;
  for (CustomDirection d : GeneratorUtils::GetDirectionValues()) {
    // The checks exclude each other, so each direction lands in exactly one list.
    if (CheckExistingPath(tile, d))
      existing.push_back(d);
    else if (CheckEmptyPath(tile, d))
      empty.push_back(d);
    else
      blocked.push_back(d);
  }
  auto opens = [](EntranceType type) { return [type](CustomDirection d) { return GeneratorUtils::Contains(type, d); }; };
  // Candidates come from the empty sides, so a tile with no empty neighbour gets an empty list
  // even when others lead into it. With north existing, west blocked, and south and east empty,
  // the fitting types open north-south, north-east or north-south-east.
  return CollectTypes(empty, entranceCounts, [&](EntranceType type) {
    return std::all_of(existing.begin(), existing.end(), opens(type)) &&
           std::none_of(blocked.begin(), blocked.end(), opens(type));
  });
}

EntranceType GeneratedLevel::GetRandomCurrentTilePossibleEntrance(const CustomTile* tile,
                                                                  const std::vector<int>& entranceCounts) const {
  return PickType(GetCurrentTilePossibleEntrances(tile, entranceCounts));
}

// Filters only by free sides and counts: unlike the query for a current tile, occupied or blocked
// sides do not rule a type out.
std::vector<EntranceType> GeneratedLevel::GetInitialTilePossibleEntrances(const CustomTile* tile,
                                                                          const std::vector<int>& entranceCounts) const {
  if (!tile) return {};
  std::vector<CustomDirection> free;
  for (CustomDirection side : kSides)
    if (CheckEmptyPath(tile, side)) free.push_back(side);
  return CollectTypes(free, entranceCounts, [](EntranceType) { return true; });
}

EntranceType GeneratedLevel::GetRandomInitialTilePossibleEntrance(const CustomTile* tile,
                                                                  const std::vector<int>& entranceCounts) const {
  return PickType(GetInitialTilePossibleEntrances(tile, entranceCounts));
}

void GeneratedLevel::ShrinkLevel() {
  int firstRow = -1, rowCount = 0;
  for (int r = 0; r < rows; ++r) {
    bool any = false;
    for (int c = 0; c < columns; ++c) any = any || !GetTile(r, c)->IsEmpty();
    if (!any) continue;
    if (firstRow < 0) firstRow = r;
    ++rowCount;
  }
  int firstColumn = -1, columnCount = 0, largestOrder = -1;
  for (int c = 0; c < columns; ++c) {
    bool any = false;
    for (int r = 0; r < rows; ++r) {
      const CustomTile* tile = GetTile(r, c);
      // The highest order is needed before any tile is copied, because the renumbering below
      // counts down from it.
      largestOrder = std::max(largestOrder, tile->order);
      any = any || !tile->IsEmpty();
    }
    if (!any) continue;
    if (firstColumn < 0) firstColumn = c;
    ++columnCount;
  }
  // The result is built in a second level because the old tiles are still being read, then moved
  // over this one, which ends the life of pointers obtained earlier. Orders are mirrored: with a
  // highest order of 5, order 5 becomes 1 and order 1 becomes 5. If no tile is filled, both counts
  // are 0 and the loops do not run, so the -1 starts are not used.
  GeneratedLevel cropped(rowCount, columnCount);
  for (int r = 0; r < rowCount; ++r)
    for (int c = 0; c < columnCount; ++c) {
      const CustomTile* old = GetTile(firstRow + r, firstColumn + c);
      cropped.PlaceTile(CustomTile(r, c, old->entranceType, old->tileType, largestOrder - old->order + 1));
    }
  *this = std::move(cropped);
}

std::optional<std::string> GeneratedLevel::GetSeed(std::string* error) const {
  // Checked before any text is built, since a larger grid could hold positions that do not fit the
  // tile fields. `error` may be null, in which case just the empty result tells of the refusal.
  if (rows > MAX_SEED_SIZE || columns > MAX_SEED_SIZE) {
    if (error)
      *error = "layout of " + std::to_string(rows) + " x " + std::to_string(columns) + " is larger than " +
               std::to_string(MAX_SEED_SIZE) + " x " + std::to_string(MAX_SEED_SIZE);
    return std::nullopt;
  }
  std::string seed = std::to_string(rows) + ";" + std::to_string(columns) + ";";
  for (const CustomTile& tile : tiles) {
    // Empty positions are left out; the reader gets them back from the grid it creates out of the
    // two counts.
    if (tile.IsEmpty()) continue;
    std::optional<std::string> piece = tile.GetTileSeed(error);
    // One tile that cannot be written refuses the whole seed, so no partial layout is returned.
    if (!piece) return std::nullopt;
    seed += *piece;
    seed += ';';
  }
  // Each part adds its own separator, so there is one to remove even without tiles: "3;4;" becomes
  // "3;4".
  seed.pop_back();
  return seed;
}

namespace {

// A count piece: 1 to 4 plain digits, at most the seed's largest size.
bool ParseCount(const std::string& piece, const char* what, int& value, std::string& error) {
  // The length limit keeps stoi far inside the range of int, so it cannot throw. Signs and spaces
  // are refused, while leading zeros pass: "0012" reads as 12.
  const bool digits = !piece.empty() && piece.size() <= 4 &&
                      std::all_of(piece.begin(), piece.end(), [](char c) { return c >= '0' && c <= '9'; });
  if (!digits) {
    // At most 16 characters of the input are quoted, so a huge piece cannot flood the message.
    error = std::string(what) + " \"" + piece.substr(0, 16) + "\" is not a decimal number of at most 4 digits";
    return false;
  }
  value = std::stoi(piece);
  if (value > GeneratedLevel::MAX_SEED_SIZE) {
    error = std::string(what) + " " + piece + " is larger than " + std::to_string(GeneratedLevel::MAX_SEED_SIZE);
    return false;
  }
  return true;
}

}  // namespace

std::optional<GeneratedLevel> GeneratedLevel::FromSeed(const std::string& seed, std::string& error) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t end = seed.find(';', start);
    // Empty pieces are kept: a trailing ";" yields an empty last piece, which is then refused as
    // too short, and an empty seed yields one piece and fails for lack of a column count.
    pieces.push_back(seed.substr(start, end == std::string::npos ? std::string::npos : end - start));
    if (end == std::string::npos) break;
    start = end + 1;
  }
  if (pieces.size() < 2) {
    error = "no column count";
    return std::nullopt;
  }
  int rowCount = 0, columnCount = 0;
  // Evaluation stops at the first bad count, so its message is not overwritten by the second
  // check.
  if (!ParseCount(pieces[0], "row count", rowCount, error) || !ParseCount(pieces[1], "column count", columnCount, error))
    return std::nullopt;
  // Both counts are already limited here, which bounds the memory a seed can make this allocate.
  GeneratedLevel level(rowCount, columnCount);
  for (std::size_t i = 2; i < pieces.size(); ++i) {
    const std::string& piece = pieces[i];
    // Tile pieces are numbered from 1 in messages: the third piece of the seed, index 2, is tile
    // piece 1.
    const std::string where = "tile piece " + std::to_string(i - 1) + " \"" + piece.substr(0, 16) + "\"";
    // Has to come before the digit test, whose end iterator lies SEED_LENGTH characters in and
    // would run past a shorter piece.
    if (piece.size() < static_cast<std::size_t>(CustomTile::SEED_LENGTH)) {
      error = where + " is shorter than " + std::to_string(CustomTile::SEED_LENGTH) + " characters";
      return std::nullopt;
    }
    if (!std::all_of(piece.begin(), piece.begin() + CustomTile::SEED_LENGTH, [](char c) { return c >= '0' && c <= '9'; })) {
      error = where + " is not " + std::to_string(CustomTile::SEED_LENGTH) + " decimal digits";
      return std::nullopt;
    }
    const CustomTile tile = CustomTile::GetTileFromSeed(piece);
    // Placing a tile outside the grid does nothing and reports nothing, so the position is checked
    // here to turn it into an error.
    if (!level.Contains(tile.row, tile.column)) {
      error = where + " lies at row " + std::to_string(tile.row) + ", column " + std::to_string(tile.column) +
              ", outside the declared " + std::to_string(rowCount) + " x " + std::to_string(columnCount);
      return std::nullopt;
    }
    level.PlaceTile(tile);
  }
  return level;
}

std::string GeneratedLevel::FormatLevel(PrintKind kind) const {
  // The seven spaces match the width of a row label such as " r[0]: ", so the column headings
  // start above the first cell.
  std::string text = "\n       ";
  for (int c = 0; c < columns; ++c) text += "c[" + std::to_string(c) + "] ";
  text += "\n";
  for (int r = 0; r < rows; ++r) {
    // The extra space for rows below 10 makes their labels as wide as those from 10 to 99, keeping
    // the cells aligned.
    text += r < 10 ? " r[" : "r[";
    text += std::to_string(r) + "]: ";
    for (int c = 0; c < columns; ++c) {
      if (c > 0) text += "|";
      const CustomTile& tile = *GetTile(r, c);
      switch (kind) {
        case PrintKind::ENTRANCES: text += GeneratorUtils::GetFourLetterPrintString(tile.entranceType); break;
        case PrintKind::TYPES: text += GeneratorUtils::GetFourLetterPrintString(tile.tileType); break;
        case PrintKind::ORDERS: {
          // An order of -1 is shown as a blank of the usual four characters; other orders are
          // padded with zeros, so 7 prints as 0007.
          if (tile.order == -1) {
            text += "____";
          } else {
            // Sixteen bytes hold any 32-bit order with its sign and terminator, and snprintf would
            // cut off anything longer.
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, "%04d", tile.order);
            text += buffer;
          }
          break;
        }
      }
    }
    text += "\n";
  }
  return text;
}

// The grid is appended to the text BeginMessage returns, so that call comes first and EndMessage
// receives the complete message in one string.
void GeneratedLevel::PrintLevel() const {
  std::string message = DungeonStartupDiagnostics::BeginMessage();
  message += FormatLevel(PrintKind::ENTRANCES);
  DungeonStartupDiagnostics::EndMessage(message);
}

void GeneratedLevel::PrintLevelTypes() const {
  std::string message = DungeonStartupDiagnostics::BeginMessage();
  message += FormatLevel(PrintKind::TYPES);
  DungeonStartupDiagnostics::EndMessage(message);
}

void GeneratedLevel::PrintLevelOrder() const {
  std::string message = DungeonStartupDiagnostics::BeginMessage();
  message += FormatLevel(PrintKind::ORDERS);
  DungeonStartupDiagnostics::EndMessage(message);
}

}  // namespace game
