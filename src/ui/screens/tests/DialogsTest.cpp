// The level-complete dialog, the statistics, the enemy power level dialog and the pause menu's
// exit, each on the smallest scene it reads, stepped with a fixed frame time.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dungeon/LevelManager.h"
#include "engine/Engine.h"
#include "foundation/CustomTextUtils.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "records/IPlayerData.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "stats/CharacterStats.h"
#include "stats/RPGConst.h"
#include "types/GamePrefKey.h"
#include "ui/screens/ScreenSeams.h"
#include "ui/screens/dialogs/UICompleteLevelDialog.h"
#include "ui/screens/dialogs/UIEnemyPowerLevelDialog.h"
#include "ui/screens/dialogs/UIIngameMenu.h"
#include "ui/screens/tests/HudScene.h"

namespace game {
namespace {

// Opens each dialog on a scene with the managers and labels it reads, works it through its public
// methods, and checks texts, active flags, saved preferences and log lines. Dialog objects mostly
// start inactive, so a test can wire fields and set game data first; SetActive or Show then makes
// the dialog read them. Setup therefore has to come before opening. Some state lives outside the
// dialogs, in GamePrefs, ScreenSeams and the CharacterManager instance, so table cases build a new
// fixture each and write that state only after it exists.
engine::SceneObject& Inactive(engine::Runtime& rt, const std::string& name) {
  engine::SceneObject& o = rt.CreateObject(name);
  o.SetActive(false);
  return o;
}

// The label's object belongs to the runtime; the returned Ref only points at it and must not be
// used after the runtime is gone.
engine::Ref<engine::ui::Text> Label(engine::Runtime& rt, const std::string& name) {
  return &rt.CreateObject(name).AddComponent<engine::ui::Text>();
}

// ---- Level-complete dialog ----

struct CompleteLevel : hudtest::HeroScene {
  engine::LogCapture log;
  GameData& data = rt.CreateObject("GameData").AddComponent<GameData>();
  // Inactive before the dialog component is added, and declared before it because the next
  // initialiser uses it.
  engine::SceneObject& dialogObject = Inactive(rt, "Dialog");
  UICompleteLevelDialog& dialog = dialogObject.AddComponent<UICompleteLevelDialog>();

