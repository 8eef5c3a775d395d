#pragma once
// Makes up, once, for a skipped tutorial floor when play of the first visit starts: the tutorial
// tips are marked done, and as soon as the game is not paused the hero receives basic boots and
// gloves, the tutorial floor's loot, its gold, the experience for level 2 and a fresh shop, the
// floor counts as finished, and the hero is saved.
#include <memory>

#include "engine/Engine.h"

namespace game {

class CustomItem;
class PlayerCharacter;
class PlayerEquipment;

class TutorialSkipGranter {
 public:
  TutorialSkipGranter() = delete;

  // Frames the grant waits for the end of a pause before granting anyway.
  static constexpr int MAX_WAIT_FRAMES = 600;

  static void MarkTipsDone();
  // For the routine scheduler.
  static engine::Routine Run();
  static void Grant(PlayerCharacter& player);
  static void GiveItem(PlayerEquipment& equipment, const std::shared_ptr<CustomItem>& item);
};

}  // namespace game
