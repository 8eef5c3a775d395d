/*
 * Checks how a volume level from 0 to 100 travels between the stored preferences, the slider
 * positions and the mixer's decibel parameters. The mapping tests cover the conversion in each
 * direction without a scene; the fixture tests then let RefreshAudioMixer apply stored levels at
 * start and VolumeSlider drive the mixer live. A slider position stands for ten levels, is sent to
 * the mixer when SetLevel runs, and is stored only when the slider's object is deactivated.
 * Because conversions truncate, a level may come back lower than it went in.
 */
#include <gtest/gtest.h>

#include "AudioTestWorld.h"
#include "engine/services/PreferenceStore.h"
#include "engine/ui/Slider.h"
#include "foundation/AudioManager.h"
#include "foundation/RefreshAudioMixer.h"
#include "foundation/VolumeSlider.h"
#include "session/GameData.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

using namespace game;
using engine::LogCapture;
using engine::LogLevel;

namespace {

// The offending level is appended directly, so the full text for level -5 ends in "slider: -5".
const char* kVolumeError = "CalculateVolume: Volume from slider is not calculated properly! volume: slider: ";

// The runtime reference points into world, so world has to be declared, and therefore built,
// before it.
struct VolumeLevels : ::testing::Test {
  audio_test::World world;
  engine::Runtime& rt = world.rt;
  engine::AudioMixerPtr mixer = audio_test::MakeMixer();

  // A volume slider of 11 positions without a mixer of its own, woken once set up.
  VolumeSlider& AddSlider(const char* name, bool music) {
    engine::SceneObject& o = rt.CreateObject(name);
    // The slider component looks for a mixer when it wakes and loads its level when enabled, so
    // its fields must be set while the object is inactive.
    o.SetActive(false);
    engine::ui::Slider& slider = o.AddComponent<engine::ui::Slider>();
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    VolumeSlider& volume = o.AddComponent<VolumeSlider>();
    volume.isMusic = music;
    volume.exposedMixerParam = music ? RefreshAudioMixer::PARAM_MUSIC_VOLUME : RefreshAudioMixer::PARAM_SOUND_VOLUME;
    volume.slider = &slider;
    o.SetActive(true);
    return volume;
  }
};

}  // namespace

// Between 1 and 100 the result is 20 times the base-10 logarithm of level / 100: 50 gives about
// -6.02 and 1 gives -40. Zero has no logarithm and maps to -80. Levels above 100 give 0 dB, and an
// error is logged only from 111 up or below zero.
TEST(VolumeMapping, LevelToDecibels) {
  struct Case {
    int level;
    float db;
    bool error;
  };
  const Case cases[] = {
      {100, 0.0f, false}, {50, -6.0206003f, false}, {1, -40.0f, false}, {0, -80.0f, false}, {-5, -80.0f, true},
      {105, 0.0f, false}, {110, 0.0f, false},       {111, 0.0f, true},  {150, 0.0f, true},  {70, -3.0980394f, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.level);
    engine::Runtime rt;
    LogCapture log;
    EXPECT_FLOAT_EQ(VolumeSlider::CalculateVolumeInDb(c.level), c.db);
    EXPECT_EQ(log.Contains(LogLevel::Error, kVolumeError + std::to_string(c.level)), c.error);
    EXPECT_EQ(log.Count(LogLevel::Error), c.error ? 1 : 0);
  }
}

// The inverse is 100 times 10 to the power of db / 20, cut to a whole number and capped at 100.
// For 6 dB that is 199.5, cut to 199, which is reported and then capped; for 0.5 dB it is 105,
// capped without an error.
TEST(VolumeMapping, DecibelsToLevelTruncates) {
  struct Case {
    float db;
    float level;
    const char* error;  // null: no error
  };
  const Case cases[] = {
      {0.0f, 100.0f, nullptr},
      {-40.0f, 1.0f, nullptr},
      {-80.0f, 0.0f, nullptr},        // 0.01 truncates to 0
      {-6.0206003f, 49.0f, nullptr},  // level 50 reads back one lower
      {0.5f, 100.0f, nullptr},        // 105: above 100 without a complaint
      {6.0f, 100.0f, "CalculateSliderValue: Slider from volume is not calculated properly! volume:6db slider: 199"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.db);
    engine::Runtime rt;
    LogCapture log;
    EXPECT_FLOAT_EQ(VolumeSlider::CalculateSliderValue(c.db), c.level);
    if (c.error) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, c.error));
    } else {
      EXPECT_EQ(log.Count(LogLevel::Error), 0);
    }
  }
}

