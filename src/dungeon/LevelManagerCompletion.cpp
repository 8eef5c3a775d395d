// The level manager's place and the completion of a level: gems and bonus score (less for a floor
// the paid-progress ledger already holds), counters, quests, the advance of location, floor and
// difficulty, the review prompt, the next load fields and whether an interstitial may follow.
#include <algorithm>
#include <exception>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/EnumUtils.h"
#include "items/PlayerEquipment.h"
#include "foundation/CustomPlatformUtils.h"
#include "online/cloud/CurrentPlayerPlaceDisplay.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/monetization/MultiAdManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/services/MobileServices.h"
#include "records/IPlayerData.h"
#include "session/ProgressLedger.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "types/Difficulty.h"
#include "ui/screens/dialogs/UICompleteLevelDialog.h"
#include "world/QuestManager.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "types/GamePrefKey.h"
#include "session/GamePrefs.h"

namespace game {

namespace {

// Carries the hero from a finished level to the next place and pays for it. FinishLevel first
// copies the location, floor and completeness it started with, because the later steps overwrite
// them; it then pays gems and score, advances the manager's place, saves, and copies that place
// into the load fields of GameData. Reload reads those fields back when the next level is set up.
// The ad decision comes last and works from the copied facts. Counters and flags shared between
// the steps live in GameData, GamePrefs and the ad manager, so the order of the calls matters.
bool HasBossRoomScene(DungeonFloor floor) {
  if (!EnumUtils::HasBossLevel(floor) || !CustomSceneManager::IsInstanceSet()) return false;
  const GameData* data = GameData::InstanceIfSet();
  // A floor that should have a boss level but whose scene is not found counts as having none, so
  // its dungeon part completes the floor.
  return CustomSceneManager::Instance()
      .GetScene(CustomLocation::DUNGEON_BOSS, floor, data && data->useTestLevel, data && data->testLevelOutside)
      .has_value();
}

// FinishLevel calls this before it checks the review prompt and the ad spacing, so both counts
// already include the floor just finished.
void CountFinishedLevel(PlayerCharacter* hero, GameData& data) {
  if (hero) ++hero->charLevelsFinished;
  GamePrefs::IncrementInt(GamePrefKey::TOTAL_LEVELS_FINISHED);
  ++data.finishedFloorsBetweenInterstitialAds;
  ++data.finishedFloorsThisSession;
}

RemoteConfigManager* Remote() { return RemoteConfigManager::InstanceIfSet(); }
MultiAdManager* Ads() { return MultiAdManager::InstanceIfSet(); }

// Without a remote configuration the built-in default decides.
bool InterstitialForced() {
  RemoteConfigManager* remote = Remote();
  return remote ? remote->GetInterstitialForced() : RPGConst::DEFAULT_INTERSTITIAL_FORCED;
}

// Gems earned by play go to the wallet and reach the cloud copy only.
void PayGems(std::int32_t gems) {
  // Zero is a normal result of the kill ratio rule and needs no wallet call.
  if (gems <= 0) return;
  if (!InAppPurchaseManager::IsInstanceSet()) {
    engine::Log::Warning("No wallet for the level's gems: " + std::to_string(gems));
    return;
  }
  InAppPurchaseManager::Instance().AddGems(gems, true, GemPurpose::PLAY);
}

// A floor left with enemies standing pays less: full gems from the kill ratio the constant names.
std::int32_t ApplyKillRatioGemRule(std::int32_t fullGems, bool logRule) {
  const CharacterManager* characters = CharacterManager::InstanceIfSet();
  // Without a character manager the ratio counts as 1. If the constant were 0.8, a ratio of 0.4
  // would give a factor of 0.5 and pay 5 of 10 gems; the clamp keeps a ratio above the constant
  // from paying more than the full amount.
  const float ratio = characters ? characters->GetLevelKillRatio() : 1.0f;
  const float factor = std::clamp(ratio / CustomConstants::KILL_RATIO_FOR_FULL_GEMS, 0.0f, 1.0f);
  const std::int32_t gems = CustomUtils::RoundToInt(factor * static_cast<float>(fullGems));
  if (logRule)
    engine::Log::Info(engine::Format("Kill ratio gem rule: kills={0}, ratio={1:F2}, gems {2}/{3}",
                                     characters ? characters->levelCountedKills : 0, ratio, gems, fullGems));
  return gems;
}

// Asks for the prompt only if it has not been shown before and the device is online. It has to run
// before DecideInterstitial, which refuses an ad while showReviewDialog is set.
void CheckReviewDialog(GameData& data) {
  if (!GamePrefs::LoadBool(GamePrefKey::REVIEW_DIALOG_SHOWN, false) && CustomUtils::IsOnline())
    data.SetShowReviewDialog(true);
}

const char* TrueFalse(bool value) { return value ? "True" : "False"; }

// What the interstitial decision reads, fixed when the level ends.
struct AdFacts {
  bool forcedAds = false;
  bool noAdsOwned = false;
  bool boughtAnything = false;
  bool wasTutorial = false;
  bool wasDungeonOrBoss = false;
  // The manager's own location and floor have already moved on when the decision is made, so the
  // played ones are kept here.
  CustomLocation startLocation = CustomLocation::NONE;
  DungeonFloor startFloor = DungeonFloor::NONE;
};

// Returns whether an interstitial may follow and logs the reason when this function itself
// refuses. A positive answer comes only through CanShowInterstitialAdIfAllowedTo, which also
// resets the floor counter, so calling this has a side effect.
bool DecideInterstitial(const AdFacts& facts, bool wasLevelComplete, const LevelManager& manager, GameData& data) {
  const MultiAdManager* ads = Ads();
  const bool seenRewarded = ads && ads->seenRewardedLastFloor;
  const bool adLoadedEver = GamePrefs::LoadBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, false);
  const bool show = wasLevelComplete && !data.showReviewDialog && !facts.wasTutorial;
  // Writes all the inputs of the decision as one log line; withStart adds the place the level was
  // played in, since the manager's location is by now the next one.
  const auto decisionLine = [&](bool result, bool withStart) {
    std::string line = engine::Format(
        "InterstitialDecision: showInterstitialAd={0} wasLevelComplete={1} location={2} originalFloor={3} "
        "currentFloor={4} forcedAds={5} noAdsOwned={6} boughtAnything={7} showReviewDialog={8} wasTutorialLevel={9} "
        "wasDungeonOrDungeonBoss={10} seenRewardedLastFloor={11} atLeastOneAdLoadedOnce={12} "
        "finishedFloorsBetweenInterstitialAds={13}",
        result, wasLevelComplete, ToString(manager.currentLocation), ToString(facts.startFloor),
        ToString(manager.currentFloor), facts.forcedAds, facts.noAdsOwned, facts.boughtAnything, data.showReviewDialog,
        facts.wasTutorial, facts.wasDungeonOrBoss, seenRewarded, adLoadedEver, data.finishedFloorsBetweenInterstitialAds);
    if (withStart)
      line += engine::Format(" startLocation={0} startFloor={1}", ToString(facts.startLocation), ToString(facts.startFloor));
    engine::Log::Info(line);
  };
  // Inside this block the level itself qualifies, and only ownership, the forced setting and ad
  // availability can still refuse. Every other case falls through to the reasons below.
  if (show && facts.wasDungeonOrBoss && !facts.boughtAnything && !seenRewarded) {
    if (facts.noAdsOwned || !facts.forcedAds) {
      engine::Log::Info(engine::Format("Show Interstitial not called due to: {0}",
                                       facts.forcedAds ? "User owns a no ads package" : "Forced ads are not enabled"));
      decisionLine(false, true);
      return false;
    }
    // The device must have loaded an ad at some time before the floor and spacing rules are even
    // asked.
    if (adLoadedEver) return LevelManager::CanShowInterstitialAdIfAllowedTo(facts.startFloor);
    engine::Log::Info("Show Interstitial not called due to no ad loaded ever");
    return false;
  }
  // The first matching cause names the refusal, so the order sets which one is logged when several
  // apply. The final else is reached only when a rewarded ad was seen, because each other
  // condition has been ruled out by then. After an act end the caller passes wasLevelComplete as
  // false, so the first reason is the one logged.
  std::string reason;
  if (!show && !wasLevelComplete)
    reason = std::string("Interstitial ad showing not enabled - wasLevelComplete: ") + TrueFalse(wasLevelComplete);
  else if (data.showReviewDialog)
    reason = "Review dialog is to be shown";
  else if (facts.wasTutorial)
    reason = "Current level is a tutorial";
  else if (!facts.wasDungeonOrBoss)
    reason = "Current level is neither a dungeon nor a dungeon boss";
  else if (facts.boughtAnything)
    reason = "User has made a purchase";
  else
    reason = "Rewarded ad was seen on the last floor";
  engine::Log::Info(engine::Format("Show Interstitial not called due to: {0}", reason));
  decisionLine(false, false);
  return false;
}

}  // namespace

