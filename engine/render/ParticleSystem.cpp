/*
 * Keeps the play state as two flags and a clock that runs only while playing and not paused. The
 * public controls go through one helper that applies them to this system or to its children's too.
 */
#include "engine/render/ParticleSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"

namespace engine {

template <class F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
  if (!withChildren) {
    f(*this);
    return;
  }
  for (auto* ps : sceneObject().GetComponentsInChildren<ParticleSystem>(true)) f(*ps);
}

void ParticleSystem::Play(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    // Resuming leaves the clock and the play count alone; only a real start resets and counts.
    if (ps.paused_) {
      ps.paused_ = false;  // a paused system goes on where it was
      return;
    }
    ps.playing_ = true;
    ps.time_ = 0.0f;
    ++ps.playCount_;
  });
}

void ParticleSystem::Stop(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    ps.playing_ = false;
    ps.paused_ = false;
  });
}

void ParticleSystem::Pause(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) {
    if (ps.playing_) ps.paused_ = true;
  });
}

void ParticleSystem::Clear(bool withChildren) {
  ForEach(withChildren, [](ParticleSystem& ps) { ps.time_ = 0.0f; });
}

void ParticleSystem::OnEnable() {
  if (main.playOnAwake) Play(false);
}

void ParticleSystem::Update() {
  if (!isPlaying()) return;
  time_ += Time::deltaTime();
  // With duration 5 and lifetime 5, play ends at the first update that reaches 10 seconds.
  if (!main.loop && time_ >= main.duration + main.startLifetime) playing_ = false;
}

}  // namespace engine
