#pragma once
// The game names the engine's easing table; the values are stored in content, so they stay fixed.
#include "engine/animation/TweenEasing.h"

namespace game {

using engine::TweenEasing;

}  // namespace game
