// Floor visits through the engine the way the game runs them: boot into the menu, select a
// character, play the gameplay scene until the floor starts, leave it, and look at what reached
// the disk.
#include <dirent.h>
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <filesystem>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/CharacterModel.h"
#include "characters/PlayerCharacter.h"
#include "characters/CustomController.h"
#include "combat/ClassControllers.h"
#include "combat/WardenController.h"
#include "combat/CustomAttackTrigger.h"
#include "dungeon/CustomLevel.h"
#include "dungeon/DataModel.h"
#include "dungeon/Spawners.h"
#include "combat/CustomEffect.h"
#include "combat/CustomProjectileSpell.h"
#include "combat/CustomSkill.h"
#include "combat/ExplosionTrigger.h"
#include "combat/PlantTrapAction.h"
#include "combat/PlayerSkills.h"
#include "combat/RangerCharacter.h"
#include "combat/ThrownProjectiles.h"
#include "enemies/EnemyAbilityComponents.h"
#include "enemies/EnemyCharacter.h"
#include "enemies/EnemyContent.h"
#include "enemies/EnemyStats.h"
#include "enemies/MonsterBehaviours.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"
#include "dungeon/LevelManager.h"
#include "engine/animation/Animator.h"
#include "engine/Engine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/services/PowerCut.h"
#include "items/CustomEquipment.h"
#include "items/CustomItemGenerator.h"
#include "items/CustomPotion.h"
#include "items/ItemManager.h"
#include "items/PlayerEquipment.h"
#include "online/services/CustomAnalyticsSender.h"
#include "platform/scheduler/Scheduler.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "records/PlayerData_24.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "types/CustomLocation.h"
#include "types/CustomScene.h"
#include "types/DungeonFloor.h"
#include "session/CustomSceneManager.h"
#include "session/TutorialSkipGranter.h"
#include "types/CustomLootType.h"
#include "world/LevelInteractables.h"
#include "world/MinimapObjectScript.h"
#include "session/GameBoot.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"
#include "session/GameSave.h"
#include "session/HeadlessSession.h"
#include "session/SaveIoWorker.h"
#include "session/ScreenFade.h"
#include "session/tests/BootedRuntime.h"
#include "session/tests/SessionScratch.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "stats/RPGConst.h"
#include "ui/framework/ControlSettingsService.h"
#include "engine/render/Camera.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "player/InputManager.h"

namespace {

namespace fs = std::filesystem;
constexpr float kDelta = 0.02f;

using session_test::FilesIn;

int OpenFileDescriptors() {
  int count = 0;
  for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) ++count;
  return count;
}

struct BootedGame : session_test::BootedRuntime {
  BootedGame() : BootedRuntime(kDelta) {}
  std::string Saves() const { return scratch / "Saves"; }
  std::string Backups(const std::string& name) const { return scratch / ("backup_saves/" + name); }
  void StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    for (int i = 0; i < maxFrames && !done(); ++i) rt.Step(kDelta);
  }
  static bool Playing() { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; }
  // A new character of the class on its first floor: its hero, none when that failed.
  // These floors are played on the grid unless a test says otherwise: the player chose the scheme
  // (none: the default applies).
  game::PlayerCharacter* NewHeroOnTheFloor(
      game::CharacterClass cls,
      std::optional<game::ControlScheme> scheme = game::ControlScheme::BUTTONS_STRAFING_BOTTOM) {
    if (scheme) game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(*scheme));
    if (game::SelectNewCharacter(game::GameData::Instance(), "Hero", cls, false)) return nullptr;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    StepUntil(Playing);
    return Playing() ? game::CharacterManager::GetPlayerCharacter() : nullptr;
  }
  // Turns the hero to the first neighbouring cell it could step onto: that cell, none when boxed in.
  game::Cell* TurnToAFreeCell(game::PlayerCharacter& hero, float& facing) {
    game::DataModel& grid = game::DataModel::Instance();
    const engine::Vec3 at = hero.transform().position();
    for (float yaw = 0.0f; yaw < 360.0f; yaw += 90.0f) {
      if (!hero.SetNewPosition(at, engine::Quat::Euler(0.0f, yaw, 0.0f))) continue;
      rt.Step(kDelta);
      game::Cell* cell = grid.GetForwardCell(&hero);
      if (cell && grid.CanMove(&hero, hero.GetCellPosition(), hero.orientation)) {
        facing = yaw;
        return cell;
      }
    }
    return nullptr;
  }
  // A spawned normal enemy of the floor, none when it has none.
  static engine::Ref<game::EnemyCharacter> ANormalEnemy() {
    engine::Ref<game::EnemyCharacter> enemy;
    for (const auto& e : game::CharacterManager::Instance().enemyCharacters)
      if (e && e->characterType == game::CharacterType::NORMAL) enemy = e.Get();
    return enemy;
  }
  // The enemy stops patrolling; the hero turns to a free neighbouring cell and the enemy is put
  // onto it, facing the hero. False when the hero is boxed in or the enemy cannot stand there.
  bool PutInFrontOf(game::PlayerCharacter& hero, game::EnemyCharacter& enemy) {
    enemy.controller->canPatrol = false;
    StepUntil([&] { return enemy.idle && !enemy.movementStarted; }, 200);
    float facing = 0.0f;
    game::Cell* front = TurnToAFreeCell(hero, facing);
    if (!front || !enemy.SetNewPosition(front->GetPos(), engine::Quat::Euler(0.0f, facing + 180.0f, 0.0f)))
      return false;
    rt.StepFrames(3, kDelta);
    return true;
  }
  // A copy of the content's enemy kind on the cell before the hero, facing him once it stands
  // idle: its scene object, none when the kind has no template or the hero is boxed in.
  engine::SceneObject* SpawnBeforeTheHero(game::PlayerCharacter& hero, game::EnemyId id) {
    const engine::SceneObject* original = game::EnemyContent::ForRuntime().Template(id);
    float facing = 0.0f;
    game::Cell* front = original ? TurnToAFreeCell(hero, facing) : nullptr;
    if (!front) return nullptr;
    engine::SceneObject& copy =
        rt.Instantiate(*original, front->GetPos(), engine::Quat::Euler(0.0f, facing + 180.0f, 0.0f));
    auto* enemy = copy.GetComponent<game::EnemyCharacter>();
    if (!enemy) return nullptr;
    enemy->SetSpawnPosition(1);
    StepUntil([&] { return enemy->idle && !enemy->movementStarted; }, 200);
    return &copy;
  }
  // The skill learned at rank 1 and placed in the HUD slot, as the skills screen does; none when
  // the hero's tree has no such skill or it has no action.
  game::CustomSkill* LearnInSlot(game::PlayerCharacter& hero, game::Skill id, int slot) {
    game::PlayerSkills& tree = *hero.skills;
    game::CustomSkill* skill = tree.GetSkill(id);
    if (!skill || !skill->action) return nullptr;
    skill->unlocked = true;
    skill->rank = 1;
    skill->SetSlot(slot);
    tree.OnSkillSelected.Raise(&tree);
    rt.Step(kDelta);
    return skill;
  }
  // One press of the slot's named action ("Use skill N"), through the virtual input source.
  void PressSkillSlot(int slot) {
    const char* const actions[] = {game::PlayerControls::ACTION_USE_SKILL_1, game::PlayerControls::ACTION_USE_SKILL_2,
                                   game::PlayerControls::ACTION_USE_SKILL_3, game::PlayerControls::ACTION_USE_SKILL_4,
                                   game::PlayerControls::ACTION_USE_SKILL_5};
    game::AutoTestVirtualActions::Enable();
    game::AutoTestVirtualActions::SetButton(actions[slot - 1], true);
    rt.Step(kDelta);
    game::AutoTestVirtualActions::SetButton(actions[slot - 1], false);
  }
};

TEST(FloorVisit, NewCharacterCompletesTheTutorialAndSavesUnderItsName) {
  BootedGame game;
  ASSERT_EQ(game.rt.GetActiveScene().name(), "UI_MENU");
  ASSERT_EQ(game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::WARDEN, false),
            std::nullopt);

  const game::FloorVisitResult visit = game::RunFloorVisit(game.rt, kDelta, 3000);
  ASSERT_TRUE(visit.started);
  ASSERT_TRUE(visit.left);
  EXPECT_EQ(visit.nextScene, game::CustomScene::UI_LEVEL_COMPLETE);
  ASSERT_TRUE(game::SaveIoWorker::Flush(30000));

  // Warden (3), level 1, NORMAL (1), next floor MINES_1 (1), record 24, the city (1), not hardcore.
  EXPECT_EQ(FilesIn(game.Saves()), (std::set<std::string>{"Hero_3_1_1_1_24_1_0.save"}));
  for (const char* phase : {"PHASE: Saving player data started : TUTORIAL_LEVEL_STARTED_FIRST_TIME saveToCloud: True "
                            "saveToBackup: True",
                            "PHASE: Level started: TUTORIAL - DUNGEON on NORMAL",
                            "PHASE: Level completed: TUTORIAL - DUNGEON on NORMAL",
                            "PHASE: Saving player data started : LEVEL_COMPLETED saveToCloud: True saveToBackup: True"})
    EXPECT_TRUE(game.log.Contains(engine::LogLevel::Info, phase)) << phase;
  // The menus after a floor run at the play time scale.
  EXPECT_FALSE(game::GameManager::IsGamePaused());
  EXPECT_FLOAT_EQ(engine::Time::timeScale(), 1.1f);
}