// Every level comes back as itself or one lower, never anything else.
TEST(VolumeMapping, RoundTripLosesAtMostOne) {
  engine::Runtime rt;
  int lower = 0;
  for (int level = 1; level <= 100; ++level) {
    float back = VolumeSlider::CalculateSliderValue(VolumeSlider::CalculateVolumeInDb(level));
    EXPECT_TRUE(back == level || back == level - 1) << level << " -> " << back;
    if (back != level) ++lower;
  }
  // Makes sure the loss really occurs, as with level 50 coming back as 49; without it the test
  // would also pass if the conversion rounded.
  EXPECT_GT(lower, 0);
}

// These readers return a fraction from 0 to 1, not a level. A missing mixer or a parameter that is
// not exposed counts as full volume, and anything from -80 dB down reads as 0.
TEST_F(VolumeLevels, ReadingBackFromTheMixer) {
  struct Case {
    bool exposed;
    float db;
    float fraction;
  };
  const Case cases[] = {
      {false, 0.0f, 1.0f},   {true, 0.0f, 1.0f},        {true, -80.0f, 0.0f},
      {true, -120.0f, 0.0f}, {true, -3.0980394f, 0.7f}, {true, -40.0f, 0.01f},
  };
  for (const auto& c : cases) {
    auto m = engine::AudioMixer::Create("m");
    if (c.exposed) m->ExposeParameter("SoundVol", c.db);
    if (c.exposed) m->ExposeParameter("MusicVol", c.db);
    EXPECT_FLOAT_EQ(VolumeSlider::GetBaseSoundVolume(m), c.fraction) << c.db;
    EXPECT_FLOAT_EQ(VolumeSlider::GetBaseMusicVolume(m), c.fraction) << c.db;
  }
  EXPECT_FLOAT_EQ(VolumeSlider::GetBaseSoundVolume(nullptr), 1.0f);
}

// Both levels are stored as whole numbers and repaired when above 100, but by different rules: 101
// becomes 100 for music and 70 for sounds. The repaired value is written back as well as applied
// to the mixer.
TEST_F(VolumeLevels, MixerRefreshRepairsStoredLevelsDifferentlyForMusicAndSounds) {
  struct Case {
    int storedMusic;  // -1: nothing stored
    int storedSound;
    int music;  // level applied and kept
    int sound;
  };
  const Case cases[] = {
      {-1, -1, 100, 70},    // defaults, written back
      {150, 150, 100, 70},  // music clamps to 100, sounds fall back to 70
      {40, 100, 40, 100},
      {101, 101, 100, 70},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.storedMusic);
    // Clears what the previous case wrote back, so a row with -1 really starts with nothing
    // stored.
    engine::Prefs::DeleteAll();
    if (c.storedMusic >= 0) GamePrefs::SaveInt(GamePrefKey::MUSIC_VOLUME_NEW, c.storedMusic);
    if (c.storedSound >= 0) GamePrefs::SaveInt(GamePrefKey::SOUND_VOLUME_NEW, c.storedSound);
    LogCapture log;
    auto& refresher = rt.CreateObject("refresh").AddComponent<RefreshAudioMixer>();
    refresher.mixer = mixer;
    rt.Step(0.02f);  // acts when it starts
    // The fallback of -7 is never an expected level, so a match proves that the value was written
    // to the preferences.
    EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::MUSIC_VOLUME_NEW, -7), c.music);
    EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::SOUND_VOLUME_NEW, -7), c.sound);
    EXPECT_FLOAT_EQ(audio_test::Level(mixer, "MusicVol"), VolumeSlider::CalculateVolumeInDb(c.music));
    EXPECT_FLOAT_EQ(audio_test::Level(mixer, "SoundVol"), VolumeSlider::CalculateVolumeInDb(c.sound));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Loaded refresh audio mixer music sliderValue: " + std::to_string(c.music)));
    EXPECT_TRUE(
        log.Contains(LogLevel::Info, "Loaded refresh audio mixer sound sliderValue: " + std::to_string(c.sound)));
    rt.DestroyImmediate(&refresher.sceneObject());
  }
}

