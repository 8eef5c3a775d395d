#pragma once
// The booted game of an autoplay test: its own data folder and runtime, every generator seeded
// from one seed, the start-up stepped, ready for a character to be selected and played.
#include <cstdint>
#include <utility>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/DungeonCreator.h"
#include "engine/Engine.h"
#include "engine/services/Random.h"
#include "engine/services/tests/ScratchFolder.h"
#include "session/CustomSceneManager.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "types/CustomScene.h"

namespace game::testing {

inline constexpr float kAutoPlayFrame = 1.0f / 144.0f;

struct AutoPlayTestGame {
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt;

  explicit AutoPlayTestGame(std::uint32_t seed) : rt(Options(scratch)) {
    engine::Random::InitState(static_cast<int>(seed));
    DungeonCreator::SeedLayouts(static_cast<int>(seed));
    BootGame(rt);
    rt.StepFrames(3, kAutoPlayFrame);
  }

  // A new character of the class chosen, its first floor loaded: its hero, or none.
  PlayerCharacter* StartNewHero(CharacterClass characterClass) {
    if (SelectNewCharacter(GameData::Instance(), "Hero", characterClass, false) != std::nullopt) return nullptr;
    CustomSceneManager::LoadScene(CustomScene::GAME_MAIN);
    auto loaded = [] { return GameManager::IsInstanceSet() && GameManager::Instance().levelLoaded; };
    for (int i = 0; i < 1000 && !loaded(); ++i) rt.Step(kAutoPlayFrame);
    return loaded() ? CharacterManager::GetPlayerCharacter() : nullptr;
  }

 private:
  static engine::RuntimeOptions Options(const engine::testing::ScratchFolder& folder) {
    engine::RuntimeOptions options;
    options.persistentDataPath = folder.path();
    return options;
  }
};

}  // namespace game::testing
