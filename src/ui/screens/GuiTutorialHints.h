#pragma once
// The start-level hints' state of the interface owner, apart from its header so that the hints'
// changes rebuild only the hints and their tests.
#include "engine/core/Object.h"
#include "engine/core/SceneObject.h"

namespace game {

struct GuiTutorialHints {
  // The pointers: copies of the inventory touch icon over the control to use, made on first need.
  engine::Ref<engine::SceneObject> tutorialMovementHint, tutorialAttackHint, tutorialDoorHint, tutorialSarcophagusHint;
  bool tutorialMovementDismissed = false;  // the hero has moved
  bool tutorialMovementFadeReady = false;  // the screen has been clear long enough after loading
  float tutorialMovementTransparentSince = -1.0f;  // real time the fade became clear; -1: not clear
  bool tutorialWebInventoryHint = false;   // the inventory touch icon is on because of the web
  bool tutorialWebAttackDismissed = false; // the hero attacked while the attack pointer showed
  bool tutorialLowHealthHint = false;      // the heal touch icon is on because of low health
  bool tutorialPotionUsedAtLowHealth = false;
  bool tutorialDoorHintDismissed = false;
  float nextTutorialHintCheck = 0.0f;  // real time of the next look at the slower hints
};

}  // namespace game