// Only levels that are too high are repaired. A negative one reaches the conversion unchanged,
// which logs the error and returns -80 dB.
TEST_F(VolumeLevels, NegativeStoredLevelSilencesWithAnError) {
  GamePrefs::SaveInt(GamePrefKey::SOUND_VOLUME_NEW, -3);
  LogCapture log;
  RefreshAudioMixer::ApplyStoredLevels(mixer);
  EXPECT_FLOAT_EQ(audio_test::Level(mixer, "SoundVol"), -80.0f);
  EXPECT_TRUE(log.Contains(LogLevel::Error, std::string(kVolumeError) + "-3"));
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::SOUND_VOLUME_NEW, 0), -3);  // passed through, not repaired
}

// The silent level is also stored: the music preference reads 0 afterwards, not just the mixer.
TEST_F(VolumeLevels, VideoRecordingStartsMusicSilent) {
  auto& data = rt.CreateObject("GameData").AddComponent<GameData>();
  data.videoRecordingMode = true;
  RefreshAudioMixer::ApplyStoredLevels(mixer);
  EXPECT_FLOAT_EQ(audio_test::Level(mixer, "MusicVol"), -80.0f);
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::MUSIC_VOLUME_NEW, -7), 0);
}

namespace {

// A settings window with the two sliders; the window object starts inactive, as it is authored.
struct SettingsWindow {
  // Members are initialised in the order declared, and the components are added through window, so
  // it must stay first.
  engine::SceneObject& window;
  engine::ui::Slider& musicSlider;
  engine::ui::Slider& soundSlider;
  VolumeSlider& music;
  VolumeSlider& sound;

  // Deactivates the object before the constructor's initialiser list adds components, so none of
  // them wakes until the test opens the window.
  static engine::SceneObject& Inactive(engine::Runtime& rt) {
    auto& o = rt.CreateObject("Settings");
    o.SetActive(false);
    return o;
  }
  SettingsWindow(engine::Runtime& rt, const engine::AudioMixerPtr& mixer)
      : window(Inactive(rt)),
        musicSlider(window.AddComponent<engine::ui::Slider>()),
        soundSlider(window.AddComponent<engine::ui::Slider>()),
        music(window.AddComponent<VolumeSlider>()),
        sound(window.AddComponent<VolumeSlider>()) {
    for (auto* s : {&musicSlider, &soundSlider}) {
      s->maxValue = 10.0f;
      s->wholeNumbers = true;
    }
    music.exposedMixerParam = "MusicVol";
    music.isMusic = true;
    music.mixer = mixer;
    music.slider = &musicSlider;
    sound.exposedMixerParam = "SoundVol";
    sound.mixer = mixer;
    sound.slider = &soundSlider;
    // The editor binds the slider's change to SetLevel.
    musicSlider.onValueChanged.Add([this](float) { music.SetLevel(); });
    // Both handlers capture this, so the struct must stay at its address for as long as the
    // sliders can change.
    soundSlider.onValueChanged.Add([this](float) { sound.SetLevel(); });
  }
};

}  // namespace

