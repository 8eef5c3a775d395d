/*
 * Drives the screen after a finished floor: it works out the gold and gems, offers to double them,
 * then saves the next location and loads the loading screen; it also fills the statistics panel.
 * OnEnable computes the amounts and picks one of three button layouts, and a press then either
 * moves on through ShowLocationDialog or swaps the reward panel for the ad connection. From there
 * the way leads to the city, to an act-end picture or, after the highest floor, to the statistics.
 * The steps share their state through GameData, whose end-dialog and tutorial marks are cleared on
 * the way out. The location is saved before the scene change, because the loading screen depends
 * on it.
 */
#include "ui/screens/dialogs/UICompleteLevelDialog.h"

#include <algorithm>
#include <string>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "dungeon/LevelManager.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "foundation/AudioManager.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalization.h"
#include "online/monetization/InAppPurchaseManager.h"
#include "online/services/CustomAnalyticsSender.h"
#include "online/services/RemoteConfigManager.h"
#include "platform/scheduler/Scheduler.h"
#include "player/InputManager.h"
#include "records/IPlayerData.h"
#include "session/CustomSceneManager.h"
#include "session/GameData.h"
#include "session/GameManager.h"
#include "session/GamePrefs.h"
#include "stats/PlayerStats.h"
#include "stats/RPGConst.h"
#include "types/CustomConstants.h"
#include "types/CustomScene.h"
#include "types/GamePrefKey.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/screens/ScreenSeams.h"
#include "ui/screens/hud/HudStatusScripts.h"

namespace game {

namespace {

constexpr float kFadeSeconds = 0.5f;

// References are optional in these helpers: an empty one is skipped, so a scene may leave out a
// label, an object or a button.
void SetText(const engine::Ref<engine::ui::Text>& label, std::int64_t value) {
  if (engine::ui::Text* text = label.Get()) text->text = std::to_string(value);
}

void SetText(const engine::Ref<engine::ui::Text>& label, const std::string& value) {
  if (engine::ui::Text* text = label.Get()) text->text = value;
}

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
  if (engine::SceneObject* o = object.Get()) o->SetActive(shown);
}

void SetShown(const engine::Ref<engine::ui::Button>& button, bool shown) {
  // Hides the button's whole object, which takes its money and gem labels along.
  if (engine::ui::Button* b = button.Get()) b->sceneObject().SetActive(shown);
}

// The run's data; the level-complete screen always has it (it persists from the menu).
GameData& Data() { return GameData::Instance(); }

void PlaySound(const char* name) {
  if (AudioManager* audio = AudioManager::InstanceIfSet()) audio->Play(name);
}

// Null when there is no run data, so callers have to handle a missing record.
std::shared_ptr<IPlayerData> CurrentRecord() {
  return GameData::IsInstanceSet() ? GameData::Instance().GetCurrentPlayerDataShared() : nullptr;
}

// Where the chosen location goes: the run's state, the record and its save; then the loading
// screen, which loads it.
void SaveLocation(CustomLocation location, SaveReason reason) {
  if (!GameData::IsInstanceSet()) return;
  GameData& data = GameData::Instance();
  data.loadLocation = location;
  std::shared_ptr<IPlayerData> record = data.GetCurrentPlayerDataShared();
  // The run already points to the new location here. Without a record only the write to the record
  // and the save are left out.
  if (!record) return;
  record->SetLocation(location);
  data.SavePlayerData(record, reason);
}

// Through the level's scene buttons where the level-end screen placed them.
void FadeAndLoadLoadingScreen() {
  CustomUtils::ScreenFadeOutToBlack(kFadeSeconds);
  // Without a UICompleteLevel in the scene the loading screen is loaded directly, so callers need
  // not know which scene they are in.
  if (UICompleteLevel* sceneButtons = engine::Runtime::Current().FindFirst<UICompleteLevel>())
    sceneButtons->NextScene();
  else
    CustomSceneManager::LoadScene(CustomScene::UI_LOADING_SCREEN, engine::LoadSceneMode::Single);
}

}  // namespace

std::int32_t UICompleteLevelDialog::ReloadBonusMoneyAmount(const IPlayerData* playerData) {
  return RPGConst::GetStaticMoneyCount(playerData);
}

// A repeated tutorial is recognised by its gem amount. ShowLocationDialog sets that amount to
// zero, so this question belongs before that step.
bool UICompleteLevelDialog::IsRepeatTutorialReward() {
  if (!GameData::IsInstanceSet()) return false;
  const GameData& state = Data();
  return state.lastLevelCompleteFloor == DungeonFloor::TUTORIAL &&
         state.tutorialGemRewardForCurrentCompletion == RPGConst::GEM_COMPLETE_TUTORIAL_REPEAT;
}

