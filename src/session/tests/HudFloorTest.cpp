// The HUD on a generated floor, as the gameplay scene builds it: it follows the hero's energy (the
// bar and its number, the skill buttons' energy fill and readiness), the level an experience gain
// completes, the health that offers the Ranger's transformation, gold and loot, through the game's
// own events, frame by frame; on the start level its pointers show the player what to press next.
#include <gtest/gtest.h>

#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "combat/CustomSkill.h"
#include "combat/PlayerSkills.h"
#include "dungeon/DataModel.h"
#include "dungeon/DungeonCreator.h"
#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "items/CustomItemGenerator.h"
#include "items/PlayerEquipment.h"
#include "engine/ui/RectTransform.h"
#include "player/ButtonController.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "types/ControlScheme.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/GuiTutorialHints.h"
#include "ui/screens/inventory/UILootList.h"
#include "ui/screens/sheet/UISwitchMenu.h"
#include "world/LevelInteractables.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/HeadlessSession.h"
#include "session/tests/BootedRuntime.h"
#include "stats/CharacterStats.h"
#include "stats/Energy.h"
#include "stats/Health.h"
#include "stats/PlayerLevel.h"
#include "stats/PlayerStats.h"
#include "stats/RPGStat.h"
#include "types/CustomScene.h"
#include "session/CustomSceneManager.h"
#include "ui/framework/UIProgressBar.h"
#include "ui/screens/hud/HudBars.h"
#include "ui/screens/hud/MoneyScripts.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "ui/screens/hud/UILootIconScript.h"