TEST(FloorVisit, TheGameplaySceneBeginsPausedAndItsFadeRunsOnRealTime) {
  BootedGame game;
  ASSERT_EQ(game::SelectNewCharacter(game::GameData::Instance(), "Hero", game::CharacterClass::MAGE, false),
            std::nullopt);
  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  game.StepUntil([] { return game::GameManager::IsInstanceSet(); });
  EXPECT_TRUE(game::GameManager::IsGamePaused());  // until the level builder starts play
  EXPECT_FALSE(game::GameManager::Instance().levelLoaded);

  game.StepUntil(BootedGame::Playing);
  ASSERT_TRUE(BootedGame::Playing());
  EXPECT_FALSE(game::GameManager::IsGamePaused());
  EXPECT_GT(game::ScreenFade::CurrentAlpha(), 0.9f);  // the tutorial fades in from black over 3 s

  game::GameManager::PauseGame();  // a menu opens at once
  const double gameTime = engine::Time::time();
  game.rt.StepSeconds(3.1f, kDelta);
  EXPECT_EQ(game::ScreenFade::CurrentAlpha(), 0.0f);
  EXPECT_EQ(engine::Time::time(), gameTime);  // play stood still meanwhile
}

// The hero plays the scheme in force: the player's choice, else scheme eight. The gameplay
// scene's input manager copies it onto the hero's controls, and a choice made during play waits
// for the next run. The hero carries the camera rig whose view scheme eight moves by.
TEST(FloorVisit, TheHeroPlaysTheSchemeInForceUntilTheFloorEnds) {
  using game::ControlScheme;
  const struct {
    std::optional<ControlScheme> chosen;
    ControlScheme played;
  } cases[] = {{std::nullopt, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE},
               {ControlScheme::BUTTONS_STRAFING_TOP, ControlScheme::BUTTONS_STRAFING_TOP},
               {ControlScheme::JOYSTICK_STRAFING_LEFT_FREE, ControlScheme::JOYSTICK_STRAFING_LEFT_FREE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.played));
    BootedGame game;
    game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::MAGE, c.chosen);
    ASSERT_TRUE(hero && hero->Controller() && hero->Controller()->controls);
    const game::PlayerControls& controls = *hero->Controller()->controls;
    EXPECT_EQ(controls.controlScheme, c.played);
    ASSERT_TRUE(game::InputManager::IsInstanceSet());
    EXPECT_EQ(game::InputManager::Instance().controls.Get(), &controls);
    ASSERT_TRUE(hero->cameraBack);
    const engine::Camera* view = hero->cameraBack->GetComponentInChildren<engine::Camera>(true);
    ASSERT_TRUE(view);
    EXPECT_EQ(engine::Camera::main(), view);
    EXPECT_TRUE(hero->cameraBack->transform().IsChildOf(hero->transform()));

    game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(ControlScheme::BUTTONS_STRAFING_LEFT));
    game.rt.StepFrames(5, kDelta);
    EXPECT_EQ(game::ControlSchemeRuntime::GetActive(), c.played);
    EXPECT_EQ(controls.controlScheme, c.played);
  }
}

