// The audio service of the gameplay scene: each location plays the track its level names, with its
// combat track ready, and the content's sounds play.
#include <gtest/gtest.h>

#include <string>

#include "foundation/AudioManager.h"
#include "session/tests/NewHeroVisit.h"
#include "types/DungeonFloor.h"

namespace {

struct Case {
  game::CustomLocation location;
  game::DungeonFloor floor;
  const char* music;
  const char* clip;
  const char* combat;  // none: the level names no combat track
};

class AudioFloor : public testing::TestWithParam<Case> {};

TEST_P(AudioFloor, TheLevelsTrackPlaysAndSoundsPlay) {
  const Case& c = GetParam();
  session_test::NewHeroVisit visit;
  ASSERT_TRUE(visit.Play(c.location, c.floor, game::Difficulty::NORMAL, 10));
  ASSERT_TRUE(game::AudioManager::IsInstanceSet()) << "no audio service in the scene";
  game::AudioManager& audio = game::AudioManager::Instance();
  ASSERT_TRUE(audio.currentMusic);
  EXPECT_EQ(audio.currentMusic->name, c.music);
  const engine::AudioSource* channel = audio.musicSource.Get();
  ASSERT_TRUE(channel && channel->clip);
  EXPECT_EQ(channel->clip->name(), c.clip);
  EXPECT_TRUE(channel->isPlaying());
  if (c.combat) {
    ASSERT_TRUE(audio.combatMusic);
    EXPECT_EQ(audio.combatMusic->name, c.combat);
  } else {
    EXPECT_FALSE(audio.combatMusic);
  }
  // A sound of the content plays, one it lacks does not.
  EXPECT_NE(audio.Play("LEVEL_UP"), nullptr);
  EXPECT_EQ(audio.Play("NO_SUCH_SOUND"), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Locations, AudioFloor,
                         testing::Values(Case{game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1, "stone_theme",
                                              "AMBIENT_01", "stone_combat"},
                                         Case{game::CustomLocation::CITY, game::DungeonFloor::MINES_1, "city_theme",
                                              "CITY_INTRO_01", nullptr},
                                         Case{game::CustomLocation::DUNGEON_BOSS, game::DungeonFloor::MINES_2, "stone_boss",
                                              "COMBAT_01", nullptr}),
                         [](const auto& info) { return std::string(info.index == 0 ? "Floor" : info.index == 1 ? "City" : "BossRoom"); });

}  // namespace