// The three completion flags are cleared even without game data; the place then keeps its previous
// values.
void LevelManager::Reload() {
  levelFinished = false;
  showFinishFloorButton = false;
  importantForFinishFloorShown = false;
  if (!GameData::IsInstanceSet()) return;
  const GameData& data = GameData::Instance();
  currentLocation = data.loadLocation;
  // A test level replaces whatever floor number was stored.
  currentFloor = data.useTestLevel ? DungeonFloor::TEST_FLOOR : data.loadFloorNumber;
  // A stored difficulty of value 0 counts as not set and leaves the current one in force.
  if (static_cast<int>(data.loadDifficulty) != 0) currentDifficulty = data.loadDifficulty;
}

bool LevelManager::IsTestLevel() { return GameData::IsInstanceSet() && GameData::Instance().useTestLevel; }

// Works from currentLocation, so it must be asked before that field is changed. The floor is
// passed in because FinishLevel may already have advanced currentFloor.
CustomLocation LevelManager::GetNextLocation(DungeonFloor originalFloor) const {
  switch (currentLocation) {
    case CustomLocation::DUNGEON:
      return HasBossRoomScene(originalFloor) ? CustomLocation::DUNGEON_BOSS : CustomLocation::CITY;
    case CustomLocation::CITY:
      // If the remembered place is the city itself, the dungeon is used instead, so that leaving
      // the city does not lead back into it.
      return lastDungeonLocation == CustomLocation::CITY ? CustomLocation::DUNGEON : lastDungeonLocation;
    default:
      return CustomLocation::CITY;
  }
}

