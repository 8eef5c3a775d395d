// Tile layouts: the seed's text form both ways, the bounded reader's refusals, cropping, and the
// generator's walks checked against the rules every layout must keep.
#include <gtest/gtest.h>

#include <map>
#include <queue>
#include <set>
#include <string>
#include <vector>

#include "dungeon/DungeonGenerator.h"
#include "dungeon/GeneratedLevel.h"
#include "dungeon/GeneratorUtils.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "foundation/Probability.h"

namespace {

using game::CustomDirection;
using game::CustomTile;
using game::DungeonGenerator;
using game::EntranceType;
using game::GeneratedLevel;
using game::GeneratorUtils;
using game::TileType;

// Quiets the layout printouts of thousands of walks and restores the log afterwards.
struct QuietLog {
  // Read in the initialiser, so it runs before the constructor body switches the log off. A guard
  // nested inside another therefore saves false and leaves the log off for the outer one to
  // restore.
  bool was = engine::Log::IsEnabled();
  QuietLog() { engine::Log::SetEnabled(false); }
  ~QuietLog() { engine::Log::SetEnabled(was); }
};

std::string Where(const CustomTile& t) { return "tile[" + std::to_string(t.row) + "][" + std::to_string(t.column) + "]"; }

// Every rule a generated layout keeps; each broken rule is one line naming the tile.
std::vector<std::string> LayoutFaults(const GeneratedLevel& level, int steps) {
  // Faults are collected rather than stopping at the first, so one broken tile does not hide the
  // checks on the whole layout further down.
  std::vector<std::string> faults;
  auto fault = [&](const std::string& text) { faults.push_back(text); };
  int entries = 0, exits = 0, sides = 0, tiles = 0;
  const CustomTile* entry = nullptr;
  std::set<int> orders;
  for (const CustomTile& t : level.GetTiles()) {
    if (t.IsEmpty()) continue;
    ++tiles;
    // Numbers must be unique and in range but may have gaps: a walk of 6 steps that lost one room
    // could hold 1, 2, 3, 5, 6.
    if (!orders.insert(t.order).second) fault(Where(t) + " repeats order " + std::to_string(t.order));
    if (t.order < 1 || t.order > steps) fault(Where(t) + " order " + std::to_string(t.order) + " outside 1.." + std::to_string(steps));
    // Every non-empty tile is visited, so a joint between two tiles is tested from each side that
    // opens onto it.
    for (CustomDirection d : GeneratorUtils::GetDirections(t.entranceType))
      if (!level.CheckExistingPath(&t, d))
        fault(Where(t) + " opens " + std::to_string(static_cast<int>(d)) + " onto the edge or a closed tile");
    const int length = GeneratorUtils::Length(t.entranceType);
    switch (t.tileType) {
      case TileType::ENTRY:
        ++entries;
        // With several entries the last one found is kept; the entry count below reports that
        // case, and the search still has a tile to start from.
        entry = &t;
        if (length != 1) fault(Where(t) + " entry has " + std::to_string(length) + " entrances");
        if (t.order != 1) fault(Where(t) + " entry is not number 1");
        break;
      case TileType::EXIT:
        ++exits;
        if (length != 1) fault(Where(t) + " exit has " + std::to_string(length) + " entrances");
        // The exit carries the step count even when the walk placed fewer tiles, so a short layout
        // shows a gap in its numbers and not a lower exit number.
        if (t.order != steps) fault(Where(t) + " exit is not number " + std::to_string(steps));
        break;
      case TileType::SIDE: {
        ++sides;
        if (length != 1) fault(Where(t) + " side dungeon has " + std::to_string(length) + " entrances");
        // A side dungeon has one opening, so the first direction leads to the room it hangs on.
        const CustomTile* room = level.GetAdjacentTile(&t, GeneratorUtils::GetDirections(t.entranceType).front());
        // The null test must come first because the other two read the room. A room numbered 4
        // needs three entrances and its side dungeon must be number 5.
        if (!room || room->order + 1 != t.order || !GeneratorUtils::HasThreeEntrances(room->entranceType))
          fault(Where(t) + " side dungeon is not numbered after a three-entrance room");
        break;
      }
      case TileType::TILE:
        if (length != 2 && length != 3) fault(Where(t) + " room has " + std::to_string(length) + " entrances");
        break;
      // HUB ends up here: the seed text can carry it, as the writer test below shows, but a
      // generated walk must not contain it.
      default: fault(Where(t) + " has a tile type the walk never makes");
    }
  }
  if (entries != 1 || exits != 1) fault(std::to_string(entries) + " entries and " + std::to_string(exits) + " exits");
  if (steps == 3 && sides != 0) fault("a 3-step layout holds a side dungeon");
  // The rule applies only when every step became a tile. A walk that lost a step may have lost its
  // side dungeon with it, so that case is not a fault.
  if (steps >= 4 && tiles == steps && sides == 0) fault("an unstuck walk of 4 or more steps holds no side dungeon");
  if (tiles > steps) fault(std::to_string(tiles) + " tiles for " + std::to_string(steps) + " steps");
  if (steps == 2 && !((level.GetRows() == 2 && level.GetColumns() == 1) || (level.GetRows() == 1 && level.GetColumns() == 2)))
    fault("a 2-step layout is not 2 x 1 or 1 x 2");
  // A cropped layout has at least one tile in each row and, by the next loop, in each column. The
  // test covers inner rows too, not just the border.
  for (int r = 0; r < level.GetRows(); ++r) {
    bool any = false;
    for (int c = 0; c < level.GetColumns(); ++c) any = any || !level.GetTile(r, c)->IsEmpty();
    if (!any) fault("row " + std::to_string(r) + " is empty");
  }
  for (int c = 0; c < level.GetColumns(); ++c) {
    bool any = false;
    for (int r = 0; r < level.GetRows(); ++r) any = any || !level.GetTile(r, c)->IsEmpty();
    if (!any) fault("column " + std::to_string(c) + " is empty");
  }
  // One walk: every tile is reached from the entry through open sides.
  if (entry) {
    // The entry starts in the set so that it is counted and never queued again when a neighbour
    // opens back onto it.
    std::set<const CustomTile*> seen{entry};
    std::queue<const CustomTile*> queue;
    queue.push(entry);
    while (!queue.empty()) {
      const CustomTile* t = queue.front();
      queue.pop();
      // The order of the conditions matters: null and empty neighbours are dropped before the
      // insert, so the set holds real tiles only. Inserting at queueing time puts each tile in the
      // queue at most once, which ends the search even if the layout has loops.
      for (CustomDirection d : GeneratorUtils::GetDirections(t->entranceType))
        if (const CustomTile* n = level.GetAdjacentTile(t, d); n && !n->IsEmpty() && seen.insert(n).second) queue.push(n);
    }
    // The set is a subset of the tiles counted above, so the unsigned difference in the message
    // cannot wrap.
    if (static_cast<int>(seen.size()) != tiles) fault(std::to_string(tiles - seen.size()) + " tiles not joined to the entry");
  }
  return faults;
}

// Each generated layout passes through LayoutFaults, is written as a seed, read back by a second
// generator and written again. The asserts stop at the first bad walk, and the message gives its
// step count and seed so that it can be repeated alone.
TEST(Layout, ThousandsOfWalksKeepTheirRulesAndRoundTripTheirSeeds) {
  QuietLog quiet;
  // With step counts 2 to 30 this makes 29 * 250 = 7250 walks, of which fewer than 3625 may end
  // short. It must stay at or below 1000, or the seeds computed below start to overlap between
  // step counts.
  constexpr int kWalks = 250;
  DungeonGenerator generator;
  int stuck = 0;
  for (int steps = 2; steps <= 30; ++steps) {
    for (int seed = 0; seed < kWalks; ++seed) {
      // Each pair gets its own seed: 2 steps end at 2249 and 3 steps begin at 3000.
      game::Probability::rnd().SetSeed(steps * 1000 + seed);
      const GeneratedLevel level = generator.Generate(steps);
      const std::vector<std::string> faults = LayoutFaults(level, steps);
      // The placeholder lets the failure message print when the writer gives no text. It has no
      // column count, so the reader would refuse it and the walk would still fail.
      const std::string text = level.GetSeed().value_or("refused");
      // The streamed part is evaluated only when the assertion fails, so front() is not called on
      // an empty list.
      ASSERT_TRUE(faults.empty()) << steps << " steps, seed " << seed << ": " << faults.front() << "\n"
                                  << level.FormatLevel(GeneratedLevel::PrintKind::ENTRANCES) << text;
      int tiles = 0;
      for (const CustomTile& t : level.GetTiles()) tiles += !t.IsEmpty();
      // Adds one for a walk with fewer tiles than steps, however many are missing.
      stuck += tiles < steps;
      // The seed rebuilds the same layout and writes the same text again.
      DungeonGenerator reader;
      const std::optional<GeneratedLevel> back = reader.Generate(text);
      ASSERT_TRUE(back) << text;
      ASSERT_EQ(back->GetRows(), level.GetRows());
      ASSERT_EQ(back->GetColumns(), level.GetColumns());
      for (int r = 0; r < level.GetRows(); ++r)
        for (int c = 0; c < level.GetColumns(); ++c) {
          const CustomTile& a = *level.GetTile(r, c);
          const CustomTile& b = *back->GetTile(r, c);
          // The seed has no piece for an empty tile, so emptiness is all that can survive the
          // trip; the other fields are compared only for real tiles.
          if (a.IsEmpty()) {
            ASSERT_TRUE(b.IsEmpty()) << text << " at " << r << "," << c;
          } else {
            ASSERT_EQ(a, b) << text << " at " << r << "," << c;
          }
        }
      ASSERT_EQ(back->GetSeed(), text);
    }
  }
  // A room that does not fit leaves its step unused now and then; a walk that could not place
  // rooms at all would leave most layouts short.
  EXPECT_LT(stuck, 29 * kWalks / 2);
}

// Identical results alone would also come from a generator that ignored its seed, so the set
// checks that the three seeds give three different layouts.
TEST(Layout, OneSeedOfTheSharedGeneratorGivesOneLayout) {
  QuietLog quiet;
  DungeonGenerator generator;
  std::set<std::string> distinct;
  for (int seed : {1, 2, 3}) {
    game::Probability::rnd().SetSeed(seed);
    const std::string first = *generator.Generate(30).GetSeed();
    // The first walk has advanced the shared random state, so it must be seeded again before the
    // repeat. The same generator object is reused, which also shows that nothing left in it from
    // the first walk changes the second.
    game::Probability::rnd().SetSeed(seed);
    EXPECT_EQ(*generator.Generate(30).GetSeed(), first);
    distinct.insert(first);
  }
  EXPECT_EQ(distinct.size(), 3u);
}

TEST(Layout, SmallWalks) {
  QuietLog quiet;
  DungeonGenerator generator;
  std::set<std::string> shapes;
  for (int seed = 0; seed < 200; ++seed) {
    // One seeding serves both walks of the round: the three-step walk continues the random
    // sequence where the two-step walk stopped.
    game::Probability::rnd().SetSeed(seed);
    const GeneratedLevel two = generator.Generate(2);
    // The entry is 1 and the exit 2, open toward each other.
    const CustomTile* entry = nullptr;
    for (const CustomTile& t : two.GetTiles())
      if (t.tileType == TileType::ENTRY) entry = &t;
    // This has to stop the test, because the entry is dereferenced on the next line.
    ASSERT_TRUE(entry);
    const CustomTile* exit = two.GetAdjacentTile(entry, GeneratorUtils::GetDirections(entry->entranceType).front());
    ASSERT_TRUE(exit);
    EXPECT_EQ(exit->tileType, TileType::EXIT);
    EXPECT_EQ(exit->order, 2);
    // Three steps: entry, a two-entrance room and the exit, in a line or an L.
    const GeneratedLevel three = generator.Generate(3);
    int rooms = 0;
    for (const CustomTile& t : three.GetTiles())
      if (t.tileType == TileType::TILE) {
        ++rooms;
        EXPECT_EQ(t.order, 2);
        EXPECT_TRUE(GeneratorUtils::HasTwoEntrances(t.entranceType));
      }
    EXPECT_EQ(rooms, 1);
    // A straight walk crops to 1x3 or 3x1 and a bent one to 2x2.
    shapes.insert(std::to_string(three.GetRows()) + "x" + std::to_string(three.GetColumns()));
  }
  // Set equality works both ways: no other shape may occur, and all three must turn up within the
  // 200 rounds.
  EXPECT_EQ(shapes, (std::set<std::string>{"1x3", "2x2", "3x1"}));
}

TEST(Layout, StepCountsOutsideTheWalksReach) {
  DungeonGenerator generator;
  engine::LogCapture log;
  EXPECT_THROW(generator.Generate(1), game::DungeonGenerationError);
  EXPECT_THROW(generator.Generate(-5), game::DungeonGenerationError);
  // A count past what the seed fields hold is cut to the largest one, with an error, and finishes.
  game::Probability::rnd().SetSeed(7);
  {
    const GeneratedLevel big = generator.Generate(5000);
    // Zero is no valid number, so a layout without an exit fails the comparison below.
    int exitOrder = 0;
    for (const CustomTile& t : big.GetTiles())
      if (t.tileType == TileType::EXIT) exitOrder = t.order;
    EXPECT_EQ(exitOrder, DungeonGenerator::MAX_STEP_COUNT);
    // The cut count is also the largest order a 3-digit field holds, so the level can still be
    // written.
    EXPECT_TRUE(big.GetSeed().has_value());
  }
  EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Dungeon step count 5000 is above 999; generating 999 steps"));
}

TEST(LayoutSeed, WritesAndReadsTheDocumentedForm) {
  engine::LogCapture log;
  engine::Runtime rt;
  engine::Log::SetLevel(engine::LogLevel::Debug);  // the printouts are diagnostics
  // A 3 x 3 walk whose entry lies north of its exit crops to 2 x 1.
  GeneratedLevel level(3, 3);
  level.PlaceTile(CustomTile(1, 1, EntranceType::S, TileType::ENTRY, 2));
  level.PlaceTile(CustomTile(2, 1, EntranceType::N, TileType::EXIT, 1));
  level.ShrinkLevel();
  // A piece is row (3 digits), column (3), entrances (2), tile type (2) and order (3). The second
  // reads 001 000 01 03 002: row 1, column 0, open to the north, exit, number 2. The tiles were
  // placed with orders 2 and 1, while the text and the printout below expect 1 and 2.
  const std::string seed = "2;1;0000000202001;0010000103002";
  EXPECT_EQ(level.GetSeed(), seed);
  DungeonGenerator generator;
  const std::optional<GeneratedLevel> back = generator.Generate(seed);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetSeed(), seed);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "\nfinished seed: " + seed));
  EXPECT_TRUE(log.Contains(engine::LogLevel::Debug,
                           "\n       c[0] \n r[0]: 0001\n r[1]: 0002\n"));

  // No tiles: the counts only; an EXIT without entrances counts as empty.
  GeneratedLevel empty(3, 3);
  empty.PlaceTile(CustomTile(1, 1, EntranceType::X, TileType::EXIT, 4));
  EXPECT_EQ(empty.GetSeed(), "3;3");
  const std::optional<GeneratedLevel> read = generator.Generate("3;3");
  ASSERT_TRUE(read);
  // Reading does not crop: the declared size is kept even when all nine tiles are empty.
  EXPECT_EQ(read->GetRows(), 3);
  EXPECT_EQ(read->GetTiles().size(), 9u);
  EXPECT_EQ(read->FormatLevel(GeneratedLevel::PrintKind::ORDERS), "\n       c[0] c[1] c[2] \n r[0]: ____|____|____\n"
                                                                  " r[1]: ____|____|____\n r[2]: ____|____|____\n");
  // Type fields outside their enumeration read as empty; a later piece replaces an earlier one;
  // characters after the 13th are ignored.
  const std::optional<GeneratedLevel> lenient = generator.Generate("1;2;0000001601001;0000000101002xyz;0000010101003");
  ASSERT_TRUE(lenient);
  EXPECT_EQ(lenient->GetTile(0, 0)->order, 2);
  EXPECT_EQ(lenient->GetTile(0, 0)->entranceType, EntranceType::N);
  EXPECT_EQ(lenient->GetTile(0, 1)->entranceType, EntranceType::N);
  // The first piece of the text above on its own, showing that the tile is really empty and not
  // merely replaced.
  EXPECT_EQ(generator.Generate("1;1;0000001601001")->GetTile(0, 0)->IsEmpty(), true);
  EXPECT_EQ(generator.Generate("1;1;0000009901001")->GetSeed(), "1;1");
}