namespace {

constexpr float kDelta = 0.02f;

struct HudFloor : session_test::BootedRuntime {
  HudFloor() : BootedRuntime(kDelta) {}
  static bool Playing() { return game::GameManager::IsInstanceSet() && game::GameManager::Instance().levelLoaded; }
  game::PlayerCharacter* NewHeroOnTheFloor(game::CharacterClass cls) {
    if (game::SelectNewCharacter(game::GameData::Instance(), "Hero", cls, false)) return nullptr;
    game::CustomSceneManager::LoadScene(game::CustomScene::GAME_MAIN);
    for (int i = 0; i < 2000 && !Playing(); ++i) rt.Step(kDelta);
    return Playing() ? game::CharacterManager::GetPlayerCharacter() : nullptr;
  }
  // The skill learned at rank 1 and placed in the HUD slot, as the skills screen does.
  game::CustomSkill* LearnInSlot(game::PlayerCharacter& hero, game::Skill id, int slot) {
    game::CustomSkill* skill = hero.skills->GetSkill(id);
    if (!skill) return nullptr;
    skill->unlocked = true;
    skill->rank = 1;
    skill->SkillUpdated();
    skill->SetSlot(slot);
    hero.skills->OnSkillSelected.Raise(hero.skills.Get());
    rt.Step(kDelta);
    return skill;
  }
  template <class T>
  T* Hud(const char* name) const {
    engine::SceneObject* object = rt.FindByName(name);
    return object ? object->GetComponent<T>() : nullptr;
  }
};

TEST(HudOnTheFloor, TheHudFollowsTheHerosEnergyGoldAndLootFrameByFrame) {
  HudFloor game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
  ASSERT_TRUE(hero && hero->skills && hero->equipment && hero->Stats());
  EXPECT_TRUE(game::LevelManager::Instance().dungeonLevel) << "not a generated floor";
  game::Energy& energy = *hero->Stats()->EnergyStat();

  game::CustomSkill* shockwave = game.LearnInSlot(*hero, game::Skill::WARDEN__SHOCKWAVE, 1);
  ASSERT_TRUE(shockwave);
  const int cost = shockwave->energyRequired;
  ASSERT_GT(cost, 10);
  const game::UIButtonAction* button = hero->Controller()->controls->slot1Button.Get();
  ASSERT_TRUE(button && button->skillImage);
  EXPECT_EQ(button->skill.Get(), shockwave);
  EXPECT_TRUE(button->ButtonShown());

  auto* energyBar = game.Hud<game::UIEnergyBar>("Energy");
  ASSERT_TRUE(energyBar && energyBar->bar && energyBar->value);
  EXPECT_FALSE(game.rt.FindByName("LevelText")) << "the tutorial floor shows no floor number";

  // The energy falls and climbs back in steps (and regenerates on its own); every frame the number
  // is the hero's, and once a change is 0.2 s old the bar and the button's fill stand at its share.
  int frame = 0, lastChange = 0;
  energy.OnCurrentValueChange.Add([&](game::RPGStat*) { lastChange = frame; }, &lastChange);
  int settledFrames = 0;
  for (const int level : {100, 30, 10, 55, 100, 0, 45}) {
    SCOPED_TRACE(level);
    energy.SetStatCurrentValue(level);
    for (int i = 0; i < 15; ++i) {
      game.rt.Step(kDelta);
      const int now = energy.CurrentEnergy();
      ASSERT_EQ(energyBar->value->text, std::to_string(now)) << "frame " << frame;
      if (now < cost) {
        EXPECT_FALSE(button->button->interactable) << "frame " << frame;
      }
      if (frame - lastChange >= 11) {
        ++settledFrames;
        EXPECT_FLOAT_EQ(energyBar->bar->fillAmount(), energy.CurrentEnergyPercent()) << "frame " << frame;
        EXPECT_FLOAT_EQ(button->skillImage->fillAmount, energy.EnoughEnergyPercent(cost)) << "frame " << frame;
      }
      ++frame;
    }
  }
  EXPECT_GT(settledFrames, 10);

  // Experience: the level it completes refills the energy, and the bar follows.
  auto* stats = dynamic_cast<game::PlayerStats*>(hero->Stats());
  ASSERT_TRUE(stats && stats->level);
  energy.SetStatCurrentValue(10);
  game.rt.StepFrames(15, kDelta);
  const int levelBefore = stats->CurrentLevel();
  stats->IncreaseExperience(stats->level->ExpRequire() - stats->level->ExpCurrent(), false);
  ASSERT_EQ(stats->CurrentLevel(), levelBefore + 1);
  for (int i = 0; i < 15; ++i, ++frame) {
    game.rt.Step(kDelta);
    ASSERT_EQ(energyBar->value->text, std::to_string(energy.CurrentEnergy())) << "frame " << frame;
  }
  EXPECT_EQ(energy.CurrentEnergy(), energy.MaxEnergy());  // full: nothing regenerates after it
  EXPECT_FLOAT_EQ(energyBar->bar->fillAmount(), 1.0f);
  EXPECT_FLOAT_EQ(button->skillImage->fillAmount, 1.0f);
  energy.OnCurrentValueChange.RemoveOwner(&lastChange);

  // Gold through the hero's equipment: the gain label, then the count-up to the new total.
  auto* money = game.Hud<game::MoneyScript>("Money");
  ASSERT_TRUE(money && money->moneyText && money->receivedMoneyText);
  const std::int64_t before = hero->equipment->money;
  EXPECT_EQ(money->moneyText->text, std::to_string(before));
  hero->equipment->ReceiveMoney(30);
  game.rt.StepFrames(20, kDelta);
  hero->equipment->ReceiveMoney(25);
  EXPECT_EQ(money->receivedMoneyText->text, "+55");
  game.rt.StepFrames(100, kDelta);
  EXPECT_EQ(money->moneyText->text, std::to_string(before + 55));
  EXPECT_EQ(money->receivedMoneyText->text, "");

  // Loot: the bag's badge counts the looted items.
  auto* bag = game.Hud<game::UILootIconScript>("LootIcon");
  ASSERT_TRUE(bag && bag->lootCountText);
  const std::size_t waiting = hero->equipment->lootedItems.size();
  hero->equipment->AddLoot(game::CustomItemGenerator::GenerateSword(game::CustomRarity::COMMON));
  EXPECT_EQ(bag->lootCountText->text, std::to_string(waiting + 1));
  EXPECT_TRUE(bag->lootCountPanel->activeSelf());

  // The skill button's widget forwards its press and release to the hero's wrapper.
  auto* trigger = button->button->sceneObject().GetComponent<engine::ui::EventTrigger>();
  ASSERT_TRUE(trigger);
  engine::ui::PointerEventData touch;
  touch.pointerId = 0;
  trigger->OnPointerDown(&touch);
  EXPECT_TRUE(hero->Controller()->controls->slot1SkillUIButtonPressed);
  trigger->OnPointerUp(&touch);
  EXPECT_FALSE(hero->Controller()->controls->slot1SkillUIButtonPressed);
}

// The Ranger's transformation is offered only while the hero's health is low: its slot button
// follows every health change, frame by frame.
TEST(HudOnTheFloor, TheTransformationsButtonFollowsTheHerosHealth) {
  HudFloor game;
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::RANGER);
  ASSERT_TRUE(hero && hero->skills && hero->Stats());
  game::CustomSkill* transformation = game.LearnInSlot(*hero, game::Skill::RANGER__WEREWOLF_TRANSFORMATION, 2);
  ASSERT_TRUE(transformation);
  const game::UIButtonAction* button = hero->Controller()->controls->slot2Button.Get();
  ASSERT_TRUE(button && button->skill.Get() == transformation);
  game::Health& health = *hero->Stats()->HealthStat();
  const int max = hero->Stats()->MaxHealth();
  EXPECT_FALSE(button->ButtonShown());  // at full health
  for (const int percent : {80, 25, 20, 60, 10, 100}) {
    SCOPED_TRACE(percent);
    health.SetStatCurrentValue(max * percent / 100);
    for (int i = 0; i < 5; ++i) {
      game.rt.Step(kDelta);
      ASSERT_EQ(button->ButtonShown(), health.CurrentHealthPercent() <= 0.3f) << "frame " << i;
    }
  }
}