// Everything but the city and a dungeon floor with a boss scene counts as complete, which includes
// the boss room itself.
bool LevelManager::IsLevelComplete() const {
  if (currentLocation == CustomLocation::CITY) return false;
  if (currentLocation == CustomLocation::DUNGEON && HasBossRoomScene(currentFloor)) return false;
  return true;
}

void LevelManager::SetCityDestination() {
  LevelManager& manager = Instance();
  // The test keeps a second call, made when the hero is already bound for the city, from
  // overwriting the remembered dungeon location with the city.
  if (manager.currentLocation != CustomLocation::CITY) manager.lastDungeonLocation = manager.currentLocation;
  manager.currentLocation = CustomLocation::CITY;
  if (GameData::IsInstanceSet()) GameData::Instance().loadLocation = CustomLocation::CITY;
}

// The list order is the order of progression. With three settings, the first leads to the second
// and the third leads to itself; null comes back only if the current difficulty has no entry.
const DifficultySetting* LevelManager::GetNextDifficulty() {
  const LevelManager& manager = Instance();
  for (std::size_t i = 0; i < manager.difficultySettings.size(); ++i)
    if (manager.difficultySettings[i].name == manager.currentDifficulty)
      return i + 1 < manager.difficultySettings.size() ? &manager.difficultySettings[i + 1]
                                                       : &manager.difficultySettings[i];
  return nullptr;
}

