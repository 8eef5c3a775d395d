#include "online/cloud/CurrentPlayerPlaceDisplay.h"

#include <cmath>
#include <cstdio>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/CustomUtils.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "online/cloud/LeaderboardUser.h"
#include "platform/services/MobileServices.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "types/CustomScene.h"
#include "types/GamePrefKey.h"

namespace game {

std::int64_t CurrentPlayerPlaceDisplay::AddBonusScore(std::int64_t bonus) {
  std::int64_t percentage = 0;
  if (const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr) {
    percentage = RPGConst::GetPowerLevelLeaderboardPointsBonusPercentage(hero->enemyPowerLevelIndex);
    if (hero->hardcore) percentage += RPGConst::HARDCORE_BONUS_LEADERBOARD_PERCENTAGE_GAIN;
  }
  const std::int64_t added =
      bonus + std::llround(static_cast<double>(bonus) * static_cast<double>(percentage) / 100.0);
  GamePrefs::SaveLong(GamePrefKey::USER_SCORE_BONUS, GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0) + added);
  GamePrefs::SaveLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, added);
  return added;
}

std::int64_t CurrentPlayerPlaceDisplay::GetDisplayLevelBonus() {
  const std::int64_t levelBonus = GamePrefs::LoadLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, 0);
  if (levelBonus <= 0) return 0;
  const std::int64_t pending = GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0);
  const std::string scene = engine::Runtime::Current().GetActiveScene().name();
  if (pending > 0 || scene == CustomScene::UI_LEVEL_COMPLETE) return levelBonus;
  GamePrefs::SaveLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, 0);
  engine::Log::Info("CUR|LEVEL_BONUS_CLEAR scene=" + scene + " pendingBonus=" + std::to_string(pending));
  return 0;
}

