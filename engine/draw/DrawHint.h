#pragma once
// What an object is in the drawn top view, where the engine cannot tell it from the object's
// colliders: the game sets one on characters, doors, chests, stairs, projectiles, loot bags, spell
// effects, containers, traps and shrines. Objects without a hint are drawn from their colliders
// (solid boxes as walls, low ones as floor). Read by the frame drawer only.
#include <functional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/SceneObject.h"

namespace engine::draw {

// How each is drawn: characters as discs with a facing tick; doors, chests, stairs and containers
// as squares turned with the object; loot as a diamond; traps as a ring; a shrine as a disc with a
// bright core; projectiles, effects (translucent) and other objects as discs.
enum class DrawKind {
  Hero = 0,
  Enemy = 1,
  Ally = 2,
  Door = 3,
  Chest = 4,
  Stairs = 5,
  Projectile = 6,
  Loot = 7,
  Effect = 8,
  Object = 9,
  Container = 10,
  Trap = 11,
  Shrine = 12,
};

class DrawHint : public Component {
 public:
  DrawKind kind = DrawKind::Object;
  // Radius on the ground in world units; 0 takes it from the object's collider (else 0.5).
  float radius = 0.0f;
  // The colour it is drawn in; a clear colour takes the kind's own.
  Color color = Color::clear();
  // The share of health left (0 to 1) for a health arc; none draws no arc.
  std::function<float()> health;
  // A door that stands open, a chest already opened: drawn faint.
  std::function<bool()> spent;
};

// Marks the object for the top view while frames are drawn (a window, a screenshot, a test that
// enabled the drawer); headless runs add nothing. An object that has a hint keeps it and gets no
// second one. The hint added, else none.
DrawHint* MarkForDrawing(SceneObject& object, DrawKind kind, float radius = 0.0f);

}  // namespace engine::draw