void UICompleteLevelDialog::Start() {
  InputManager::EnableUIControllerMap(false);
  CustomUtils::ScreenFadeInToTransparent(kFadeSeconds);
  CustomUtils::LogImportantProgramPhase("Complete level dialog shown");
}

void UICompleteLevelDialog::OnEnable() {
  engine::Log::SetEnabled(true);
  retryCount = 0;
  // A record assigned beforehand is kept; the current one is only the fallback.
  if (!playerData) playerData = CurrentRecord();
  InAppPurchaseManager* store = InAppPurchaseManager::InstanceIfSet();
  // A missing store counts as "No Ads" not being owned.
  hasNoAdsBought = store && store->IsOwnedProduct("No Ads", GamePrefKey::PRODUCT_OWNED_CACHE_NO_ADS);

  bonusMoney = ReloadBonusMoneyAmount(playerData.get());
  // Doubles the gold shown for the ad reward: a bonus of 150 shows as 150 on the plain buttons and
  // 300 on the double ones.
  watchAddMoney = 2 * bonusMoney;
  SetText(bonusMoneyButtonText, bonusMoney);
  SetText(singleBonusMoneyButtonText, bonusMoney);
  SetText(watchAddMoneyButtonText, watchAddMoney);
  SetText(singleDoubleBonusMoneyButtonText, watchAddMoney);

  // Has to run before the gem labels are filled and before AdOptionOffered, which reads
  // watchAddGems.
  ComputeGems();
  SetText(bonusGemButtonText, bonusGems);
  SetText(singleBonusGemButtonText, bonusGems);
  SetText(watchAddGemButtonText, watchAddGems);
  SetText(singleDoubleBonusGemButtonText, watchAddGems);

  if (engine::ui::Button* button = watchAddMoneyButton.Get()) button->interactable = true;
  ScreenAds& ads = *ScreenSeams::Get().ads;
  // When offline there is nothing to request yet, so the flag hands the job to Update, which polls
  // until a rewarded video is loaded.
  if (ads.IsOnline())
    ads.RequestAllAdsIfNotLoaded();
  else
    checkOnlineState = true;
  lastCheckOnlineTime = engine::Time::unscaledTime();

  // The balances before this floor's reward.
  if (playerData) {
    // The bonus is taken off the current balance, so 1200 gold with a bonus of 150 shows 1050. The
    // balance is widened to 64 bits before the subtraction, and the result stops at 0 if the
    // balance is smaller than the bonus.
    SetText(money, std::max<std::int64_t>(0, static_cast<std::int64_t>(playerData->GetMoney()) - bonusMoney));
    SetText(gems, std::max<std::int64_t>(0, InAppPurchaseManager::GetCurrentGemCount() - bonusGems));
  }

  // Exactly one layout results. Owners of "No Ads" get the single double-reward button whatever
  // adOption says, others get the two-button choice when the ad is offered, and the rest get the
  // single plain button. The active state of chooseDescription matters later too: the press
  // handlers read it as the sign that the choice was offered.
  const bool adOption = AdOptionOffered();
  const bool noAds = hasNoAdsBought;
  SetShown(rewardDescription, noAds || !adOption);
  SetShown(chooseDescription, !noAds && adOption);
  SetShown(bonusMoneyButton, !noAds && adOption);
  SetShown(watchAddMoneyButton, !noAds && adOption);
  SetShown(singleBonusMoneyButton, !noAds && !adOption);
  SetShown(singleDoubleBonusMoneyButton, noAds);
  if (!noAds && adOption) CustomAnalyticsSender::SendAdOffer("level_complete");
}

