// The hero's own character: combo points, the end of combat, the tile it stands in while it
// walks, its death with the hardcore end and the one rescue by an ankh, the notices and the
// pending starter pack of its start, and the saves when the application pauses or resumes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/DungeonCreator.h"
#include "dungeon/LevelManager.h"
#include "dungeon/tests/TileRowLevel.h"
#include "engine/core/Log.h"
#include "items/CustomItem.h"
#include "items/tests/LootTestScene.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/screens/combat/DeathGreyOutScript.h"
#include "ui/screens/GuiManager.h"

namespace game::test {
namespace {

namespace fs = std::filesystem;
// Simulated seconds per step; waits further down are turned into frame counts by dividing by it,
// so 3 seconds become about 150 frames.
constexpr float kFrame = 0.02f;

// The counter runs through 0, 1 and 2 and then starts again, so four additions from 0 announce 1,
// 2, 0, 1.
TEST(HeroCharacter, ComboPointsWrapAfterTwoAndLeavingCombatClearsThem) {
  LootScene<WardenCharacter> scene;
  PlayerCharacter& hero = scene.hero;
  scene.stats.rt.Step(kFrame);
  std::vector<int> announced;
  // The listener joins after the first step, which runs the hero's start, so the list holds only
  // what the additions and the combat change announce.
  hero.OnMeleeComboPointChange.Add([&](PlayerCharacter* h) { announced.push_back(h->comboPoints); });
  for (int i = 0; i < 4; ++i) hero.AddComboPoint();
  EXPECT_EQ(announced, (std::vector<int>{1, 2, 0, 1}));
  hero.cheatDeathAllowed = false;
  hero.SetInCombat(true);
  EXPECT_EQ(hero.comboPoints, 1);  // entering combat changes nothing
  hero.SetInCombat(false);
  EXPECT_EQ(hero.comboPoints, 0);
  // Only the last entry is checked, which leaves open how many announcements the end of combat
  // makes.
  EXPECT_EQ(announced.back(), 0);
  // Leaving combat also gives back the cheat-death allowance that was taken away by hand above.
  EXPECT_TRUE(hero.cheatDeathAllowed);
}

TEST(HeroCharacter, TheHeroFollowsItsTileWhileItWalksOnceTheLevelIsLoaded) {
  TileRow row(3);
  LevelManager& levels = row.rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  // The builder only carries the tile factory here; its object stays inactive, so it builds nothing.
  engine::SceneObject& builderObject = row.rt.CreateObject("DungeonCreator");
  // Switched off before the component is added, so the builder never sits on an active object, not
  // even for a moment.
  builderObject.SetActive(false);
  DungeonCreator& builder = builderObject.AddComponent<DungeonCreator>();
  builder.tileFactory = row.factory;
  levels.dungeonCreator = &builder;
  GameManager& manager = row.rt.CreateObject("GameManager").AddComponent<GameManager>();
  PlayerCharacter& hero = *row.hero;
  hero.transform().SetPosition(TileRow::Centre(1));
  row.Frames(1);
  // Before the level is loaded the hero learns nothing by itself.
  EXPECT_EQ(hero.currentTile.Get(), nullptr);

  manager.levelLoaded = true;
  // The hero follows its tile only while time runs, so the scale is set explicitly before the
  // walk.
  engine::Time::SetTimeScale(1.0f);
  // A walk east along the row, one unit a frame, from the first tile's centre to the third's.
  std::vector<int> visited;
  for (float z = TileRow::Centre(1).z; z <= TileRow::Centre(3).z; z += 1.0f) {
    hero.transform().SetPosition({12.0f, 0.0f, z});
    row.Frames(1);
    ASSERT_NE(hero.currentTile.Get(), nullptr) << z;
    // A number is noted only when it differs from the last one, so many frames on one tile count
    // once, while a jump back, such as 1, 2, 1, would still show up.
    if (visited.empty() || visited.back() != hero.currentTile->tileNumber) visited.push_back(hero.currentTile->tileNumber);
  }
  EXPECT_EQ(visited, (std::vector<int>{1, 2, 3}));

  // Paused, or dead, the hero keeps the tile it had.
  GameManager::PauseGame();
  // The hero is moved back to the first tile while paused; if it still tracked its position it
  // would now report 1 instead of 3.
  hero.transform().SetPosition(TileRow::Centre(1));
  row.Frames(1);
  EXPECT_EQ(hero.currentTile->tileNumber, 3);
  // Time runs again before the hero is marked dead, so in the next frame death alone can hold the
  // tile back.
  engine::Time::SetTimeScale(1.0f);
  hero.isAlive = false;
  row.Frames(1);
  EXPECT_EQ(hero.currentTile->tileNumber, 3);
  hero.isAlive = true;
  // With time running and the hero alive, one frame is enough to catch up with the position it has
  // had since the pause.
  row.Frames(1);
  EXPECT_EQ(hero.currentTile->tileNumber, 1);
}

// A hardcore hero with its save on disk, the game manager that retires it and the death screen.
struct HardcoreDeath {
  // Must stay the first member: members are initialised in declaration order, and both the hero
  // reference and the GUI manager are taken from this scene.
  LootScene<WardenCharacter> scene;
  PlayerCharacter& hero = scene.hero;
  GameManager* manager = nullptr;
  GuiManager& gui = scene.stats.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  DeathGreyOutScript* greyOut = nullptr;
  fs::path save;