  CompleteLevel() {
    dialog.completeLevelDialog = &rt.CreateObject("Panel");
    dialog.chooseDescription = &rt.CreateObject("Choose");
    dialog.rewardDescription = &rt.CreateObject("Reward");
    // One separate object per button, because Layout tells the layouts apart by the active flag of
    // each.
    for (auto* button : {&dialog.bonusMoneyButton, &dialog.watchAddMoneyButton, &dialog.singleBonusMoneyButton,
                         &dialog.singleDoubleBonusMoneyButton})
      *button = &rt.CreateObject("Button").AddComponent<engine::ui::Button>();
    for (auto* label : {&dialog.bonusGemButtonText, &dialog.watchAddGemButtonText, &dialog.singleBonusGemButtonText,
                        &dialog.singleDoubleBonusGemButtonText})
      *label = Label(rt, "Gems");
  }
  // Activates first and then steps one frame, so that anything the dialog leaves to its first
  // frame is done before a test reads it.
  void Open() {
    dialogObject.SetActive(true);
    Frames(1);
  }
  // Reads the button's own flag, so an inactive parent does not count as the button being off.
  static bool On(const engine::Ref<engine::ui::Button>& b) { return b->sceneObject().activeSelf(); }
  // Which of the three layouts is up: "ad", "single" or "no ads".
  std::string Layout() const {
    // All six flags have to match. A layout that leaves one extra button on is not accepted as
    // "ad".
    if (dialog.chooseDescription->activeSelf() && On(dialog.bonusMoneyButton) && On(dialog.watchAddMoneyButton) &&
        !On(dialog.singleBonusMoneyButton) && !On(dialog.singleDoubleBonusMoneyButton) &&
        !dialog.rewardDescription->activeSelf())
      return "ad";
    if (dialog.rewardDescription->activeSelf() && !dialog.chooseDescription->activeSelf() &&
        !On(dialog.bonusMoneyButton) && !On(dialog.watchAddMoneyButton)) {
      // Exactly one of the two single buttons may be on; with both or neither, the result falls
      // through to "mixed" and the test fails.
      if (On(dialog.singleBonusMoneyButton) && !On(dialog.singleDoubleBonusMoneyButton)) return "single";
      if (!On(dialog.singleBonusMoneyButton) && On(dialog.singleDoubleBonusMoneyButton)) return "no ads";
    }
    return "mixed";
  }
};

// The plain reward is what this completion pays, and the ad pays twice the full one: with 2 now
// and 5 in full, the dialog offers 2 or 10, and the ad adds 10 - 2 = 8. In each row the extra
// equals watch minus bonus. The tutorial appears twice, since its repeat reward gets the ad layout
// and a first reward of 5 does not.
TEST(CompleteLevelDialog, GemsAndLayoutFollowTheFloorJustFinished) {
  // Taken from the game's constant, so the boss row follows a change of balance without an edit
  // here.
  const std::int32_t boss = RPGConst::GetGemCompleteBossLevel();
  struct Case {
    const char* name;
    DungeonFloor floor;
    CustomLocation original;
    // Inputs for the game data. The rows use -1 for a dungeon reward that does not apply, which
    // differs from a reward of 0: the boss row falls back to the boss gems, the 0 rows stay at 0.
    std::int32_t dungeon, full, tutorial;
    bool noAds;
    std::int32_t bonus, watch, extra;
    const char* layout;
  };
  const Case cases[] = {
      {"a replayed floor pays the reduced reward, the ad doubles the full one", DungeonFloor::MINES_1,
       CustomLocation::DUNGEON, 2, 5, 0, false, 2, 10, 8, "ad"},
      {"a boss room without dungeon rewards", DungeonFloor::MINES_1, CustomLocation::DUNGEON_BOSS, -1, -1, 0, false,
       boss, 2 * boss, boss, "ad"},
      {"the tutorial's repeat reward keeps the ad offer", DungeonFloor::TUTORIAL, CustomLocation::DUNGEON, -1, -1,
       RPGConst::GEM_COMPLETE_TUTORIAL_REPEAT, false, 3, 6, 3, "ad"},
      {"a new player's first tutorial offers no ad", DungeonFloor::TUTORIAL, CustomLocation::DUNGEON, -1, -1, 5,
       false, 5, 10, 5, "single"},
      {"nothing for the ad to double", DungeonFloor::MINES_1, CustomLocation::DUNGEON, 0, 0, 0, false, 0, 0, 0,
       "single"},
      {"No Ads owned doubles without an ad", DungeonFloor::MINES_1, CustomLocation::DUNGEON, 0, 0, 0, true, 0, 0, 0,
       "no ads"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CompleteLevel s;
    s.data.lastLevelCompleteFloor = c.floor;
    s.data.originalLocation = c.original;
    s.data.dungeonGemRewardForCurrentCompletion = c.dungeon;
    s.data.dungeonFullGemRewardForCurrentCompletion = c.full;
    s.data.tutorialGemRewardForCurrentCompletion = c.tutorial;
    if (c.noAds) GamePrefs::SaveBool(GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, true);
    s.rt.CreateObject("Store").AddComponent<InAppPurchaseManager>();
    s.Open();
    EXPECT_EQ(s.dialog.bonusGems, c.bonus);
    EXPECT_EQ(s.dialog.watchAddGems, c.watch);
    EXPECT_EQ(s.dialog.adExtraGems, c.extra);
    // The same amount is expected on the labels of both layouts, whichever of them is up.
    EXPECT_EQ(s.dialog.bonusGemButtonText->text, std::to_string(c.bonus));
    EXPECT_EQ(s.dialog.singleBonusGemButtonText->text, std::to_string(c.bonus));
    EXPECT_EQ(s.dialog.watchAddGemButtonText->text, std::to_string(c.watch));
    EXPECT_EQ(s.Layout(), c.layout);
  }
}

// A first tutorial reward of 5 gives the "single" layout, which has no ad button. Calling
// ShowAdClicked directly stands for a press that arrives anyway: no ad connection opens, and the
// panel closes as after the plain reward.
TEST(CompleteLevelDialog, ADoubleRewardPressWithoutItsLayoutTakesThePlainReward) {
  CompleteLevel s;
  s.data.lastLevelCompleteFloor = DungeonFloor::TUTORIAL;
  s.data.tutorialGemRewardForCurrentCompletion = 5;
  // Wired and inactive, so the check below would notice if the ad flow opened it.
  s.dialog.adConnectionDialog = &Inactive(s.rt, "AdConnection");
  s.Open();
  ASSERT_EQ(s.Layout(), "single");
  s.dialog.ShowAdClicked();
  EXPECT_FALSE(s.dialog.adConnectionDialog->activeSelf());
  EXPECT_FALSE(s.dialog.completeLevelDialog->activeSelf());  // on to the city instead
  EXPECT_TRUE(s.log.Contains(engine::LogLevel::Info,
                               "Blocked ad reward flow because the ad-choice layout is not active."));
}

// ---- Statistics ----

// No live hero: the save record is the source.
struct Bare {
  // Declared before the runtime, which is set up on this folder, so the folder is destroyed after
  // it.
  engine::testing::ScratchFolder scratch;
  engine::Runtime rt{hudtest::InFolder(scratch.path())};
};

// A save record with an adjustable level and play time. The kill count is negative on purpose, to
// show that the dialog raises it to 0; other figures come from the interface's defaults.
struct Record : IPlayerData {
  std::int32_t level = 1;
  std::int64_t time = 0;
  std::int32_t GetPlayerLevel() const override { return level; }
  std::int64_t GetCharTimePlayedInSeconds() const override { return time; }
  std::int64_t GetCharKills() const override { return -4; }
};

// The total is the larger of the stored and the character's level: 3 against 7 shows 7, 12 against
// 7 stays 12. Show also writes the result back to the preferences, so a lower character later
// cannot reduce it.
TEST(StatisticsDialog, TheTotalsTakeTheCharacterWhereItIsAhead) {
  struct Case {
    std::int32_t storedMaxLevel, characterLevel, shownMaxLevel;
  };
  for (const Case& c : {Case{3, 7, 7}, Case{12, 7, 12}}) {
    SCOPED_TRACE(c.storedMaxLevel);
    Bare s;
    GameData& data = s.rt.CreateObject("GameData").AddComponent<GameData>();
    auto record = std::make_shared<Record>();
    record->level = c.characterLevel;
    data.playerData = record;
    GamePrefs::SaveInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, c.storedMaxLevel);
    // Only the labels checked here are wired, so Show has to cope with the play time labels being
    // unset.
    UIStatisticsDialog& dialog = Inactive(s.rt, "Statistics").AddComponent<UIStatisticsDialog>();
    dialog.charMaxCharacterLevel = Label(s.rt, "CharLevel");
    dialog.totalMaxCharacterLevel = Label(s.rt, "TotalLevel");
    dialog.charEnemiesKilled = Label(s.rt, "Kills");
    dialog.Show();
    EXPECT_TRUE(dialog.sceneObject().activeSelf());
    EXPECT_EQ(dialog.charMaxCharacterLevel->text, std::to_string(c.characterLevel));
    EXPECT_EQ(dialog.totalMaxCharacterLevel->text, std::to_string(c.shownMaxLevel));
    EXPECT_EQ(GamePrefs::LoadInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL), c.shownMaxLevel);
    EXPECT_EQ(dialog.charEnemiesKilled->text, "0");  // a negative count shows as 0
  }
}

TEST(StatisticsDialog, ACharacterPlayTimeAboveTheStoredTotalIsShownAsTheTotal) {
  Bare s;
  GameData& data = s.rt.CreateObject("GameData").AddComponent<GameData>();
  auto record = std::make_shared<Record>();
  // 12300 seconds, well above the stored total of 60.
  record->time = 3 * 3600 + 25 * 60;
  data.playerData = record;
  GamePrefs::SaveLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS, 60);
  UIStatisticsDialog& dialog = Inactive(s.rt, "Statistics").AddComponent<UIStatisticsDialog>();
  dialog.charPlaytime = Label(s.rt, "CharTime");
  dialog.totalPlaytime = Label(s.rt, "TotalTime");
  dialog.Show();
  // The two texts are compared with each other, which keeps the test free of the time format; this
  // check rules out a match of two empty labels.
  EXPECT_FALSE(dialog.charPlaytime->text.empty());
  EXPECT_EQ(dialog.totalPlaytime->text, dialog.charPlaytime->text);
}

