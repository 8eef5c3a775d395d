#pragma once
// Hooks of the built-in self-checks beside them; they take no part in play.

namespace game {

class CustomCharacter;

struct SelfCheckHooks {
  // The share of an enemy's damage a self-check run lets through.
  static constexpr float AutoTestEnemyDamageScale = 0.5f;
  // Whether a self-check run forbids the player's side to dodge; never so far.
  static bool AutoTestNoPlayerSideDodge(const CustomCharacter* /*target*/) { return false; }
};

}  // namespace game