// Needs both the manager and GameData to exist, while the hero, the save record and the services
// may be absent. An act end takes one branch, every other level the other; the ledger, the
// completion money, saving and the load fields are then handled for both.
bool LevelManager::FinishLevel(bool skipCity) {
  LevelManager& manager = Instance();
  GameData& data = GameData::Instance();
  manager.levelFinished = true;
  const CustomLocation startLocation = manager.currentLocation;
  const DungeonFloor playedFloor = manager.currentFloor;
  // Read now because the answer depends on currentLocation and currentFloor, which change further
  // down. IsStartLevel below has the same need.
  const bool wasLevelComplete = manager.IsLevelComplete();
  PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr;
  IPlayerData* record = data.GetCurrentPlayerData();
  AdFacts facts;
  facts.forcedAds = InterstitialForced();
  facts.wasTutorial = IsStartLevel();
  facts.wasDungeonOrBoss = startLocation == CustomLocation::DUNGEON || startLocation == CustomLocation::DUNGEON_BOSS;
  facts.startLocation = startLocation;
  facts.startFloor = playedFloor;
  if (InAppPurchaseManager::IsInstanceSet()) {
    facts.noAdsOwned = InAppPurchaseManager::Instance().IsOwnedProduct("No Ads", "PRODUCT_OWNED_CACHE_NO_ADS", false);
    // Purchases do not count where IsDevelopmentOrMyAccount holds, so they do not suppress ads
    // there.
    facts.boughtAnything = InAppPurchaseManager::BoughtAnything() && !CustomPlatformUtils::IsDevelopmentOrMyAccount();
  }
  // Clears what an earlier completion left behind. The dungeon fields use -1 because 0 gems is a
  // possible outcome of the kill ratio rule and must stay distinguishable from no dungeon reward.
  data.tutorialGemRewardForCurrentCompletion = 0;
  data.dungeonGemRewardForCurrentCompletion = -1;
  data.dungeonFullGemRewardForCurrentCompletion = -1;

  // A floor the ledger already paid on this playthrough (an older copy of the save played again)
  // earns only the replay reward and never moves the ledger.
  const std::int32_t floorNumber = static_cast<std::int32_t>(playedFloor);
  // The condition includes the hero, so code guarded by ledgerApplies may use the hero without
  // another null check.
  const bool ledgerApplies = !facts.wasTutorial && ProgressLedger::IsEnabled() && wasLevelComplete && hero &&
                             !data.useTestLevel && ProgressLedger::IsTrackedFloor(floorNumber);
  // Computed before charPlaythroughsFinished is raised at the end of the last act; taken later, it
  // would describe the next playthrough.
  const std::int64_t position = hero ? ProgressLedger::GetPosition(hero->charPlaythroughsFinished, floorNumber) : 0;
  bool paidInFull = true;
  if (ledgerApplies && ProgressLedger::IsReplay(hero->playerId, position)) {
    paidInFull = false;
    engine::Log::Info(engine::Format("Replay completion (already paid): floor={0} position={1} next unpaid={2}",
                                     ToString(playedFloor), position, ProgressLedger::GetNextUnpaid(hero->playerId)));
  }

  // With forced interstitials off, ad loading is still allowed when the booster has been activated
  // and the remote configuration enables it.
  if (!facts.forcedAds && GamePrefs::LoadBool(GamePrefKey::BOOSTER_ACTIVATED, false) && Remote() &&
      Remote()->GetBoosterEnabled() && Ads())
    Ads()->SetIntestitialAdLoaidingAllowed(true);

  data.originalLocation = startLocation;
  // Both reports go out before the place advances, so loadDifficulty is still the difficulty that
  // was played.
  CustomAnalyticsSender::SendCharacterStatsAfterBossFloor(playedFloor, startLocation, data.loadDifficulty);
  CustomAnalyticsSender::SendFirstBossIfDue(playedFloor, startLocation);

  // The last floor of an act has this number in its dungeon part too; only its boss room ends the
  // act. The dungeon part goes through the other branch.
  const bool actEnd = IsLastFloorForAct(playedFloor) && startLocation == CustomLocation::DUNGEON_BOSS;
  if (actEnd) {
    CustomUtils::LogFormatImportantProgramPhase("End of act reached: {0} - {1} on {2} ", ToString(data.loadLocation),
                                                ToString(data.loadFloorNumber), ToString(data.loadDifficulty));
    data.lastLevelCompleteFloor = playedFloor;
    CheckReviewDialog(data);
    // Keys and quest objects never outlive their act.
    if (hero && hero->equipment) {
      hero->equipment->RemoveAllQuestItems();
      hero->equipment->RemoveAllKeys();
    }
    CountFinishedLevel(hero, data);
    manager.currentLocation = CustomLocation::CITY;
    manager.lastDungeonLocation = CustomLocation::DUNGEON;
    // Must precede StartNextDifficulty, which resets the quests and would discard the act's open
    // one.
    FinishActQuest(playedFloor);
    if (IsMaxFloorLevel(playedFloor)) {
      if (hero) ++hero->charPlaythroughsFinished;
      GamePrefs::IncrementInt(GamePrefKey::TOTAL_PLAYTHROUGHS_FINISHED);
      if (paidInFull) {
        // The score belongs to the difficulty just beaten, so it is read before
        // StartNextDifficulty changes currentDifficulty.
        CurrentPlayerPlaceDisplay::AddBonusScore(EnumUtils::GetDifficultyScore(manager.currentDifficulty));
        PayGems(RPGConst::GetGemCompleteLastLevel());
      } else {
        GrantReplayCompletionReward(startLocation);
      }
      // A new playthrough starts at the first mine floor, so the tutorial is not repeated.
      manager.currentFloor = DungeonFloor::MINES_1;
      StartNextDifficulty(manager, record);
    } else {
      if (paidInFull) {
        CurrentPlayerPlaceDisplay::AddBonusScore(ACT_END_BONUS_SCORE);
        PayGems(RPGConst::GetGemCompleteAct());
      } else {
        GrantReplayCompletionReward(startLocation);
      }
      // Adding one relies on the floor values following each other in the order of play, across
      // the act border as well.
      manager.currentFloor = static_cast<DungeonFloor>(floorNumber + 1);
      // skipCity is honoured here but not after the last floor of all acts, where the hero goes to
      // the city regardless.
      if (skipCity && manager.currentLocation == CustomLocation::CITY) manager.currentLocation = CustomLocation::DUNGEON;
    }
    data.loadDifficulty = manager.currentDifficulty;
    data.loadFloorNumber = manager.currentFloor;
    data.loadLocation = manager.currentLocation;
    // Replaces the start location stored earlier: after an act end the original location is the
    // dungeon, not the boss room.
    data.originalLocation = manager.lastDungeonLocation;
    data.showEndDialog = true;
    engine::Log::Info("Difficulty: " + ToString(manager.currentDifficulty));
  } else {
    // Leaving the city, or a dungeon floor whose boss room is ahead, skips this block: nothing is
    // paid or counted and the floor number stays, only the location changes.
    if (wasLevelComplete) {
      CountFinishedLevel(hero, data);
      if (MultiAdManager* ads = Ads()) ads->seenAnyAdLastFloor = false;
      data.lastLevelCompleteFloor = playedFloor;
      const bool normal = data.loadDifficulty == Difficulty::NORMAL;
      const std::int32_t reviewLevel =
          Remote() ? Remote()->GetReviewDialogLevel() : RPGConst::DEFAULT_REVIEW_DIALOG_LEVEL;
      // On NORMAL the floor number decides; on other difficulties it is the count of floors
      // finished this session. That count already includes this floor, so with a minimum of 3 the
      // third finished floor qualifies.
      if ((normal && floorNumber >= reviewLevel) ||
          (!normal && data.finishedFloorsThisSession >= MIN_SESSION_FLOORS_FOR_REVIEW))
        CheckReviewDialog(data);
      // PayFullLevelReward pays gems only, while the replay reward also adds its own score. That
      // is why the bonus score below is tested against paidInFull again.
      if (paidInFull)
        PayFullLevelReward(startLocation, playedFloor, data);
      else
        GrantReplayCompletionReward(startLocation);
      manager.currentFloor = static_cast<DungeonFloor>(floorNumber + 1);
      if (paidInFull)
        CurrentPlayerPlaceDisplay::AddBonusScore(playedFloor == DungeonFloor::TUTORIAL ? TUTORIAL_BONUS_SCORE
                                                                                      : LEVEL_BONUS_SCORE);
      manager.lastDungeonLocation = CustomLocation::DUNGEON;
    }
    // A dungeon with a boss scene leads to the boss room and the boss room to the city, which
    // skipCity then turns into the dungeon of the next floor.
    manager.currentLocation = manager.GetNextLocation(playedFloor);
    if (skipCity && manager.currentLocation == CustomLocation::CITY) manager.currentLocation = CustomLocation::DUNGEON;
    // Covers both the step out of the city and the step into a boss room; both are saved under the
    // same reason.
    if (!wasLevelComplete && GameManager::IsInstanceSet())
      GameManager::Instance().SavePlayerToSaveGame(SaveReason::CITY_TO_DUNGEON);
  }

  // Stores the next position still to be paid: finishing position 41 raises the ledger to 42. A
  // replay leaves it untouched, as does a level to which the ledger does not apply.
  if (paidInFull && ledgerApplies) ProgressLedger::RaiseTo(hero->playerId, position + 1);
  // A completed level (an act end always is) pays the dialog's money, brings new shop lists and
  // forgets the paid reloads.
  if (wasLevelComplete && hero && hero->equipment) {
    const std::int32_t money = UICompleteLevelDialog::ReloadBonusMoneyAmount(record);
    engine::Log::Info("Add complete level money: " + std::to_string(money));
    hero->equipment->ReceiveMoney(money);
    hero->equipment->GenerateNewShopItems(false);
    hero->equipment->reloadShopItemCount = 0;
  }
  // Comes after the money, the new shop lists and any reset for the next difficulty, so that the
  // save follows those changes.
  if (record) record->SavePlayerToData();
  data.levelRepeated = false;
  if (startLocation == CustomLocation::DUNGEON_BOSS) data.isBossDefeated = false;
  // These fields hand the new place to the next Reload. The act end branch has already set them to
  // the same values; for all other levels this is where they are written.
  data.loadDifficulty = manager.currentDifficulty;
  data.loadFloorNumber = manager.currentFloor;
  data.loadLocation = manager.currentLocation;
  engine::Log::Info("New current level: " + ToString(manager.currentFloor));
  data.playerDataLoadingNeeded = true;

  // No interstitial follows an act end.
  const bool showAd = DecideInterstitial(facts, wasLevelComplete && !actEnd, manager, data);
  // Cleared only after the decision above has read it. An incomplete level keeps the flag, so a
  // rewarded ad seen in a dungeon still holds back the interstitial after its boss room.
  if (wasLevelComplete)
    if (MultiAdManager* ads = Ads()) ads->seenRewardedLastFloor = false;
  return showAd;
}