namespace {

constexpr const char* kSlowUpdate = "SlowUpdate";

platform::IMobileServices& Services() { return platform::MobileServices::Get(); }
bool SignedInAndReady() { return Services().IsInitialized() && Services().IsSignedIn(); }
double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
std::string TF(bool v) { return v ? "true" : "false"; }
void SetShown(engine::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
std::string LevelBonusText() {
  const std::int64_t levelBonus = CurrentPlayerPlaceDisplay::GetDisplayLevelBonus();
  return levelBonus >= 1 ? "+" + std::to_string(levelBonus) : std::string();
}

}  // namespace

void CurrentPlayerPlaceDisplay::Start() {
  startupCurrentPlayerTicket = StartupWorkCoordinator::RegisterSceneStartupTask(STARTUP_WORK_NAME);
  if (currentUser && currentUser->sceneObject().activeSelf()) {
    ClearRow();
    Invoke(kSlowUpdate, 0.35f, [this] { SlowUpdate(); });
  } else {
    currentPlayerLoaded = true;
    CompleteTicket();
  }
}

void CurrentPlayerPlaceDisplay::OnEnable() {
  Services().AddLoginHandlers(this, nullptr, [this] {
    ShowUnknownRank();
    CompleteTicket();
  });
  LeaderboardScoreReporter::SubscribeCurrentUserStateUpdated(this, [this](const std::string& id) {
    if (id.empty() || id != leaderboardName) return;
    engine::Log::Info("CUR|STATE_EVENT leaderboard=" + id + " waitingState=" + TF(waitingForCurrentUserState) +
                      " waitingProfile=false");
    TryApplyCurrentUserState();
    TryShowCurrentUserNow();
  });
}

void CurrentPlayerPlaceDisplay::OnDisable() {
  Services().RemoveLoginHandlers(this);
  LeaderboardScoreReporter::UnsubscribeCurrentUserStateUpdated(this);
  CompleteTicket();
}

void CurrentPlayerPlaceDisplay::OnDestroy() {
  LeaderboardScoreReporter::UnsubscribeCurrentUserStateUpdated(this);
  CompleteTicket();
}

void CurrentPlayerPlaceDisplay::CompleteTicket() {
  if (!startupCurrentPlayerTicket) return;
  startupCurrentPlayerTicket->Complete();
  startupCurrentPlayerTicket.reset();
}

void CurrentPlayerPlaceDisplay::SlowUpdate() {
  Invoke(kSlowUpdate, slowUpdateRate, [this] { SlowUpdate(); });
  newOnlineState = CustomUtils::IsOnline();
  newAuthenticatedState = Services().IsSignedIn();
  if ((newOnlineState && !lastOnlineState) || (newOnlineState && newAuthenticatedState && !lastAuthenticatedState))
    loadLeaderboardRequested = true;
  if (loadLeaderboardRequested && SignedInAndReady()) {
    LoadLeaderboard(BestPlayersLeaderboard::GetLeaderboardName());
    loadLeaderboardRequested = false;
  }
  if (startupCurrentPlayerTicket && !StartupWorkCoordinator::HasPending("platform-services") && !SignedInAndReady() &&
      !loadLeaderboardRequested && !waitingForCurrentUserState)
    CompleteTicket();
  TryApplyCurrentUserState();
  HandleStateTimeout();
  TryShowCurrentUserNow();
  lastOnlineState = newOnlineState;
  if (newAuthenticatedState != lastAuthenticatedState) {
    lastAuthenticatedState = newAuthenticatedState;
    if (!newAuthenticatedState) ClearRow();
  }
}

void CurrentPlayerPlaceDisplay::LoadLeaderboard(const std::string& name) {
  ClearRow();
  leaderboardName = name;
  currentUserId = Services().PlayerId();
  engine::Log::Info("CUR|1 LoadCurrentPlayerLeaderboard: " + name + " currentUserId: " + currentUserId);
  ShowLoadingCircle();
  currentUserStateDeferredSource.clear();
  waitingForCurrentUserState = true;
  currentUserStateTimeoutHandled = false;
  currentUserLoadingStateApplied = false;
  showUser = false;
  currentUserStateRequestedAt = Now();
  if (LeaderboardScoreReporter* reporter = LeaderboardScoreReporter::InstanceIfSet())
    reporter->RequestCurrentUserRefresh(name, true);
  TryApplyCurrentUserState();
}

void CurrentPlayerPlaceDisplay::TryApplyCurrentUserState() {
  LeaderboardScoreReporter* reporter = LeaderboardScoreReporter::InstanceIfSet();
  if (!waitingForCurrentUserState || leaderboardName.empty() || !reporter) return;
  LeaderboardCurrentUserState state;
  if (!reporter->TryGetCurrentUserState(leaderboardName, state)) return;
  if (state.isLoading) {
    if (state.hasScore) ApplyProvisionalStateOnce(state);
    return;
  }
  std::string source = "fresh";
  if (currentUserStateTimeoutHandled) {
    source = currentUserStateDeferredSource.empty() ? "deferred" : currentUserStateDeferredSource;
    engine::Log::Info("CUR|LATE_STATE applying after source=" + source);
  }
  ApplyCurrentUserState(state, source, false);
}

void CurrentPlayerPlaceDisplay::ApplyProvisionalStateOnce(const LeaderboardCurrentUserState& state) {
  if (currentUserLoadingStateApplied) return;
  currentUserLoadingStateApplied = true;
  engine::Log::Info("CUR|STATE_LOADING_APPLY displayScore=" + std::to_string(state.displayScore) +
                    " rank=" + std::to_string(state.rank) + " hasScore=" + TF(state.hasScore));
  ApplyCurrentUserState(state, "loading-cached", true);
}

void CurrentPlayerPlaceDisplay::ApplyCurrentUserState(const LeaderboardCurrentUserState& state,
                                                      const std::string& sourceTag, bool keepWaitingForFreshState) {
  waitingForCurrentUserState = keepWaitingForFreshState;
  if (!keepWaitingForFreshState) {
    currentUserStateDeferredSource.clear();
    currentUserStateTimeoutHandled = false;
    currentUserLoadingStateApplied = false;
  }
  engine::Log::Info("CUR|2 OnCurrentUserScoresLoaded: " + leaderboardName + " currentUserId: " + currentUserId);
  engine::Log::Info("CUR|2b STATE source=" + (sourceTag.empty() ? std::string("fresh") : sourceTag) +
                    " displayScore=" + std::to_string(state.displayScore) + " rank=" + std::to_string(state.rank) +
                    " hasScore=" + TF(state.hasScore) + " isLoading=" + TF(state.isLoading));
  if (!state.hasScore) {
    ShowUnknownRank();
    currentPlayerLoaded = true;
    CompleteTicket();
    return;
  }
  if (!currentUser) return;
  currentUser->userId = currentUserId;
  currentUser->scoreText = std::to_string(state.displayScore);
  currentUser->rank = state.rank;
  if (!currentUser->initialized) currentUser->InitializeUser();
  bonusText = LevelBonusText();
  showUser = true;
  currentPlayerLoaded = true;
  TryShowCurrentUserNow();
  if (!keepWaitingForFreshState) CompleteTicket();
}

void CurrentPlayerPlaceDisplay::ShowCurrentUserPlaceholderRow(const std::string& reason, const std::string& scoreText,
                                                              int rank) {
  if (!currentUser) {
    currentPlayerLoaded = true;
    return;
  }
  currentUser->userId = currentUserId.empty() ? "?" : currentUserId;
  currentUser->scoreText = scoreText.empty() ? "?" : scoreText;
  currentUser->rank = rank;
  if (!currentUser->initialized) currentUser->InitializeUser();
  bonusText = LevelBonusText();
  engine::Log::Info("CUR|PLACEHOLDER reason=" + reason + " score=" + currentUser->scoreText +
                    " rank=" + currentUser->RankText() + " keepWaiting=" + TF(waitingForCurrentUserState) +
                    " levelBonus=" + bonusText);
  showUser = true;
  currentPlayerLoaded = true;
  TryShowCurrentUserNow();
}

void CurrentPlayerPlaceDisplay::TryApplyTopLeaderboardFallback(const std::string& userId, std::int64_t scoreValue,
                                                               int rank) {
  if (userId.empty() || currentUserId.empty() || userId != currentUserId) return;
  if (!waitingForCurrentUserState && !currentUserStateTimeoutHandled && HasPreparedScoreRow()) return;
  engine::Log::Info("CUR|TOP_FALLBACK score=" + std::to_string(scoreValue) + " rank=" + std::to_string(rank) +
                    " waitingForState=" + TF(waitingForCurrentUserState) +
                    " timeoutHandled=" + TF(currentUserStateTimeoutHandled));
  currentUserStateTimeoutHandled = true;
  currentUserStateDeferredSource = "top-leaderboard";
  ShowCurrentUserPlaceholderRow("top-leaderboard", std::to_string(scoreValue), rank);
}

void CurrentPlayerPlaceDisplay::HandleStateTimeout() {
  if (!waitingForCurrentUserState || currentUserStateTimeoutHandled) return;
  const double elapsed = Now() - currentUserStateRequestedAt;
  if (elapsed < CURRENT_USER_STATE_WAIT_TIMEOUT_SECONDS) return;
  LeaderboardCurrentUserState state;
  LeaderboardScoreReporter* reporter = LeaderboardScoreReporter::InstanceIfSet();
  const bool found = reporter && reporter->TryGetCurrentUserState(leaderboardName, state);
  char age[32];
  std::snprintf(age, sizeof age, "%.1f", elapsed);
  engine::Log::Info("CUR|TIMEOUT leaderboard=" + leaderboardName + " elapsed=" + age + "s stateFound=" + TF(found) +
                    " hasScore=" + TF(state.hasScore) + " isLoading=" + TF(state.isLoading));
  if (!found || !state.hasScore) {
    currentUserStateTimeoutHandled = true;
    currentUserStateDeferredSource = "timeout";
    engine::Log::Info("CUR|TIMEOUT FALLBACK placeholder-row keepWaiting=true");
    ShowCurrentUserPlaceholderRow("timeout", "?", 0);
  } else if (state.isLoading) {
    ApplyProvisionalStateOnce(state);
    currentUserStateTimeoutHandled = true;
    currentUserStateDeferredSource = "timeout";
    engine::Log::Info("CUR|TIMEOUT keep provisional-row waitForFreshState=true");
  } else {
    ApplyCurrentUserState(state, "timeout", false);
  }
  CompleteTicket();
}

bool CurrentPlayerPlaceDisplay::HasPreparedScoreRow() const {
  return currentUser && !currentUser->userId.empty() && currentUser->userId != "?" && !currentUser->scoreText.empty();
}

void CurrentPlayerPlaceDisplay::TryShowCurrentUserNow() {
  if (!showUser) return;
  if (currentUser && currentUser->initialized) ShowLoadedData();
  showUser = false;
}

void CurrentPlayerPlaceDisplay::ClearRow() {
  ShowUnknownRank();
  waitingForCurrentUserState = false;
  currentUserStateTimeoutHandled = false;
  currentUserLoadingStateApplied = false;
  currentUserStateRequestedAt = 0.0;
  currentUserStateDeferredSource.clear();
  showUser = false;
  if (currentUser) {
    currentPlayerLoaded = false;
    bonusText.clear();
    currentUser->ClearUser();
  }
}

bool CurrentPlayerPlaceDisplay::UnknownRankShown() const { return unknownRank && unknownRank->activeSelf(); }

void CurrentPlayerPlaceDisplay::ShowUnknownRank() {
  SetShown(loadingCircle, false);
  SetShown(loadedData, false);
  SetShown(unknownRank, true);
  if (currentUser) currentUser->sceneObject().SetActive(false);
}

void CurrentPlayerPlaceDisplay::ShowLoadingCircle() {
  SetShown(unknownRank, false);
  SetShown(loadedData, false);
  SetShown(loadingCircle, true);
}

void CurrentPlayerPlaceDisplay::ShowLoadedData() {
  SetShown(unknownRank, false);
  SetShown(loadingCircle, false);
  SetShown(loadedData, true);
  if (currentUser) currentUser->sceneObject().SetActive(true);
}

std::string CurrentPlayerPlaceDisplay::ToString() const {
  return "LEADERBOARD: " + leaderboardName + " [" + (currentUser ? "[" + currentUser->ToString() + "]\n" : "") + "]";
}

}  // namespace game
