#pragma once
// Fades and blocks a whole UI subtree at once: its alpha multiplies the children's, and
// `interactable` / `blocksRaycasts` switch their input off. Headless: plain state.
#include "engine/core/Component.h"

namespace engine::ui {

class CanvasGroup : public Component {
 public:
  float alpha = 1.0f;
  bool interactable = true;
  bool blocksRaycasts = true;
};

}  // namespace engine::ui
