// The front end's music as the game boots into it: the menu starts the content's menu track, the
// screens after it keep it playing without a restart, the gameplay scene fades it out and plays
// its level's track, and the menu entered again starts it anew.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/audio/AudioSource.h"
#include "foundation/AudioManager.h"
#include "foundation/MusicSingleton.h"
#include "session/CustomSceneManager.h"
#include "session/tests/NewHeroVisit.h"
#include "types/CustomScene.h"

namespace {

constexpr float kDelta = session_test::NewHeroVisit::kDelta;

const engine::AudioSource* MenuTrack() {
  game::MusicSingleton* player = game::MusicSingleton::InstanceIfSet();
  return player ? player->musicSource.Get() : nullptr;
}

TEST(MenuMusicTest, TheMenuTrackPlaysThroughTheFrontEndAndGivesWayToTheLevels) {
  session_test::NewHeroVisit visit;
  const engine::AudioSource* track = MenuTrack();
  ASSERT_NE(track, nullptr) << "the menu scene places no music player";
  ASSERT_TRUE(track->clip);
  EXPECT_EQ(track->clip->name(), "CITY_INTRO_01");
  EXPECT_TRUE(track->isPlaying());
  EXPECT_TRUE(track->loop);
  EXPECT_EQ(track->playCount(), 1);
  EXPECT_EQ(visit.rt.FindAll<game::MusicSingleton>().size(), 1u);

  // The next screen carries a player too: the playing one stays, not restarted, and the copy goes.
  game::CustomSceneManager::LoadScene(game::CustomScene::UI_NEW_CHARACTER);
  visit.rt.StepFrames(5, kDelta);
  EXPECT_EQ(MenuTrack(), track);
  EXPECT_TRUE(track->isPlaying());
  EXPECT_EQ(track->playCount(), 1);
  EXPECT_EQ(visit.rt.FindAll<game::MusicSingleton>().size(), 1u);

  // Play begins: the menu track fades out over two seconds and its player is gone.
  ASSERT_TRUE(visit.Play(game::CustomLocation::DUNGEON, game::DungeonFloor::MINES_1, game::Difficulty::NORMAL));
  visit.rt.StepFrames(static_cast<int>(2.5f / kDelta), kDelta);
  EXPECT_FALSE(game::MusicSingleton::IsInstanceSet());
  EXPECT_TRUE(visit.rt.FindAll<game::MusicSingleton>().empty());
  ASSERT_TRUE(game::AudioManager::IsInstanceSet());
  const engine::AudioSource* level = game::AudioManager::Instance().musicSource.Get();
  ASSERT_TRUE(level && level->clip);
  EXPECT_EQ(level->clip->name(), "AMBIENT_01");
  EXPECT_TRUE(level->isPlaying());

  // Back in the menu a new player starts the track.
  game::CustomSceneManager::LoadScene(game::CustomScene::UI_MENU);
  visit.rt.StepFrames(5, kDelta);
  const engine::AudioSource* again = MenuTrack();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->isPlaying());
  EXPECT_EQ(again->playCount(), 1);
}

}  // namespace