// Each class's hero on the built floor carries its model's animation (whose state exits end its
// attacks and skills) with its class's own controller taking the clips' class events, its own
// model (the Ranger its class's), the catalogue of the standard sound names and the character
// marker; the floor's chests and stairs carry their animation, which plays their opening, and its
// enemies the sound catalogue.
TEST(FloorVisit, EachHeroAndTheFloorsObjectsCarryTheirAnimationModelAndCatalogues) {
  struct Case {
    game::CharacterClass cls;
    bool rangerModel;
    const game::CustomController* (*classController)(const game::PlayerCharacter&);
  };
  const Case cases[] = {
      {game::CharacterClass::RANGER, true,
       [](const game::PlayerCharacter& h) -> const game::CustomController* { return h.GetComponent<game::RangerController>(); }},
      {game::CharacterClass::MAGE, false,
       [](const game::PlayerCharacter& h) -> const game::CustomController* { return h.GetComponent<game::MageController>(); }},
      {game::CharacterClass::WARDEN, false,
       [](const game::PlayerCharacter& h) -> const game::CustomController* { return h.GetComponent<game::WardenController>(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.cls));
    BootedGame game;
    game::PlayerCharacter* hero = game.NewHeroOnTheFloor(c.cls);
    ASSERT_TRUE(hero);
    const auto* animator = hero->GetComponent<engine::Animator>();
    ASSERT_TRUE(animator);
    EXPECT_EQ(animator->runtimeAnimatorController()->name(), "HeroOneHanded");
    ASSERT_TRUE(hero->model);
    EXPECT_EQ(hero->model->animator.Get(), animator);
    EXPECT_EQ(dynamic_cast<game::RangerModel*>(hero->model.Get()) != nullptr, c.rangerModel);
    ASSERT_NE(c.classController(*hero), nullptr);
    EXPECT_EQ(hero->controller.Get(), c.classController(*hero));
    EXPECT_TRUE(hero->GetComponent<game::CharacterSound>());
    EXPECT_TRUE(hero->GetComponent<game::CharacterInfo>());

    const game::CustomLevel* level = game::LevelManager::Instance().dungeonLevel.Get();
    ASSERT_TRUE(level);
    game::ExitDoorInteractable* exit = nullptr;
    for (game::CustomInteractable* i : level->Interactables()) {
      EXPECT_TRUE(dynamic_cast<game::AbstractInteractable*>(i)->animator)
          << dynamic_cast<engine::Component*>(i)->sceneObject().GetName();
      if (auto* e = dynamic_cast<game::ExitDoorInteractable*>(i)) exit = e;
    }
    ASSERT_TRUE(exit);
    EXPECT_FALSE(exit->activated);
    engine::Ref<game::EnemyCharacter> enemy = BootedGame::ANormalEnemy();
    ASSERT_TRUE(enemy);
    EXPECT_TRUE(enemy->GetComponent<game::CharacterSound>());
  }
}

// A spawned enemy's minimap dot stays off while it wanders, shows in the enemy colour once the
// hero's blow draws it into the fight, and goes off when it falls.
TEST(FloorVisit, AnEnemysMinimapDotShowsWhileItFights) {
  BootedGame game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
  ASSERT_TRUE(hero && hero->controller);
  engine::Ref<game::EnemyCharacter> enemy = BootedGame::ANormalEnemy();
  ASSERT_TRUE(enemy && enemy->Stats());
  game::CharacterCombatMinimapMarker* dot = enemy->GetComponentInChildren<game::CharacterCombatMinimapMarker>(true);
  ASSERT_TRUE(dot) << "the enemy has no minimap dot";
  game.rt.StepFrames(2, kDelta);  // the copy's parts start
  ASSERT_TRUE(dot->mesh);
  EXPECT_EQ(dot->character.Get(), enemy.Get());
  EXPECT_FALSE(enemy->inCombat);
  EXPECT_FALSE(dot->mesh->enabled()) << "shown before any fight";
  ASSERT_TRUE(game.PutInFrontOf(*hero, *enemy));
  const int enemyHealth = enemy->Stats()->CurrentHealth();
  ASSERT_TRUE(hero->Controller()->controls->AddNewAttackToQueued(game::InputEntryType::MELEE_ATTACK));
  game.StepUntil([&] { return !enemy || enemy->Stats()->CurrentHealth() < enemyHealth; }, 100);
  ASSERT_TRUE(enemy && enemy->inCombat);
  EXPECT_TRUE(dot->mesh->enabled()) << "not shown in the fight";
  ASSERT_TRUE(dot->mesh->material());
  EXPECT_EQ(dot->mesh->material()->color(), dot->enemyColor);
  enemy->ReceiveDamage(hero, 1.0e7f, 0, false, 0, game::AttackType::MELEE_ATTACK, game::AttackDamageType::PHYSICAL,
                       nullptr, game::HitEffectType::RED);
  game.rt.StepFrames(2, kDelta);
  if (enemy) {
    EXPECT_FALSE(dot->mesh->enabled()) << "a fallen enemy's dot stayed";
  }
}

// A fight on the built floor: a spawned enemy keeps its stats (a copy of its template), the
// hero's swing lands on it at the clip's hit moment, and the enemy, facing the hero, hits back.
TEST(FloorVisit, HeroAndASpawnedEnemyLandTheirBlowsOnEachOther) {
  BootedGame game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
  ASSERT_TRUE(hero && hero->controller);
  EXPECT_FALSE(game.log.Contains(engine::LogLevel::Error, "cannot be copied"));
  engine::Ref<game::EnemyCharacter> enemy = BootedGame::ANormalEnemy();
  ASSERT_TRUE(enemy);
  ASSERT_TRUE(enemy->Stats() && enemy->Stats()->HealthStat()) << "the copy lost its stats";
  ASSERT_TRUE(enemy->controller && enemy->controller->forwardCollider && enemy->controller->characterCollider);
  ASSERT_TRUE(game.PutInFrontOf(*hero, *enemy));

  const int enemyHealth = enemy->Stats()->CurrentHealth();
  const int heroHealth = hero->Stats()->CurrentHealth();
  // The attack press, as the input queues it; the controller swings once the hero is idle.
  ASSERT_TRUE(hero->Controller()->controls->AddNewAttackToQueued(game::InputEntryType::MELEE_ATTACK));
  game.StepUntil([&] { return !enemy || enemy->Stats()->CurrentHealth() < enemyHealth; }, 100);
  ASSERT_TRUE(enemy);
  EXPECT_LT(enemy->Stats()->CurrentHealth(), enemyHealth) << "the hero's blow did not land";
  game.StepUntil([&] { return hero->Stats()->CurrentHealth() < heroHealth; }, 500);
  EXPECT_LT(hero->Stats()->CurrentHealth(), heroHealth) << "the enemy's blow did not land";
}

// The hero's ranged weapon on the built floor: a Mage wearing a wand, or a Ranger a bow, starts
// the shot as the input queues it; the clip draws, releases the bolt or the arrow at its shot
// moment and puts the weapon down, the shot lands on the enemy in front, and the hero is free again.
TEST(FloorVisit, AWornWandOrBowShootsTheEnemyInFront) {
  struct Case {
    game::CharacterClass cls;
    bool wand;
  };
  for (const Case c : {Case{game::CharacterClass::MAGE, true}, Case{game::CharacterClass::RANGER, false}}) {
    SCOPED_TRACE(static_cast<int>(c.cls));
    BootedGame game;
    game::PlayerCharacter* hero = game.NewHeroOnTheFloor(c.cls);
    ASSERT_TRUE(hero && hero->controller && hero->equipment);
    const game::CustomItemGenerator generator;
    hero->equipment->EquipItem(c.wand ? generator.GenerateBasicWand() : generator.GenerateBasicBow());
    ASSERT_TRUE(hero->equipment->GetRangedWeapon());
    engine::Ref<game::EnemyCharacter> enemy = BootedGame::ANormalEnemy();
    ASSERT_TRUE(enemy && enemy->Stats() && enemy->controller);
    ASSERT_TRUE(game.PutInFrontOf(*hero, *enemy));
    game.log.Clear();

    const int enemyHealth = enemy->Stats()->CurrentHealth();
    ASSERT_TRUE(hero->Controller()->controls->AddNewAttackToQueued(game::InputEntryType::RANGED_ATTACK));
    hero->Controller()->RangedAttack();  // the Mage's answers false even when it started
    ASSERT_TRUE(hero->rangedAttackStarted);
    const engine::Vec3 heroAt = hero->transform().position();
    game.StepUntil([&] { return !enemy || enemy->Stats()->CurrentHealth() < enemyHealth; }, 100);
    ASSERT_TRUE(enemy);
    EXPECT_LT(enemy->Stats()->CurrentHealth(), enemyHealth) << "the shot did not land";
    game.StepUntil([&] { return !hero->rangedAttackStarted && hero->idle; }, 100);
    EXPECT_FALSE(hero->rangedAttackStarted) << "the weapon was never put down";
    EXPECT_TRUE(hero->idle);
    // The draw shifts the model aside, never the hero off its cell.
    EXPECT_EQ(hero->transform().position(), heroAt);
    EXPECT_FALSE(game.log.ContainsSubstring(engine::LogLevel::Error, "reached no receiver"));
  }
}

// The content's thrower and caster on the built floor: spawned from its template before the hero,
// its ability plays the throw or the spell, whose clip launches the spear or the fire bolt from the
// enemy's own hand, and the shot lands on the hero.
TEST(FloorVisit, AThrowingAndACastingEnemyLaunchTheirShotsAtTheHero) {
  struct Case {
    game::EnemyId id;
    bool spell;
  };
  for (const Case c : {Case{game::EnemyId::MUMMY_SPEAR, false}, Case{game::EnemyId::RATKIN_SHAMAN, true}}) {
    SCOPED_TRACE(static_cast<int>(c.id));
    BootedGame game;
    game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
    ASSERT_TRUE(hero);
    engine::SceneObject* spawned = game.SpawnBeforeTheHero(*hero, c.id);
    ASSERT_TRUE(spawned);
    engine::SceneObject& copy = *spawned;

    const int heroHealth = hero->Stats()->CurrentHealth();
    if (c.spell) {
      auto* cast = copy.GetComponent<game::EnemyShootSpellAction>();
      ASSERT_TRUE(cast && cast->CanUse() && cast->spawnTransform);
      // The copy casts from its own hand, not from the template's.
      EXPECT_EQ(cast->spawnTransform->parent(), &copy.transform());
      cast->StartAction();
    } else {
      auto* shoot = copy.GetComponent<game::EnemyShootProjectileAction>();
      ASSERT_TRUE(shoot && shoot->CanUse() && shoot->spawnTransform);
      EXPECT_EQ(shoot->spawnTransform->parent(), &copy.transform());
      shoot->StartAction();
    }
    bool launched = false;
    game.StepUntil([&] {
      launched = launched || (c.spell ? !game.rt.FindAll<game::FireballProjectileSpell>().empty()
                                      : !game.rt.FindAll<game::SpearProjectile>().empty());
      return hero->Stats()->CurrentHealth() < heroHealth;
    }, 200);
    EXPECT_TRUE(launched) << "nothing left the enemy's hand";
    EXPECT_LT(hero->Stats()->CurrentHealth(), heroHealth) << "the shot did not land";
  }
}

// What an enemy ability's landed hit does besides its damage, on the built floor: the shaman's
// fire bolt leaves the hero burning, so his health keeps falling after the bolt; the necromancer's
// leech heals the necromancer by its share for every strike that lands.
TEST(FloorVisit, AnAbilitysLandedHitBurnsTheHeroOrHealsTheCaster) {
  {
    BootedGame game;
    game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
    ASSERT_TRUE(hero);
    engine::SceneObject* shaman = game.SpawnBeforeTheHero(*hero, game::EnemyId::RATKIN_SHAMAN);
    ASSERT_TRUE(shaman);
    auto* cast = shaman->GetComponent<game::EnemyShootSpellAction>();
    ASSERT_TRUE(cast && cast->CanUse());
    ASSERT_EQ(cast->attack->attackTriggers.size(), 1u);
    EXPECT_EQ(&cast->attack->attackTriggers[0]->transform().parent()->sceneObject(), shaman)
        << "the copy burns through the template's trigger";
    const int before = hero->Stats()->CurrentHealth();
    cast->StartAction();
    game.StepUntil([&] { return hero->GetOtherSameEffectCount<game::DamageOverTimeEffect>() > 0; }, 300);
    ASSERT_EQ(hero->GetOtherSameEffectCount<game::DamageOverTimeEffect>(), 1) << "the bolt did not set the hero alight";
    EXPECT_TRUE(hero->HasDamageTypeEffect<game::DamageOverTimeEffect>(game::AttackDamageType::FIRE));
    const int struck = hero->Stats()->CurrentHealth();
    EXPECT_LT(struck, before) << "the bolt itself did not land";
    game.rt.StepFrames(static_cast<int>(2.0f / kDelta), kDelta);
    EXPECT_LT(hero->Stats()->CurrentHealth(), struck) << "the burn took nothing";
  }
  {
    BootedGame game;
    game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
    ASSERT_TRUE(hero);
    engine::SceneObject* caster = game.SpawnBeforeTheHero(*hero, game::EnemyId::NECROMANCER);
    ASSERT_TRUE(caster);
    auto* necromancer = caster->GetComponent<game::EnemyCharacter>();
    game::EnemyCastSpellAction* leech = nullptr;
    for (auto* c : caster->GetComponents<game::EnemyCastSpellAction>())
      if (c->attack->name == "LifeLeech") leech = c;
    ASSERT_TRUE(leech && necromancer);
    game::Health* health = necromancer->Stats()->HealthStat();
    health->SetStatCurrentValue(health->StatValue() / 2);
    const int wounded = necromancer->Stats()->CurrentHealth();
    const int heroBefore = hero->Stats()->CurrentHealth();
    ASSERT_TRUE(leech->CanUse(false));
    leech->StartAction();
    game.rt.StepFrames(static_cast<int>(2.0f / kDelta), kDelta);
    EXPECT_LT(hero->Stats()->CurrentHealth(), heroBefore) << "the leech did not strike";
    // Three strikes along the beam, each healing 5 percent of its maximum health.
    const int share = necromancer->Stats()->MaxHealth() * 5 / 100;
    EXPECT_GE(necromancer->Stats()->CurrentHealth(), wounded + share) << "the leech healed nothing";
    EXPECT_LE(necromancer->Stats()->CurrentHealth(), wounded + 3 * share + 3);
  }
}

// The content's nova caster on the built floor: its copy bursts into one fire bolt along each of
// its own direction markers, and the bolt that leaves towards the hero lands on him.
TEST(FloorVisit, ANovaCastingEnemyLaunchesItsSpellsAlongItsMarkers) {
  BootedGame game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
  ASSERT_TRUE(hero);
  engine::SceneObject* spawned = game.SpawnBeforeTheHero(*hero, game::EnemyId::ELEMENTAL);
  ASSERT_TRUE(spawned);
  engine::SceneObject& copy = *spawned;

  auto* nova = copy.GetComponent<game::EnemyShootSpellNovaAction>();
  ASSERT_TRUE(nova && nova->CanUse());
  ASSERT_EQ(nova->directionMarkers.size(), 8u);
  for (const auto& marker : nova->directionMarkers) {
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->parent(), &copy.transform()) << marker->sceneObject().GetName();
  }
  // The first marker looks where the enemy looks, at the hero.
  EXPECT_NEAR(engine::Vec3::Distance(nova->directionMarkers[0]->forward(), copy.transform().forward()), 0.0f, 1e-4f);

  const int heroHealth = hero->Stats()->CurrentHealth();
  nova->StartAction();
  std::vector<game::FireballProjectileSpell*> bolts;
  game.StepUntil([&] {
    if (bolts.empty()) bolts = game.rt.FindAll<game::FireballProjectileSpell>();
    return !bolts.empty();
  }, 200);
  ASSERT_EQ(bolts.size(), 8u) << "one bolt per marker";
  for (game::FireballProjectileSpell* bolt : bolts) {
    bool alongAMarker = false;
    for (const auto& marker : nova->directionMarkers)
      alongAMarker = alongAMarker || engine::Vec3::Distance(bolt->forwardVector, marker->forward()) < 1e-4f;
    EXPECT_TRUE(alongAMarker) << bolt->GetName();
  }
  game.StepUntil([&] { return hero->Stats()->CurrentHealth() < heroHealth; }, 200);
  EXPECT_LT(hero->Stats()->CurrentHealth(), heroHealth) << "the bolt towards the hero did not land";
}

