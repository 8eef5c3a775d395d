/*
 * Plays sound effects by name from a pool of sources and runs two music channels, normal and
 * combat, each an audio source paired with a track. A sound request is dropped for a blank name,
 * an unprepared level or a missing pool; otherwise its volume comes from the sound and the mixer
 * level. Setting a track only loads its channel, while PlayOnChannel and StopOnChannel start and
 * end it, with a fade if the track asks for one. Pausing or losing focus records which channels
 * were playing, and a delayed routine restarts them on return.
 */
#include "foundation/AudioManager.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/LevelManager.h"
#include "engine/services/Text.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "foundation/RefreshAudioMixer.h"
#include "foundation/VolumeSlider.h"
#include "platform/scheduler/Scheduler.h"
#include "session/GameData.h"
#include "session/GameManager.h"

namespace game {

namespace {

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

}  // namespace

// ---- Initialisation -------------------------------------------------------------------------

void AudioManager::InitializeSingleton() {
  // A runtime without a CharacterManager counts as the menu: no hero is looked up, and sounds do
  // not wait for a level to load.
  usedInMenu = engine::Runtime::Current().FindFirst<CharacterManager>() == nullptr;
  // The name table and the pool are made once; a duplicate's re-initialisation keeps them.
  if (!soundCache) {
    soundCache = std::make_unique<std::map<std::string, SoundPtr>>();
    // Empty entries are skipped, and of two sounds with the same name the later one wins.
    for (auto& sound : sounds) {
      if (!sound) continue;
      sound->Init();
      (*soundCache)[sound->name] = sound;
    }
    // Without a template there is no pool, and both Play methods then return null.
    if (PooledAudioSource* templ = audioSourcePoolTemplate.Get())
      audioSourcePool =
          std::make_unique<AudioSourcePool>(*templ, &transform(), soundMixerGroup, *this, poolPrefillCount);
  }
  if (!usedInMenu && !player) player = CharacterManager::GetPlayerCharacter();
  DelayedRefreshAudioMixer();
}

void AudioManager::DelayedRefreshAudioMixer() {
  struct Refresh {
    // Static and given the mixer as a parameter, so the routine holds its own pointer and never
    // touches the manager, which may be gone by the time it resumes.
    static engine::Routine Run(engine::AudioMixerPtr target) {
      co_await engine::WaitForSecondsRealtime(0.001f);
      try {
        RefreshAudioMixer::ApplyStoredLevels(target);
      } catch (const std::exception& e) {
        engine::Log::Error(std::string("Unhandled error in the delayed audio mixer refresh: ") + e.what());
      }
    }
  };
  // On the runtime's own runner without an owner: it completes even if the service goes away.
  engine::Runtime::Current().routines().Start(Refresh::Run(mixer));
}

// ---- Sounds ---------------------------------------------------------------------------------

bool AudioManager::LevelIsBeingPrepared() const {
  // The instance is tested before it is used, so a scene without a GameManager counts as ready.
  return !usedInMenu && GameManager::IsInstanceSet() && !GameManager::Instance().levelLoaded;
}

float AudioManager::SoundLevel() const { return VolumeSlider::GetBaseSoundVolume(mixer); }

// The name is recorded before any check, so requestedSounds_ also lists sounds that were refused.
// A null result means that nothing was started.
PooledAudioSource* AudioManager::Play(const std::string& name, bool doNotStartIfPlaying) {
  if (!engine::Text::IsNullOrWhiteSpace(name)) requestedSounds_.push_back(name);
  if (engine::Text::IsNullOrWhiteSpace(name) || LevelIsBeingPrepared() || !audioSourcePool) return nullptr;
  if (doNotStartIfPlaying && audioSourcePool->IsPlayingSound(name)) return nullptr;
  PooledAudioSource* copy = audioSourcePool->GetPooledAudioSource(name);
  if (!copy) return nullptr;
  // Mixer level times the sound's own volume: 0.5 x 0.8 plays at 0.4.
  if (engine::AudioSource* src = copy->audioSource.Get()) src->SetVolume(SoundLevel() * copy->sound->volume);
  copy->Play();
  return copy;
}

PooledAudioSource* AudioManager::PlayCursorSound(const std::string& name, bool doNotStartIfPlaying) {
  // Returns before Play, so on mobile the request is not even recorded.
  if (CustomPlatformUtils::IsMobile()) return nullptr;
  return Play(name, doNotStartIfPlaying);
}

PooledAudioSource* AudioManager::Play(const std::string& name, engine::Transform* target) {
  if (!engine::Text::IsNullOrWhiteSpace(name)) requestedSounds_.push_back(name);
  if (engine::Text::IsNullOrWhiteSpace(name) || LevelIsBeingPrepared() || !audioSourcePool) return nullptr;
  // The hero may not have existed at initialisation, so the lookup is repeated here until it finds
  // one.
  if (!player) player = CharacterManager::GetPlayerCharacter();
  // Without a hero there is no distance to judge the sound by: it is not played.
  PlayerCharacter* hero = player.Get();
  if (!hero || !target) return nullptr;
  const float distance = CustomUtils::DistanceMagnitude(hero->transform().position(), target->position());
  // Limits go through DistanceComparisonValue to match the measure of DistanceMagnitude, so
  // neither should be compared with a plain number. A target exactly at the maximum is not played,
  // and the negated test also refuses a distance that is not a number.
  if (!(distance < CustomUtils::DistanceComparisonValue(POSITIONAL_MAX_DISTANCE))) return nullptr;
  PooledAudioSource* copy = audioSourcePool->GetPooledAudioSource(name);
  if (!copy) return nullptr;
  float factor = 1.0f;
  // Tested from the farthest band inwards, since a far target passes the nearer tests too. At 12
  // units the first test fails and the second holds, giving 0.5; up to and including 5 units the
  // sound keeps its full volume.
  if (distance > CustomUtils::DistanceComparisonValue(15.0f))
    factor = 0.25f;
  else if (distance > CustomUtils::DistanceComparisonValue(10.0f))
    factor = 0.5f;
  else if (distance > CustomUtils::DistanceComparisonValue(5.0f))
    factor = 0.75f;
  if (engine::AudioSource* src = copy->audioSource.Get()) src->SetVolume(copy->sound->volume * factor * SoundLevel());
  copy->Play(target);
  return copy;
}

// ---- Music ----------------------------------------------------------------------------------

MusicPtr AudioManager::GetMusic(const std::string& musicId) const {
  if (engine::Text::IsNullOrWhiteSpace(musicId)) return nullptr;
  for (auto& track : music)
    if (track && track->name == musicId) return track;
  return nullptr;
}

void AudioManager::AssignTrack(engine::AudioSource* channel, const MusicPtr& track) {
  if (!channel) return;
  // A null track clears the clip but leaves the channel's volume and loop setting as they were.
  channel->clip = track ? track->clip : nullptr;
  if (track) {
    channel->SetVolume(track->volume);
    channel->loop = track->loop;
  }
}

void AudioManager::SetCurrentMusic(const MusicPtr& track) {
  AssignTrack(musicSource.Get(), track);
  currentMusic = track;
}

void AudioManager::SetCombatMusic(const MusicPtr& track) {
  AssignTrack(combatMusicSource.Get(), track);
  combatMusic = track;
}

// Chooses both tracks from the current dungeon level without starting either. With no level, or an
// unknown music id, the normal channel falls back to defaultMusic.
void AudioManager::SetCurrentDungeonLevelMusic() {
  CustomLevel* level = LevelManager::IsInstanceSet() ? LevelManager::Instance().dungeonLevel.Get() : nullptr;
  MusicPtr track;
  if (level) {
    track = GetMusic(level->musicId);
    combatMusic = GetMusic(level->combatMusicId);
  }
  if (!level || !track) track = defaultMusic;
  SetCurrentMusic(track);
  // A level without combat music leaves combatMusic null, and PlayCombatMusic then starts nothing.
  if (combatMusic) SetCombatMusic(combatMusic);
}

void AudioManager::PlayMusic(const MusicPtr& track) {
  if (!track) return;
  SetCurrentMusic(track);
  PlayMusic();
}

void AudioManager::PlayMusic() { PlayOnChannel(musicSource.Get(), currentMusic); }

void AudioManager::PlayCombatMusic() { PlayOnChannel(combatMusicSource.Get(), combatMusic); }

void AudioManager::PlayOnChannel(engine::AudioSource* channel, const MusicPtr& track) {
  if (GameData::IsInstanceSet()) {
    const GameData& data = GameData::Instance();
    // Recording modes leave before the unmute below, so music that was muted stays muted.
    if (data.videoRecordingMode || data.screenshotRecordingMode) return;
  }
  // Has to come before the fade: FadeInMusic gives up on its first frame while musicMuted is set.
  UnmuteMusic();
  // A channel that is already playing is left alone, so repeated calls do not restart its track.
  if (!track || !channel || channel->isPlaying()) return;
  if (track->fadeInTime > 0.0f) {
    // The fade runs on the shared scheduler, not as a routine of this component, so it must itself
    // check that the manager still exists.
    platform::Scheduler::Run(FadeInMusic(channel, track, track->fadeInTime));
  } else {
    channel->Play();
  }
}

void AudioManager::MuteMusic() {
  if (engine::AudioSource* channel = musicSource.Get(); channel && channel->isPlaying()) channel->Pause();
  if (engine::AudioSource* channel = combatMusicSource.Get(); channel && channel->isPlaying()) channel->Pause();
  // Set even when nothing was playing, because running fades and the recovery after a pause both
  // read it.
  musicMuted = true;
}

void AudioManager::UnmuteMusic() {
  if (engine::AudioSource* channel = musicSource.Get(); channel && currentMusic) channel->UnPause();
  if (engine::AudioSource* channel = combatMusicSource.Get(); channel && combatMusic) channel->UnPause();
  musicMuted = false;
}

void AudioManager::StopMusic() {
  StopOnChannel(musicSource.Get(), currentMusic);
  StopCombatMusic();
}

void AudioManager::StopCombatMusic() { StopOnChannel(combatMusicSource.Get(), combatMusic); }

void AudioManager::StopOnChannel(engine::AudioSource* channel, const MusicPtr& track) {
  if (!track || !channel || !channel->isPlaying()) return;
  if (track->fadeOutTime > 0.0f) {
    platform::Scheduler::Run(FadeOutMusic(channel, track, track->fadeOutTime));
  } else {
    channel->Stop();
  }
}

// Frame by frame from the next frame on, in real time: reaching the track's volume takes
// volume x FadeTime seconds; muting ends the fade where it is.
engine::Routine AudioManager::FadeInMusic(engine::Ref<engine::AudioSource> audioSource, MusicPtr track,
                                          float FadeTime) {
  if (!audioSource) co_return;
  engine::Ref<AudioManager> self(this);
  // Silenced before it starts, so no moment at the old volume is heard.
  audioSource->SetVolume(0.0f);
  audioSource->Play();
  while (true) {
    co_await platform::Scheduler::WaitForOneFrame();
    // Source and manager may have been destroyed during the wait, so both are checked again every
    // frame, and self before the member musicMuted is read.
    if (!audioSource || !self || musicMuted) co_return;
    if (audioSource->volume() < track->volume)
      audioSource->SetVolume(audioSource->volume() + engine::Time::unscaledDeltaTime() / FadeTime);
    // A step can overshoot, so the volume is set to the exact target. With volume 0.5 and a fade
    // time of 2 s, the level rises by 0.5 per second and arrives after about 1 s.
    if (audioSource->volume() >= track->volume) {
      audioSource->SetVolume(track->volume);
      co_return;
    }
  }
}

// Muting during the fade stops the channel at once (its volume restored like at the end).
engine::Routine AudioManager::FadeOutMusic(engine::Ref<engine::AudioSource> audioSource, MusicPtr track,
                                           float FadeTime) {
  engine::Ref<AudioManager> self(this);
  while (true) {
    co_await platform::Scheduler::WaitForOneFrame();
    if (!audioSource || !self) co_return;
    if (audioSource->volume() > 0.0f && !musicMuted) {
      // Falls by 1 / FadeTime per second whatever the starting level: from 0.5 with a fade time of
      // 2 s, silence comes after about 1 s. The channel is stopped on the frame after that.
      audioSource->SetVolume(audioSource->volume() - engine::Time::unscaledDeltaTime() / FadeTime);
      continue;
    }
    audioSource->Stop();
    // Without this the channel would stay at zero, and a later start without a fade would be
    // silent.
    audioSource->SetVolume(track->volume);
    co_return;
  }
}

// ---- Lifecycle ------------------------------------------------------------------------------

void AudioManager::OnEnable() {
  // The handlers capture this, so both tokens are kept for OnDisable to remove; a handler left
  // behind would call into a destroyed manager.
  configurationToken_ =
      engine::AudioSettings::OnAudioConfigurationChanged().Add([this](bool) { OnAudioConfigurationOrSceneChanged(); });
  sceneLoadedToken_ = engine::Runtime::Current().sceneLoaded.Add(
      [this](engine::Scene, engine::LoadSceneMode) { OnAudioConfigurationOrSceneChanged(); });
}

void AudioManager::OnDisable() {
  engine::AudioSettings::OnAudioConfigurationChanged().Remove(configurationToken_);
  engine::Runtime::Current().sceneLoaded.Remove(sceneLoadedToken_);
  if (lifecycleAudioRecoveryRoutine.IsRunning()) StopRoutine(lifecycleAudioRecoveryRoutine);
  // Clearing the handle lets a new recovery be queued after the component is enabled again.
  lifecycleAudioRecoveryRoutine = {};
}

void AudioManager::OnAudioConfigurationOrSceneChanged() {
  if (audioSourcePool) audioSourcePool->RebindAllSourcesToGroups();
  DelayedRefreshAudioMixer();
}

void AudioManager::OnApplicationPause(bool paused) {
  if (paused) {
    CaptureLifecycleAudioState();
    applicationPaused = true;
  } else {
    applicationPaused = false;
    // Recovery requires focus as well as an unpaused application, so a resume that brings no focus
    // event of its own has to set both.
    applicationFocused = true;
    QueueLifecycleAudioRecovery();
  }
}

void AudioManager::OnApplicationFocus(bool focused) {
  if (!focused) {
    applicationFocused = false;
    CaptureLifecycleAudioState();
  } else {
    applicationFocused = true;
    // While the application is still paused, focus alone queues nothing; the resume will do it.
    if (!applicationPaused) QueueLifecycleAudioRecovery();
  }
}

void AudioManager::CaptureLifecycleAudioState() {
  // Pause and loss of focus can both arrive for one interruption. Only the first is recorded,
  // since by the second the channels may have stopped and would overwrite the true state.
  if (lifecycleAudioStateCaptured) return;
  lifecycleAudioStateCaptured = true;
  engine::AudioSource* m = musicSource.Get();
  engine::AudioSource* c = combatMusicSource.Get();
  // Music the game muted counts as not playing, so recovery does not bring it back.
  musicWasPlayingBeforeLifecyclePause = !musicMuted && m && m->isPlaying();
  combatMusicWasPlayingBeforeLifecyclePause = !musicMuted && c && c->isPlaying();
  engine::Log::Info(std::string("AUDIO LIFECYCLE PAUSE: musicPlaying=") +
                        TrueFalse(musicWasPlayingBeforeLifecyclePause) +
                        " combatMusicPlaying=" + TrueFalse(combatMusicWasPlayingBeforeLifecyclePause),
                    this);
}

void AudioManager::QueueLifecycleAudioRecovery() {
  // Needs a captured state and allows one recovery at a time, so resume and focus arriving
  // together start a single routine.
  if (!lifecycleAudioStateCaptured || lifecycleAudioRecoveryRoutine.IsRunning()) return;
  lifecycleAudioRecoveryRoutine = StartRoutine(LifecycleAudioRecovery());
}

engine::Routine AudioManager::LifecycleAudioRecovery() {
  co_await engine::WaitForSecondsRealtime(AUDIO_LIFECYCLE_RECOVERY_DELAY_SECONDS);
  // The application may have been interrupted again during the delay, so the flags are read afresh
  // here.
  if (applicationPaused || !applicationFocused) {
    // The captured state stays: the next resume or focus queues recovery again.
    lifecycleAudioRecoveryRoutine = {};
    co_return;
  }
  engine::Log::Info("AUDIO LIFECYCLE RECOVERY: started", this);
  if (audioSourcePool) audioSourcePool->RebindAllSourcesToGroups();
  DelayedRefreshAudioMixer();
  // Rebinding and the mixer refresh get a frame to themselves before the channels are restarted.
  co_await engine::NextFrame{};
  bool musicRestored = RestoreMusicSource(musicSource.Get(), currentMusic, musicWasPlayingBeforeLifecyclePause);
  bool combatRestored =
      RestoreMusicSource(combatMusicSource.Get(), combatMusic, combatMusicWasPlayingBeforeLifecyclePause);
  engine::Log::Info(std::string("AUDIO LIFECYCLE RECOVERY: finished musicRestored=") + TrueFalse(musicRestored) +
                        " combatMusicRestored=" + TrueFalse(combatRestored),
                    this);
  lifecycleAudioRecoveryRoutine = {};
  // Cleared only once recovery has finished, which allows the next interruption to capture a new
  // state.
  lifecycleAudioStateCaptured = false;
  musicWasPlayingBeforeLifecyclePause = false;
  combatMusicWasPlayingBeforeLifecyclePause = false;
}

bool AudioManager::RestoreMusicSource(engine::AudioSource* channel, const MusicPtr& track, bool wasPlaying) {
  // Muting is tested again because the music may have been muted since the capture.
  if (!wasPlaying || musicMuted || !channel || !track || !track->clip) return false;
  channel->clip = track->clip;
  channel->SetVolume(track->volume);
  channel->loop = track->loop;
  // Stopped first so that Play starts the track anew even if the channel still reports that it is
  // playing. The result then tells the log whether it really started.
  channel->Stop();
  channel->Play();
  return channel->isPlaying();
}

}  // namespace game
