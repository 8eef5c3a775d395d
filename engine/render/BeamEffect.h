#pragma once
// A scripted beam visual (a laser, a life leech): it is switched on at its caster in two steps,
// fired as a beam and switched off as a whole. Its ray part runs one ray test per request; what a
// hit does is the game's, given as a handler.
#include <functional>

#include "engine/core/Component.h"

namespace engine {

class BeamEffect : public Component {
 public:
  bool characterEffectActive = false;
  bool characterEffect2Active = false;
  bool beamActive = false;
  // The ray test's outcome: called once per test.
  std::function<void()> onRaycast;

  void ActivateOnCharacter() { characterEffectActive = true; }
  void ActivateOnCharacter2() { characterEffect2Active = true; }
  void ActivateBeam() { beamActive = true; }
  void DeactivateAll() {
    characterEffectActive = characterEffect2Active = beamActive = false;
    ++deactivations_;
  }
  void Raycast() {
    ++raycasts_;
    if (onRaycast) onRaycast();
  }
  // Visible for testing.
  int raycasts() const { return raycasts_; }
  int deactivations() const { return deactivations_; }

 private:
  int raycasts_ = 0;
  int deactivations_ = 0;
};

}  // namespace engine