// The content's necromancer on the built floor: the hero strikes down a goblin before him, and a
// necromancer that sees both chooses its raise on its own; at the raising moment of its clip the
// goblin rises again on its cell, worth nothing, in a cloud of smoke that plays and clears away.
TEST(FloorVisit, ANecromancerRaisesACorpseInSmoke) {
  BootedGame game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
  ASSERT_TRUE(hero && hero->Controller());
  engine::SceneObject* fallen = game.SpawnBeforeTheHero(*hero, game::EnemyId::GOBLIN_GREEN);
  ASSERT_TRUE(fallen);
  const engine::Ref<game::EnemyCharacter> goblin = fallen->GetComponent<game::EnemyCharacter>();
  ASSERT_TRUE(goblin);
  EXPECT_FALSE(goblin->IsRessurectable()) << "raisable while alive";
  goblin->controller->canPatrol = false;
  game::DataModel& grid = game::DataModel::Instance();
  game::Cell* front = grid.GetForwardCell(hero);
  ASSERT_TRUE(front);

  // The hero swings as the input queues his presses until the goblin has fallen.
  game.StepUntil([&] {
    if (hero->idle && !hero->attackStarted)
      hero->Controller()->controls->AddNewAttackToQueued(game::InputEntryType::MELEE_ATTACK);
    return !goblin->isAlive && goblin->deathFinished;
  }, 3000);
  ASSERT_TRUE(goblin->deathFinished) << "the goblin did not fall";
  ASSERT_TRUE(hero->isAlive);
  EXPECT_TRUE(goblin->IsRessurectable()) << "the content's goblin leaves no raisable corpse";
  EXPECT_EQ(grid.GetForwardCell(hero), front);

  // The necromancer comes to stand behind the corpse, or beside the hero, facing him.
  game::Cell* stand = nullptr;
  for (game::Cell* cell : {grid.GetNeighbourCell(front, hero->orientation), grid.GetLeftCell(hero), grid.GetRightCell(hero)})
    if (!stand && game::DataModel::IsAvailable(cell)) stand = cell;
  ASSERT_TRUE(stand) << "no room for the necromancer";
  const engine::SceneObject* necromancerTemplate = game::EnemyContent::ForRuntime().Template(game::EnemyId::NECROMANCER);
  ASSERT_TRUE(necromancerTemplate);
  const engine::Vec3 toHero = hero->transform().position() - stand->GetPos();
  engine::SceneObject& caster = game.rt.Instantiate(
      *necromancerTemplate, stand->GetPos(), engine::Quat::Euler(0.0f, std::atan2(toHero.x, toHero.z) * 57.2957795f, 0.0f));
  auto* necromancer = caster.GetComponent<game::EnemyCharacter>();
  auto* raise = caster.GetComponent<game::ResurrectMinionAction>();
  ASSERT_TRUE(necromancer && raise && raise->smokeTemplate);
  necromancer->SetSpawnPosition(1);

  // Its own decision starts the raise; the clip raises the corpse at its moment, not the start.
  bool casting = false;
  game.StepUntil([&] {
    casting = casting || !necromancer->idle;
    return !fallen->activeSelf();
  }, 1000);
  ASSERT_FALSE(fallen->activeSelf()) << "the corpse did not rise";
  EXPECT_TRUE(casting);
  const auto* animator = caster.GetComponent<engine::Animator>();
  EXPECT_TRUE(animator->GetCurrentAnimatorStateInfo(0).IsName("Raise")) << "raised outside the raise's clip";
  EXPECT_FALSE(goblin->ressurectable);
  EXPECT_GT(raise->lastUsedTime, 0.0f);

  game::EnemyCharacter* raised = nullptr;
  for (const auto& ref : game::CharacterManager::Instance().enemyCharacters)
    if (game::EnemyCharacter* e = ref.Get(); e && e != goblin.Get() && e->id == game::EnemyId::GOBLIN_GREEN && e->isAlive)
      raised = e;
  ASSERT_TRUE(raised) << "nothing rose in the corpse's place";
  EXPECT_EQ(raised->transform().position().x, front->GetPos().x);
  EXPECT_EQ(raised->transform().position().z, front->GetPos().z);
  ASSERT_TRUE(raised->Stats());
  EXPECT_TRUE(raised->Stats()->dropForbidden);
  EXPECT_EQ(raised->Stats()->experience, 0);

  std::vector<engine::ParticleSystem*> clouds;
  for (engine::ParticleSystem* p : game.rt.FindAll<engine::ParticleSystem>())
    if (&p->sceneObject() != raise->smokeTemplate.Get() &&
        engine::Vec3::Distance(p->transform().position(), front->GetPos()) < 0.01f)
      clouds.push_back(p);
  ASSERT_EQ(clouds.size(), 1u) << "no smoke where the corpse rose";
  EXPECT_TRUE(clouds[0]->isPlaying());
  const engine::Ref<engine::ParticleSystem> cloud = clouds[0];
  game.rt.StepFrames(static_cast<int>(game::ResurrectMinionAction::SMOKE_LIFETIME_SECONDS / kDelta) + 10, kDelta);
  EXPECT_FALSE(cloud) << "the smoke stayed";
}

// Each boss room of the first act holds its own boss on the boss spot; the crypts' is the
// necromancer, with its beam and its raise.
TEST(FloorVisit, EachBossRoomOfTheFirstActHoldsItsBoss) {
  struct BossRoom {
    game::DungeonFloor floor;
    game::EnemyId boss;
  };
  const BossRoom rooms[] = {{game::DungeonFloor::MINES_2, game::EnemyId::CAVE_TROLL},
                            {game::DungeonFloor::HALLS_3, game::EnemyId::HOBGOBLIN_RED},
                            {game::DungeonFloor::CAVES_3, game::EnemyId::EARTH_TROLL},
                            {game::DungeonFloor::CRYPTS_3, game::EnemyId::NECROMANCER}};
  BootedGame game;
  ASSERT_TRUE(game.NewHeroOnTheFloor(game::CharacterClass::WARDEN));
  for (const BossRoom& room : rooms) {
    const std::string name = "BOSS_" + game::ToString(room.floor);
    game::GameData& data = game::GameData::Instance();
    data.loadLocation = game::CustomLocation::DUNGEON_BOSS;
    data.loadFloorNumber = room.floor;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    game.StepUntil([] { return !BootedGame::Playing(); });
    game.StepUntil(BootedGame::Playing);
    ASSERT_TRUE(BootedGame::Playing()) << name;
    ASSERT_TRUE(game.rt.GetSceneByName(name).isLoaded()) << name;
    const game::EnemySpawner* spot = nullptr;
    for (const game::EnemySpawner* spawner : game.rt.FindAll<game::EnemySpawner>())
      if (spawner->boss) spot = spawner;
    ASSERT_TRUE(spot) << name << " has no boss spot";
    game.StepUntil([&] { return spot->spawned; }, 300);
    ASSERT_TRUE(spot->spawned) << name;
    // The enemy standing on the spot is the room's boss.
    const game::EnemyCharacter* onTheSpot = nullptr;
    for (const auto& e : game::CharacterManager::Instance().enemyCharacters)
      if (e && engine::Vec3::Distance(e->transform().position(), spot->transform().position()) < 0.5f) onTheSpot = e.Get();
    ASSERT_TRUE(onTheSpot) << name;
    EXPECT_EQ(onTheSpot->id, room.boss) << name;
    EXPECT_EQ(onTheSpot->characterType, game::CharacterType::BOSS) << name;
  }
  // The crypts' boss runs its own script: the life-leech beam and the raise of the fallen.
  game::EnemyCharacter* necromancer = nullptr;
  for (const auto& e : game::CharacterManager::Instance().enemyCharacters)
    if (e && e->id == game::EnemyId::NECROMANCER) necromancer = e.Get();
  ASSERT_TRUE(necromancer);
  const auto* skills = necromancer->GetComponent<game::NecromancerSkills>();
  ASSERT_TRUE(skills);
  EXPECT_TRUE(skills->lifeLeachSpell);
  EXPECT_TRUE(necromancer->GetComponent<game::ResurrectMinionAction>());
}

