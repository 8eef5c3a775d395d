// The floor played with the loot put on: the driver opens the sheet, walks the loot tab with the
// UI actions of the virtual source and puts the chest's weapon on the hero, then plays the floor
// to its end; a seed gives one run.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "items/EquipmentKinds.h"
#include "items/PlayerEquipment.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoPlay.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "selfchecks/tests/AutoPlayTestGame.h"
#include "session/GameData.h"
#include "session/HeadlessSession.h"
#include "types/ControlScheme.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace {

using game::CharacterClass;

constexpr float kFrame = game::testing::kAutoPlayFrame;
// Against the balance model's enemies, with the tutorial's four chests, the longest floor here is
// seed 2's Mage: 29,038 frames.
constexpr int kFrameLimit = 36000;

struct Played {
  std::string summary;
  bool weaponWorn = false;   // the hero wore a weapon at some frame
  int uiSubmits = 0;         // UI submits the virtual source gave
  int uiMoves = 0;           // frames a UI direction was pushed
};

Played Play(CharacterClass cls, std::uint32_t seed) {
  game::testing::AutoPlayTestGame game(seed);
  engine::Runtime& rt = game.rt;
  Played played;
  if (game::SelectNewCharacter(game::GameData::Instance(), "Hero", cls, false)) return played;
  const auto step = [&] {
    rt.Step(kFrame);
    using V = game::AutoTestVirtualActions;
    if (V::GetButton(game::PlayerControls::ACTION_UI_SUBMIT)) ++played.uiSubmits;
    if (V::GetAxis(game::PlayerControls::ACTION_UI_VERTICAL) != 0.0f ||
        V::GetAxis(game::PlayerControls::ACTION_UI_HORIZONTAL) != 0.0f)
      ++played.uiMoves;
    if (const game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter())
      if (const game::PlayerEquipment* gear = hero->equipment.Get())
        played.weaponWorn = played.weaponWorn || gear->mainWeapon || gear->rangedWeapon;
  };
  const game::AutoPlayResult result = game::RunAutoPlay(rt, step, kFrameLimit, [] { return false; }, {});
  played.summary = game::AutoPlaySummary(seed, result);
  return played;
}

TEST(AutoPlayLoot, TheChestsWeaponIsPutOnThroughTheSheetAndTheFloorIsCompleted) {
  const struct {
    CharacterClass cls;
    std::uint32_t seed;
  } cases[] = {{CharacterClass::WARDEN, 2}, {CharacterClass::WARDEN, 1}, {CharacterClass::WARDEN, 3},
               {CharacterClass::RANGER, 2}, {CharacterClass::RANGER, 3}, {CharacterClass::MAGE, 2},
               {CharacterClass::MAGE, 3}};
#ifdef DUNGEON_SANITIZED
  const std::size_t played = 1;  // a floor takes seconds under the sanitizers
#else
  const std::size_t played = std::size(cases);
#endif
  for (std::size_t i = 0; i < played; ++i) {
    const auto& c = cases[i];
    SCOPED_TRACE(std::string(game::ToString(c.cls)) + " seed " + std::to_string(c.seed));
    const Played played = Play(c.cls, c.seed);
    EXPECT_NE(played.summary.find(": completed"), std::string::npos) << played.summary;
    EXPECT_TRUE(played.weaponWorn) << played.summary;
    // At least the equip press (a row already described needs no select); the walk from take all
    // up to the row and right to equip is UI directions.
    EXPECT_GE(played.uiSubmits, 1);
    EXPECT_GE(played.uiMoves, 2);
  }
}

