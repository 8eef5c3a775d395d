#pragma once
// How the spells' effects show in the drawn top view: each kind in a colour of its own, so that a
// player tells the thorns holding an enemy from a flame or a blast. Translucent, as effects are:
// the floor and the characters under them stay readable.
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"
#include "engine/draw/DrawHint.h"

namespace game::effect_drawing {

inline constexpr engine::Color kThorns{0.35f, 0.62f, 0.22f, 0.75f};
inline constexpr engine::Color kFlame{1.0f, 0.45f, 0.1f, 0.75f};
inline constexpr engine::Color kExplosion{1.0f, 0.82f, 0.3f, 0.75f};

// Marks the effect (a radius of 0 takes the effect's reach from its collider).
inline void Mark(engine::SceneObject& object, engine::Color colour, float radius = 0.0f) {
  if (engine::draw::DrawHint* hint = engine::draw::MarkForDrawing(object, engine::draw::DrawKind::Effect, radius))
    hint->color = colour;
}

}  // namespace game::effect_drawing