// Takes bonusGems from the first source that matches, so the order of the branches is the
// priority. It then derives the ad amounts from the full reward, which can be higher than what
// this completion paid.
void UICompleteLevelDialog::ComputeGems() {
  const GameData& state = Data();
  const std::int32_t dungeon = state.dungeonGemRewardForCurrentCompletion;
  const std::int32_t full = state.dungeonFullGemRewardForCurrentCompletion;
  const DungeonFloor floor = state.lastLevelCompleteFloor;
  const bool tutorial = floor == DungeonFloor::TUTORIAL;
  // -1 means that no separate full amount is known. It is reset on each run, since a value left
  // from an earlier OnEnable would pass the check further down.
  fullGemsForAd = -1;
  // Negative amounts mean that none was recorded. With both amounts present the dungeon reward
  // wins even over an act end or a boss floor; the tutorial has its own amount.
  if (dungeon >= 0 && full >= 0 && !tutorial) {
    bonusGems = dungeon;
    fullGemsForAd = full;
  } else if (state.showEndDialog) {
    if (LevelManager::IsLastFloorForAct(floor))
      bonusGems = LevelManager::IsMaxFloorLevel(floor) ? RPGConst::GetGemCompleteLastLevel() : RPGConst::GetGemCompleteAct();
  } else if (state.originalLocation == CustomLocation::DUNGEON_BOSS) {
    bonusGems = RPGConst::GetGemCompleteBossLevel();
  } else if (tutorial) {
    bonusGems = state.tutorialGemRewardForCurrentCompletion;
  } else if (dungeon < 0) {
    // Only a negative amount falls back to the standard reward. Zero is a recorded amount and goes
    // to the last branch, where it shows as 0 gems.
    bonusGems = RPGConst::GetGemCompleteLevel();
  } else {
    bonusGems = dungeon;
  }
  if (fullGemsForAd < 0) fullGemsForAd = bonusGems;
  watchAddGems = 2 * fullGemsForAd;
  // What the ad adds on top of the plain reward. With 3 gems for this completion and a full reward
  // of 5, watchAddGems is 10 and adExtraGems is 7; without a separate full amount a reward of 4
  // gives 8 and 4.
  adExtraGems = 2 * fullGemsForAd - bonusGems;
}

// Tells whether the ad option has to wait for a loaded video. It starts from the remote setting,
// or the built-in default without one, and the cases below override it.
bool UICompleteLevelDialog::AdShowOnlyWhenFill() const {
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  bool onlyWhenFill = remote ? remote->GetAdShowOnlyWhenFill() : CustomConstants::DEFAULT_AD_SHOW_ONLY_WHEN_FILL;
  // Returns before the two exceptions below, so neither of them can relax the rule for this
  // language.
  if (TomeLocalization::CurrentLanguage() == "Russian") {
    engine::Log::Info("Russian... show ad only when fill - set to true");
    return true;
  }
  const bool adLoadedEver = GamePrefs::LoadBool(GamePrefKey::AT_LEAST_ONE_AD_LOADED_EVER, false);
  const ScreenAds& ads = *ScreenSeams::Get().ads;
  // In the region the log calls EEA, the option appears without a loaded video as long as no ad
  // has ever loaded and consent is not reported as unneeded. One loaded ad ends this exception for
  // good, as long as the stored flag remains.
  if (onlyWhenFill && ads.Exists() && ads.EeaRegionStatus() == 1 && !ads.ConsentNotRequired() && !adLoadedEver) {
    engine::Log::Info("InEEA: show ads regardless of adShowOnlyWhenFill: True");
    onlyWhenFill = false;
  } else if (adLoadedEver && CustomUtils::isOfflineOnly()) {
    onlyWhenFill = false;
  }
  return onlyWhenFill;
}

bool UICompleteLevelDialog::AdOptionOffered() const {
  const ScreenAds& ads = *ScreenSeams::Get().ads;
  // The loaded check applies only when an ads object exists; without one this condition does not
  // withdraw the offer.
  if (AdShowOnlyWhenFill() && ads.Exists() && !ads.IsLoadedRewardedVideo()) return false;
  // The offer depends on gems alone: with a full reward of 0 the doubled amount is 0 too, and the
  // ad choice stays hidden even if there is gold to double.
  if (watchAddGems < 1) return false;
  RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet();
  const bool afterTutorialOption = remote && remote->GetAfterTutorialWatchAdOptionEnabled();
  // Holds the ad back from a newcomer fresh out of the tutorial. New means that the highest saved
  // character level is 1 or 2, with 1 assumed when nothing is saved. A repeated tutorial or the
  // remote switch lifts the hold.
  const bool newPlayerAfterTutorial = GamePrefs::LoadInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, 1) < 3 &&
                                      Data().lastLevelCompleteFloor == DungeonFloor::TUTORIAL &&
                                      !IsRepeatTutorialReward() && !afterTutorialOption;
  return !newPlayerAfterTutorial;
}