void LevelManager::FinishActQuest(DungeonFloor playedFloor) {
  if (!QuestManager::IsInstanceSet()) return;
  Quest* quest = QuestManager::Instance().GetActiveQuest();
  if (!quest) return;
  // The progress step may be the one that finishes the quest, so it comes before the IsFinished
  // test and the quest can be handed in during the same call. On other floors the active quest is
  // completed only if it is already finished.
  if (playedFloor == DungeonFloor::TEMPLE_3 && quest->id == QuestId::QUEST_27_ACT7_BLOOD_PORTAL && quest->IsStarted())
    quest->IncreaseProgress();
  if (quest->IsFinished()) {
    quest->itemIdSelected = QuestItemId::ALL;
    quest->CompleteQuest();
  }
}

// Ends a playthrough. On the last difficulty GetNextDifficulty returns the same setting, so the
// difficulty stays, yet enemy levels, quests and the record are reset all the same.
void LevelManager::StartNextDifficulty(LevelManager& manager, IPlayerData* record) {
  const DifficultySetting* next = GetNextDifficulty();
  if (!next) {
    // Every difficulty is expected to have its setting; without one the playthrough repeats it.
    engine::Log::Error("No difficulty setting for " + ToString(manager.currentDifficulty) +
                       "; the next playthrough stays on it");
  } else {
    manager.currentDifficulty = next->name;
  }
  // Looked up after the change, so the achievement is that of the difficulty now reached, not the
  // one just finished.
  if (const auto achievement = EnumUtils::GetDifficultyAchievement(manager.currentDifficulty)) {
    engine::Log::Info("Unlock achievement: " + ToString(manager.currentDifficulty));
    platform::MobileServices::Get().UnlockAchievement(*achievement);
  }
  if (CharacterManager::IsInstanceSet()) CharacterManager::Instance().ResetEnemyLevels();
  if (QuestManager::IsInstanceSet()) QuestManager::Instance().ResetQuests();
  if (record) record->ResetForNextDifficulty();
}

