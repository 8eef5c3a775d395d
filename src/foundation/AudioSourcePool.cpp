/*
 * Hands out reusable audio sources and takes them back once their sound has ended. The pool looks
 * a name up in the service's sound cache, takes a copy and runs Init on it; the caller then starts
 * it with one of the Play methods. From there sound and didPlay together carry the state: a sound
 * without didPlay is waiting to start, a sound with didPlay is finished as soon as the source
 * falls silent. LateUpdate notices that end and ForceRelease clears the copy, after which IsActive
 * reports it free.
 */
#include "foundation/AudioSourcePool.h"

#include <mutex>

#include "engine/services/Random.h"
#include "engine/services/Text.h"
#include "foundation/AudioManager.h"

namespace game {

namespace {

// The text a caller passes names no sound when it is empty or only white space.
bool IsBlank(const std::string& name) { return engine::Text::IsNullOrWhiteSpace(name); }

}  // namespace

// ---- PooledAudioSource ----------------------------------------------------------------------

PooledAudioSource::PooledAudioSource(const PooledAudioSource& other)
    : engine::Component(other), audioManager(other.audioManager) {}

void PooledAudioSource::Awake() {
  audioSource = GetComponent<engine::AudioSource>();
  if (!audioSource) audioSource = &sceneObject().AddComponent<engine::AudioSource>();
  // A link copied from the template wins; the singleton is asked only when there is none, and only
  // if it is already set.
  if (!audioManager && AudioManager::IsInstanceSet()) audioManager = &AudioManager::Instance();
}

AudioSourcePool* PooledAudioSource::Pool() const {
  AudioManager* manager = audioManager.Get();
  return manager ? manager->audioSourcePool.get() : nullptr;
}

void PooledAudioSource::Init(const SoundPtr& newSound) {
  if (!newSound) return;
  // Reset before the new sound is stored: a leftover true with a silent source would read as
  // finished, and LateUpdate would release the copy before its first Play.
  didPlay = false;
  AudioSourcePool* pool = Pool();
  engine::Transform* parent = pool ? pool->parentOfCopies.Get() : nullptr;
  transform().SetParent(parent, true);
  transform().SetPosition(engine::Vec3::zero());
  lastPosition = engine::Vec3::zero();

  sound = newSound;
  sound->source = audioSource;
  engine::AudioSource* src = audioSource.Get();
  if (!src) return;
  src->SetVolume(sound->volume);
  src->SetPitch(1.0f);
  src->loop = sound->loop;
  src->outputAudioMixerGroup = pool ? pool->soundMixerGroup : nullptr;
  src->spatialBlend = sound->sound3D ? 1.0f : 0.0f;
  src->maxDistance = 15.0f;
  if (sound->randomizePitch) src->SetPitch(engine::Random::Range(0.8f, 1.2f));

  const auto& clips = sound->clips;
  if (clips.empty()) return;
  engine::AudioClipPtr chosen = clips[engine::Random::Range(0, static_cast<int>(clips.size()))];
  // With three or more variants the same variant never plays twice in a row (by clip name).
  if (sound->lastClip && clips.size() >= 3 && chosen && chosen->name() == sound->lastClip->name()) {
    // A repeat is replaced by the first clip in list order with another name. With clips a, b, c
    // and a played last, drawing a gives b; with b played last, drawing b gives a. The last clip
    // is kept on the sound record and not on the copy, so the rule spans all copies serving that
    // record.
    for (const auto& c : clips)
      if (c && c->name() != sound->lastClip->name()) {
        chosen = c;
        break;
      }
  }
  src->clip = chosen;
  sound->lastClip = chosen;
}

void PooledAudioSource::Play() {
  if (engine::AudioSource* src = audioSource.Get()) src->Play();
  didPlay = true;
}

void PooledAudioSource::Play(engine::Transform* newPosition) {
  // Detached from the pool's parent until ForceRelease or the next Init puts it back. Without a
  // position the sound plays where the copy stands.
  transform().SetParent(nullptr, true);
  if (newPosition) {
    lastPosition = newPosition->position();
    transform().SetPosition(lastPosition);
  }
  if (engine::AudioSource* src = audioSource.Get()) src->Play();
  didPlay = true;
}

bool PooledAudioSource::IsPlaying() const {
  engine::AudioSource* src = audioSource.Get();
  return src && src->isPlaying();
}

bool PooledAudioSource::IsPlaying(const std::string& soundName) const {
  engine::AudioSource* src = audioSource.Get();
  return src && sound && !IsBlank(soundName) && Sound::HashOf(soundName) == sound->id && src->isPlaying();
}

void PooledAudioSource::StopSoundIfMatch(const std::string& soundName) {
  engine::AudioSource* src = audioSource.Get();
  if (!src || !sound || IsBlank(soundName) || Sound::HashOf(soundName) != sound->id) return;
  if (src->isPlaying()) src->Stop();
  ForceRelease(true, true);
}

void PooledAudioSource::StopPlay(const SoundPtr& stoppedSound) {
  engine::AudioSource* src = audioSource.Get();
  if (src && sound && sound == stoppedSound && src->isPlaying()) src->Stop();
}

SoundPtr PooledAudioSource::GetPlayingSound() const { return sound && IsPlaying() ? sound : nullptr; }

std::string PooledAudioSource::Name() const { return sound ? sound->name : std::string(); }

// Also true between Init and Play, while the source is still silent.
bool PooledAudioSource::IsTaken() const { return sound && !(didPlay && !IsPlaying()); }

void PooledAudioSource::ForceRelease(bool deactivate, bool reparent) {
  if (_isReleasing) return;
  _isReleasing = true;
  // Cleared on every way out, also when a step throws.
  struct Clear {
    bool& flag;
    ~Clear() { flag = false; }
  } clear{_isReleasing};
  if (engine::AudioSource* src = audioSource.Get()) {
    if (src->isPlaying()) src->Stop();
    src->clip = nullptr;
  }
  // Cleared before SetActive below, so an OnDisable that it triggers finds no sound and does
  // nothing.
  sound = nullptr;
  didPlay = false;
  if (reparent) {
    AudioSourcePool* pool = Pool();
    engine::Transform* target = pool ? pool->parentOfCopies.Get() : nullptr;
    if (transform().parent() != target) transform().SetParent(target, false);
  }
  if (deactivate && sceneObject().activeSelf()) sceneObject().SetActive(false);
}

void PooledAudioSource::LateUpdate() {
  if (sound && didPlay && !IsPlaying()) ForceRelease(true, true);
}

// The object is already going inactive here, so the release neither deactivates nor moves it; a
// detached copy gets its parent back in the next Init.
void PooledAudioSource::OnDisable() {
  if (sound) ForceRelease(false, false);
}

void PooledAudioSource::OnDestroy() {
  if (sound) ForceRelease(false, false);
}

// ---- AudioSourcePool ------------------------------------------------------------------------

AudioSourcePool::AudioSourcePool(PooledAudioSource& templateObject, engine::Transform* parentOfCopies,
                                 engine::AudioMixerGroupPtr group, AudioManager& manager, int prefillCount)
    : PollingPool<PooledAudioSource>(templateObject, parentOfCopies, 0),
      soundMixerGroup(std::move(group)),
      audioManager(manager) {
  // After the fields are set, so each new copy finds its service.
  Prefill(prefillCount);
}

PooledAudioSource* AudioSourcePool::GetPooledAudioSource(const std::string& soundName) {
  if (IsBlank(soundName)) return nullptr;
  AudioManager* manager = audioManager.Get();
  if (!manager || !manager->soundCache) return nullptr;
  auto it = manager->soundCache->find(soundName);
  if (it == manager->soundCache->end() || !it->second || it->second->clips.empty()) return nullptr;
  return GetPooledAudioSource(it->second);
}

// For a null sound Init does nothing, so a free copy is returned without a sound and IsActive goes
// on counting it as free.
PooledAudioSource* AudioSourcePool::GetPooledAudioSource(const SoundPtr& sound) {
  PooledAudioSource* copy = Get();
  if (copy) copy->Init(sound);
  return copy;
}

bool AudioSourcePool::IsPlayingSound(const std::string& soundName) {
  if (IsBlank(soundName)) return false;
  std::lock_guard<std::recursive_mutex> guard(syncRoot);
  for (auto& ref : inuse)
    if (PooledAudioSource* copy = ref.Get())
      if (copy->IsPlaying(soundName)) return true;
  return false;
}

bool AudioSourcePool::IsActive(PooledAudioSource& copy) {
  if (!copy.IsAlive() || !copy.sound) return false;
  return !(copy.didPlay && !copy.IsPlaying());
}

// Visits copies below the pool's parent; one detached by a positional Play is passed over and gets
// the group from its next Init.
void AudioSourcePool::RebindAllSourcesToGroups() {
  engine::Transform* parent = parentOfCopies.Get();
  if (!parent || !soundMixerGroup) return;
  for (auto* copy : parent->sceneObject().GetComponentsInChildren<PooledAudioSource>(true))
    if (engine::AudioSource* src = copy->audioSource.Get()) src->outputAudioMixerGroup = soundMixerGroup;
}

// Finished copies still count until the pool has taken them back.
int AudioSourcePool::InUseCount() const {
  std::lock_guard<std::recursive_mutex> guard(syncRoot);
  return static_cast<int>(inuse.size());
}

}  // namespace game