void UICompleteLevelDialog::Update() {
  // The flag is raised when the screen finds itself offline and drops once a rewarded video is
  // loaded, which ends the polling.
  if (!checkOnlineState) return;
  const float now = engine::Time::unscaledTime();
  // Unscaled time keeps the interval independent of a slowed or paused game.
  if (now - lastCheckOnlineTime <= kOnlineCheckSeconds) return;
  lastCheckOnlineTime = now;
  ScreenAds& ads = *ScreenSeams::Get().ads;
  if (ads.IsOnline()) engine::Log::Info("State is now online.");
  if (ads.IsInitialized() && ads.IsLoadedRewardedVideo()) {
    checkOnlineState = false;
  } else if (!ads.WasRequestedRewardedAd() && retryCount <= 0 && ads.IsConsentLoaded()) {
    ads.RequestRewardedVideoDefault();
    // The one allowed retry is used up only if the ads are initialized at this point, so an
    // earlier request does not count against it. OnEnable sets the counter back to 0.
    if (ads.IsInitialized()) ++retryCount;
  }
}

// ---- The reward panel ----

void UICompleteLevelDialog::ShowCompleteLevelDialog() {
  SetShown(completeLevelDialog, true);
  // The panel also comes back after a cancelled ad, so ads are requested again here and the
  // polling is restarted when offline.
  ScreenAds& ads = *ScreenSeams::Get().ads;
  if (ads.IsOnline())
    ads.RequestAllAdsIfNotLoaded();
  else
    checkOnlineState = true;
  SetShown(currentPlayerPlace, true);
  SetShown(bestPlayersLeaderboard, true);
}

void UICompleteLevelDialog::HideCompleteLevelDialog() {
  SetShown(currentPlayerPlace, false);
  SetShown(bestPlayersLeaderboard, false);
  SetShown(completeLevelDialog, false);
}

void UICompleteLevelDialog::HideWatchAdDialog() { SetShown(adConnectionDialog, false); }

void UICompleteLevelDialog::OnShowSucccesText() { PlaySound("MONEY_ACTION"); }

// Asks what the screen actually shows instead of calling AdOptionOffered again. That answer can
// change while the screen is up, for example when a video finishes loading, and must not open a
// flow the player was never offered.
bool UICompleteLevelDialog::CanOpenDoubleRewardFlow() const {
  if (hasNoAdsBought) return true;
  const engine::SceneObject* choice = chooseDescription.Get();
  return choice && choice->activeSelf();
}

void UICompleteLevelDialog::GetBonusMoney() {
  // The flag guards only the analytics event, so a second press does not report the choice twice.
  // The event goes out only if there was a choice to decline. No balance changes here; moving on
  // happens on each call.
  if (!rewardReceived) {
    rewardReceived = true;
    const engine::SceneObject* choice = chooseDescription.Get();
    if (choice && choice->activeSelf()) CustomAnalyticsSender::SendCompleteLevelChooseWatchAdEvent(false);
  }
  ShowLocationDialog();
}

void UICompleteLevelDialog::RewardWatchMoney() {
  // In contrast to ShowAdClicked this lets owners of "No Ads" through as well and reports no
  // choice. A refused flow ends in the plain reward, so the player still moves on.
  if (!CanOpenDoubleRewardFlow()) {
    engine::Log::Info("Blocked double reward flow because the ad-choice layout is not available.");
    GetBonusMoney();
    return;
  }
  HideCompleteLevelDialog();
  SetShown(adConnectionDialog, true);
}

void UICompleteLevelDialog::ShowAdClicked() {
  const engine::SceneObject* choice = chooseDescription.Get();
  // Owners of "No Ads" are turned back here too, since OnEnable hides chooseDescription for them;
  // their double reward goes through the ad connection's button callback instead.
  if (!choice || !choice->activeSelf()) {
    engine::Log::Info("Blocked ad reward flow because the ad-choice layout is not active.");
    GetBonusMoney();
    return;
  }
  CustomAnalyticsSender::SendCompleteLevelChooseWatchAdEvent(true);
  HideCompleteLevelDialog();
  SetShown(adConnectionDialog, true);
}

void UICompleteLevelDialog::ShowLocationDialog() {
  SetShown(currentPlayerPlace, false);
  SetShown(bestPlayersLeaderboard, false);
  GameData& state = Data();
  // The tutorial marks belong to this completion only and are cleared before leaving, whichever
  // way follows.
  state.wasTutorialLevel = false;
  state.tutorialGemRewardForCurrentCompletion = 0;
  SetShown(completeLevelDialog, false);
  if (!state.showEndDialog) {
    ToCity();
    return;
  }
  if (state.lastLevelCompleteFloor == LevelManager::ACT_1_LAST_FLOOR)
    SetShown(endDialogAct1, true);
  else if (state.lastLevelCompleteFloor == LevelManager::ACT_2_LAST_FLOOR)
    SetShown(endDialogAct2, true);
  // Cleared once the picture is chosen, so another call goes straight to the city.
  // lastLevelCompleteFloor is kept, because the picture's button still needs it in
  // ShowStatisticsOrToCity.
  state.showEndDialog = false;
}

