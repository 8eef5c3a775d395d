#pragma once
// The HUD layer that shows from which side the hero is hit. The interface owner creates it
// stretched over the HUD canvas, behind the rest; the arcs it draws join it with the hit feedback.
#include "engine/core/Component.h"

namespace game {

class HitDirectionIndicator : public engine::Component {};

}  // namespace game
