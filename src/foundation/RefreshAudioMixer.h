#pragma once
// Applies the stored music and sound levels to a mixer when its scene starts. The audio service
// runs the same refresh on its own mixer (after loads, device changes and resumes).
#include <string>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"

namespace game {

class RefreshAudioMixer : public engine::Component {
 public:
  static inline const std::string PARAM_MUSIC_VOLUME = "MusicVol";
  static inline const std::string PARAM_SOUND_VOLUME = "SoundVol";

  engine::AudioMixerPtr mixer;

  // Reads both stored levels (repairing values above 100: music to 100, sounds to 70, written
  // back), logs them and sets the mixer's two levels.
  static void ApplyStoredLevels(const engine::AudioMixerPtr& mixer);

 protected:
  void Start() override { ApplyStoredLevels(mixer); }
};

}  // namespace game