// Every class's hero on the built floor carries its sixteen tree skills in the block positions, each
// of its class, and the potion; the saved record says which are learned, at what rank and in which
// slot, and the hero's state goes back into a record the same way.
TEST(FloorVisit, EachClassHeroCarriesItsSkillTreeAndItsRecordsLearning) {
  struct Case {
    game::CharacterClass cls;
    int firstId, lastId;  // the class's skill ids; the Ranger's also run 32 to 35
  };
  for (const Case c : {Case{game::CharacterClass::MAGE, 36, 51}, Case{game::CharacterClass::RANGER, 1, 35},
                       Case{game::CharacterClass::WARDEN, 16, 31}}) {
    SCOPED_TRACE(static_cast<int>(c.cls));
    BootedGame game;
    game::PlayerCharacter* hero = game.NewHeroOnTheFloor(c.cls);
    ASSERT_TRUE(hero && hero->skills);
    game::PlayerSkills& tree = *hero->skills;
    ASSERT_EQ(tree.skills.size(), 16u);
    std::set<game::Skill> ids;
    for (const auto& skill : tree.skills) {
      ASSERT_TRUE(skill);
      const int id = static_cast<int>(skill->id);
      EXPECT_TRUE(id >= c.firstId && id <= c.lastId && (c.cls != game::CharacterClass::RANGER || id <= 12 || id >= 32))
          << id;
      EXPECT_FALSE(skill->IsLearned()) << id;  // a new character has learned nothing
      ids.insert(skill->id);
    }
    EXPECT_EQ(ids.size(), 16u);
    ASSERT_TRUE(tree.skill5);
    EXPECT_EQ(tree.skill5->id, game::Skill::HEALING_POTION_INSTANT);

    // Learned on the skills screen: block 2 position 3 at rank 2 in slot 4.
    game::CustomSkill* learned = tree.BlockSkill(2, 3)->Get();
    learned->unlocked = true;
    learned->rank = 2;
    learned->SetSlot(4);
    tree.pointsToSpent = 3;
    game::PlayerData_24 record;
    record.SavePlayerToData();
    EXPECT_TRUE(record.skill2_3_unlocked);
    EXPECT_EQ(record.skill2_3_rank, 2);
    EXPECT_EQ(record.skill2_3_slot, 4);
    EXPECT_EQ(record.skill1_1_slot, -1);
    EXPECT_EQ(record.skillPointsToSpent, 3);

    tree.ResetSkills();
    ASSERT_FALSE(learned->IsLearned());
    record.LoadPlayerFromData();
    EXPECT_TRUE(learned->IsLearned());
    EXPECT_EQ(learned->rank, 2);
    EXPECT_EQ(tree.GetSelectedSkill(4), learned);
    EXPECT_EQ(tree.pointsToSpent, 3);
  }
}

// A learned skill placed in a HUD slot and pressed on the built floor (the slot's named input
// action) starts its action, whose clip reaches the class controller's handler at its moment, and
// the skill has its effect on the enemy in front; the skill then cools down. No clip event of the
// skill goes unreceived.
TEST(FloorVisit, ASlottedSkillPressedOnTheFloorRunsThroughItsClipEvent) {
  enum class Gear { NONE, SWORD, SWORD_AND_SHIELD, BOW };
  struct Case {
    game::CharacterClass cls;
    game::Skill skill;
    Gear gear;
    // The skill's effect, read from the enemy in front, the action, and the enemy's hits taken.
    std::function<bool(game::EnemyCharacter&, game::CustomAction&, int hits)> done;
    const char* what;
  };
  auto damaged = [](game::EnemyCharacter&, game::CustomAction&, int hits) { return hits > 0; };
  auto hitOnce = [](game::EnemyCharacter&, game::CustomAction&, int hits) { return hits == 1; };
  const Case cases[] = {
      {game::CharacterClass::MAGE, game::Skill::MAGE__FIREBALL, Gear::NONE, damaged, "the fireball hurts"},
      {game::CharacterClass::MAGE, game::Skill::MAGE__FROST_NOVA, Gear::NONE,
       [](game::EnemyCharacter& e, game::CustomAction&, int) { return e.HasBuff<game::FreezeDurationDebuff>() && e.frozen; },
       "the nova freezes"},
      {game::CharacterClass::MAGE, game::Skill::MAGE__LIGHTNING_HANDS, Gear::NONE, damaged, "the lightning hurts"},
      {game::CharacterClass::MAGE, game::Skill::MAGE__BLINK, Gear::NONE,
       // The hero no longer stands on the cell before the enemy.
       [](game::EnemyCharacter& e, game::CustomAction& a, int) {
         return a.character &&
                std::abs(engine::Vec3::Distance(a.character->transform().position(), e.transform().position()) - 2.0f) > 0.1f;
       },
       "the blink moves the hero"},
      {game::CharacterClass::MAGE, game::Skill::MAGE__CHAIN_LIGHTNING, Gear::NONE, damaged, "the chain hurts"},
      {game::CharacterClass::MAGE, game::Skill::MAGE__GRASP_OF_THORNS, Gear::NONE,
       [](game::EnemyCharacter& e, game::CustomAction&, int) { return e.rooted; }, "the thorns hold"},
      {game::CharacterClass::RANGER, game::Skill::RANGER__BEAR_TRAP, Gear::NONE,
       [](game::EnemyCharacter&, game::CustomAction& a, int) {
         auto& trap = dynamic_cast<game::PlantTrapAction&>(a);
         return trap.trapCollider && trap.trapCollider->enabled();
       },
       "the trap is planted"},
      // The bow's arrow skills: the draw takes the skill's arrow from the hand.
      {game::CharacterClass::RANGER, game::Skill::RANGER__EXPLOSIVE_SHOT, Gear::BOW, damaged, "the fire arrow hurts"},
      {game::CharacterClass::RANGER, game::Skill::RANGER__FREEZING_SHOT, Gear::BOW,
       [](game::EnemyCharacter& e, game::CustomAction&, int hits) { return hits > 0 && e.frozen; },
       "the frost arrow hurts and freezes"},
      {game::CharacterClass::RANGER, game::Skill::RANGER__LIGHTNING_ARROW, Gear::BOW, damaged, "the lightning arrow hurts"},
      {game::CharacterClass::RANGER, game::Skill::RANGER__RAPID_FIRE, Gear::BOW, damaged, "the rapid arrow hurts"},
      {game::CharacterClass::RANGER, game::Skill::RANGER__THROW_NET, Gear::NONE,
       [](game::EnemyCharacter& e, game::CustomAction&, int) { return e.rooted; }, "the net roots"},
      {game::CharacterClass::WARDEN, game::Skill::WARDEN__WHIRLWIND, Gear::SWORD, hitOnce, "the whirlwind hits once"},
      {game::CharacterClass::WARDEN, game::Skill::WARDEN__CRUSHING_BLOW, Gear::SWORD, damaged, "the crushing blow hurts"},
      {game::CharacterClass::WARDEN, game::Skill::WARDEN__ASSAULT, Gear::SWORD, damaged, "the assault hurts"},
      {game::CharacterClass::WARDEN, game::Skill::WARDEN__SHIELD_BASH, Gear::SWORD_AND_SHIELD,
       [](game::EnemyCharacter& e, game::CustomAction&, int) { return e.stunned; }, "the bash stuns"},
      {game::CharacterClass::WARDEN, game::Skill::WARDEN__HAMMER_THROW, Gear::SWORD, damaged, "the hammer hurts"},
      {game::CharacterClass::WARDEN, game::Skill::WARDEN__SHOCKWAVE, Gear::SWORD, damaged, "the shockwave hurts"},
      {game::CharacterClass::WARDEN, game::Skill::WARDEN__RETALIATION, Gear::SWORD,
       [](game::EnemyCharacter&, game::CustomAction& a, int) {
         return a.character && a.character->HasBuff<game::RetaliationDurationBuff>();
       },
       "the retaliation buff is cast"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    BootedGame game;
    game::PlayerCharacter* hero = game.NewHeroOnTheFloor(c.cls);
    ASSERT_TRUE(hero && hero->skills && hero->equipment);
    const game::CustomItemGenerator generator;
    if (c.gear == Gear::SWORD || c.gear == Gear::SWORD_AND_SHIELD)
      hero->equipment->EquipItem(generator.GenerateBasicSword());
    if (c.gear == Gear::SWORD_AND_SHIELD) hero->equipment->EquipItem(generator.GenerateBasicShield());
    if (c.gear == Gear::BOW) hero->equipment->EquipItem(generator.GenerateBasicBow());
    engine::Ref<game::EnemyCharacter> enemy = BootedGame::ANormalEnemy();
    ASSERT_TRUE(enemy && enemy->Stats() && enemy->controller);
    ASSERT_TRUE(game.PutInFrontOf(*hero, *enemy));
    int hits = 0;
    enemy->Stats()->HealthStat()->OnDamageReceived.Add(
        [&hits](game::Health*, const game::DamageReceivedEventArgs&) { ++hits; }, &hits);

    // Learned on the skills screen and placed in slot 2.
    game::CustomSkill* skill = game.LearnInSlot(*hero, c.skill, 2);
    ASSERT_TRUE(skill);
    game.log.Clear();
    game.PressSkillSlot(2);
    EXPECT_TRUE(skill->IsOnCooldown()) << "the press did not start the skill";
    game.StepUntil([&] { return !enemy || c.done(*enemy, *skill->action, hits); }, 150);
    ASSERT_TRUE(enemy);
    EXPECT_TRUE(c.done(*enemy, *skill->action, hits));
    game.StepUntil([&] { return hero->idle; }, 150);
    EXPECT_TRUE(hero->idle) << "the skill's animation never ended";
    EXPECT_FALSE(game.log.ContainsSubstring(engine::LogLevel::Error, "reached no receiver"));
    if (c.skill == game::Skill::MAGE__FROST_NOVA || c.skill == game::Skill::RANGER__FREEZING_SHOT) {
      // The freeze holds for its time, then lets the enemy go; the debuff's countdown follows.
      game.StepUntil([&] { return !enemy || !enemy->frozen; }, 1000);
      ASSERT_TRUE(enemy);
      EXPECT_FALSE(enemy->frozen) << "the freeze never ended";
      game.StepUntil([&] { return !enemy || !enemy->HasBuff<game::FreezeDurationDebuff>(); }, 200);
      ASSERT_TRUE(enemy);
      EXPECT_FALSE(enemy->HasBuff<game::FreezeDurationDebuff>());
    }
    if (c.skill == game::Skill::WARDEN__WHIRLWIND) {
      EXPECT_EQ(hits, 1) << "a whirlwind turn hits each enemy once";
    }
    enemy->Stats()->HealthStat()->OnDamageReceived.RemoveOwner(&hits);
    game::AutoTestVirtualActions::Disable();
  }
}

// The Mage's corpse explosion pressed on the built floor beside a fallen enemy: the cast's clip
// reaches the Mage's handler, which sets off a blast at the corpse.
TEST(FloorVisit, ACorpseExplosionPressedBesideAFallenEnemyBlastsItsCorpse) {
  BootedGame game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::MAGE);
  ASSERT_TRUE(hero && hero->skills);
  engine::Ref<game::EnemyCharacter> enemy = BootedGame::ANormalEnemy();
  ASSERT_TRUE(enemy && enemy->controller);
  ASSERT_TRUE(game.PutInFrontOf(*hero, *enemy));
  enemy->Death(hero->name);
  game.StepUntil([&] { return !enemy || enemy->deathFinished; }, 200);
  ASSERT_TRUE(enemy && enemy->deathFinished);

  game::CustomSkill* skill = game.LearnInSlot(*hero, game::Skill::MAGE__CORPSE_EXPLOSION, 1);
  ASSERT_TRUE(skill);
  ASSERT_TRUE(skill->action->ActionPossible()) << "the corpse is not seen";
  game.log.Clear();
  game.PressSkillSlot(1);
  EXPECT_TRUE(skill->IsOnCooldown()) << "the press did not start the skill";
  std::vector<game::CorpseExplosionTrigger*> blasts;
  game.StepUntil([&] {
    blasts = game.rt.FindAll<game::CorpseExplosionTrigger>();
    return !blasts.empty();
  }, 150);
  ASSERT_EQ(blasts.size(), 1u) << "no blast at the corpse";
  EXPECT_LT(engine::Vec3::Distance(blasts[0]->transform().position(), enemy->transform().position()), 0.01f);
  EXPECT_EQ(blasts[0]->sourceCharacter.Get(), hero);
  game.StepUntil([&] { return hero->idle; }, 150);
  EXPECT_TRUE(hero->idle);
  EXPECT_FALSE(game.log.ContainsSubstring(engine::LogLevel::Error, "reached no receiver"));
  game::AutoTestVirtualActions::Disable();
}

