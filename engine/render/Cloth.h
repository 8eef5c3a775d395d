#pragma once
// Cloth simulation stand-in: only whether it is switched on (the component's enabled flag).
#include "engine/core/Component.h"

namespace engine {

class Cloth : public Component {};

}  // namespace engine