TEST(LayoutSeed, TheReaderRefusesWhatItCannotPlaceAndTheCallerGenerates) {
  // Each row expects the first check that fails. 1001 has four digits and fails on size, while
  // 99999 already fails on its length. A trailing semicolon starts one more piece, which is empty
  // and so too short. Pieces are counted from 1.
  const struct {
    const char* seed;
    const char* reason;
  } cases[] = {
      {"", "no column count"},
      {"5", "no column count"},
      {"a;3", "row count \"a\" is not a decimal number of at most 4 digits"},
      {"3;-1", "column count \"-1\" is not a decimal number of at most 4 digits"},
      {"3; 3", "column count \" 3\" is not a decimal number of at most 4 digits"},
      {"1001;3", "row count 1001 is larger than 1000"},
      {"99999;3", "row count \"99999\" is not a decimal number of at most 4 digits"},
      {"2;1;0000000202001;", "tile piece 2 \"\" is shorter than 13 characters"},
      {"2;1;000000020200", "tile piece 1 \"000000020200\" is shorter than 13 characters"},
      {"2;1;00000002020x1", "tile piece 1 \"00000002020x1\" is not 13 decimal digits"},
      {"2;1;0020000202001", "tile piece 1 \"0020000202001\" lies at row 2, column 0, outside the declared 2 x 1"},
      {"2;1;0000010202001", "tile piece 1 \"0000010202001\" lies at row 0, column 1, outside the declared 2 x 1"},
  };
  for (const auto& c : cases) {
    // A fresh capture for each case keeps a message from an earlier seed from satisfying a later
    // one.
    engine::LogCapture log;
    DungeonGenerator generator;
    EXPECT_FALSE(generator.Generate(std::string(c.seed))) << c.seed;
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, std::string("Layout seed refused: ") + c.reason))
        << c.seed << " logged " << (log.Entries().empty() ? "" : log.Entries().back().text);
  }
  QuietLog quiet;
  game::Probability::rnd().SetSeed(3);
  DungeonGenerator generator;
  // The seed is refused because row 2 lies outside its two rows, so the step count is used; an
  // exit numbered 6 shows that the layout was generated.
  const GeneratedLevel fallback = generator.GenerateFromSeedOrSteps("2;1;0020000202001", 6);
  int exitOrder = 0;
  for (const CustomTile& t : fallback.GetTiles())
    if (t.tileType == TileType::EXIT) exitOrder = t.order;
  EXPECT_EQ(exitOrder, 6);
  // A readable seed takes precedence over the step count beside it.
  EXPECT_EQ(generator.GenerateFromSeedOrSteps("2;1;0000000202001;0010000103002", 6).GetRows(), 2);
}

