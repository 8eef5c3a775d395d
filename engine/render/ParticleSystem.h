#pragma once
// Particle systems as far as the game asks them: play, stop, pause and their state. A
// non-looping system ends by itself once its duration and the lifetime of its last particles
// have passed in game time.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

namespace engine {

class ParticleSystem : public Component {
 public:
  struct MainModule {
    float duration = 5.0f;
    bool loop = true;
    float startLifetime = 5.0f;
    bool playOnAwake = true;
    Color startColor = Color::white();
  };
  MainModule main;

  // With children: also the particle systems of the descendants.
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);

  bool isPlaying() const { return playing_ && !paused_; }
  bool isPaused() const { return paused_; }
  bool isStopped() const { return !playing_ && !paused_; }
  // Game seconds since the last Play.
  float time() const { return time_; }
  int playCount() const { return playCount_; }

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  template <class F>
  void ForEach(bool withChildren, F&& f);
  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0.0f;
  int playCount_ = 0;
};

// The renderer that draws a particle system's particles.
class ParticleSystemRenderer : public Renderer {};

}  // namespace engine
