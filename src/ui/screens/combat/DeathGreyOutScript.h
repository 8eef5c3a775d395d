#pragma once
// The death screen effect on the hero: once per death it hides the HUD, greys the picture from
// the centre, darkens the border to black and shows the death text; after the text it restarts
// the level, unless a hardcore hero died without an ankh, who gets the hardcore end dialog.
#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace game {

class MobilePostProcessing;
class PlayerCharacter;

class DeathGreyOutScript : public engine::Component {
 public:
  engine::Ref<MobilePostProcessing> postProcessing;
  engine::Ref<engine::Animator> youDiedTextAnimator;  // triggers "ShowText" and "HideText"
  engine::Ref<engine::SceneObject> hud;
  float youDiedTextDelay = 1.0f;
  float youDiedTextShowTime = 3.0f;
  float restartLevelAfter = 0.5f;
  float saturationIncrement = 0.08f;
  float durationIncrement = 0.1f;
  float startSaturation = 1.0f;
  float endSaturation = 0.0f;
  // Set by the first death call and kept until the scene is reloaded.
  bool deathCalled = false;
  bool hardcoreEndDialogShown = false;

  // Seconds from the start of the sequence to the restart or the end dialog.
  float SequenceLength() const { return youDiedTextDelay + youDiedTextShowTime + restartLevelAfter; }
  // Only the first call has an effect.
  void StartGreyOut();
  void ResetSettings();

 protected:
  void Start() override;

 private:
  engine::Routine CenterGreyOut();
  engine::Routine BorderDarkening(float smoothness, float duration);
  engine::Routine TextSequence();
};

// The death and low-health effects of the hero, as the gameplay scene places them: one "DeathScreen"
// object under the hero (where the hero's death finds it) holding the death sequence, with its
// hidden death text, and the low-health vignette, both driving the post-processing effect of the
// hero's camera (added there when the camera has none). `hud` is what the death hides.
DeathGreyOutScript& AddDeathScreen(PlayerCharacter& hero, engine::SceneObject& hud);

}  // namespace game