// ---- Enemy power level ----

// Stats that count the power-level changes they were told of.
class CountingStats : public CharacterStats {
 public:
  int changes = 0;
  void OnEnemyPowerLevelChange(CharacterManager*) override { ++changes; }
};

struct PowerLevel : hudtest::HeroScene {
  LevelManager& levels = rt.CreateObject("LevelManager").AddComponent<LevelManager>();
  engine::SceneObject& dialogObject = Inactive(rt, "PowerLevelDialog");
  UIEnemyPowerLevelDialog& dialog = dialogObject.AddComponent<UIEnemyPowerLevelDialog>();
  engine::ui::Slider& slider = rt.CreateObject("Slider").AddComponent<engine::ui::Slider>();
  CountingStats& enemyStats = rt.CreateObject("Enemy").AddComponent<CountingStats>();
  // Kept as a member so that the subscription lasts as long as the fixture. Being last, it is
  // destroyed first, while the enemy stats it refers to still exist.
  EnemyPowerLevelChangeEvent::Subscription subscription;

  PowerLevel() {
    // The city is where the level may be changed; a test of the locked dialog overrides this
    // before Open.
    levels.currentLocation = CustomLocation::CITY;
    // Levels run from 0 to 5, matching the six labels below.
    slider.maxValue = 5;
    dialog.slider = &slider;
    dialog.player = hero;
    for (int i = 0; i < 6; ++i) dialog.powerLevelLables.push_back(Label(rt, "Level " + std::to_string(i)));
    // Each label starts with its own index, so a label blanked by the dialog can be told from one
    // left alone.
    for (int i = 0; i < 6; ++i) dialog.powerLevelLables[static_cast<std::size_t>(i)]->text = std::to_string(i);
    for (auto* field : {&dialog.monsterDamagePercentageText, &dialog.monsteHealthPercentageText,
                        &dialog.monsterExperiencePercentageText, &dialog.leaderboardPointsPercentageText,
                        &dialog.magicFindPercentageText})
      *field = Label(rt, "Percent");
    subscription = UIEnemyPowerLevelDialog::SubscribeEnemyStats(enemyStats);
  }
  // Steps no frame: the tests read the slider, labels and hero straight after this, so the dialog
  // has to do its opening work on activation.
  void Open() { dialogObject.SetActive(true); }
};

