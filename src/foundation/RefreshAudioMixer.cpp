/*
 * Loads the stored music and sound levels, brings values above 100 back into range and passes each
 * to the mixer in decibels. Without a mixer the loading, repair and logging still take place.
 */
#include "foundation/RefreshAudioMixer.h"

#include "foundation/VolumeSlider.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

namespace game {

void RefreshAudioMixer::ApplyStoredLevels(const engine::AudioMixerPtr& mixer) {
  int musicLevel = GamePrefs::LoadInt(GamePrefKey::MUSIC_VOLUME_NEW, VolumeSlider::DefaultMusicVolume());
  if (musicLevel > 100) {
    musicLevel = 100;
    // Written back so that the next load already reads the repaired value: a stored 250 becomes
    // 100 here.
    GamePrefs::SaveInt(GamePrefKey::MUSIC_VOLUME_NEW, musicLevel);
  }
  engine::Log::Info("Loaded refresh audio mixer music sliderValue: " + std::to_string(musicLevel));
  // The mixer parameter is in decibels, so the slider level is converted; the log line above shows
  // the unconverted level.
  if (mixer) mixer->SetFloat(PARAM_MUSIC_VOLUME, VolumeSlider::CalculateVolumeInDb(musicLevel));

  // Unlike music, a sound level out of range goes back to the default, not to the maximum.
  int soundLevel = GamePrefs::LoadInt(GamePrefKey::SOUND_VOLUME_NEW, VolumeSlider::DEFAULT_SOUND_VOLUME);
  if (soundLevel > 100) {
    soundLevel = VolumeSlider::DEFAULT_SOUND_VOLUME;
    GamePrefs::SaveInt(GamePrefKey::SOUND_VOLUME_NEW, soundLevel);
  }
  engine::Log::Info("Loaded refresh audio mixer sound sliderValue: " + std::to_string(soundLevel));
  if (mixer) mixer->SetFloat(PARAM_SOUND_VOLUME, VolumeSlider::CalculateVolumeInDb(soundLevel));
}

}  // namespace game
