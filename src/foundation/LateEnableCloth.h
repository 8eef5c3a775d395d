#pragma once
// Switches a cloth simulation off when created and on again 1 s after its first frame, so the
// cloth does not fly about while the character is being placed.
#include "engine/Engine.h"
#include "engine/render/Cloth.h"

namespace game {

class LateEnableCloth : public engine::Component {
 public:
  static constexpr float ENABLE_DELAY_SECONDS = 1.0f;
  engine::Ref<engine::Cloth> cloth;
  void LateStart();

 protected:
  void Awake() override;
  void Start() override;
};

}  // namespace game
