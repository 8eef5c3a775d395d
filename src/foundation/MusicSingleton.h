#pragma once
// A music track played from its own audio source, apart from the audio service. It survives
// scene loads, so the track plays on while the player moves between the scenes that carry it (a
// copy in another scene only restarts it when it is not playing); when one of the listed scenes
// becomes active it fades out and removes itself.
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "foundation/Singleton.h"

namespace game {

class MusicSingleton : public Singleton<MusicSingleton> {
 public:
  engine::Ref<engine::AudioSource> musicSource;
  float baseVolume = 1.0f;
  float fadeOutTime = 2.0f;
  // Compared exactly (letter case counts) with the name of the scene that becomes active.
  std::vector<std::string> destroyScriptInScenes;

  void PlayMusic();
  void PlayMusicGradually(float fadeInDuration);
  void StopMusic();
  void StopMusicGradually(float fadeOutDuration);

 protected:
  void InitializeSingleton() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // The fades run on the scheduler in game time: they stand still while time is frozen.
  engine::Routine FadeIn(float duration);
  engine::Routine FadeOut(float duration);
  engine::Routine FadeOutAndDestroy(float duration);
  void OnActiveSceneChanged(engine::Scene previous, engine::Scene next);

  engine::EventToken activeSceneToken_ = 0;
};

}  // namespace game