TEST(LayoutSeed, TheWriterRefusesValuesThatDoNotFitTheirFields) {
  // The first tile leaves out its order and gets -1. In the last case the tile itself would fit,
  // but the layout is refused for its size: row 1000 of 1001 rows would need four digits.
  const struct {
    CustomTile tile;
    int rows, columns;
    const char* reason;
  } cases[] = {
      {CustomTile(0, 0, EntranceType::N, TileType::TILE), 1, 1, "tile[0][0] order -1 does not fit its 3-digit field"},
      {CustomTile(0, 0, EntranceType::N, TileType::TILE, 1000), 1, 1, "tile[0][0] order 1000 does not fit its 3-digit field"},
      {CustomTile(999, 0, EntranceType::N, TileType::TILE, 5), 1001, 1, "layout of 1001 x 1 is larger than 1000 x 1000"},
  };
  for (const auto& c : cases) {
    GeneratedLevel level(c.rows, c.columns);
    level.PlaceTile(c.tile);
    std::string error;
    EXPECT_FALSE(level.GetSeed(&error));
    EXPECT_EQ(error, c.reason);
  }
  // The largest values still fit exactly.
  GeneratedLevel edge(1000, 1000);
  // Indices start at 0, so a side of 1000 ends at 999 and still fits three digits. The text splits
  // into 999 999 11 07 999.
  edge.PlaceTile(CustomTile(999, 999, EntranceType::NSEW, TileType::HUB, 999));
  EXPECT_EQ(edge.GetSeed(), "1000;1000;9999991107999");
}