// ---- Leaving the scene ----

void UICompleteLevelDialog::ShowStatisticsOrToCity() {
  // Only the highest floor leads to the statistics. After any other floor the way out is the
  // location panel's ToCity, which saves with a different reason than this dialog's own ToCity.
  if (!LevelManager::IsMaxFloorLevel(Data().lastLevelCompleteFloor)) {
    if (UIChooseLocation* choose = chooseLocationDialog.Get()) choose->ToCity();
    return;
  }
  // Hiding both pictures saves asking which one was up.
  SetShown(endDialogAct1, false);
  SetShown(endDialogAct2, false);
  if (UIStatisticsDialog* statistics = statisticsDialog.Get()) statistics->Show();
}

void UICompleteLevelDialog::ToCity() {
  UpdateLocationAndSave(CustomLocation::CITY);
  LoadLevel();
}

void UICompleteLevelDialog::UpdateLocationAndSave(CustomLocation location) {
  SaveLocation(location, SaveReason::COMPLETE_DIALOG_DIFFERENT_LOCATION_CHOSEN);
}

void UICompleteLevelDialog::LoadLevel() { FadeAndLoadLoadingScreen(); }

void UICompleteLevelDialog::LoadMainMenu() {
  GameData& state = Data();
  // Marks of the finished run are reset so that they do not follow the player into the menu, and
  // scheduled work is stopped before the scene changes so that it does not fire into the next one.
  state.showReviewDialog = false;
  state.tutorialGemRewardForCurrentCompletion = 0;
  CustomUtils::LogImportantProgramPhase("Load main menu");
  platform::Scheduler::KillAll();
  CustomSceneManager::LoadScene(CustomScene::UI_MENU);
}

// ---- Location choice ----

void UIChooseLocation::OnEnable() {
  if (!playerData) playerData = CurrentRecord();
  // Without a record the labels and quest icons keep the state they were built with.
  if (!playerData) return;
  SetText(money, playerData->GetMoney());
  SetText(gems, InAppPurchaseManager::GetCurrentGemCount());
  SetShown(availableQuestsIcon, playerData->HasAvailableQuests());
  SetShown(finishedQuestsIcon, playerData->HasFinishedQuests());
}

// Needs nothing from the panel itself, so ToCity also works while the panel is hidden.
void UIChooseLocation::Choose(CustomLocation location) {
  SaveLocation(location, SaveReason::DIFFERENT_LOCATION_CHOSEN);
  FadeAndLoadLoadingScreen();
}

// ---- Statistics ----

