/*
 * Starts, stops and fades one audio source. The public methods check whether it is playing and
 * hand fades to the scheduler, whose routines step the volume once per frame and recheck their
 * references after each wait, because the source or this object may be gone by then. While enabled
 * it listens for scene changes, and a listed scene starts a fade-out that ends by destroying the
 * object.
 */
#include "foundation/MusicSingleton.h"

#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"

namespace game {

void MusicSingleton::InitializeSingleton() {
  engine::AudioSource* source = musicSource.Get();
  if (!source || !source->isPlaying()) PlayMusic();
}

void MusicSingleton::PlayMusic() {
  engine::AudioSource* source = musicSource.Get();
  if (!source || source->isPlaying()) return;
  source->SetVolume(baseVolume);
  source->Play();
}

void MusicSingleton::PlayMusicGradually(float fadeInDuration) {
  engine::AudioSource* source = musicSource.Get();
  if (!source || source->isPlaying()) return;
  platform::Scheduler::Run(FadeIn(fadeInDuration));
}

void MusicSingleton::StopMusic() {
  engine::AudioSource* source = musicSource.Get();
  if (source && source->isPlaying()) source->Stop();
}

void MusicSingleton::StopMusicGradually(float fadeOutDuration) {
  engine::AudioSource* source = musicSource.Get();
  if (!source || !source->isPlaying()) return;
  platform::Scheduler::Run(FadeOut(fadeOutDuration));
}

engine::Routine MusicSingleton::FadeIn(float duration) {
  engine::Ref<engine::AudioSource> source = musicSource;
  engine::Ref<MusicSingleton> self(this);
  if (!source) co_return;
  const float target = baseVolume;
  source->SetVolume(0.0f);
  source->Play();
  while (true) {
    co_await platform::Scheduler::WaitForOneFrame();
    if (!source || !self) co_return;
    // The rise is linear: with a target of 0.8 and a duration of 2 s the volume gains 0.4 per
    // second. The next check trims any overshoot back to the target.
    if (source->volume() < target) source->SetVolume(source->volume() + target * engine::Time::deltaTime() / duration);
    if (source->volume() >= target) {
      source->SetVolume(target);
      co_return;
    }
  }
}

engine::Routine MusicSingleton::FadeOut(float duration) {
  engine::Ref<engine::AudioSource> source = musicSource;
  engine::Ref<MusicSingleton> self(this);
  const float target = baseVolume;
  while (true) {
    co_await platform::Scheduler::WaitForOneFrame();
    if (!source || !self) co_return;
    if (source->volume() > 0.0f) {
      // The step comes from baseVolume, not from the current volume, so a source at half of it
      // falls silent in half the duration.
      source->SetVolume(source->volume() - target * engine::Time::deltaTime() / duration);
      continue;
    }
    source->Stop();
    // Raised again only after Stop, so the reset is not heard.
    source->SetVolume(target);
    co_return;
  }
}

engine::Routine MusicSingleton::FadeOutAndDestroy(float duration) {
  engine::Ref<MusicSingleton> self(this);
  co_await FadeOut(duration);
  // FadeOut also returns early when the source is gone; the object is still destroyed then, if it
  // exists.
  if (self) CustomUtils::DestroyAndNullObject(&self->sceneObject());
}

void MusicSingleton::OnEnable() {
  activeSceneToken_ = engine::Runtime::Current().activeSceneChanged.Add(
      [this](engine::Scene previous, engine::Scene next) { OnActiveSceneChanged(previous, next); });
}

void MusicSingleton::OnDisable() { engine::Runtime::Current().activeSceneChanged.Remove(activeSceneToken_); }

void MusicSingleton::OnActiveSceneChanged(engine::Scene, engine::Scene next) {
  const std::string name = next.name();
  // One routine per matching entry: a scene listed twice fades twice.
  for (const auto& scene : destroyScriptInScenes)
    if (scene == name) platform::Scheduler::Run(FadeOutAndDestroy(fadeOutTime));
}

}  // namespace game