TEST(GeneratorUtils, DirectionsIndicesAndPrintCodes) {
  EXPECT_EQ(GeneratorUtils::GetDirections(EntranceType::NWE),
            (std::vector<CustomDirection>{CustomDirection::N, CustomDirection::W, CustomDirection::E}));
  EXPECT_EQ(GeneratorUtils::Length(EntranceType::X), 0);
  EXPECT_EQ(GeneratorUtils::GetSeedIndex(EntranceType::NSE), "15");
  EXPECT_EQ(GeneratorUtils::GetSeedIndex(TileType::HUB), "07");
  // A value outside the enumeration gives "-1" in place of a two-digit index.
  EXPECT_EQ(GeneratorUtils::GetSeedIndex(static_cast<TileType>(9)), "-1");
  EXPECT_EQ(GeneratorUtils::GetEntranceTypeFromSeedIndex("16"), EntranceType::X);
  EXPECT_EQ(GeneratorUtils::GetTileTypeFromSeedIndex("08"), TileType::SIDE);
  EXPECT_EQ(GeneratorUtils::GetFourLetterPrintString(EntranceType::EW), "W--E");
  EXPECT_EQ(GeneratorUtils::GetFourLetterPrintString(TileType::ENTRY), "ENTR");
  // The capture starts just before the two invalid calls, because the full list of errors is
  // compared: exactly these two, in call order.
  engine::LogCapture log;
  EXPECT_EQ(GeneratorUtils::GetOpposite(CustomDirection::NONE), CustomDirection::NONE);
  EXPECT_EQ(GeneratorUtils::GetEntranceType(CustomDirection::NONE), EntranceType::X);
  EXPECT_EQ(log.Texts(engine::LogLevel::Error), (std::vector<std::string>{"Invalid direction", "Incorrect entrance type"}));
  EXPECT_EQ(CustomTile(1, 2, EntranceType::NS, TileType::TILE, 3).ToString(), "tile[1][2] entranceType: NS tileType:TILE order:3");
  // The first room's choices in a fresh grid.
  GeneratedLevel level(5, 5);
  // The set gives the allowed numbers of entrances. In the middle of an empty grid no side is
  // ruled out, so choosing 2 of 4 gives six types and choosing 3 gives four. The vectors are
  // compared in order, so the sequence of the candidates is fixed too.
  EXPECT_EQ(level.GetInitialTilePossibleEntrances(level.GetTile(2, 2), {2}),
            (std::vector<EntranceType>{EntranceType::NE, EntranceType::NW, EntranceType::NS, EntranceType::SE,
                                       EntranceType::SW, EntranceType::EW}));
  EXPECT_EQ(level.GetInitialTilePossibleEntrances(level.GetTile(2, 2), {3}),
            (std::vector<EntranceType>{EntranceType::NWE, EntranceType::NSW, EntranceType::NSE, EntranceType::SEW}));
  // A tile open toward (2, 2) from the north must be joined; the grid edge stays shut.
  level.PlaceTile(CustomTile(1, 2, EntranceType::S, TileType::TILE, 1));
  // North is now compulsory, which leaves it paired with each of the other three sides.
  EXPECT_EQ(level.GetCurrentTilePossibleEntrances(level.GetTile(2, 2), {2}),
            (std::vector<EntranceType>{EntranceType::NS, EntranceType::NE, EntranceType::NW}));
  // The corner has no neighbour to the north or west, so only south and east remain. The empty set
  // puts no limit on the number of entrances: single openings are listed beside the pair.
  EXPECT_EQ(level.GetCurrentTilePossibleEntrances(level.GetTile(0, 0), {}),
            (std::vector<EntranceType>{EntranceType::S, EntranceType::SE, EntranceType::E}));
}

}  // namespace
