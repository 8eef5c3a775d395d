// The quests of the first act as the level content stands them: every giver in the act's city,
// and on the floors between a quest's offer and its failure the triggers its steps need.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "dungeon/LevelContent.h"
#include "engine/Engine.h"
#include "session/GameScenes.h"
#include "types/DungeonFloor.h"
#include "types/QuestNPC.h"
#include "world/QuestContent.h"

namespace {

using game::LevelContent;
using game::LevelDefinition;

constexpr int kLastFloorOfTheFirstAct = static_cast<int>(game::DungeonFloor::MOLTEN_CORE_3);

// The givers standing in a template: the QuestNPC numbers of its digit blocks.
std::set<int> GiversIn(const game::TileTemplate& tile) {
  std::set<int> givers;
  for (const std::string& row : tile.rows)
    for (char c : row)
      if (c >= '1' && c <= '4') givers.insert(c - '0');
  return givers;
}

TEST(LevelQuestContent, EveryQuestOfTheFirstActIsOfferedInItsCityAndCanBePlayedThrough) {
  engine::Runtime rt;
  const std::unique_ptr<LevelContent> levels = LevelContent::Load(LevelContent::DefaultFolder());
  const game::QuestContent quests = game::QuestContent::Load(game::QuestContent::DefaultFolder());
  const LevelDefinition* city = levels->FindLevel("CITY_STONEFORGE");
  ASSERT_TRUE(city);
  const game::TileTemplate* cityTile = levels->FindTemplate(city->levelTemplate);
  ASSERT_TRUE(cityTile);
  const std::set<int> givers = GiversIn(*cityTile);

  int checked = 0;
  for (const game::Quest& quest : quests.quests) {
    const int offered = static_cast<int>(quest.availableAtFloor);
    // The blood portal's quest has no giver: its portal starts it, and the portal is not placed.
    if (offered > kLastFloorOfTheFirstAct || quest.npcGiver == game::QuestNPC::NONE) continue;
    const std::string name = "quest " + std::to_string(static_cast<int>(quest.id));
    EXPECT_TRUE(givers.count(static_cast<int>(quest.npcGiver))) << name << ": its giver is not in the city";
    EXPECT_TRUE(givers.count(static_cast<int>(quest.npcReceiver))) << name << ": its receiver is not in the city";
    // The triggers on the levels it can be played on: from the floor that offers it to the one
    // before it fails. A kill trigger counts every kill; an elite or boss one a single step.
    bool repeats = false;
    int steps = 0;
    for (const std::string& scene : game::LevelSceneNames()) {
      const LevelDefinition* level = levels->FindLevel(scene);
      if (!level || level->floor < offered || level->floor >= static_cast<int>(quest.failedAtFloor)) continue;
      for (const LevelDefinition::QuestTrigger& t : level->quests) {
        if (t.quest != static_cast<int>(quest.id)) continue;
        if (t.event == "kill") repeats = true;
        else ++steps;
      }
    }
    EXPECT_TRUE(repeats || steps >= quest.endProgress)
        << name << ": " << steps << " trigger steps for " << quest.endProgress << " steps to finish";
    ++checked;
  }
  EXPECT_EQ(checked, 16) << "the first act's quests with a giver";
}

}  // namespace