// The Warden's charge pressed on the built floor with an enemy two cells ahead: he runs to the
// cell before it and strikes it once.
TEST(FloorVisit, AWardensChargeRunsAtTheEnemyTwoCellsAheadAndStrikesItOnce) {
  BootedGame game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
  ASSERT_TRUE(hero && hero->skills && hero->equipment);
  hero->equipment->EquipItem(game::CustomItemGenerator().GenerateBasicSword());
  engine::Ref<game::EnemyCharacter> enemy = BootedGame::ANormalEnemy();
  ASSERT_TRUE(enemy && enemy->Stats() && enemy->controller);
  enemy->controller->canPatrol = false;
  game.StepUntil([&] { return enemy->idle && !enemy->movementStarted; }, 200);
  // A facing with two free cells ahead: the enemy stands on the second.
  game::DataModel& grid = game::DataModel::Instance();
  const engine::Vec3 at = hero->transform().position();
  game::Cell* runTo = nullptr;
  for (float yaw = 0.0f; yaw < 360.0f && !runTo; yaw += 90.0f) {
    if (!hero->SetNewPosition(at, engine::Quat::Euler(0.0f, yaw, 0.0f))) continue;
    game.rt.Step(kDelta);
    game::Cell* first = grid.GetForwardCell(hero);
    game::Cell* second = first ? grid.GetNeighbourCell(first, hero->orientation) : nullptr;
    if (!second || !grid.CanMove(hero, hero->GetCellPosition(), hero->orientation) ||
        !grid.CanMoveWithoutOccupyChecks(first, hero->orientation) ||
        !enemy->SetNewPosition(second->GetPos(), engine::Quat::Euler(0.0f, yaw + 180.0f, 0.0f)))
      continue;
    runTo = first;
  }
  ASSERT_TRUE(runTo) << "no straight run of two cells from the hero's cell";
  game.rt.StepFrames(3, kDelta);
  int hits = 0;
  enemy->Stats()->HealthStat()->OnDamageReceived.Add(
      [&hits](game::Health*, const game::DamageReceivedEventArgs&) { ++hits; }, &hits);

  game::CustomSkill* charge = game.LearnInSlot(*hero, game::Skill::WARDEN__CHARGE, 3);
  ASSERT_TRUE(charge);
  game.PressSkillSlot(3);
  EXPECT_TRUE(charge->IsOnCooldown()) << "the press did not start the charge";
  game.StepUntil([&] { return !enemy || hits > 0; }, 100);
  game.StepUntil([&] { return hero->idle && !hero->movementStarted; }, 100);
  ASSERT_TRUE(enemy);
  EXPECT_EQ(hits, 1);
  EXPECT_TRUE(hero->GetCellPosition() && hero->GetCellPosition()->IsSameCell(runTo)) << "he did not run up to it";
  EXPECT_TRUE(hero->idle) << "the charge never ended";
  enemy->Stats()->HealthStat()->OnDamageReceived.RemoveOwner(&hits);
}

// A summon pressed on the built floor with an enemy in front: the class's creature appears on a
// free cell beside the hero, on his side, and fights the enemy; it is gone when the skill's time
// is up.
TEST(FloorVisit, ASummonPressedOnTheFloorPlacesAPetThatFights) {
  struct Case {
    game::CharacterClass cls;
    game::Skill skill;
    const char* what;
  };
  for (const Case& c : {Case{game::CharacterClass::RANGER, game::Skill::RANGER__SUMMON_WOLF, "the wolf"},
                        Case{game::CharacterClass::MAGE, game::Skill::MAGE__SUMMON_ELEMENTAL, "the elemental"}}) {
    SCOPED_TRACE(c.what);
    BootedGame game;
    game::PlayerCharacter* hero = game.NewHeroOnTheFloor(c.cls);
    ASSERT_TRUE(hero && hero->skills);
    engine::Ref<game::EnemyCharacter> enemy = BootedGame::ANormalEnemy();
    ASSERT_TRUE(enemy && enemy->Stats() && enemy->controller);
    ASSERT_TRUE(game.PutInFrontOf(*hero, *enemy));
    engine::Ref<game::CustomCharacter> bitten;
    enemy->Stats()->HealthStat()->OnDamageReceived.Add(
        [&bitten](game::Health*, const game::DamageReceivedEventArgs& e) {
          if (e.Attacker && e.Attacker->friendly) bitten = e.Attacker.Get();
        },
        &bitten);

    game::CustomSkill* skill = game.LearnInSlot(*hero, c.skill, 1);
    ASSERT_TRUE(skill) << "the summon has no action";
    game.log.Clear();
    game.PressSkillSlot(1);
    EXPECT_TRUE(skill->IsOnCooldown()) << "the press did not start the summon";
    engine::Ref<game::EnemyCharacter> pet;
    for (game::EnemyCharacter* e : game.rt.FindAll<game::EnemyCharacter>())
      if (e->summonOwner.Get() == hero) pet = e;
    ASSERT_TRUE(pet) << "no creature came";
    EXPECT_TRUE(pet->friendly);
    EXPECT_TRUE(pet->isAlive);
    EXPECT_LT(engine::Vec3::Distance(pet->transform().position(), hero->transform().position()), 4.5f);
    game.StepUntil([&] { return !enemy || bitten; }, 600);
    EXPECT_TRUE(bitten && bitten.Get() == pet.Get()) << "the creature never hurt the enemy";
    game.StepUntil([&] { return !pet; }, 2500);
    EXPECT_FALSE(pet) << "the creature outlived the skill's time";
    EXPECT_FALSE(game.log.ContainsSubstring(engine::LogLevel::Error, "reached no receiver"));
    if (enemy) enemy->Stats()->HealthStat()->OnDamageReceived.RemoveOwner(&bitten);
    game::AutoTestVirtualActions::Disable();
  }
}

