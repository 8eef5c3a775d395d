#pragma once
// The audio service's reusable sources: scene objects copied from a template, each carrying an
// engine audio source and the Sound it currently serves. A copy is busy from the moment it is
// handed out until it has played and stopped; the copy releases itself within the frame it
// finished (after the frame's updates) and the pool takes it back at its next reclaim pass.
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/audio/Audio.h"
#include "foundation/PollingPool.h"
#include "foundation/Sound.h"

namespace game {

class AudioManager;
class AudioSourcePool;

class PooledAudioSource : public engine::Component {
 public:
  PooledAudioSource() = default;
  // A copy is a fresh, unassigned source (only the service link carries over).
  PooledAudioSource(const PooledAudioSource& other);

  SoundPtr sound;
  engine::Ref<engine::AudioSource> audioSource;
  engine::Vec3 lastPosition{};
  engine::Ref<AudioManager> audioManager;
  bool didPlay = false;
  bool _isReleasing = false;

  // Prepares the copy for a sound (nothing for none): back under the pool's parent at the world
  // origin, settings from the sound, a clip variant that avoids repeating the last one.
  void Init(const SoundPtr& newSound);
  void Play();
  // Detached from its parent and placed at the world position of `newPosition` (kept there).
  void Play(engine::Transform* newPosition);
  bool IsPlaying() const;
  bool IsPlaying(const std::string& soundName) const;
  // Stops and releases the copy when it serves a sound of that name.
  void StopSoundIfMatch(const std::string& soundName);
  // Stops the source when the copy serves exactly that record; it is released later as finished.
  void StopPlay(const SoundPtr& stoppedSound);
  SoundPtr GetPlayingSound() const;
  std::string Name() const;
  bool IsTaken() const;
  void ForceRelease(bool deactivate, bool reparent);

 protected:
  void Awake() override;
  void LateUpdate() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  AudioSourcePool* Pool() const;
};

class AudioSourcePool : public PollingPool<PooledAudioSource> {
 public:
  AudioSourcePool(PooledAudioSource& templateObject, engine::Transform* parentOfCopies,
                  engine::AudioMixerGroupPtr soundMixerGroup, AudioManager& audioManager, int prefillCount);

  engine::AudioMixerGroupPtr soundMixerGroup;
  engine::Ref<AudioManager> audioManager;

  // None for a blank name, a name the service does not know, or a sound without clips.
  PooledAudioSource* GetPooledAudioSource(const std::string& soundName);
  PooledAudioSource* GetPooledAudioSource(const SoundPtr& sound);
  bool IsPlayingSound(const std::string& soundName);
  // The pool's busy test.
  bool IsActive(PooledAudioSource& pooledAudioSource) override;
  void RebindAllSourcesToGroups();
  int InUseCount() const;
};

}  // namespace game