// Opening raises the index from 0 to 2, the lowest a hardcore hero may have, and writes it to the
// hero at once. The labels of 0 and 1 go blank, and 2 gets the selected font size.
TEST(EnemyPowerLevelDialog, HardcoreHeroesCannotPickTheEasiestLevels) {
  PowerLevel s;
  s.hero->hardcore = true;
  s.hero->enemyPowerLevelIndex = 0;
  s.Open();
  EXPECT_EQ(s.slider.value(), 2.0f);
  EXPECT_EQ(s.hero->enemyPowerLevelIndex, 2);  // already before confirming
  EXPECT_EQ(s.dialog.powerLevelLables[0]->text, "");
  EXPECT_EQ(s.dialog.powerLevelLables[1]->text, "");
  EXPECT_EQ(s.dialog.powerLevelLables[2]->text, "2");
  EXPECT_EQ(s.dialog.powerLevelLabelFontSizes[2], s.dialog.selectedFontSize);
  // A drag to 1 snaps back to 2 without a second change.
  int sliderEvents = 0;
  // Added after Open, so the slider change made by opening is not counted. The single event is the
  // drag to 1; the correction back to 2 raises none.
  s.slider.onValueChanged.Add([&](float) { ++sliderEvents; });
  s.slider.SetValue(1.0f);
  EXPECT_EQ(sliderEvents, 1);
  EXPECT_EQ(s.slider.value(), 2.0f);
  s.dialog.Confirm();
  // The step from 0 to 2 happened on opening, and confirming 2 again is no change to report.
  EXPECT_EQ(s.enemyStats.changes, 0);  // nothing changed
  EXPECT_FALSE(s.dialogObject.activeSelf());
}

