#pragma once
// The two volume levels the player sets (music and sounds, whole numbers 0 to 100 in the
// preference store), their mapping to the mixer's decibel levels and back, and the settings
// slider that shows a level in 11 positions (position p is level 10 x p) and stores it when the
// slider is disabled.
#include <string>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "engine/ui/Slider.h"

namespace game {

class VolumeSlider : public engine::Component {
 public:
  // The mixer floor: silence.
  static inline float ZERO_VOLUME_IN_DB = -80.0f;
  // Default of the stored sound level, also what an out-of-range stored sound level becomes.
  static constexpr int DEFAULT_SOUND_VOLUME = 70;

  std::string exposedMixerParam;  // "MusicVol" or "SoundVol"
  bool isMusic = false;
  engine::AudioMixerPtr mixer;  // the audio service's when unset as the slider is shown
  engine::Ref<engine::ui::Slider> slider;
  bool initialized = false;

  // Level 0..100 to decibels: 100 is 0 dB, 1 is -40 dB, 0 is the floor.
  static float CalculateVolumeInDb(int sliderValue);
  // Decibels back to a whole level (truncated, so a round trip may come out one lower).
  static float CalculateSliderValue(float volumeInDecibels);
  // The levels read back from the mixer as fractions 0..1 (1 when the mixer lacks the level).
  static float GetBaseSoundVolume(const engine::AudioMixerPtr& mixer);
  static float GetBaseMusicVolume(const engine::AudioMixerPtr& mixer);
  // The default of the stored music level: silent in the editor and in video recording mode.
  static int DefaultMusicVolume();

  void SetLevel(float sliderValue);
  void SetLevel();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  static float ReadBack(const engine::AudioMixerPtr& mixer, const std::string& param);
  static int LevelOf(float sliderValue);
  void ApplyToMixer(int level);
};

}  // namespace game