// Beside the chest on a free cell of the grid, facing it, as a player walks up to it; false when
// no cell beside it is free.
bool StandFacing(HudFloor& game, game::PlayerCharacter& hero, const game::ChestInteractable& chest) {
  game::DataModel& grid = game::DataModel::Instance();
  const std::pair<engine::Vec3, float> sides[] = {{{0, 0, -2}, 0.0f}, {{0, 0, 2}, 180.0f}, {{-2, 0, 0}, 90.0f},
                                                  {{2, 0, 0}, 270.0f}};
  for (const auto& [offset, yaw] : sides) {
    const game::Cell* beside = grid.GetCellAtPosition(chest.cell->GetPos() + offset);
    if (!beside || !hero.SetNewPosition(beside->GetPos(), engine::Quat::Euler(0.0f, yaw, 0.0f))) continue;
    game.rt.Step(kDelta);
    if (grid.GetForwardCell(&hero) == chest.cell) return true;
  }
  return false;
}

// A new hero on the start level sees the scene's own pointing hand: over the open button at the
// sarcophagus until it is opened, then over take all when the loot tab opens, until he takes.
TEST(HudOnTheFloor, OnTheStartLevelTheScenesHandPointsAtTheSarcophagusThenAtTakeAll) {
  HudFloor game;
  // A grid scheme: the hero opens what he faces.
  game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(game::ControlScheme::BUTTONS_STRAFING_BOTTOM));
  game::PlayerCharacter* hero = game.NewHeroOnTheFloor(game::CharacterClass::WARDEN);
  ASSERT_TRUE(hero && hero->equipment);
  ASSERT_TRUE(game::LevelManager::IsStartLevel());
  game::GuiManager& gui = game::GuiManager::Instance();
  const game::ButtonController* buttons = gui.buttonController.Get();
  ASSERT_TRUE(buttons && gui.touchIconInventory && gui.touchIconHeal);
  // The hand waits hidden over the bag button, the heal icon over the heal button.
  EXPECT_FALSE(gui.touchIconInventory->activeSelf());
  EXPECT_EQ(gui.touchIconInventory->transform().parent(), &game.Hud<game::UILootIconScript>("LootIcon")->transform());
  EXPECT_EQ(gui.touchIconHeal->transform().parent(), &buttons->healingButton->transform());

  // The level's chests get their locks a moment after play has started.
  const auto started = [&] {
    const auto* creator = game.rt.FindFirst<game::DungeonCreator>();
    return creator && creator->gameplayStarted;
  };
  for (int i = 0; i < 600 && !started(); ++i) game.rt.Step(kDelta);
  ASSERT_TRUE(started());
  game.rt.StepFrames(static_cast<int>(2.0f * game::DungeonCreator::LATE_START_DELAY_SECONDS / kDelta), kDelta);
  game::ChestInteractable* sarcophagus = nullptr;
  for (game::ChestInteractable* chest : game.rt.FindAll<game::ChestInteractable>())
    if (chest->lootType == game::CustomLootType::TUTORIAL_LOOT_01) sarcophagus = chest;
  ASSERT_TRUE(sarcophagus && sarcophagus->cell);
  sarcophagus->locked = false;  // a lock is the level's other matter
  const engine::Ref<engine::SceneObject>& pointer = gui.TutorialHints().tutorialSarcophagusHint;
  game.rt.StepFrames(30, kDelta);
  EXPECT_FALSE(pointer && pointer->activeInHierarchy()) << "shown away from the sarcophagus";

  ASSERT_TRUE(StandFacing(game, *hero, *sarcophagus)) << "no free cell beside the sarcophagus";
  game.rt.StepFrames(30, kDelta);
  ASSERT_TRUE(buttons->openChestButton->activeInHierarchy());
  ASSERT_TRUE(pointer && pointer->activeInHierarchy());
  EXPECT_EQ(pointer->transform().parent(), &buttons->openChestButton->transform());
  // A copy of the scene's hand: its picture and its size, and it lets the touch through.
  const auto* hand = pointer->GetComponent<engine::ui::Image>();
  ASSERT_NE(hand, nullptr);
  EXPECT_EQ(hand->sprite, gui.touchIconInventory->GetComponent<engine::ui::Image>()->sprite);
  EXPECT_FALSE(hand->raycastTarget);
  EXPECT_EQ(pointer->GetComponent<engine::ui::RectTransform>()->rectSize().x,
            gui.touchIconInventory->GetComponent<engine::ui::RectTransform>()->rectSize().x);

  game::AutoTestVirtualActions::Enable();
  game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, true);
  game.rt.Step(kDelta);
  game::AutoTestVirtualActions::SetButton(game::PlayerControls::ACTION_ATTACK_INTERACT, false);
  for (int i = 0; i < 200 && !sarcophagus->lootDropped; ++i) game.rt.Step(kDelta);
  game::AutoTestVirtualActions::Disable();
  ASSERT_TRUE(sarcophagus->lootDropped);
  game.rt.StepFrames(30, kDelta);
  EXPECT_FALSE(pointer->activeInHierarchy()) << "still pointing at an opened sarcophagus";

  // The loot tab's first opening on the start level points at take all until the hero takes.
  ASSERT_FALSE(hero->equipment->lootedItems.empty());
  game::UISwitchMenu& tabs = *gui.characterTabs;
  tabs.ShowLootTab();
  game.rt.StepFrames(3, kDelta);
  game::UILootList* list = tabs.lootTabContent->GetComponent<game::UILootList>();
  ASSERT_TRUE(list && list->sceneObject().activeInHierarchy());
  engine::SceneObject* takeAllHint = list->tutorialTakeAllHint.Get();
  ASSERT_TRUE(takeAllHint && takeAllHint->activeInHierarchy());
  EXPECT_EQ(takeAllHint->transform().parent(), &list->takeAllButton->transform());
  EXPECT_EQ(takeAllHint->transform().GetSiblingIndex(),
            static_cast<int>(list->takeAllButton->transform().children().size()) - 1);
  // Its fingertip, at 22 % of its width and 80 % of its height, on the button's centre (the sheet
  // window is scaled to the screen, and the hand with it).
  const engine::Vec2 size = takeAllHint->GetComponent<engine::ui::RectTransform>()->rectSize();
  const engine::Vec3 scale = takeAllHint->transform().lossyScale();
  ASSERT_FLOAT_EQ(scale.x, gui.tabsWindowTransform->localScale().x);
  const engine::Vec3 at = takeAllHint->transform().position(), centre = list->takeAllButton->transform().position();
  EXPECT_NEAR(at.x + (0.22f - 0.5f) * size.x * scale.x, centre.x, 1e-3f);
  EXPECT_NEAR(at.y + (0.8f - 0.5f) * size.y * scale.y, centre.y, 1e-3f);
  list->TakeAll();
  EXPECT_FALSE(takeAllHint->activeSelf());
}

}  // namespace