// Picks the gem amount for a first-time completion that does not end an act. The boss room is
// tested first, so its amount applies whatever the floor; the kill ratio rule touches ordinary
// dungeon floors only. The caller adds the bonus score.
void LevelManager::PayFullLevelReward(CustomLocation startLocation, DungeonFloor playedFloor, GameData& data) {
  std::int32_t gems = 0;
  if (startLocation == CustomLocation::DUNGEON_BOSS) {
    gems = RPGConst::GetGemCompleteBossLevel();
  } else if (playedFloor == DungeonFloor::TUTORIAL) {
    // The day is recorded only when the full amount is paid; a repeat leaves the stored time as it
    // was.
    if (CanAwardFullTutorialGemRewardToday()) {
      gems = RPGConst::GetGemCompleteLevel();
      SaveTutorialFullGemRewardReceivedToday();
    } else {
      engine::Log::Info("Tutorial full gem reward already consumed today. Applying repeat tutorial reward.");
      gems = RPGConst::GetGemCompleteTutorialRepeat();
    }
    data.tutorialGemRewardForCurrentCompletion = gems;
  } else {
    const std::int32_t full = RPGConst::GetGemCompleteLevel();
    gems = startLocation == CustomLocation::DUNGEON && CustomConstants::KILL_RATIO_GEM_RULE_ENABLED
               ? ApplyKillRatioGemRule(full, true)
               : full;
    // Both amounts are kept, so a reduced reward can be told from the full one. Boss and tutorial
    // rewards leave these two fields at -1.
    data.dungeonFullGemRewardForCurrentCompletion = full;
    data.dungeonGemRewardForCurrentCompletion = gems;
  }
  PayGems(gems);
}