// The Ranger's transformation pressed on the built floor: he takes the wolf's model and controller
// at once, with his health raised; when the form's time is up he is the human again.
TEST(FloorVisit, AWerewolfTransformationPressedOnTheFloorTransformsAndTheFormEnds) {
  BootedGame game;
  auto* ranger = dynamic_cast<game::RangerCharacter*>(game.NewHeroOnTheFloor(game::CharacterClass::RANGER));
  ASSERT_TRUE(ranger && ranger->skills && ranger->Stats());
  ASSERT_TRUE(ranger->werewolfModel && ranger->werewolfController) << "the hero has no wolf form";
  game::CharacterModel* human = ranger->model.Get();
  game::CustomController* humanController = ranger->controller.Get();
  const std::int32_t baseMax = ranger->Stats()->MaxHealth();

  // The form is offered only at low health: its button shows from then on.
  ranger->Stats()->HealthStat()->SetStatCurrentValue(baseMax / 5);
  game::CustomSkill* skill = game.LearnInSlot(*ranger, game::Skill::RANGER__WEREWOLF_TRANSFORMATION, 1);
  ASSERT_TRUE(skill) << "the transformation has no action";
  skill->SkillUpdated();
  ASSERT_GT(skill->duration, 0.0f);
  game.log.Clear();
  game.PressSkillSlot(1);
  EXPECT_TRUE(skill->IsOnCooldown()) << "the press did not start the transformation";
  EXPECT_TRUE(ranger->transformed);
  EXPECT_EQ(ranger->model.Get(), ranger->werewolfModel.Get());
  EXPECT_EQ(ranger->controller.Get(), ranger->werewolfController.Get());
  EXPECT_TRUE(ranger->werewolfModel->sceneObject().activeInHierarchy());
  EXPECT_TRUE(ranger->sceneObject().activeInHierarchy()) << "the form switched the hero off";
  EXPECT_GT(ranger->Stats()->MaxHealth(), baseMax);
  game.rt.StepFrames(10, kDelta);
  EXPECT_TRUE(ranger->transformed);

  // The wolf fights: its attack press claws the enemy in front.
  engine::Ref<game::EnemyCharacter> enemy = BootedGame::ANormalEnemy();
  ASSERT_TRUE(enemy && enemy->Stats() && enemy->controller);
  ASSERT_TRUE(game.PutInFrontOf(*ranger, *enemy));
  int hits = 0;
  enemy->Stats()->HealthStat()->OnDamageReceived.Add(
      [&hits](game::Health*, const game::DamageReceivedEventArgs&) { ++hits; }, &hits);
  game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, true);
  game.rt.Step(kDelta);
  game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, false);
  game.StepUntil([&] { return !enemy || hits > 0; }, 100);
  EXPECT_GT(hits, 0) << "the wolf's attack never landed";
  EXPECT_TRUE(ranger->transformed);
  if (enemy) enemy->Stats()->HealthStat()->OnDamageReceived.RemoveOwner(&hits);

  game.StepUntil([&] { return !ranger->transformed; }, 1500);
  EXPECT_FALSE(ranger->transformed) << "the form never ended";
  EXPECT_EQ(ranger->model.Get(), human);
  EXPECT_EQ(ranger->controller.Get(), humanController);
  EXPECT_FALSE(ranger->werewolfModel->sceneObject().activeSelf());
  EXPECT_FALSE(ranger->werewolfController->enabled());
  EXPECT_TRUE(humanController->enabled());
  EXPECT_EQ(ranger->Stats()->MaxHealth(), baseMax);
  game.rt.StepFrames(10, kDelta);
  EXPECT_TRUE(ranger->idle);
  EXPECT_FALSE(game.log.ContainsSubstring(engine::LogLevel::Error, "reached no receiver"));
  game::AutoTestVirtualActions::Disable();
}

// The healing button on the built floor: shown while a potion is worn, its press ("Drink Potion")
// performs the tree's potion skill, which heals the hero and cools down.
TEST(FloorVisit, TheHealingButtonDrinksTheWornPotion) {
  BootedGame game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
  ASSERT_TRUE(hero && hero->skills && hero->skills->skill5 && hero->equipment && hero->Stats());
  const game::UIButtonAction* button = hero->Controller()->controls->healingButton.Get();
  ASSERT_TRUE(button && button->button) << "the hero has no healing button";
  game.rt.StepFrames(3, kDelta);
  EXPECT_FALSE(button->ButtonShown()) << "shown without a potion";
  hero->equipment->EquipItem(game::CustomItemGenerator::GenerateBasicPotion());
  hero->Stats()->HealthStat()->SetStatCurrentValue(hero->Stats()->MaxHealth() / 4);
  game.rt.StepFrames(3, kDelta);
  ASSERT_TRUE(button->ButtonShown()) << "not shown with a potion worn";
  EXPECT_EQ(button->skill.Get(), hero->skills->skill5.Get());
  const std::int32_t before = hero->Stats()->CurrentHealth();

  game::AutoTestVirtualActions::Enable();
  game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_DRINK_POTION, true);
  game.rt.Step(kDelta);
  game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_DRINK_POTION, false);
  EXPECT_TRUE(hero->skills->skill5->IsOnCooldown()) << "the press did not drink";
  game.StepUntil([&] { return hero->Stats()->CurrentHealth() > before; }, 300);
  EXPECT_GT(hero->Stats()->CurrentHealth(), before) << "the potion did not heal";
  game::AutoTestVirtualActions::Disable();
}

// A drink plays no animation: the hero is free to act again at once, under either kind of scheme
// (it stood still, unable to step, turn or strike, until the idle watchdog repaired it three
// seconds later). Under a grid scheme its next step starts on the next press.
TEST(FloorVisit, AHeroActsAgainRightAfterADrink) {
  for (const game::ControlScheme scheme : {game::ControlScheme::BUTTONS_STRAFING_BOTTOM, game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE}) {
    SCOPED_TRACE(static_cast<int>(scheme));
    BootedGame game;
    game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN, scheme);
    ASSERT_TRUE(hero && hero->equipment && hero->Stats() && hero->skills && hero->skills->skill5);
    const bool grid = scheme != game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE;
    float facing = 0.0f;
    ASSERT_TRUE(!grid || game.TurnToAFreeCell(*hero, facing)) << "the hero is boxed in";
    hero->equipment->EquipItem(game::CustomItemGenerator::GenerateBasicPotion());
    hero->Stats()->HealthStat()->SetStatCurrentValue(hero->Stats()->MaxHealth() / 4);
    game.StepUntil([&] { return hero->idle && !hero->movementStarted && !hero->turning; }, 200);
    const engine::Vec3 from = hero->transform().position();

    game::AutoTestVirtualActions::Enable();
    game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_DRINK_POTION, true);
    game.rt.Step(kDelta);
    game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_DRINK_POTION, false);
    ASSERT_TRUE(hero->skills->skill5->IsOnCooldown()) << "the press did not drink";
    game.rt.StepFrames(2, kDelta);
    EXPECT_TRUE(hero->idle) << "the drink left the hero unable to act";
    if (grid) {
      game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_MOVE_FORWARD, true);
      game.rt.Step(kDelta);
      game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_MOVE_FORWARD, false);
      game.StepUntil([&] { return !hero->movementStarted; }, 200);
      EXPECT_GT(engine::Vec3::Distance(hero->transform().position(), from), 1.0f) << "no step right after the drink";
    }
    game::AutoTestVirtualActions::Disable();
  }
}

// What the hero has learned travels with his save: a skill learned and slotted on the tutorial
// floor is learned, ranked and in its slot when the hero comes back in the city, where the slot's
// button shows it but no skill is used.
TEST(FloorVisit, ALearnedSkillComesBackWithTheSaveOnTheNextFloor) {
  BootedGame game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
  ASSERT_TRUE(hero && hero->skills);
  game::CustomSkill* learned = game.LearnInSlot(*hero, game::Skill::WARDEN__RETALIATION, 5);
  ASSERT_TRUE(learned);
  learned->rank = 3;
  hero->skills->pointsToSpent = 2;
  const engine::Ref<game::PlayerCharacter> first = hero;

  game::GameManager::Instance().CompleteLevel();
  game.StepUntil([] { return !game::GameManager::IsInstanceSet(); });
  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  game.StepUntil(BootedGame::Playing);
  ASSERT_TRUE(BootedGame::Playing());
  EXPECT_TRUE(game::LevelManager::InCity());
  game::PlayerCharacter* again = game::CharacterManager::GetPlayerCharacter();
  ASSERT_FALSE(first) << "the first floor's hero is still there";
  ASSERT_TRUE(again && again->skills);
  game::CustomSkill* skill = again->skills->GetSkill(game::Skill::WARDEN__RETALIATION);
  ASSERT_TRUE(skill);
  EXPECT_TRUE(skill->IsLearned());
  EXPECT_EQ(skill->rank, 3);
  EXPECT_EQ(again->skills->GetSelectedSkill(5), skill);
  EXPECT_EQ(again->skills->pointsToSpent, 2);

  game.rt.StepFrames(3, kDelta);
  const game::UIButtonAction* button = again->Controller()->controls->slot5Button.Get();
  ASSERT_TRUE(button && button->button);
  EXPECT_EQ(button->skill.Get(), skill);
  EXPECT_TRUE(button->ButtonShown());
  game.PressSkillSlot(5);
  game.rt.StepFrames(3, kDelta);
  EXPECT_FALSE(skill->IsOnCooldown()) << "a skill was used in the city";
  EXPECT_FALSE(again->HasBuff<game::RetaliationDurationBuff>());
}

