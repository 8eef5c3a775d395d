#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "AudioTestWorld.h"
#include "foundation/MusicSingleton.h"

using namespace game;

namespace {

// Scenes that carry the player (as the editor places it: inactive until set up) and one that
// does not.
struct MusicScenes {
  std::unique_ptr<audio_test::World> world;
  static inline engine::AudioClipPtr track = engine::AudioClip::Create("menu_theme", 120.0f);
  static inline std::vector<std::string> listed;

  static MusicSingleton& Place(const char* name) {
    auto& o = engine::SceneObject::Create(name);
    o.SetActive(false);
    auto& source = o.AddComponent<engine::AudioSource>();
    source.clip = track;
    source.loop = true;
    auto& player = o.AddComponent<MusicSingleton>();
    player.musicSource = &source;
    player.destroyScriptInScenes = listed;
    o.SetActive(true);
    return player;
  }
  explicit MusicScenes(std::vector<std::string> list = {"GAME_MAIN"}) {
    listed = std::move(list);
    engine::SceneRegistry::Register("UI_MENU", [] { Place("MusicPlayer"); });
    engine::SceneRegistry::Register("UI_LOAD_CHARACTER", [] { Place("MusicPlayer (other)"); });
    engine::SceneRegistry::Register("GAME_MAIN", [] { engine::SceneObject::Create("Level"); });
    engine::SceneRegistry::Register("game_main", [] { engine::SceneObject::Create("Level"); });
    world = std::make_unique<audio_test::World>();
  }
  ~MusicScenes() {
    world.reset();
    engine::SceneRegistry::Clear();
  }
  engine::Runtime& rt() { return world->rt; }
  void Load(const char* scene) {
    rt().LoadScene(scene);
    rt().Step(0.125f);
  }
  // Frames of 1/8 s until the player is gone (at most `limit`).
  int FramesUntilGone(int limit) {
    engine::Ref<MusicSingleton> player(&MusicSingleton::Instance());
    int frames = 0;
    while (player && frames < limit) {
      rt().Step(0.125f);
      ++frames;
    }
    return frames;
  }
};

}  // namespace

TEST(MusicPlayer, KeepsPlayingAcrossScenesThatCarryAnotherCopy) {
  MusicScenes s;
  engine::Runtime& rt = s.rt();
  s.Load("UI_MENU");
  auto Source = [] { return MusicSingleton::Instance().musicSource.Get(); };
  ASSERT_NE(Source(), nullptr);
  EXPECT_TRUE(Source()->isPlaying());
  EXPECT_FLOAT_EQ(Source()->volume(), 1.0f);
  rt.StepFrames(8, 0.125f);
  s.Load("UI_LOAD_CHARACTER");
  EXPECT_EQ(rt.FindAll<MusicSingleton>().size(), 1u);
  EXPECT_NEAR(Source()->time(), 1.125f, 1e-4f);  // not restarted
  EXPECT_EQ(Source()->playCount(), 1);
}

TEST(MusicPlayer, ListedSceneFadesTheTrackOutAndRemovesThePlayer) {
  struct Case {
    std::vector<std::string> list;
    const char* scene;
    int frames;  // frames of 1/8 s from the switch until the player is gone; 0: it stays
  };
  const std::vector<Case> cases = {
      {{"GAME_MAIN"}, "GAME_MAIN", 17},              // 2 s of fading, then the stop and the removal
      {{"GAME_MAIN", "GAME_MAIN"}, "GAME_MAIN", 9},  // two routines fade twice as fast
      {{"GAME_MAIN"}, "game_main", 0},               // letter case counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scene);
    MusicScenes s(c.list);
    s.Load("UI_MENU");
    s.Load(c.scene);
    if (c.frames == 0) {
      EXPECT_EQ(s.FramesUntilGone(40), 40);
      EXPECT_TRUE(MusicSingleton::Instance().musicSource->isPlaying());
      continue;
    }
    EXPECT_EQ(s.FramesUntilGone(40), c.frames);
    EXPECT_FALSE(MusicSingleton::IsInstanceSet());
  }
}

TEST(MusicPlayer, FadesRunOnGameTime) {
  MusicScenes s;
  engine::Runtime& rt = s.rt();
  s.Load("UI_MENU");
  auto Source = [] { return MusicSingleton::Instance().musicSource.Get(); };
  MusicSingleton& player = MusicSingleton::Instance();
  player.StopMusic();
  EXPECT_FALSE(Source()->isPlaying());
  player.PlayMusicGradually(1.0f);
  EXPECT_FLOAT_EQ(Source()->volume(), 0.0f);
  rt.StepFrames(4, 0.125f);
  EXPECT_FLOAT_EQ(Source()->volume(), 0.5f);
  rt.SetTimeScale(0.0f);
  rt.StepFrames(10, 0.125f);
  EXPECT_FLOAT_EQ(Source()->volume(), 0.5f);  // frozen with the game
  rt.SetTimeScale(1.0f);
  rt.StepFrames(4, 0.125f);
  EXPECT_FLOAT_EQ(Source()->volume(), 1.0f);

  player.StopMusicGradually(0.5f);
  rt.StepFrames(4, 0.125f);
  EXPECT_TRUE(Source()->isPlaying());
  EXPECT_FLOAT_EQ(Source()->volume(), 0.0f);
  rt.Step(0.125f);
  EXPECT_FALSE(Source()->isPlaying());
  EXPECT_FLOAT_EQ(Source()->volume(), 1.0f);
  // Asking to stop what does not play, or to start what plays, changes nothing.
  player.StopMusicGradually(0.5f);
  player.PlayMusic();
  player.PlayMusicGradually(4.0f);
  EXPECT_FLOAT_EQ(Source()->volume(), 1.0f);
  EXPECT_TRUE(Source()->isPlaying());
}