// Uses the ordinary level amount even for a boss room or an act end, so a replayed act end earns
// 10 bonus score instead of 50. Unlike PayFullLevelReward, it adds the score itself.
void LevelManager::GrantReplayCompletionReward(CustomLocation startLocation) {
  const std::int32_t full = RPGConst::GetGemCompleteLevel();
  const std::int32_t gems = CustomConstants::KILL_RATIO_GEM_RULE_ENABLED && startLocation == CustomLocation::DUNGEON
                                ? ApplyKillRatioGemRule(full, false)
                                : full;
  if (GameData::IsInstanceSet()) {
    GameData::Instance().dungeonFullGemRewardForCurrentCompletion = full;
    GameData::Instance().dungeonGemRewardForCurrentCompletion = gems;
  }
  PayGems(gems);
  CurrentPlayerPlaceDisplay::AddBonusScore(LEVEL_BONUS_SCORE);
}

// Tries the stored times in order: the network time first, then the local time, and finally the
// bare day of the year. Each is compared with today, and a different day allows the full reward.
bool LevelManager::CanAwardFullTutorialGemRewardToday() {
  const std::int64_t localTicks = GamePrefs::LoadLong(GamePrefKey::MONETIZATION_TUTORIAL_GEMS_LAST_RECEIVE_LOCAL_TIME, -1);
  const std::int64_t networkTicks =
      GamePrefs::LoadLong(GamePrefKey::MONETIZATION_TUTORIAL_GEMS_LAST_RECEIVE_NETWORK_TIME, -1);
  const std::int32_t day = GamePrefs::LoadInt(GamePrefKey::MONETIZATION_TUTORIAL_GEMS_DAY_OF_YEAR_LAST_RECEIVED, -1);
  const engine::DateTime now = engine::DateTime::Now();
  // Stored ticks are UTC, but the day changes at local midnight: 23:30 UTC on one date is 01:30 on
  // the next at two hours ahead, and the later date counts.
  const auto localDate = [](std::int64_t utcTicks) {
    return engine::DateTime(utcTicks, engine::DateTimeKind::Utc).ToLocalTime().Date();
  };
  // With neither time stored only the day number is left; a negative one means no reward was
  // recorded, so the full amount is due.
  if (localTicks < 0 && networkTicks < 0) return day < 0 || day != now.DayOfYear();
  if (networkTicks > 0) {
    try {
      return localDate(networkTicks) != CustomUtils::DateTimeUTCCurrentFromNetwork().ToLocalTime().Date();
    } catch (const std::exception& e) {
      // A failed network request is not an answer: control goes on to the comparison with the
      // device clock below.
      engine::Log::Warning(std::string("Exception in getting network time in tutorial gem reward check. ") + e.what());
    }
  }
  if (localTicks > 0) return localDate(localTicks) != now.Date();
  return day != now.DayOfYear();
}