void UIStatisticsDialog::Show() {
  PlayerCharacter* hero = player.Get();
  if (!hero && CharacterManager::IsInstanceSet()) hero = CharacterManager::GetPlayerCharacter();
  if (!playerData) playerData = CurrentRecord();
  const IPlayerData* record = playerData.get();
  // Shows negative counters as 0. The 64-bit parameter lets the same helper take the narrower
  // counters too.
  const auto count = [](std::int64_t value) { return std::max<std::int64_t>(0, value); };
  std::int64_t playTime = 0;
  std::int32_t level = 1;
  bool hardcore = false;
  // The live hero supplies all the character values if there is one, and the record is read only
  // without a hero. With neither, the character labels stay as they are, while the totals below
  // are still filled, using level 1 and no play time.
  if (hero || record) {
    playTime = hero ? hero->GetCharPlayedTimeInSeconds() : record->GetCharTimePlayedInSeconds();
    const PlayerStats* stats = hero ? hero->Stats() : nullptr;
    // A hero without stats counts as level 1.
    level = hero ? (stats ? stats->CurrentLevel() : 1) : record->GetPlayerLevel();
    hardcore = hero ? hero->hardcore : record->GetHardcore();
    SetText(charName, hero ? hero->name : record->GetPlayerName().value_or(std::string()));
    SetText(charPlaytime, CustomUtils::GetFormattedDateTimeFromSeconds(static_cast<float>(count(playTime)), true));
    SetText(charEnemiesKilled, count(hero ? hero->charKills : record->GetCharKills()));
    SetText(charBossesKilled, count(hero ? hero->charBossKills : record->GetCharBossKills()));
    SetText(charDungeonsFinished, count(hero ? hero->charLevelsFinished : record->GetCharLevelsFinished()));
    SetText(charActsFinished, count(hero ? hero->charPlaythroughsFinished : record->GetCharPlaythroughsFinished()));
    SetText(charDeaths, count(hero ? hero->charDeaths : record->GetCharDeaths()));
    SetText(charMaxCharacterLevel, count(level));
  }
  SetShown(hardcoreIcon, hardcore);

  GamePrefs::RefreshTotalPlayedTime();
  // The total is never shown below this character's own time: a stored total of 3000 seconds
  // beside 3600 played shows 3600. The stored total is refreshed just before it is read.
  const std::int64_t totalTime = std::max(GamePrefs::LoadLong(GamePrefKey::TOTAL_TIME_PLAYED_IN_SECONDS), playTime);
  SetText(totalPlaytime, CustomUtils::GetFormattedDateTimeFromSeconds(static_cast<float>(count(totalTime)), true));
  SetText(totalEnemiesKilled, count(GamePrefs::LoadLong(GamePrefKey::TOTAL_KILLS)));
  SetText(totalBossesKilled, count(GamePrefs::LoadLong(GamePrefKey::TOTAL_BOSS_KILLS)));
  SetText(totalDeaths, count(GamePrefs::LoadInt(GamePrefKey::TOTAL_DEATHS)));
  SetText(totalDungeonsFinished, count(GamePrefs::LoadLong(GamePrefKey::TOTAL_LEVELS_FINISHED)));
  SetText(totalActsFinished, count(GamePrefs::LoadLong(GamePrefKey::TOTAL_PLAYTHROUGHS_FINISHED)));
  // The stored maximum is raised before the label reads it, so a stored 12 with a level 15
  // character saves and shows 15. AdOptionOffered uses the same key to recognise new players, so
  // this write also affects the ad offer.
  if (GamePrefs::LoadInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, 1) < level)
    GamePrefs::SaveInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, level);
  SetText(totalMaxCharacterLevel, count(GamePrefs::LoadInt(GamePrefKey::TOTAL_MAX_CHARACTER_LEVEL, 1)));
  if (!hardcore) PlaySound("INVENTORY_NEXT");
  // Comes last so that the panel appears with its labels already filled.
  sceneObject().SetActive(true);
}

void UIStatisticsDialog::Hide() {
  PlaySound("INVENTORY_NEXT");
  sceneObject().SetActive(false);
}

void UIStatisticsDialog::HardcoreHide() {
  if (GameManager* game = GameManager::InstanceIfSet()) game->HardcoreDeathExit();
}

UIStatisticsDialog& AddStatisticsDialog(engine::SceneObject& parent, bool hardcoreEnd) {
  engine::SceneObject& object = layout::Child(parent, hardcoreEnd ? "HardcoreEndDialog" : "StatisticsDialog");
  // Hidden before the component is added, so the panel stays down until Show brings it up.
  object.SetActive(false);
  UIStatisticsDialog& statistics = object.AddComponent<UIStatisticsDialog>();
  // All these labels get the same object name, so only the field tells them apart and the order of
  // this list is the order of the children.
  for (auto* field : {&statistics.charName, &statistics.charPlaytime, &statistics.charEnemiesKilled,
                      &statistics.charBossesKilled, &statistics.charDeaths, &statistics.charDungeonsFinished,
                      &statistics.charActsFinished, &statistics.charMaxCharacterLevel, &statistics.totalPlaytime,
                      &statistics.totalEnemiesKilled, &statistics.totalBossesKilled, &statistics.totalDeaths,
                      &statistics.totalDungeonsFinished, &statistics.totalActsFinished,
                      &statistics.totalMaxCharacterLevel})
    *field = &layout::ChildWith<engine::ui::Text>(object, "Value");
  statistics.hardcoreIcon = &layout::Child(object, "HardcoreIcon");
  statistics.hardcoreIcon->SetActive(false);
  const engine::Ref<UIStatisticsDialog> self(&statistics);
  layout::ChildWith<engine::ui::Button>(object, "CloseButton").onClick.Add([self, hardcoreEnd] {
    // The mode is copied into the callback, so each dialog keeps its own way of closing after this
    // function returns.
    if (UIStatisticsDialog* d = self.Get()) hardcoreEnd ? d->HardcoreHide() : d->Hide();
  });
  return statistics;
}

}  // namespace game