TEST_F(VolumeLevels, SliderShowsTruncatedLevelFollowsLiveAndStoresOnClose) {
  GamePrefs::SaveInt(GamePrefKey::MUSIC_VOLUME_NEW, 75);
  GamePrefs::SaveInt(GamePrefKey::SOUND_VOLUME_NEW, 150);
  // -1 dB matches none of the levels used here, so it shows whether opening the window wrote to
  // the mixer.
  mixer->SetFloat("MusicVol", -1.0f);
  SettingsWindow w(rt, mixer);

  w.window.SetActive(true);
  // 75 is 7.5 positions, and the slider takes whole ones, so it shows 7.
  EXPECT_FLOAT_EQ(w.musicSlider.value(), 7.0f);
  EXPECT_FLOAT_EQ(w.soundSlider.value(), 7.0f);                          // an out-of-range sound level shows as 70
  EXPECT_FLOAT_EQ(audio_test::Level(mixer, "MusicVol"), -1.0f);          // the first enabling leaves the mixer
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::SOUND_VOLUME_NEW, 0), 150);  // and stores nothing

  // Setting the value fires the bound handler, which runs SetLevel: position 3 becomes level 30 in
  // the mixer, while the preference keeps 75 until the window closes.
  w.musicSlider.SetValue(3.0f);
  EXPECT_FLOAT_EQ(audio_test::Level(mixer, "MusicVol"), VolumeSlider::CalculateVolumeInDb(30));
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::MUSIC_VOLUME_NEW, 0), 75);  // live, not stored yet
  w.soundSlider.SetValue(0.0f);
  EXPECT_FLOAT_EQ(audio_test::Level(mixer, "SoundVol"), -80.0f);

  w.window.SetActive(false);
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::MUSIC_VOLUME_NEW, 0), 30);
  // The fallback is -1, so a stored 0 can be told from a missing entry.
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::SOUND_VOLUME_NEW, -1), 0);

  // Opening again re-applies the stored level to the mixer.
  mixer->SetFloat("MusicVol", -1.0f);
  w.window.SetActive(true);
  EXPECT_FLOAT_EQ(audio_test::Level(mixer, "MusicVol"), VolumeSlider::CalculateVolumeInDb(30));
}

// Opening and closing without touching anything still changes the stored level: 75 is shown as
// position 7 and saved as 70.
TEST_F(VolumeLevels, ClosingStoresTheTruncatedSliderLevel) {
  GamePrefs::SaveInt(GamePrefKey::MUSIC_VOLUME_NEW, 75);
  SettingsWindow w(rt, mixer);
  w.window.SetActive(true);
  w.window.SetActive(false);
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::MUSIC_VOLUME_NEW, 0), 70);
  // A position past the end is capped at 100.
  w.music.SetLevel(12.0f);
  EXPECT_FLOAT_EQ(audio_test::Level(mixer, "MusicVol"), 0.0f);
}

TEST_F(VolumeLevels, ASliderWithoutAMixerOfItsOwnDrivesTheAudioServicesMixer) {
  engine::SceneObject& manager = rt.CreateObject("AudioManager");
  // The audio service gets its mixer before it wakes, and it must be awake before the slider,
  // which takes over that mixer on waking.
  manager.SetActive(false);
  manager.AddComponent<AudioManager>().mixer = mixer;
  manager.SetActive(true);
  VolumeSlider& volume = AddSlider("SoundVolume", false);
  EXPECT_EQ(volume.mixer, mixer);
  volume.slider->SetValue(4.0f);
  // AddSlider binds no change handler, so SetLevel has to be called by hand after the value is
  // set.
  volume.SetLevel();
  EXPECT_FLOAT_EQ(audio_test::Level(mixer, "SoundVol"), VolumeSlider::CalculateVolumeInDb(40));
  volume.sceneObject().SetActive(false);
  EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::SOUND_VOLUME_NEW, -1), 40);
}

// The front end has no audio service: there a slider drives the mixer the menu's music plays
// through (its mixer refresh's), live, as the game's sliders drive the service's.
TEST_F(VolumeLevels, InTheFrontEndASliderWithoutAMixerOfItsOwnDrivesTheMenuMusicsMixer) {
  // No frame is stepped, so the refresher has not started yet; the slider must still find it and
  // take its mixer.
  rt.CreateObject("MenuMusic").AddComponent<RefreshAudioMixer>().mixer = mixer;
  VolumeSlider& volume = AddSlider("MusicVolume", true);
  // Stops here on failure, since the level check below reads this same mixer.
  ASSERT_EQ(volume.mixer, mixer);
  volume.slider->SetValue(6.0f);
  volume.SetLevel();
  EXPECT_FLOAT_EQ(audio_test::Level(mixer, "MusicVol"), VolumeSlider::CalculateVolumeInDb(60));
}