// A helmet for the empty slot is put on from the loot tab; a better one the inventory holds later,
// behind a worse one, is put on from its slot on the inventory tab, the first going back into
// that slot.
TEST(AutoPlayLoot, ABetterPieceReplacesTheWornOneThroughTheInventoryTab) {
  game::testing::AutoPlayTestGame game(2);
  engine::Runtime& rt = game.rt;
  ASSERT_FALSE(game::SelectNewCharacter(game::GameData::Instance(), "Hero", CharacterClass::WARDEN, false));
  const auto helmet = [](std::int32_t armor) {
    auto piece = std::make_shared<game::CustomArmor>();
    piece->itemType = game::CustomItemType::HELMET;
    piece->slotType = game::CustomSlotType::HELMET;
    piece->armor = armor;
    piece->price = 10;
    return piece;
  };
  // The better one beats every helmet the floor's bags may hold too (they are picked up on the way).
  const auto plain = helmet(2), worse = helmet(1), better = helmet(1000);
  int submitsOnTheInventoryTab = 0;
  bool betterGiven = false, plainCarried = false;
  std::shared_ptr<game::CustomEquipment> worn;  // as last seen on the floor
  const auto step = [&] {
    if (game::PlayerCharacter* hero = game::CharacterManager::GetPlayerCharacter(); hero && hero->spawned && hero->equipment) {
      game::PlayerEquipment& gear = *hero->equipment;
      if (!gear.helmet && !betterGiven && std::find(gear.lootedItems.begin(), gear.lootedItems.end(), plain) == gear.lootedItems.end())
        gear.AddLoot(plain);
      if (gear.helmet == plain && !betterGiven) {
        betterGiven = true;
        // The worse one first: the window's first filled slot, which it shows on opening.
        gear.AddItemToInventory(worse);
        gear.AddItemToInventory(better);
      }
      worn = gear.helmet;
      plainCarried = std::find(gear.inventoryItems.begin(), gear.inventoryItems.end(), plain) != gear.inventoryItems.end();
    }
    rt.Step(kFrame);
    const game::GuiManager* gui = game::GuiManager::InstanceIfSet();
    const game::UISwitchMenu* tabs = gui ? gui->characterTabs.Get() : nullptr;
    if (tabs && tabs->IsGuiOverlayShown() && tabs->activeTabIndex == game::UISwitchMenu::INVENTORY &&
        game::AutoTestVirtualActions::GetButtonDown(game::PlayerControls::ACTION_UI_SUBMIT))
      ++submitsOnTheInventoryTab;
  };
  const game::AutoPlayResult result = game::RunAutoPlay(rt, step, kFrameLimit, [] { return false; }, {});
  const std::string summary = game::AutoPlaySummary(2, result);
  EXPECT_NE(summary.find(": completed"), std::string::npos) << summary;
  EXPECT_TRUE(betterGiven);
  const auto* wornArmor = dynamic_cast<const game::CustomArmor*>(worn.get());
  EXPECT_EQ(worn, better) << summary << "; worn: armour " << (wornArmor ? wornArmor->armor : -1) << ", "
                          << (worn ? game::ToString(worn->itemType) : std::string("nothing"));
  EXPECT_TRUE(plainCarried);
  // The slot's submit and the equip button's.
  EXPECT_GE(submitsOnTheInventoryTab, 2);
}

TEST(AutoPlayLoot, ASeedGivesOneRunWithTheLootPutOn) {
  const Played first = Play(CharacterClass::MAGE, 2);
  const Played second = Play(CharacterClass::MAGE, 2);
  EXPECT_EQ(first.summary, second.summary);
  EXPECT_EQ(first.uiSubmits, second.uiSubmits);
  EXPECT_EQ(first.uiMoves, second.uiMoves);
}

// A hero without a weapon that finds one while an enemy fights it opens the sheet and puts the
// weapon on there and then, under either kind of scheme: bare hands lose the fight.
TEST(AutoPlayLoot, AnUnarmedHeroInAFightPutsOnTheWeaponItHasFound) {
  const struct {
    const char* name;
    game::ControlScheme scheme;
  } cases[] = {{"grid", game::ControlScheme::BUTTONS_STRAFING_BOTTOM},
               {"free", game::ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    game::testing::AutoPlayTestGame game(1);
    game::ControlSettingsService::Instance().CommitScheme(static_cast<int>(c.scheme));
    game::PlayerCharacter* hero = game.StartNewHero(CharacterClass::WARDEN);
    ASSERT_TRUE(hero && hero->equipment);
    game::PlayerEquipment& gear = *hero->equipment;
    ASSERT_TRUE(gear.HasNoWeapon());
    auto sword = std::make_shared<game::CustomWeapon>();
    sword->itemType = game::CustomItemType::SWORD;
    sword->slotType = game::CustomSlotType::MAIN_WEAPON;
    sword->minDamage = 4;
    sword->maxDamage = 6;
    sword->price = 10;
    gear.AddLoot(sword);

    game::AutoPlayDriver driver;
    driver.Begin();
    bool sheetOpened = false;
    for (int frame = 0; frame < 2000 && gear.mainWeapon != sword; ++frame) {
      // As every blow the hero takes keeps it in the fight.
      hero->SetInCombat(true);
      driver.Tick();
      game.rt.Step(kFrame);
      const game::GuiManager* gui = game::GuiManager::InstanceIfSet();
      const game::UISwitchMenu* tabs = gui ? gui->characterTabs.Get() : nullptr;
      sheetOpened = sheetOpened || (tabs && tabs->IsGuiOverlayShown());
    }
    driver.End();
    EXPECT_TRUE(sheetOpened);
    EXPECT_EQ(gear.mainWeapon.get(), sword.get());
  }
}

}  // namespace