  HardcoreDeath() {
    engine::SceneObject& screen = scene.stats.rt.CreateObject("DeathScreen");
    screen.transform().SetParent(&hero.transform(), false);
    greyOut = &screen.AddComponent<DeathGreyOutScript>();
    hero.deathGreyOutScript = greyOut;
    // The load data has to be in place before the step below, because the hero takes its identity
    // from it when it starts.
    scene.data.loadedCharacterName = "Brann";
    scene.data.loadHardcore = true;
    scene.data.loadPlayerId = "brann-id";
    scene.stats.rt.Step(kFrame);
    // Joins after the hero's start, so that it loads no save and requests no scene.
    manager = &scene.stats.rt.CreateObject("GameManager").AddComponent<GameManager>();
    engine::Time::SetTimeScale(1.0f);
    fs::create_directories(CustomConstants::SAVE_FOLDER_PATH.str());
    save = fs::path(CustomConstants::SAVE_FOLDER_PATH.str()) / "Brann_3_5_1_4_24_2_1.save";
    // The temporary stream closes at the end of this statement, so the file is complete on disk
    // before a death touches it. The tests look only at whether the file exists, not at its
    // content.
    std::ofstream(save) << "123";
  }
  // Makes a new item on each call, so an ankh in the inventory and one in the loot list are
  // separate objects and can be used up separately.
  PlayerEquipment::ItemPtr Ankh() {
    auto ankh = std::make_shared<CustomItem>();
    ankh->itemType = CustomItemType::ANKH_OF_RESURRECTION;
    return ankh;
  }
  // Works on a copy of the path, so the save's own path stays usable for the check that the
  // original file is gone.
  fs::path Deleted() const { return fs::path(save).replace_extension(".deleted"); }
};

// A rescue and a retirement exclude each other, so most checks compare with the retired flag or
// its negation. The third row shows that one death uses up one ankh, and that the inventory is
// searched before the loot list.
TEST(HeroCharacter, AHardcoreDeathRetiresTheSaveAndAnAnkhSavesTheHeroOnce) {
  struct Row {
    const char* name;
    bool ankhInInventory;
    bool ankhInLoot;
    bool retired;
    bool inventoryAnkhLeft;
    bool lootAnkhLeft;
  } rows[] = {
      {"no ankh", false, false, true, false, false},
      {"an ankh in the loot list", false, true, false, false, false},
      {"ankhs in both places: the inventory's goes", true, true, false, false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    HardcoreDeath world;
    PlayerCharacter& hero = world.hero;
    ASSERT_EQ(hero.playerId, "brann-id");
    PlayerEquipment& gear = *hero.equipment;
    if (row.ankhInInventory) gear.AddItemToInventory(world.Ankh());
    if (row.ankhInLoot) gear.AddLoot(world.Ankh());
    // Read before the death and compared as a difference, so the check holds whatever total the
    // preferences already contain.
    const std::int32_t deaths = GamePrefs::LoadInt(GamePrefKey::TOTAL_DEATHS, 0);

    hero.Death("Skeleton");

    // The death is counted in every row: a rescue by an ankh still raises both the hero's own
    // counter and the stored total.
    EXPECT_EQ(hero.charDeaths, 1);
    EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::TOTAL_DEATHS, 0), deaths + 1);
    EXPECT_TRUE(hero.saveRequiredPlayerModified);
    EXPECT_TRUE(world.greyOut->deathCalled);
    EXPECT_EQ(world.gui.cursorClickFormCount, 1);
    const auto& sent = platform::AnalyticsService::StandIn().events;
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back().name, "level_end");
    // Stops the test here if the parameter is missing, since the next line dereferences the
    // pointer.
    ASSERT_NE(sent.back().Find("killed_by"), nullptr);
    EXPECT_EQ(std::get<std::string>(sent.back().Find("killed_by")->value), "Skeleton");
    EXPECT_EQ(fs::exists(world.Deleted()), row.retired);
    EXPECT_EQ(fs::exists(world.save), !row.retired);
    EXPECT_EQ(hero.IsHardcoreCharacterAndDead(), row.retired);
    EXPECT_EQ(PlayerCharacter::AnkhUsedThisDeath(), !row.retired);
    // A rescue leaves the hero's id in the preferences, so that the notice can be shown once the
    // hero has been started again; a retired hero leaves nothing.
    EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::ANKH_RESURRECTION_PENDING_MESSAGE_PLAYER_ID, ""),
              row.retired ? "" : "brann-id");
    EXPECT_EQ(gear.GetInventoryItemByType(CustomItemType::ANKH_OF_RESURRECTION) != nullptr, row.inventoryAnkhLeft);
    EXPECT_EQ(gear.GetLootItemByType(CustomItemType::ANKH_OF_RESURRECTION) != nullptr, row.lootAnkhLeft);

    // After the death screen's wait: the end dialog for the retired hero; a restart otherwise,
    // which clears the ankh flag (the level is not loaded again here: no game manager).
    world.scene.stats.rt.DestroyImmediate(&world.manager->sceneObject());
    // Each of the sequence's three waits may end a frame late.
    world.scene.stats.rt.StepFrames(static_cast<int>(world.greyOut->SequenceLength() / kFrame) + 5, kFrame);
    EXPECT_EQ(world.greyOut->hardcoreEndDialogShown, row.retired);
    // Holds in every row: without an ankh the flag was never set, and after a rescue the restart
    // has cleared it.
    EXPECT_FALSE(PlayerCharacter::AnkhUsedThisDeath());
  }
}