// The hero gets the new level in every case; what differs is when the enemies hear of it. Out of
// combat they are told within Confirm, so the count is 1. In combat the count stays 0 and the
// reload flag on CharacterManager marks the change as still owed.
TEST(EnemyPowerLevelDialog, ConfirmingANewLevelTellsTheEnemiesAndResetsABossReturn) {
  struct Case {
    const char* name;
    bool inCombat;
    CustomLocation lastDungeon;
    int changes;
    bool reloadPending;
    CustomLocation lastDungeonAfter;
  };
  const Case cases[] = {
      {"out of combat: at once", false, CustomLocation::DUNGEON, 1, false, CustomLocation::DUNGEON},
      {"in combat: when combat ends", true, CustomLocation::DUNGEON, 0, true, CustomLocation::DUNGEON},
      {"after a boss room: the normal dungeon next", false, CustomLocation::DUNGEON_BOSS, 1, false,
       CustomLocation::DUNGEON},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PowerLevel s;
    s.hero->enemyPowerLevelIndex = RPGConst::POWER_LEVEL_DEFAULT_INDEX;
    // Some recorded kills, so that clearing the list can be seen. It is expected to be emptied
    // only when the last dungeon was a boss room.
    s.hero->enemyPowerLevelIndexesOnKill = {2, 2};
    s.hero->inCombat = c.inCombat;
    s.levels.lastDungeonLocation = c.lastDungeon;
    s.Open();
    s.slider.SetValue(4.0f);
    s.dialog.Confirm();
    EXPECT_EQ(s.hero->enemyPowerLevelIndex, 4);
    EXPECT_TRUE(s.hero->saveRequiredPlayerModified);
    EXPECT_EQ(s.enemyStats.changes, c.changes);
    EXPECT_EQ(CharacterManager::Instance().enemyPowerLevelReloadRequired, c.reloadPending);
    EXPECT_EQ(s.levels.lastDungeonLocation, c.lastDungeonAfter);
    EXPECT_EQ(s.hero->enemyPowerLevelIndexesOnKill.empty(), c.lastDungeon == CustomLocation::DUNGEON_BOSS);
  }
}

// The slider can still be moved from code while locked, so Confirm itself has to discard the 5:
// the hero keeps 2, no enemy is told, and the dialog closes as usual.
TEST(EnemyPowerLevelDialog, OutsideTheCityTheLevelCannotChange) {
  PowerLevel s;
  s.levels.currentLocation = CustomLocation::DUNGEON;
  s.dialog.restrictionLabel = Label(s.rt, "Restriction");
  s.hero->enemyPowerLevelIndex = 2;
  s.Open();
  EXPECT_FALSE(s.dialog.sliderInteractable);
  EXPECT_TRUE(s.dialog.restrictionLabel->sceneObject().activeSelf());
  s.slider.SetValue(5.0f);
  s.dialog.Confirm();
  EXPECT_EQ(s.hero->enemyPowerLevelIndex, 2);
  EXPECT_EQ(s.enemyStats.changes, 0);
  EXPECT_FALSE(s.dialogObject.activeSelf());
}

TEST(EnemyPowerLevelDialog, PercentagesAreColouredByWhoTheyHelp) {
  PowerLevel s;
  // Looks up the first level whose five bonuses are all zero instead of naming an index, so the
  // test follows the tables.
  std::int32_t zeroIndex = -1;
  for (std::int32_t i = 0; i < 6 && zeroIndex < 0; ++i)
    if (RPGConst::GetPowerLevelEnemyDamageBonusPercentage(i) == 0 && RPGConst::GetPowerLevelEnemyHealthBonusPercentage(i) == 0 &&
        RPGConst::GetPowerLevelEnemyExperienceBonusPercentage(i) == 0 &&
        RPGConst::GetPowerLevelLeaderboardPointsBonusPercentage(i) == 0 && RPGConst::GetPowerLevelMagicFindBonusPercentage(i) == 0)
      zeroIndex = i;
  // Stops here if there is none, since -1 would otherwise be given to the hero as a level.
  ASSERT_GE(zeroIndex, 0);
  s.hero->enemyPowerLevelIndex = zeroIndex;
  s.Open();
  for (const auto* field : {&s.dialog.monsterDamagePercentageText, &s.dialog.monsteHealthPercentageText,
                            &s.dialog.monsterExperiencePercentageText, &s.dialog.leaderboardPointsPercentageText,
                            &s.dialog.magicFindPercentageText})
    EXPECT_EQ((*field)->text, CustomTextUtils::Grey("+0%"));
  // A harder level: the enemies' bonuses read red, the player's gains green.
  s.slider.SetValue(5.0f);
  const std::int32_t damage = RPGConst::GetPowerLevelEnemyDamageBonusPercentage(5);
  const std::int32_t experience = RPGConst::GetPowerLevelEnemyExperienceBonusPercentage(5);
  // Both have to be positive for the expected texts to hold: a zero would be grey, and the plus
  // sign is written out below.
  ASSERT_GT(damage, 0);
  ASSERT_GT(experience, 0);
  EXPECT_EQ(s.dialog.monsterDamagePercentageText->text, CustomTextUtils::Red("+" + std::to_string(damage) + "%"));
  EXPECT_EQ(s.dialog.monsterExperiencePercentageText->text,
            CustomTextUtils::Green("+" + std::to_string(experience) + "%"));
}

