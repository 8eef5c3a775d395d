/*
 * Converts between slider positions, stored levels and mixer decibels, and keeps one settings
 * slider in step with both the preference store and the mixer. Enabling reads the stored level and
 * moves the slider; disabling stores the slider's level and writes it to the mixer. In between,
 * SetLevel changes only the mixer, and only once the first enable has completed.
 */
#include "foundation/VolumeSlider.h"

#include <algorithm>
#include <cmath>

#include "engine/services/NumberFormat.h"
#include "foundation/AudioManager.h"
#include "foundation/RefreshAudioMixer.h"
#include "types/CustomConstants.h"
#include "foundation/CustomPlatformUtils.h"
#include "session/GameData.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

namespace game {

float VolumeSlider::CalculateVolumeInDb(int sliderValue) {
  // Values from 101 to 110 are cut to 100 quietly; only larger ones are logged before being cut.
  if (sliderValue > 110) {
    engine::Log::Error("CalculateVolume: Volume from slider is not calculated properly! volume: slider: " +
                       std::to_string(sliderValue));
    sliderValue = 100;
  } else if (sliderValue > 100) {
    sliderValue = 100;
  } else if (sliderValue < 0) {
    engine::Log::Error("CalculateVolume: Volume from slider is not calculated properly! volume: slider: " +
                       std::to_string(sliderValue));
    return ZERO_VOLUME_IN_DB;
  }
  // Zero has no logarithm, so it goes straight to the floor. A level of 50 gives 20 x log10(0.5),
  // about -6 dB.
  if (sliderValue == 0) return ZERO_VOLUME_IN_DB;
  // The logarithm is taken in double and rounded to float before the scaling, as the engine's
  // float maths does.
  return 20.0f * static_cast<float>(std::log10(static_cast<double>(static_cast<float>(sliderValue) / 100.0f)));
}

float VolumeSlider::CalculateSliderValue(float volumeInDecibels) {
  const float amplitude = static_cast<float>(std::pow(10.0, static_cast<double>(volumeInDecibels / 20.0f)));
  // At 0 dB the amplitude is 1 and v is 100. At 0.5 dB v is 105 and becomes 100 without a log
  // line; at 1 dB it is 112 and is logged.
  const int v = engine::Mathf::TruncToInt(amplitude * 100.0f);
  if (v >= 111 || v < 0) {
    engine::Log::Error("CalculateSliderValue: Slider from volume is not calculated properly! volume:" +
                       engine::ToString(volumeInDecibels) + "db slider: " + std::to_string(v));
    return v < 0 ? 0.0f : 100.0f;
  }
  if (v > 100) return 100.0f;
  return static_cast<float>(v);
}

float VolumeSlider::ReadBack(const engine::AudioMixerPtr& mixer, const std::string& param) {
  // Starting at 0 dB makes a null mixer read back as full volume, 1.0.
  float db = 0.0f;
  if (mixer) mixer->GetFloat(param, db);
  if (db <= ZERO_VOLUME_IN_DB) return 0.0f;
  return CalculateSliderValue(db) / 100.0f;
}

float VolumeSlider::GetBaseSoundVolume(const engine::AudioMixerPtr& mixer) { return ReadBack(mixer, "SoundVol"); }

float VolumeSlider::GetBaseMusicVolume(const engine::AudioMixerPtr& mixer) { return ReadBack(mixer, "MusicVol"); }

int VolumeSlider::DefaultMusicVolume() {
  const bool videoRecording = GameData::IsInstanceSet() && GameData::Instance().videoRecordingMode;
  // The || binds tighter than the ?:, so either condition alone gives 0.
  return CustomPlatformUtils::IsEditor() || videoRecording ? 0 : CustomConstants::DEFAULT_MUSIC_VOLUME;
}

int VolumeSlider::LevelOf(float sliderValue) {
  // Position 7 becomes level 70; anything above 10 is capped at level 100.
  return engine::Mathf::TruncToInt(std::min(sliderValue * 10.0f, 100.0f));
}

void VolumeSlider::ApplyToMixer(int level) {
  const float db = level == 0 ? ZERO_VOLUME_IN_DB : CalculateVolumeInDb(level);
  if (mixer) mixer->SetFloat(exposedMixerParam, db);
}

void VolumeSlider::SetLevel(float sliderValue) {
  const int level = LevelOf(sliderValue);
  if (!initialized) return;
  ApplyToMixer(level);
}

void VolumeSlider::SetLevel() {
  if (engine::ui::Slider* s = slider.Get()) SetLevel(s->value());
}

void VolumeSlider::OnEnable() {
  // Without a mixer of its own the slider drives the game's, the audio service's; in the front
  // end, which has none, the menu music's (the one its mixer refresh set up).
  if (!mixer) {
    if (AudioManager* audio = AudioManager::InstanceIfSet()) mixer = audio->mixer;
    else if (RefreshAudioMixer* menu = engine::Runtime::Current().FindFirst<RefreshAudioMixer>()) mixer = menu->mixer;
  }
  int level;
  if (isMusic) {
    level = GamePrefs::LoadInt(GamePrefKey::MUSIC_VOLUME_NEW, DefaultMusicVolume());
    if (level > 100) level = 100;
  } else {
    level = GamePrefs::LoadInt(GamePrefKey::SOUND_VOLUME_NEW, DEFAULT_SOUND_VOLUME);
    // Unlike the music level, which is cut to 100, an oversized sound level falls back to its
    // default.
    if (level > 100) level = DEFAULT_SOUND_VOLUME;
  }
  // Integer division drops the last digit: a stored 75 shows at position 7, and disabling the
  // untouched slider then stores 70.
  const float position = static_cast<float>(level / 10);
  if (engine::ui::Slider* s = slider.Get()) s->SetValue(position);
  SetLevel(position);
  // Set last, so on the first enable the SetLevel call above leaves the mixer alone. The flag is
  // not cleared on disable, so later enables do write to the mixer.
  initialized = true;
}

void VolumeSlider::OnDisable() {
  if (!initialized) return;
  engine::ui::Slider* s = slider.Get();
  // With no slider the level is taken as 0, and that is what gets stored.
  const int level = LevelOf(s ? s->value() : 0.0f);
  GamePrefs::SaveInt(isMusic ? GamePrefKey::MUSIC_VOLUME_NEW : GamePrefKey::SOUND_VOLUME_NEW, level);
  ApplyToMixer(level);
}

}  // namespace game