TEST(HeroCharacter, TheHeroRestartedAfterAnAnkhShowsTheNoticeOnce) {
  LootScene<WardenCharacter> scene;
  GuiManager& gui = scene.stats.rt.CreateObject("GuiManager").AddComponent<GuiManager>();
  InfoPanelScript& important = gui.sceneObject().AddComponent<InfoPanelScript>();
  gui.importantInfoPanel = &important;
  scene.data.loadPlayerId = "brann-id";
  // The stored id equals the id the hero loads with, and both it and the stale-save flag are set
  // before the first step because the hero's start consumes them.
  GamePrefs::SaveString(GamePrefKey::ANKH_RESURRECTION_PENDING_MESSAGE_PLAYER_ID, "brann-id");
  scene.data.staleSaveNoticePending = true;
  scene.stats.rt.Step(kFrame);
  engine::Time::SetTimeScale(1.0f);
  // The marker is already gone after the first step, well before the notice is on screen, so
  // another start would not find it again.
  EXPECT_EQ(GamePrefs::LoadString(GamePrefKey::ANKH_RESURRECTION_PENDING_MESSAGE_PLAYER_ID, ""), "");
  EXPECT_FALSE(scene.data.staleSaveNoticePending);
  // About 150 frames for three seconds plus two spare. By then the ankh notice is showing and
  // nothing is queued; the stale-save notice arrives within the further second stepped below.
  scene.stats.rt.StepFrames(static_cast<int>(3.0f / kFrame) + 2, kFrame);
  EXPECT_TRUE(important.IsDisplayingMessage(TomeLocalization::GetTranslationText("item__ankh_resurrection_used")));
  EXPECT_FALSE(important.HasNextMessage());
  scene.stats.rt.StepFrames(static_cast<int>(1.0f / kFrame) + 2, kFrame);
  // The notice waits behind the one on screen.
  ASSERT_EQ(important.highPrioMessageQueue.size(), 1u);
  EXPECT_EQ(important.highPrioMessageQueue.front().text, TomeLocalization::GetTranslationText("stale_save_replay_rewards"));
}

// A pending id that is not blank decides alone: in the second row the name matches, yet the other
// id blocks delivery. With a blank id, where a single space counts as blank, the name decides.
// With both blank, the pack goes to the hero that loads.
TEST(HeroCharacter, APendingStarterPackGoesOnlyToTheHeroItWasRecordedFor) {
  struct Row {
    const char* name;
    const char* pendingId;
    const char* pendingName;
    bool delivered;
  } rows[] = {
      {"recorded for this id", "brann-id", "", true},
      {"recorded for another id", "other-id", "Brann", false},
      {"recorded with neither id nor name", "", "", true},
      {"recorded for this name", " ", "Brann", true},
      {"recorded for another name", "", "Kara", false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LootScene<WardenCharacter> scene;
    scene.data.loadPlayerId = "brann-id";
    scene.data.loadedCharacterName = "Brann";
    GamePrefs::SaveBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, true);
    GamePrefs::SaveString(GamePrefKey::STARTER_PACK_PENDING_PLAYER_ID, row.pendingId);
    GamePrefs::SaveString(GamePrefKey::STARTER_PACK_PENDING_CHARACTER_NAME, row.pendingName);
    scene.stats.rt.Step(kFrame);
    EXPECT_EQ(scene.purchases.starterPackRewardsGiven().size(), row.delivered ? 1u : 0u);
    // The flag is cleared only on delivery, so a pack meant for another hero stays pending.
    EXPECT_EQ(GamePrefs::LoadBool(GamePrefKey::STARTER_PACK_GIVE_REWARDS_LATER, false), !row.delivered);
  }
}

