/*
 * Simulates playback by bookkeeping: a source stores a position and the real time it was last
 * brought up to, and AdvanceTo turns the time since then into progress. The audio system advances
 * its registered sources from a frame hook, and queries do the same on demand, so both see the
 * present. Any change that affects how time counts, such as pitch or a pause, must first advance
 * the source under the old state. Sources register when enabled and leave when disabled; the
 * system holds them as plain pointers and does not own them.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Runtime.h"

namespace engine {

// ---- AudioSource ---------------------------------------------------------------------------

AudioSource::AudioSource(const AudioSource& other)
    : Component(other),
      clip(other.clip),
      outputAudioMixerGroup(other.outputAudioMixerGroup),
      loop(other.loop),
      mute(other.mute),
      playOnAwake(other.playOnAwake),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      volume_(other.volume_),
      pitch_(other.pitch_) {}

AudioSystem& AudioSource::System() const {
  if (!system_) system_ = &AudioSystem::Get();
  return *system_;
}

double AudioSource::Now() const { return System().RealNow(); }

// NaN is tested first because clamp would hand it back unchanged.
void AudioSource::SetVolume(float v) { volume_ = std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

void AudioSource::SetPitch(float p) {
  AdvanceTo(Now());  // the time played so far counts at the old pitch
  pitch_ = std::isnan(p) ? 1.0f : std::clamp(p, -3.0f, 3.0f);
}

void AudioSource::Play() {
  if (!isActiveAndEnabled()) return;  // a disabled source cannot play
  // Play leaves one-shots running, so they are credited up to now first, while paused_ still holds
  // and a paused span is skipped for them too.
  AdvanceTo(Now());
  paused_ = false;
  position_ = 0.0f;
  lastReal_ = Now();
  playing_ = clip != nullptr;
  if (playing_) ++playCount_;
}

void AudioSource::Stop() {
  playing_ = false;
  paused_ = false;
  position_ = 0.0f;
  oneShots_.clear();
}

void AudioSource::Pause() {
  // Must come before the flag is set, or the time played since the last advance would be lost.
  AdvanceTo(Now());
  paused_ = true;
}

void AudioSource::UnPause() {
  if (!paused_) return;
  paused_ = false;
  // Moves the mark to now so that the paused span does not count as played.
  lastReal_ = Now();
}

void AudioSource::PlayOneShot(const AudioClipPtr& oneShotClip, float volumeScale) {
  if (!oneShotClip || !isActiveAndEnabled()) return;
  // Sounds already running are credited before the new one joins at 0; otherwise the next advance
  // would give it time from before it started.
  AdvanceTo(Now());
  if (oneShots_.empty() && !playing_) lastReal_ = Now();
  oneShots_.push_back({oneShotClip, volumeScale, 0.0f});
}

bool AudioSource::isPlaying() const {
  AdvanceTo(Now());
  return !paused_ && (playing_ || !oneShots_.empty());
}

float AudioSource::time() const {
  AdvanceTo(Now());
  return position_;
}

void AudioSource::SetTime(float seconds) {
  AdvanceTo(Now());
  // Without a clip the only position is 0.
  float len = clip ? clip->length() : 0.0f;
  position_ = std::clamp(seconds, 0.0f, len);
}

int AudioSource::activeOneShotCount() const {
  AdvanceTo(Now());
  return static_cast<int>(oneShots_.size());
}

void AudioSource::AdvanceTo(double realNow) const { AdvanceTo(realNow, System().Frozen()); }

void AudioSource::AdvanceTo(double realNow, bool frozen) const {
  double elapsed = realNow - lastReal_;
  // The mark moves even when the function returns early below: this is how paused and frozen spans
  // are dropped instead of being made up later.
  lastReal_ = realNow;
  if (elapsed <= 0.0 || paused_ || frozen) return;
  // Negative pitch moves forward as well: 0.25 s at pitch -2 adds 0.5 s.
  float step = static_cast<float>(elapsed) * std::fabs(pitch_);
  if (playing_ && clip) {
    float len = clip->length();
    position_ += step;
    if (position_ >= len) {
      // A 1 s loop at 0.9 that gains 0.25 reaches 1.15 and wraps to 0.15. A loop of zero length
      // takes the other branch and stops, since fmod by 0 gives NaN.
      if (loop && len > 0.0f)
        position_ = std::fmod(position_, len);
      else {
        playing_ = false;
        position_ = 0.0f;
      }
    }
  }
  for (auto& s : oneShots_) s.position += step;
  // One-shots ignore `loop` and go once they reach their own clip's length.
  std::erase_if(oneShots_, [](const OneShot& s) { return s.position >= s.clip->length(); });
}

void AudioSource::OnEnable() {
  // Registering first lets the system bring the source's time mark to now before playback may
  // start.
  System().Register(*this);
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
  Stop();
  // Found, not made: at shutdown the system may be gone already.
  if (auto* sys = Runtime::Current().FindService<AudioSystem>()) sys->Unregister(*this);
}

// ---- AudioListener / AudioSettings ---------------------------------------------------------

bool AudioListener::pause() { return AudioSystem::Get().listenerPaused; }

void AudioListener::SetPause(bool paused) {
  auto& sys = AudioSystem::Get();
  if (sys.listenerPaused == paused) return;
  // Bring every source to now under the old state, so the paused span is skipped, not played later.
  double now = sys.RealNow();
  for (auto* s : sys.sources()) s->AdvanceTo(now, sys.Frozen());
  sys.listenerPaused = paused;
}

float AudioListener::volume() { return AudioSystem::Get().listenerVolume; }
void AudioListener::SetVolume(float v) { AudioSystem::Get().listenerVolume = std::clamp(v, 0.0f, 1.0f); }

Event<bool>& AudioSettings::OnAudioConfigurationChanged() { return AudioSystem::Get().configurationChanged; }
void AudioSettings::RaiseConfigurationChanged(bool deviceWasChanged) {
  AudioSystem::Get().configurationChanged.Raise(deviceWasChanged);
}

// ---- AudioSystem ---------------------------------------------------------------------------

AudioSystem::AudioSystem(Runtime& runtime) : runtime_(runtime) {
  hookId_ = runtime_.AddPhaseHook(FramePhase::Physics, [this] { Advance(); });
  // The span the application spends paused is not played: at the switch, sources are brought up
  // to date under the state that held before it (the runtime has already flipped its flag).
  runtime_.applicationPaused.Add(
      [this](bool nowPaused) {
        double now = RealNow();
        // When a pause begins, the span just ended was frozen only if the listener was paused.
        // When it ends, that span was the pause itself, so it is skipped in any case. Frozen()
        // would answer for the new state here.
        bool frozenBefore = nowPaused ? listenerPaused : true;
        for (auto* s : sources_) s->AdvanceTo(now, frozenBefore);
      },
      this);
}

// Both callbacks capture `this`, so they must be gone before the object is.
AudioSystem::~AudioSystem() {
  runtime_.RemovePhaseHook(hookId_);
  runtime_.applicationPaused.RemoveOwner(this);
}

AudioSystem& AudioSystem::Get() { return Runtime::Current().Service<AudioSystem>(); }

double AudioSystem::RealNow() const { return runtime_.realtimeSinceStartup(); }

bool AudioSystem::Frozen() const { return listenerPaused || runtime_.isPaused(); }

void AudioSystem::Register(AudioSource& source) {
  // A second registration is ignored, so a source is listed once.
  if (std::find(sources_.begin(), sources_.end(), &source) == sources_.end()) {
    sources_.push_back(&source);
    source.AdvanceTo(RealNow());
  }
}

void AudioSystem::Unregister(AudioSource& source) { std::erase(sources_, &source); }

std::vector<AudioSource*> AudioSystem::PlayingSources() const {
  std::vector<AudioSource*> out;
  for (auto* s : sources_)
    if (s->isPlaying()) out.push_back(s);
  return out;
}

void AudioSystem::Advance() {
  double now = RealNow();
  for (auto* s : sources_) s->AdvanceTo(now);
}

}  // namespace engine