TEST(FloorVisit, PauseAndUnpauseSetTheTimeScaleAndTheInputMaps) {
  engine::Runtime rt;
  engine::LogCapture log;
  struct Case {
    void (*action)();
    float timeScale;
    bool paused;
    const char* mapLog;
  };
  const Case cases[] = {
      {game::GameManager::PauseGame, 0.0f, true, "Controller Map: UI Enabled"},
      {game::GameManager::UnpauseGame, 1.1f, false, "Controller Map: Combat Enabled"},
      {game::GameManager::PauseGame, 0.0f, true, "Controller Map: UI Enabled"},
  };
  for (const Case& c : cases) {
    log.Clear();
    c.action();
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), c.timeScale);
    EXPECT_EQ(game::GameManager::IsGamePaused(), c.paused);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, c.mapLog));
  }
  for (float scale : {0.5f, 1.0f, 2.0f}) {
    rt.SetTimeScale(scale);
    EXPECT_FALSE(game::GameManager::IsGamePaused()) << scale;
  }
}

// The grant of a skipped tutorial, on the first floor visit only.
TEST(FloorVisit, TheTutorialSkipIsGrantedOnce) {
  BootedGame game;
  game::GameData& data = game::GameData::Instance();
  ASSERT_EQ(game::SelectNewCharacter(data, "Skipper", game::CharacterClass::RANGER, false), std::nullopt);
  data.skipTutorialPending = true;
  data.loadLocation = game::CustomLocation::CITY;
  data.loadFloorNumber = game::DungeonFloor::MINES_1;
  data.lastLevelCompleteFloor = game::DungeonFloor::TUTORIAL;
  platform::AnalyticsService::StandIn().events.clear();

  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  game.StepUntil([] { return game::ItemManager::IsInstanceSet(); });
  game.StepUntil(BootedGame::Playing);
  game.rt.StepFrames(3, kDelta);

  game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  ASSERT_NE(hero, nullptr);
  game::PlayerEquipment& gear = *hero->equipment;
  // The four tutorial loots of a Ranger who owns nothing: potion and sword, shield, bow, then a
  // scroll, 150 gold and a chest piece; what can be worn is worn, the scroll waits in the bag.
  EXPECT_EQ(gear.money, 150 + game::RPGConst::TUTORIAL_URN_MONEY + game::RPGConst::START_BONUS_MONEY);
  ASSERT_NE(gear.EquippedItem(game::CustomSlotType::BOOTS), nullptr);
  EXPECT_EQ(gear.EquippedItem(game::CustomSlotType::BOOTS)->armorType, game::CustomArmorType::MEDIUM);  // Ranger
  EXPECT_NE(gear.EquippedItem(game::CustomSlotType::GLOVES), nullptr);
  for (const auto& [slot, type] : {std::pair{game::CustomSlotType::POTION, game::CustomItemType::POTION},
                                   std::pair{game::CustomSlotType::MAIN_WEAPON, game::CustomItemType::SWORD},
                                   std::pair{game::CustomSlotType::OFFHAND, game::CustomItemType::SHIELD},
                                   std::pair{game::CustomSlotType::RANGED_WEAPON, game::CustomItemType::BOW},
                                   std::pair{game::CustomSlotType::ARMOR, game::CustomItemType::ARMOR}}) {
    ASSERT_NE(gear.EquippedItem(slot), nullptr) << game::ToString(type);
    EXPECT_EQ(gear.EquippedItem(slot)->itemType, type);
  }
  EXPECT_EQ(gear.EquippedItem(game::CustomSlotType::ARMOR)->rarity, game::CustomRarity::UNCOMMON);
  ASSERT_EQ(gear.inventoryItems.size(), 1u);
  EXPECT_EQ(gear.inventoryItems[0]->itemType, game::CustomItemType::ENCHANT_SCROLL);
  EXPECT_EQ(hero->charLevelsFinished, 1);
  EXPECT_EQ(hero->Stats()->CurrentLevel(), 2);
  EXPECT_FALSE(data.skipTutorialPending);
  EXPECT_TRUE(game.log.Contains(engine::LogLevel::Info,
                                "PHASE: Saving player data started : TUTORIAL_SKIPPED saveToCloud: False saveToBackup: False"));

  // The next visit (the city's exit, then the floor) grants nothing again.
  game::GameManager::Instance().CompleteLevel();
  game.StepUntil([] { return !game::GameManager::IsInstanceSet(); });
  const game::FloorVisitResult next = game::RunFloorVisit(game.rt, kDelta, 3000);
  ASSERT_TRUE(next.started);
  int grants = 0;
  for (const std::string& e : platform::AnalyticsService::StandIn().EventNames()) grants += e == "tutorial_skipped";
  EXPECT_EQ(grants, 1);
}

TEST(FloorVisit, TheGrantWaitsForTheEndOfAPauseAtMost600Frames) {
  BootedGame game;
  ASSERT_EQ(game::SelectNewCharacter(game::GameData::Instance(), "Waiter", game::CharacterClass::WARDEN, false),
            std::nullopt);
  game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
  game.StepUntil(BootedGame::Playing);
  game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter();
  ASSERT_NE(hero, nullptr);
  hero->equipment->money = 999;
  game::GameManager::PauseGame();
  platform::Scheduler::Run(game::TutorialSkipGranter::Run());
  game.rt.StepFrames(599, kDelta);
  EXPECT_EQ(hero->equipment->money, 999);  // still waiting
  game.rt.StepFrames(2, kDelta);
  // The fourth tutorial loot's 150 gold comes with its scroll.
  EXPECT_EQ(hero->equipment->money, 150 + game::RPGConst::TUTORIAL_URN_MONEY + game::RPGConst::START_BONUS_MONEY);
  EXPECT_TRUE(game::GameManager::IsGamePaused());
}

// Floor visits in one process leave no objects, routines or file handles behind, and on disk
// exactly the character's one save and its newest backups. What one visit leaks shows from the
// eleventh on, so a hundred prove that in the default run; the thousand (a long test, run by
// `./dev test --long` and in CI) also catch what leaks only now and then. The power-cut mode,
// never cut, keeps the syncs off the device: the device's sync times would otherwise make most
// of the run's time, and what is durable is not what these visits check.
void VisitsLeakNothing(int visits) {
  BootedGame game;
  engine::PowerCut::Begin(game.scratch.path());
  struct EndPowerCut {
    ~EndPowerCut() { engine::PowerCut::End(); }
  } endPowerCut;
  ASSERT_EQ(game::SelectNewCharacter(game::GameData::Instance(), "Marathon", game::CharacterClass::WARDEN, false),
            std::nullopt);
  struct Counts {
    int objects, routines, scheduled, fds;
    bool operator==(const Counts&) const = default;
  };
  auto counts = [&] {
    return Counts{game.rt.LiveObjectCount(), game.rt.routines().Count(), platform::Scheduler::Count(),
                  OpenFileDescriptors()};
  };
  // Visits end on the level-complete screen (a floor) or the loading screen (a city visit), each
  // with its own objects: a visit is compared with the settled visits that ended where it did.
  std::map<std::string, Counts> settledBy;
  for (int visit = 1; visit <= visits; ++visit) {
    const game::FloorVisitResult result = game::RunFloorVisit(game.rt, kDelta, 3000);
    ASSERT_TRUE(result.started && result.left) << "visit " << visit << " started " << result.started << " on "
                                                << game.rt.GetActiveScene().name();
    game.rt.StepFrames(2, kDelta);
    ASSERT_TRUE(game::SaveIoWorker::Flush(30000)) << "visit " << visit;
    if (visit < 10) continue;
    const auto [it, first] = settledBy.try_emplace(result.nextScene, counts());
    if (!first) {
      const Counts& settled = it->second;
      const Counts now = counts();
      ASSERT_TRUE(now == settled) << "visit " << visit << " to " << result.nextScene << ": objects " << now.objects
                                  << "/" << settled.objects
                                  << " routines " << now.routines << "/" << settled.routines << " scheduled "
                                  << now.scheduled << "/" << settled.scheduled << " fds " << now.fds << "/"
                                  << settled.fds;
    }
  }
  const std::string expected = game::GameSave::CreateFileName(*game::GameData::Instance().GetCurrentPlayerData());
  EXPECT_EQ(FilesIn(game.Saves()), (std::set<std::string>{expected}));
  const std::set<std::string> backups = FilesIn(game.Backups("Marathon"));
  EXPECT_EQ(backups.size(), 3u);
  for (const std::string& name : backups) EXPECT_TRUE(name.starts_with("Marathon_")) << name;
}

TEST(FloorVisit, AHundredVisitsLeakNothing) { VisitsLeakNothing(100); }

// The long test: outside the default run (gtest's disabled prefix, and the "long" label of the
// CTest entry that runs it).
TEST(FloorVisit, DISABLED_AThousandVisitsLeakNothing) { VisitsLeakNothing(1000); }

}  // namespace
