#pragma once
// A booted runtime that takes a new hero (a Warden unless told) to a chosen level of the game: the load fields a
// character screen fills, "GAME_MAIN" loaded and stepped until play has begun.
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/tests/BootedRuntime.h"
#include "types/CustomScene.h"
#include "types/Difficulty.h"
#include "types/DungeonFloor.h"

namespace session_test {

struct NewHeroVisit : BootedRuntime {
  static constexpr float kDelta = 0.02f;
  NewHeroVisit() : BootedRuntime(kDelta) {}
  static bool Playing() { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; }
  // Then `afterStart` more frames; false when play did not begin.
  bool Play(game::CustomLocation location, game::DungeonFloor floor, game::Difficulty difficulty, int afterStart = 0,
            game::CharacterClass characterClass = game::CharacterClass::WARDEN) {
    game::GameData& data = game::GameData::Instance();
    if (game::SelectNewCharacter(data, "Hero", characterClass, false)) return false;
    data.loadLocation = location;
    data.loadFloorNumber = floor;
    data.loadDifficulty = difficulty;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    for (int i = 0; i < 2000 && !Playing(); ++i) rt.Step(kDelta);
    rt.StepFrames(afterStart, kDelta);
    return Playing();
  }
};

}  // namespace session_test