// ---- Exit through the pause menu ----

class Uploading : public ScreenCloud {
 public:
  bool Exists() const override { return true; }
  // Never finishes, so the menu can only get past it by reaching its time limit.
  bool SavingInProgress() const override { return true; }
};

TEST(IngameMenuExit, WaitsForARunningUploadAtMostFifteenSeconds) {
  struct Case {
    bool uploading;
    float secondsBeforeExit;
    const char* waited;
  };
  for (const Case& c : {Case{false, 0.0f, "0"}, Case{true, 15.0f, "15"}}) {
    SCOPED_TRACE(c.waited);
    hudtest::HeroScene s;
    engine::LogCapture log;
    // Set before ExitGame, which asks the seam whether an upload runs. ScreenSeams takes ownership
    // of the object.
    if (c.uploading) ScreenSeams::Get().cloud = std::make_unique<Uploading>();
    UIIngameMenu& menu = s.rt.CreateObject("PauseMenu").AddComponent<UIIngameMenu>();
    menu.savingToCloudDialog = &Inactive(s.rt, "Saving");
    menu.exitInProgressDialog = &Inactive(s.rt, "Exiting");
    menu.ExitGame();
    EXPECT_EQ(menu.savingToCloudDialog->activeSelf(), c.uploading);
    // At 0.1 s a frame, the upload case steps 149 frames, or 14.9 s, and must still be waiting.
    // Two more frames pass the 15 s limit, and the exit is requested.
    s.Frames(static_cast<int>(c.secondsBeforeExit / 0.1f) - 1);
    // Checked only with an upload running, since without one the exit need not wait.
    if (c.uploading) {
      EXPECT_FALSE(menu.exitAndLoadMainMenuRequested);
    }
    s.Frames(2);
    EXPECT_TRUE(menu.exitAndLoadMainMenuRequested);
    EXPECT_TRUE(menu.exitInProgressDialog->activeSelf());
    EXPECT_FALSE(menu.savingToCloudDialog->activeSelf());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Info, std::string("PHASE: Exit game after cloudSaveFinished waitTimeDone: ") +
                                                         c.waited + " seconds."));
  }
}

// The button shows if No Ads is owned or the booster was offered before; ownership alone is
// enough, and with neither it is hidden.
TEST(IngameMenuBooster, AnOwnerOfNoAdsAlwaysSeesTheBoosterButton) {
  struct Case {
    bool owned, offered;
    bool shown;
  };
  for (const Case& c : {Case{true, false, true}, Case{false, false, false}, Case{false, true, true}}) {
    SCOPED_TRACE(std::to_string(c.owned) + std::to_string(c.offered));
    hudtest::HeroScene s;
    s.rt.CreateObject("Store").AddComponent<InAppPurchaseManager>();
    // Written after the store component was added, so the refresh has to see an ownership saved
    // later than that.
    if (c.owned) GamePrefs::SaveBool(GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS, true);
    if (c.offered) GamePrefs::SaveBool(GamePrefKey::BOOSTER_DIALOG_OFFERED, true);
    UIIngameMenu& menu = Inactive(s.rt, "PauseMenu").AddComponent<UIIngameMenu>();
    // Created active, so the hidden case proves that the refresh switched it off.
    menu.boosterButton = &s.rt.CreateObject("BoosterButton");
    // The menu's object stays inactive and no frame is stepped, so the button's state comes from
    // this call alone.
    menu.RefreshBoosterButton();
    EXPECT_EQ(menu.boosterButton->activeSelf(), c.shown);
  }
}

}  // namespace
}  // namespace game
