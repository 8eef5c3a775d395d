/*
 * Builds a layout by repeated attempts: a walk places the exit and first room, then room after
 * room, and is kept only if the running step number lands exactly on the requested count. The
 * walk's position, last direction and step number are members that the Add methods read and
 * advance, so they depend on the order in which Walk calls them. Numbers rise from 1 at the exit
 * to the entry's. A finished walk leaves the position null, which lets the level be shrunk and
 * printed. A seed skips the walk and fills the same level member.
 */
#include "dungeon/DungeonGenerator.h"

#include <utility>

#include "dungeon/DungeonStartupDiagnostics.h"
#include "dungeon/GeneratorUtils.h"
#include "engine/core/Log.h"
#include "foundation/Probability.h"

namespace game {

void DungeonGenerator::Reset() {
  // Cleared together with the level whose tile it points at; left set, it would also keep
  // PrintDebug silent.
  currentTile = nullptr;
  level.reset();
  lastDirection = CustomDirection::NONE;
  currentHubCount = currentSpokeCount = currentEventCount = 0;
  threeEntrancesSpawned = false;
  currentStep = 1;
}

GeneratedLevel DungeonGenerator::Generate(int stepCount) {
  if (stepCount < MIN_STEP_COUNT) {
    // Resetting before the throw leaves no level from an earlier call in the member.
    Reset();
    throw DungeonGenerationError("Dungeon step count " + std::to_string(stepCount) + " is below " +
                                 std::to_string(MIN_STEP_COUNT) + ": no exit and entry fit");
  }
  if (stepCount > MAX_STEP_COUNT) {
    engine::Log::Error("Dungeon step count " + std::to_string(stepCount) + " is above " +
                       std::to_string(MAX_STEP_COUNT) + "; generating " + std::to_string(MAX_STEP_COUNT) + " steps");
    stepCount = MAX_STEP_COUNT;
  }
  // Each Walk resets the layout but not the random generator, so a retry goes on with new draws,
  // and failed attempts are part of what a replay repeats.
  for (int attempt = 0; attempt < MAX_ATTEMPTS; ++attempt) {
    if (!Walk(stepCount)) continue;
    level->ShrinkLevel();
    PrintDebug();
    return *level;
  }
  Reset();
  throw DungeonGenerationError("Dungeon generation of " + std::to_string(stepCount) + " steps missed its count " +
                               std::to_string(MAX_ATTEMPTS) + " times");
}

// The step number is that of the next tile to place. A count of 5 is met by exit 1, room 2, side
// dungeon 3, room 4 and entry 5. A start with its own side dungeon uses 1 to 3; if the next room
// adds one too, it takes 4 and 5, the number reaches 6 and the walk fails.
bool DungeonGenerator::Walk(int stepCount) {
  Reset();
  // Truncated toward zero in double precision: 2 -> 3, 5 -> 7, 10 -> 15.
  const int size = static_cast<int>(stepCount * 1.5);
  level.emplace(size, size);
  const int middle = size / 2;
  // Two steps leave no room between exit and entry. The middle tile stays empty for AddEntrance,
  // whose single opening faces the exit because both use the opposite of the same direction.
  if (stepCount <= 2) {
    currentTile = level->GetTile(middle, middle);
    const CustomDirection d = GeneratedLevel::GetRandomAnyDirection();
    lastDirection = d;
    AddExit(currentTile, GeneratorUtils::GetOpposite(d));
    currentStep = 2;
  } else {
    AddInitialRoom(middle, middle);
    ++currentStep;
    int rounds = 0;
    while (currentStep < stepCount) {
      // Rounds start at step 2 or later and add at least one step, so a count up to MAX_STEP_COUNT
      // needs at most 997 of them. Breaking out leaves the count unmet, and the walk reports
      // failure.
      if (++rounds > MAX_WALK_ROUNDS) {
        engine::Log::Error("WHILE LOOP TOO BIG");
        break;
      }
      WalkStep(stepCount);
      ++currentStep;
    }
  }
  AddEntrance();
  return currentStep == stepCount;
}

void DungeonGenerator::WalkStep(int stepCount) {
  // With the tunables at 0 no roll draws, so every step adds a room; the hub, spoke and event
  // rooms are not built.
  if (Probability::Roll(HUB_SPAWN_CHANCE) && currentStep <= stepCount - HUB_MIN_STEP_DISTANCE_FROM_ENTRANCE &&
      currentHubCount < HUB_MAX_COUNT)
    return;
  // The roll stands before the distance and count tests, so a chance that draws would draw even
  // where those tests fail; reordering them would change the layouts that a seeded generator
  // replays.
  if (Probability::Roll(SPOKE_SPAWN_CHANCE) && currentStep <= stepCount - SPOKE_MIN_STEP_DISTANCE_FROM_ENTRANCE &&
      currentSpokeCount < SPOKE_MAX_COUNT)
    return;
  if (Probability::Roll(EVENT_SPAWN_CHANCE) && currentStep <= stepCount - EVENT_MIN_STEP_DISTANCE_FROM_ENTRANCE &&
      currentEventCount < EVENT_MAX_COUNT)
    return;
  AddRoom();
}

void DungeonGenerator::AddInitialRoom(int row, int column) {
  currentTile = level->GetTile(row, column);
  // Two entrances lead to the exit and onward; a third leads to a side dungeon.
  int entrances = 2;
  if (!Probability::RollFifty()) {
    entrances = 3;
    threeEntrancesSpawned = true;
  }
  const EntranceType type = level->GetRandomInitialTilePossibleEntrance(currentTile, {entrances});
  if (type == EntranceType::X) return;
  currentTile->entranceType = type;
  currentTile->tileType = TileType::TILE;
  currentTile->order = currentStep;
  const int s = currentStep;
  if (entrances == 3) {
    const CustomDirection d = level->GetRandomEmptyPathDirection(currentTile);
    lastDirection = d;
    if (d != CustomDirection::NONE) {
      ++currentStep;
      AddSideDungeon(currentTile, d);
    }
  }
  CustomDirection d = level->GetRandomEmptyPathDirection(currentTile);
  lastDirection = d;
  if (d != CustomDirection::NONE) {
    ++currentStep;
    if (CustomTile* exit = AddExit(currentTile, d)) {
      // The exit takes the room's first number and the room takes the last one used: exit 1 and
      // room 2, or exit 1, side dungeon 2 and room 3.
      currentTile->order = exit->order;
      exit->order = s;
    }
  }
  // The remaining opening is where the walk goes on. Its direction is kept so that AddEntrance can
  // open the entry back toward this room.
  d = level->GetRandomEmptyPathDirection(currentTile);
  lastDirection = d;
  currentTile = level->GetAdjacentTile(currentTile, d);
}

void DungeonGenerator::AddRoom() {
  int entrances = 2;
  if (!threeEntrancesSpawned) {
    // The first room after a two-entrance start always tries three, whether or not it fits.
    threeEntrancesSpawned = true;
    entrances = 3;
  } else if (Probability::RollFifty()) {
    entrances = 3;
  }
  const EntranceType type = level->GetRandomCurrentTilePossibleEntrance(currentTile, {entrances});
  // Stuck: nothing placed, the walk stays, and the step still counts.
  if (type == EntranceType::X) return;
  const int x = currentStep;
  currentTile->entranceType = type;
  currentTile->tileType = TileType::TILE;
  currentTile->order = x;
  if (entrances == 3) {
    const CustomDirection d = level->GetRandomEmptyPathDirection(currentTile);
    lastDirection = d;
    if (d != CustomDirection::NONE) {
      // The side dungeon uses a second step and is numbered before its room: at step 5 it gets 5
      // and the room 6. When only one step was left before the entry, this overshoots the count.
      ++currentStep;
      if (CustomTile* side = AddSideDungeon(currentTile, d)) {
        currentTile->order = x + 1;
        side->order = x;
      }
    }
  }
  const CustomDirection d = level->GetRandomEmptyPathDirection(currentTile);
  lastDirection = d;
  currentTile = level->GetAdjacentTile(currentTile, d);
}

// The new tile gets one opening, facing back to where it was entered from. A tile that is not
// empty keeps its entrance type and is still returned.
CustomTile* DungeonGenerator::AddDeadEndRoom(CustomTile* tile, CustomDirection direction) {
  if (direction == CustomDirection::NONE) return nullptr;
  CustomTile* next = level->GetAdjacentTile(tile, direction);
  if (next && next->IsEmpty()) next->entranceType = GeneratorUtils::GetEntranceType(GeneratorUtils::GetOpposite(direction));
  return next;
}

CustomTile* DungeonGenerator::AddSideDungeon(CustomTile* tile, CustomDirection direction) {
  return AddMarkedDeadEnd(tile, direction, TileType::SIDE);
}

CustomTile* DungeonGenerator::AddExit(CustomTile* tile, CustomDirection direction) {
  return AddMarkedDeadEnd(tile, direction, TileType::EXIT);
}

CustomTile* DungeonGenerator::AddMarkedDeadEnd(CustomTile* tile, CustomDirection direction, TileType type) {
  CustomTile* deadEnd = AddDeadEndRoom(tile, direction);
  if (deadEnd) {
    deadEnd->tileType = type;
    deadEnd->order = currentStep;
  }
  return deadEnd;
}

// A missing or occupied tile gets no entry, but the position is cleared either way, which marks
// the walk as finished.
void DungeonGenerator::AddEntrance() {
  if (currentTile && currentTile->IsEmpty()) {
    currentTile->entranceType = GeneratorUtils::GetEntranceType(GeneratorUtils::GetOpposite(lastDirection));
    currentTile->tileType = TileType::ENTRY;
    currentTile->order = currentStep;
  }
  currentTile = nullptr;
}

std::optional<GeneratedLevel> DungeonGenerator::Generate(const std::string& seed) {
  Reset();
  std::string error;
  std::optional<GeneratedLevel> parsed = GeneratedLevel::FromSeed(seed, error);
  if (!parsed) {
    engine::Log::Error("Layout seed refused: " + error);
    return std::nullopt;
  }
  level = std::move(parsed);
  PrintDebug();
  return level;
}

GeneratedLevel DungeonGenerator::GenerateFromSeedOrSteps(const std::string& seed, int stepCount) {
  // The step count matters only when the seed is refused, so only then can this throw
  // DungeonGenerationError for it.
  if (std::optional<GeneratedLevel> fromSeed = Generate(seed)) return std::move(*fromSeed);
  return Generate(stepCount);
}

void DungeonGenerator::PrintDebug() const {
  if (!DEBUG_ENABLED || currentTile || !level) return;
  level->PrintLevelOrder();
  level->PrintLevelTypes();
  level->PrintLevel();
  std::string error;
  const std::optional<std::string> seed = level->GetSeed(&error);
  Println("\nfinished seed: " + (seed ? *seed : "refused (" + error + ")"));
}

void DungeonGenerator::Println(const std::string& text) const {
  if (DEBUG_ENABLED) DungeonStartupDiagnostics::Log(text);
}

}  // namespace game
