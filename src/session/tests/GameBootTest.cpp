// What the boot and the gameplay scene give the game: the phrase table of the device language, so
// that the texts the game shows and sends are phrases, not their keys; the hero as the editor
// would place it, with its level-up effect.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/services/Culture.h"
#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/render/ParticleSystem.h"
#include "items/CustomEquipment.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"
#include "player/ButtonController.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "foundation/TomeLocalization.h"
#include "session/GameManager.h"
#include "stats/PlayerStats.h"
#include "types/CustomScene.h"
#include "session/CustomSceneManager.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/tests/SessionScratch.h"

namespace {

TEST(GameBoot, TheDeviceLanguagesPhrasesServeTheMenuAndTheFloor) {
  session_test::Scratch scratch;
  engine::RuntimeOptions options;
  options.persistentDataPath = scratch.path();
  options.dataPath = DUNGEON_ASSETS;
  engine::Runtime rt(std::move(options));
  engine::LogCapture log;
  game::BootGame(rt);
  rt.StepFrames(3, 0.02f);
  EXPECT_EQ(game::TomeLocalization::CurrentLanguage(), "English");
  EXPECT_EQ(game::TomeLocalization::GetTranslationText("general__class_name__ranger"), "Ranger");

  // The floor's notifications go out in words; the tables outlive the menu scene.
  ASSERT_EQ(game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::RANGER, false), std::nullopt);
  const game::FloorVisitResult visit = game::RunFloorVisit(rt, 0.02f, 3000);
  ASSERT_TRUE(visit.started);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Info,
                           "Sending local notification Hero misses you! after a delay of: 7d 0h 0m 00s"));
  EXPECT_FALSE(log.ContainsSubstring(engine::LogLevel::Info, "notification__didnt_play__title"));
  EXPECT_EQ(game::TomeLocalization::GetTranslationText("general__class_name__ranger"), "Ranger");
  EXPECT_TRUE(game::SaveIoWorker::Flush(30000));
}

// A booted game on a fresh data folder, a new hero of the class selected and the gameplay scene
// being loaded.
class NewHeroGame {
 public:
  explicit NewHeroGame(game::CharacterClass cls) {
    game::BootGame(rt);
    rt.StepFrames(3, 0.02f);
    selected = game::SelectNewCharacter(game::GameData::Instance(), "Hero", cls, false) == std::nullopt;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  }
  session_test::Scratch scratch;
  engine::Runtime rt{Options(scratch)};
  bool selected = false;

 private:
  static engine::RuntimeOptions Options(const session_test::Scratch& s) {
    engine::RuntimeOptions options;
    options.persistentDataPath = s.path();
    return options;
  }
};

TEST(GameBoot, TheHerosLevelUpPlaysItsEffectOnce) {
  NewHeroGame play(game::CharacterClass::MAGE);
  engine::Runtime& rt = play.rt;
  ASSERT_TRUE(play.selected);
  for (int i = 0; i < 2000 && !(game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded); ++i)
    rt.Step(0.02f);
  game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  ASSERT_NE(hero, nullptr);
  game::PlayerStats& stats = *hero->Stats();
  ASSERT_NE(stats.levelUpEffect, nullptr);
  engine::ParticleSystem& effect = *stats.levelUpEffect;
  EXPECT_TRUE(effect.isStopped());
  EXPECT_EQ(effect.playCount(), 0);

  stats.IncreaseExperience(game::PlayerLevel::GetExpRequiredForLevel(2), false);
  EXPECT_EQ(stats.CurrentLevel(), 2);
  EXPECT_EQ(effect.playCount(), 1);
  EXPECT_TRUE(effect.isPlaying());
  EXPECT_EQ(effect.sceneObject().transform().parent(), &hero->transform());
  rt.StepSeconds(2.0f, 0.02f);  // a one-shot: it ends by itself
  EXPECT_TRUE(effect.isStopped());
  EXPECT_TRUE(game::SaveIoWorker::Flush(30000));
}

// The HUD's action buttons come with the hero: wearing a weapon shows the melee button, and the
// attack key then swings the weapon (without the button the key would do nothing).
TEST(GameBoot, AHeroWearingAWeaponAttacksThroughTheHudsMeleeButton) {
  NewHeroGame play(game::CharacterClass::WARDEN);
  engine::Runtime& rt = play.rt;
  ASSERT_TRUE(play.selected);
  game::PlayerCharacter* hero = nullptr;
  for (int i = 0; i < 2000 && !(hero && hero->spawned && hero->idle); ++i) {
    rt.Step(0.02f);
    if (game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded)
      hero = game::CharacterManager::GetPlayerCharacter();
  }
  ASSERT_NE(hero, nullptr);
  game::PlayerController* controller = hero->Controller();
  ASSERT_NE(controller->buttonController, nullptr);
  game::ButtonController& buttons = *controller->buttonController;
  EXPECT_EQ(controller->controls->meleeButton.Get(), buttons.meleeButton.Get());
  rt.Step(0.02f);
  EXPECT_FALSE(buttons.meleeButton->activeSelf()) << "no weapon: no melee button";

  hero->equipment->EquipItem(game::CustomItemGenerator().GenerateBasicMace());
  rt.Step(0.02f);
  EXPECT_TRUE(buttons.meleeButton->activeSelf());
  game::AutoTestVirtualActions::Enable();
  game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, true);
  bool swung = false;
  for (int i = 0; i < 10 && !swung; ++i) {
    rt.Step(0.02f);
    swung = hero->attackStarted;
  }
  game::AutoTestVirtualActions::Disable();
  EXPECT_TRUE(swung);
  EXPECT_TRUE(game::SaveIoWorker::Flush(30000));
}

}  // namespace
