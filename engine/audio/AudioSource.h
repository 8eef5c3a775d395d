#pragma once
// Audio sources, the listener and the audio system of a runtime. There is no sound device: a
// source only keeps its settings and a play position, so tests can see what would be heard.
//
// Play position: advances with real time (not game time: audio runs on while the time scale is
// 0), multiplied by |pitch|, at the start of each frame and on every query of a source. It stands
// still while the source is paused, while the listener is paused and while the application is
// paused. A non-looping source stops by itself once its position reaches the clip's length; a
// looping one wraps. One-shots play beside the main clip with the same rules and count as playing.
// A source that is disabled (or whose object is deactivated or destroyed) stops.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioMixer.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {

class Runtime;
class AudioSource;
class AudioSystem;

class AudioSource : public Component {
 public:
  AudioSource() = default;
  // A copy takes the settings, not the playback (it starts stopped).
  AudioSource(const AudioSource& other);

  // ---- Settings ----
  AudioClipPtr clip;
  AudioMixerGroupPtr outputAudioMixerGroup;
  bool loop = false;
  bool mute = false;
  // Starts the clip when the source is enabled (only with a clip).
  bool playOnAwake = false;
  float spatialBlend = 0.0f;  // 0 flat, 1 fully positional
  float minDistance = 1.0f;
  float maxDistance = 500.0f;

  float volume() const { return volume_; }
  void SetVolume(float v);  // clamped to 0..1
  float pitch() const { return pitch_; }
  void SetPitch(float p);  // clamped to -3..3

  // ---- Playback ----
  void Play();   // from the start (restarts a playing clip)
  void Stop();   // also ends one-shots
  void Pause();  // keeps the position
  void UnPause();
  void PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale = 1.0f);

  bool isPlaying() const;
  bool isPaused() const { return paused_; }
  // Seconds into the main clip.
  float time() const;
  void SetTime(float seconds);
  int activeOneShotCount() const;
  // How many times Play started the main clip (PlayOneShot not counted).
  int playCount() const { return playCount_; }

  // Advances this source to `realNow` (the audio system calls it; queries do too). With `frozen`
  // the span is skipped instead of played.
  void AdvanceTo(double realNow) const;
  void AdvanceTo(double realNow, bool frozen) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct OneShot {
    AudioClipPtr clip;
    float volumeScale;
    float position;
  };
  // The runtime's audio system (found once; a source never changes runtime).
  AudioSystem& System() const;
  double Now() const;

  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  // Playback state is mutable: a query brings it up to the present.
  mutable bool playing_ = false;
  mutable float position_ = 0.0f;
  mutable double lastReal_ = 0.0;
  mutable std::vector<OneShot> oneShots_;
  bool paused_ = false;
  int playCount_ = 0;
  mutable AudioSystem* system_ = nullptr;
};

// The ear of the scene. Its pause and volume apply to every source of the runtime.
class AudioListener : public Component {
 public:
  static bool pause();
  static void SetPause(bool paused);
  static float volume();
  static void SetVolume(float v);
};

// The runtime's audio configuration notice (output device changed or reset).
struct AudioSettings {
  // Argument: true when the output device changed.
  static Event<bool>& OnAudioConfigurationChanged();
  // Raises the notice, as the platform would (tests drive it here).
  static void RaiseConfigurationChanged(bool deviceWasChanged);
};

// Per-runtime state: the live sources, the listener flags, the configuration notice.
class AudioSystem {
 public:
  explicit AudioSystem(Runtime& runtime);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  static AudioSystem& Get();

  void Register(AudioSource& source);
  void Unregister(AudioSource& source);
  const std::vector<AudioSource*>& sources() const { return sources_; }
  // Sources of the runtime that are playing now.
  std::vector<AudioSource*> PlayingSources() const;

  bool listenerPaused = false;
  float listenerVolume = 1.0f;
  Event<bool> configurationChanged;

  // Playback stands still while the listener or the application is paused.
  bool Frozen() const;
  double RealNow() const;

 private:
  void Advance();
  Runtime& runtime_;
  std::vector<AudioSource*> sources_;
  int hookId_ = 0;
};

}  // namespace engine