// The network time is preferred and the device clock stands in when the request throws, so a
// reward is recorded even offline. The same instant goes under both keys, which lets the check
// fall back from one to the other.
void LevelManager::SaveTutorialFullGemRewardReceivedToday() {
  engine::DateTime utcNow;
  try {
    utcNow = CustomUtils::DateTimeUTCCurrentFromNetwork();
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Exception in getting network time in tutorial gem reward save. ") + e.what());
    utcNow = engine::DateTime::UtcNow();
  }
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_TUTORIAL_GEMS_LAST_RECEIVE_NETWORK_TIME, utcNow.Ticks());
  GamePrefs::SaveLong(GamePrefKey::MONETIZATION_TUTORIAL_GEMS_LAST_RECEIVE_LOCAL_TIME, utcNow.Ticks());
  // Converted to local time first, because the check compares it with the local day of the year.
  GamePrefs::SaveInt(GamePrefKey::MONETIZATION_TUTORIAL_GEMS_DAY_OF_YEAR_LAST_RECEIVED, utcNow.ToLocalTime().DayOfYear());
}

// Applies the gates from general to specific and returns at the first that refuses. It is more
// than a query: a positive answer restarts the count of floors between ads.
bool LevelManager::CanShowInterstitialAdIfAllowedTo(DungeonFloor originalFloor) {
  if (!InterstitialForced()) return false;
  GameData* data = GameData::InstanceIfSet();
  RemoteConfigManager* remote = Remote();
  const std::int32_t firstFloor = remote ? remote->GetInterstitialForcedMinimumFloorToShowFirst()
                                         : RPGConst::DEFAULT_INTERSTITIAL_FORCED_MIN_FLOOR_TO_SHOW_FIRST;
  const auto floorNumber = static_cast<std::int32_t>(originalFloor);
  // The minimum floor holds on NORMAL only. If it were 5, floor 4 would be refused and floor 5
  // would go on to the next gate.
  if (data && data->loadDifficulty == Difficulty::NORMAL && floorNumber < firstFloor) {
    engine::Log::Info(engine::Format(
        "ShowInterstitialAdIfAllowedTo2 not called, original floor: {0}, required minimum floor number: {1}",
        floorNumber, firstFloor));
    return false;
  }
  MultiAdManager* ads = Ads();
  const std::int32_t between = remote ? remote->GetInterstitialMinFinishedFloorsBetweenAds()
                                      : RPGConst::DEFAULT_INTERSTITIAL_MIN_FINISHED_FLOORS_BETWEEN_ADS;
  const std::int32_t finished = data ? data->finishedFloorsBetweenInterstitialAds : 0;
  // The spacing matters only once some ad has been seen. With a required 3, a count of 2 is
  // refused and 3 passes; without game data the count is 0.
  if (ads && ads->SeenAnyAd() && finished < between) {
    engine::Log::Info(engine::Format("ShowInterstitialAdIfAllowedTo2 not called, floorsBetweenFinished: {0}, required: {1}",
                                     finished, between));
    return false;
  }
  const bool allowed = ads && ads->IsInterstitialAdRequestAllowed();
  const bool loaded = ads && ads->IsLoadedInterstitialAd();
  if (allowed && loaded) {
    // The count restarts when permission is given, before the caller has shown anything.
    if (data) data->finishedFloorsBetweenInterstitialAds = 0;
    return true;
  }
  engine::Log::Info(engine::Format("ShowInterstitialAdIfAllowedTo2 not called, interstitialAllowed: {0}, isLoadedInterstitialAd: {1}",
                                   allowed, loaded));
  return false;
}

}  // namespace game
