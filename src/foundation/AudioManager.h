#pragma once
// The game's one sound service: named sounds from a pool of reusable audio sources (flat, or
// placed at a scene object with volume bands around the hero), the music and combat music
// channels with fades and muting, the per-level track choice, and the recovery of music after
// the application was paused or lost focus. Editor data (lists, channels, mixer, group, copy
// template) is set on the object before it wakes.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "foundation/AudioSourcePool.h"
#include "foundation/Singleton.h"
#include "foundation/Sound.h"

namespace game {

class PlayerCharacter;

class AudioManager : public Singleton<AudioManager> {
 public:
  static inline const std::string PARAM_MUSIC_VOLUME = "MusicVol";
  static inline const std::string PARAM_SOUND_VOLUME = "SoundVol";
  static constexpr float AUDIO_LIFECYCLE_RECOVERY_DELAY_SECONDS = 0.25f;

  // Positional sounds: nothing plays from this distance to the hero on; the volume falls in
  // bands of 5 units below it.
  static constexpr float POSITIONAL_MAX_DISTANCE = 20.0f;

  // ---- Editor data ----
  engine::Ref<engine::AudioSource> musicSource;
  engine::Ref<engine::AudioSource> combatMusicSource;
  engine::AudioMixerPtr mixer;
  engine::AudioMixerGroupPtr soundMixerGroup;
  engine::Ref<PooledAudioSource> audioSourcePoolTemplate;
  int poolPrefillCount = 12;
  MusicPtr defaultMusic;
  std::vector<MusicPtr> music;
  std::vector<SoundPtr> sounds;

  // ---- State ----
  std::unique_ptr<AudioSourcePool> audioSourcePool;  // made once
  bool usedInMenu = false;
  MusicPtr currentMusic;
  MusicPtr combatMusic;
  std::unique_ptr<std::map<std::string, SoundPtr>> soundCache;  // made once
  engine::Ref<PlayerCharacter> player;
  bool musicMuted = false;
  bool applicationPaused = false;
  bool applicationFocused = true;
  bool lifecycleAudioStateCaptured = false;
  bool musicWasPlayingBeforeLifecyclePause = false;
  bool combatMusicWasPlayingBeforeLifecyclePause = false;
  engine::RoutineHandle lifecycleAudioRecoveryRoutine;

  // ---- Sounds ----
  PooledAudioSource* Play(const std::string& name) { return Play(name, false); }
  PooledAudioSource* Play(const std::string& name, bool doNotStartIfPlaying);
  // Every sound asked for by name, played or not, oldest first (visible for testing).
  const std::vector<std::string>& requestedSounds() const { return requestedSounds_; }
  // None on phones.
  PooledAudioSource* PlayCursorSound(const std::string& name, bool doNotStartIfPlaying);
  // At the target's current position (the sound does not follow it).
  PooledAudioSource* Play(const std::string& name, engine::Transform* transform);

  // ---- Music ----
  MusicPtr GetMusic(const std::string& musicId) const;
  void SetCurrentMusic(const MusicPtr& track);
  void SetCombatMusic(const MusicPtr& track);
  void SetCurrentDungeonLevelMusic();
  void PlayMusic(const MusicPtr& track);
  void PlayMusic();
  void PlayCombatMusic();
  void MuteMusic();
  void UnmuteMusic();
  void StopMusic();
  void StopCombatMusic();

  // Applies the stored music and sound levels to the mixer after a 1 ms wait (fire and forget).
  void DelayedRefreshAudioMixer();

 protected:
  void InitializeSingleton() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationFocus(bool focused) override;

 private:
  std::vector<std::string> requestedSounds_;
  // The clip, volume and loop flag of a track on a channel (only the clip cleared for none).
  static void AssignTrack(engine::AudioSource* channel, const MusicPtr& track);
  // The start rules shared by both music channels.
  void PlayOnChannel(engine::AudioSource* channel, const MusicPtr& track);
  void StopOnChannel(engine::AudioSource* channel, const MusicPtr& track);
  engine::Routine FadeInMusic(engine::Ref<engine::AudioSource> audioSource, MusicPtr track, float FadeTime);
  engine::Routine FadeOutMusic(engine::Ref<engine::AudioSource> audioSource, MusicPtr track, float FadeTime);
  bool LevelIsBeingPrepared() const;
  float SoundLevel() const;
  void CaptureLifecycleAudioState();
  void QueueLifecycleAudioRecovery();
  engine::Routine LifecycleAudioRecovery();
  bool RestoreMusicSource(engine::AudioSource* channel, const MusicPtr& track, bool wasPlaying);
  void OnAudioConfigurationOrSceneChanged();

  engine::EventToken configurationToken_ = 0;
  engine::EventToken sceneLoadedToken_ = 0;
};

}  // namespace game
