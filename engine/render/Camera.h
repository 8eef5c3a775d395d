#pragma once
// Camera stand-in: the game only holds references to cameras here.
#include "engine/core/Component.h"

namespace engine {

class Camera : public Component {
 public:
  float fieldOfView = 60.0f;
};

}  // namespace engine