TEST(HeroCharacter, AFreshHeroGetsANewIdAndALoadedOneKeepsIt) {
  {
    LootScene<WardenCharacter> fresh;
    // An id made only of spaces counts as no id, so the hero gets a generated one. The enclosing
    // block ends this scene before the second one is built.
    fresh.data.loadPlayerId = "  ";
    fresh.stats.rt.Step(kFrame);
    EXPECT_EQ(fresh.hero.playerId.size(), 36u);
  }
  LootScene<WardenCharacter> loaded;
  loaded.data.loadPlayerId = "kept-id";
  loaded.stats.rt.Step(kFrame);
  EXPECT_EQ(loaded.hero.playerId, "kept-id");
}

TEST(HeroCharacter, PauseSavesOnlyAChangedLivingHeroAndNoneWhileAnAdRuns) {
  struct Row {
    const char* name;
    bool modified;
    bool adShowing;
    // Null means that no line starting with the save prefix may appear at all, neither for a save
    // nor for a skipped one.
    const char* line;
    bool saved;
  } rows[] = {
      {"changed", true, false, "Application pause - saving game", true},
      {"unchanged", false, false, "Application pause - saving skipped", false},
      {"an advert plays", true, true, nullptr, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    LootScene<WardenCharacter> scene;
    MultiAdManager& ads = scene.stats.rt.CreateObject("MultiAdManager").AddComponent<MultiAdManager>();
    scene.stats.rt.Step(kFrame);
    ads.adShowInProgress = row.adShowing;
    // Set after the first step, so that nothing done during the hero's start can change the state
    // this row wants to test.
    scene.hero.saveRequiredPlayerModified = row.modified;
    scene.log.Clear();
    scene.stats.rt.SendPause(true);
    EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, "Application pause: True"));
    if (row.line) EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info, row.line));
    else EXPECT_FALSE(scene.log.ContainsSubstring(engine::LogLevel::Info, "Application pause -"));
    // Only a real save clears the flag. With an advert running the change stays marked, true &&
    // !false, and so remains due for a later save.
    EXPECT_EQ(scene.hero.saveRequiredPlayerModified, row.modified && !row.saved);
  }
}

TEST(HeroCharacter, AResumeWithAPendingWriteSavesTheRecordOrKeepsTheMarkerWithoutOne) {
  for (const bool withRecord : {false, true}) {
    SCOPED_TRACE(withRecord);
    LootScene<WardenCharacter> scene;
    // Removed before the first step, so the hero starts without a record and a recovery save has
    // nothing to write.
    if (!withRecord) scene.data.playerData = nullptr;
    scene.stats.rt.Step(kFrame);
    // The marker is set after the start, so it is the resume below that finds it.
    GamePrefs::SaveBool(GamePrefKey::SAVE_IO_PENDING_FLUSH, true);
    scene.log.Clear();
    scene.stats.rt.SendPause(false);
    EXPECT_TRUE(scene.log.Contains(engine::LogLevel::Info,
                                   "Pending save IO flush marker found on resume. Triggering local recovery save."));
    EXPECT_EQ(scene.log.Contains(engine::LogLevel::Warning,
                                 "Resume recovery save was not attempted. Keeping pending save IO marker set."),
              !withRecord);
    // The recovery save's commit clears the marker; without a record it stays for the next resume.
    EXPECT_EQ(GamePrefs::LoadBool(GamePrefKey::SAVE_IO_PENDING_FLUSH, false), !withRecord);
  }
}

TEST(HeroCharacter, TheAveragePowerLevelOfAnEmptyKillListIsTheChosenOneKeptInTheTable) {
  LootScene<WardenCharacter> scene;
  // Lies beyond the table, so with no kills recorded the result is cut back to the last valid
  // index, the table's size minus one.
  scene.hero.enemyPowerLevelIndex = 99;
  EXPECT_EQ(scene.hero.GetAveragePowerLevelIndexForLevel(),
            static_cast<std::int32_t>(RPGConst::POWER_LEVEL_LEADERBOARD_POINTS_BONUS.size()) - 1);
  // Once kills are recorded their mean counts, (1 + 2) / 2 = 1.5, and the chosen index, still 99,
  // plays no part.
  scene.hero.enemyPowerLevelIndexesOnKill = {1, 2};
  EXPECT_EQ(scene.hero.GetAveragePowerLevelIndexForLevel(), 2);  // 1.5 rounds to even
}

}  // namespace
}  // namespace game::test
