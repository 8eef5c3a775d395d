/*
 * Fills and shows the signed-in player's own leaderboard row, and keeps the stored bonus points
 * shown beside it. A repeating slow pass starts a load, which asks LeaderboardScoreReporter for
 * the player's state; the score and rank go into currentUser first, and the profile follows from a
 * cache or the platform service. Profile answers from the service cross into the frame loop
 * through an inbox that Update empties. The waiting flags record which answers are still due, and
 * time-outs put a placeholder or the prepared row in their place. A startup ticket is held until
 * the row has an outcome, so paths that end a wait must also see to the ticket.
 */
#include "online/cloud/CurrentPlayerPlaceDisplay.h"

#include <cmath>
#include <cstdio>
#include <mutex>
#include <optional>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "foundation/CustomPlatformUtils.h"
#include "foundation/CustomUtils.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/cloud/LeaderboardPolling.h"
#include "online/cloud/LeaderboardScoreReporter.h"
#include "online/cloud/LeaderboardUser.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"
#include "session/GameData.h"
#include "session/GamePrefs.h"
#include "stats/RPGConst.h"
#include "types/CustomScene.h"
#include "types/GamePrefKey.h"

namespace game {

// Adds a percentage on top of the bonus and stores the result twice: added to the running total,
// and alone as the latest level's gain. With a bonus of 200, a percentage of 15 and 100 already
// stored, extra is 30, the total becomes 330, and 230 is both stored as the level bonus and
// returned.
std::int64_t CurrentPlayerPlaceDisplay::AddBonusScore(std::int64_t bonus) {
  std::int64_t percentage = 0;
  bool hardcore = false;
  // Without a character manager or hero the percentage stays 0, so the plain bonus is stored.
  if (const PlayerCharacter* hero = CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr) {
    percentage = RPGConst::GetPowerLevelLeaderboardPointsBonusPercentage(hero->GetAveragePowerLevelIndexForLevel());
    hardcore = hero->hardcore;
    // The hardcore gain is added to the percentage, not applied to the already raised score, so
    // the two gains do not compound.
    if (hardcore) percentage += RPGConst::HARDCORE_BONUS_LEADERBOARD_PERCENTAGE_GAIN;
  }
  // The product in whole numbers, then a hundredth of it in single precision, halves away from zero.
  const std::int64_t extra = std::llround(static_cast<float>(bonus * percentage) * 0.01f);
  const std::int64_t current = GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0);
  const std::int64_t added = bonus + extra;
  engine::Log::Info("CUR|18 Adding score bonus: " + std::to_string(added) + " to the current bonus: " +
                    std::to_string(current) + " power level bonus: " + std::to_string(extra) +
                    " hardcore: " + (hardcore ? "True" : "False") +
                    " leaderboardId: " + BestPlayersLeaderboard::GetLeaderboardName());
  // The total accumulates over calls while the level bonus below is overwritten, so the latter
  // holds just the most recent call's amount.
  GamePrefs::SaveLong(GamePrefKey::USER_SCORE_BONUS, added + current);
  GamePrefs::SaveLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, added);
  return added;
}

// Reading has a side effect: once no bonus is pending and the active scene is not the
// level-complete one, the stored level bonus is set to 0. Until then repeated calls return the
// same amount.
std::int64_t CurrentPlayerPlaceDisplay::GetDisplayLevelBonus() {
  const std::int64_t levelBonus = GamePrefs::LoadLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, 0);
  if (levelBonus <= 0) return 0;
  const std::int64_t pending = GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0);
  const std::string scene = engine::Runtime::Current().GetActiveScene().name();
  // Either condition keeps the bonus visible. On the level-complete screen it stays even after the
  // pending total has gone to 0.
  if (pending > 0 || scene == CustomScene::UI_LEVEL_COMPLETE) return levelBonus;
  GamePrefs::SaveLong(GamePrefKey::USER_SCORE_LEVEL_BONUS, 0);
  engine::Log::Info("CUR|LEVEL_BONUS_CLEAR scene=" + scene + " pendingBonus=" + std::to_string(pending));
  return 0;
}

namespace {

constexpr const char* kSlowUpdate = "SlowUpdate";

platform::IMobileServices& Services() { return platform::MobileServices::Get(); }
using leaderboard_polling::SignedInAndReady;
double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
std::string TF(bool v) { return v ? "true" : "false"; }
void SetShown(engine::SceneObject* object, bool shown) {
  if (object) object->SetActive(shown);
}
// Gives "+230" for a level bonus of 230 and an empty string when there is none, so no "+0"
// appears. It goes through GetDisplayLevelBonus and may therefore clear the stored value.
std::string LevelBonusText() {
  const std::int64_t levelBonus = CurrentPlayerPlaceDisplay::GetDisplayLevelBonus();
  return levelBonus >= 1 ? "+" + std::to_string(levelBonus) : std::string();
}

// Formats with one decimal for the log, so 12.34 becomes "12.3".
std::string Seconds(double elapsed) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", elapsed);
  return text;
}

}  // namespace

// Hand-over point between the thread that delivers profiles and the frame loop; lock guards both
// fields. The answered flag is needed because an empty list is a valid answer and must not look
// like no answer yet.
struct CurrentPlayerPlaceDisplay::ProfileInbox {
  std::mutex lock;
  bool answered = false;
  std::vector<platform::LeaderboardProfile> users;
};

void CurrentPlayerPlaceDisplay::Start() {
  // Registered before the branch because both outcomes below rely on it: one completes the ticket
  // at once, the other leaves it to the load.
  startupCurrentPlayerTicket = StartupWorkCoordinator::RegisterSceneStartupTask(STARTUP_WORK_NAME);
  // The active check has to come before ClearRow, which itself switches the row object off.
  if (currentUser && currentUser->sceneObject().activeSelf()) {
    ClearRow();
    Invoke(kSlowUpdate, 0.35f, [this] { SlowUpdate(); });
  } else {
    // With no active row there is nothing to load, so the component reports itself loaded and does
    // not start the slow pass.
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
    // State events for other leaderboards are ignored, as are events that arrive before
    // LoadLeaderboard has set a name.
    if (id.empty() || id != leaderboardName) return;
    engine::Log::Info("CUR|STATE_EVENT leaderboard=" + id + " waitingState=" + TF(waitingForCurrentUserState) +
                      " waitingProfile=" + TF(waitingForCurrentUserProfile));
    // Applies the state as soon as it is announced instead of at the next slow pass. If it is
    // still loading or no longer awaited, the call leaves the wait as it is.
    TryApplyCurrentUserState();
    TryShowCurrentUserNow();
  });
}

// Both registrations hold a raw pointer to this component, so they are withdrawn here. The ticket
// is completed too, since a disabled component must not keep startup waiting.
void CurrentPlayerPlaceDisplay::OnDisable() {
  Services().RemoveLoginHandlers(this);
  LeaderboardScoreReporter::UnsubscribeCurrentUserStateUpdated(this);
  CompleteTicket();
}

void CurrentPlayerPlaceDisplay::OnDestroy() {
  LeaderboardScoreReporter::UnsubscribeCurrentUserStateUpdated(this);
  CompleteTicket();
}

// Picks up a finished profile request on the frame loop, where touching scene objects and the
// waiting flags needs no lock.
void CurrentPlayerPlaceDisplay::Update() {
  const std::shared_ptr<ProfileInbox> inbox = profileInbox_;
  if (!inbox) return;
  std::vector<platform::LeaderboardProfile> users;
  {
    // The lock covers just the check and the move; the row is updated after it is released, so the
    // delivering thread is not held up by that work.
    std::lock_guard<std::mutex> guard(inbox->lock);
    if (!inbox->answered) return;
    users = std::move(inbox->users);
  }
  // Dropped before the answer is handled so that it is handled once. If it stayed, answered would
  // still be true next frame and the emptied list would be processed as a second answer.
  profileInbox_.reset();
  OnCurrentUserLoaded(&users);
}

// Several paths reach this more than once for the same ticket, for example OnDisable followed by
// OnDestroy, hence the completion through CompleteOnce.
void CurrentPlayerPlaceDisplay::CompleteTicket() {
  leaderboard_polling::CompleteOnce(startupCurrentPlayerTicket);
}

// One polling step, which schedules its own successor. The order matters: a load may start first,
// then an arrived state is applied, then time-outs are judged, and last the row is shown if it may
// be.
void CurrentPlayerPlaceDisplay::SlowUpdate() {
  Invoke(kSlowUpdate, slowUpdateRate, [this] { SlowUpdate(); });
  if (leaderboard_polling::PollAsksForLoad(newOnlineState, newAuthenticatedState, lastOnlineState,
                                           lastAuthenticatedState))
    loadLeaderboardRequested = true;
  // The request flag survives passes where the player is not signed in and ready, so a load asked
  // for early starts on a later pass.
  if (loadLeaderboardRequested && SignedInAndReady()) {
    LoadLeaderboard(BestPlayersLeaderboard::GetLeaderboardName());
    loadLeaderboardRequested = false;
  }
  // Ends the startup wait when platform services have finished starting, the player is still not
  // signed in, and no load or answer is outstanding. It comes after the load step because
  // LoadLeaderboard raises the state wait tested here.
  if (startupCurrentPlayerTicket && !StartupWorkCoordinator::HasPending("platform-services") && !SignedInAndReady() &&
      !loadLeaderboardRequested && !waitingForCurrentUserState && !waitingForCurrentUserProfile)
    CompleteTicket();
  // Runs ahead of the time-out check so that a state which is already available is used rather
  // than replaced by a placeholder.
  TryApplyCurrentUserState();
  HandleStateTimeout();
  HandleProfileTimeout();
  TryShowCurrentUserNow();
  // The previous states are updated after the poll above has used them; doing it earlier would
  // hide a change from that comparison.
  lastOnlineState = newOnlineState;
  if (newAuthenticatedState != lastAuthenticatedState) {
    lastAuthenticatedState = newAuthenticatedState;
    // On sign-out the row and its pending waits are dropped, so a late profile for the former
    // player cannot fill it.
    if (!newAuthenticatedState) ClearRow();
  }
}

// Starts a new load from a cleared row. The wait and its start time are set before the refresh is
// requested, so a state event raised during the request finds the component ready to accept it.
void CurrentPlayerPlaceDisplay::LoadLeaderboard(const std::string& name) {
  ClearRow();
  leaderboardName = name;
  currentUserId = Services().PlayerId();
  engine::Log::Info("CUR|1 LoadCurrentPlayerLeaderboard: " + name + " currentUserId: " + currentUserId);
  // Must follow ClearRow, which leaves the unknown-rank view on.
  ShowLoadingCircle();
  currentUserStateDeferredSource.clear();
  waitingForCurrentUserState = true;
  currentUserStateTimeoutHandled = false;
  currentUserLoadingStateApplied = false;
  showUser = false;
  currentUserProfileLoadRequested = false;
  currentUserStateRequestedAt = Now();
  // Without a reporter the wait simply runs on, and HandleStateTimeout ends it with a placeholder
  // row.
  if (LeaderboardScoreReporter* reporter = LeaderboardScoreReporter::InstanceIfSet())
    reporter->RequestCurrentUserRefresh(name, true);
  TryApplyCurrentUserState();
}

// Takes the reporter's state if one is awaited. A state still loading is shown provisionally when
// it has a score and the wait goes on; a finished state ends the wait, even when it arrives after
// the time-out.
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
    // The tag is copied because ApplyCurrentUserState clears currentUserStateDeferredSource before
    // it logs its source argument.
    source = currentUserStateDeferredSource.empty() ? "deferred" : currentUserStateDeferredSource;
    engine::Log::Info("CUR|LATE_STATE applying after source=" + source);
  }
  ApplyCurrentUserState(state, source, false);
}

void CurrentPlayerPlaceDisplay::ApplyProvisionalStateOnce(const LeaderboardCurrentUserState& state) {
  if (currentUserLoadingStateApplied) return;
  // Set before applying, and kept while the fresh state is awaited, so later polls do not apply
  // the same loading state again.
  currentUserLoadingStateApplied = true;
  engine::Log::Info("CUR|STATE_LOADING_APPLY displayScore=" + std::to_string(state.displayScore) +
                    " rank=" + std::to_string(state.rank) + " hasScore=" + TF(state.hasScore));
  ApplyCurrentUserState(state, "loading-cached", true);
}

// Writes a state into the row. With keepWaitingForFreshState the wait and its flags remain, so a
// later state can overwrite this one; without it the load counts as answered and those flags are
// reset.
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
    // A state without a score ends in the unknown-rank view and asks for no profile, so the ticket
    // is completed here.
    ShowUnknownRank();
    currentPlayerLoaded = true;
    CompleteTicket();
    return;
  }
  engine::Log::Info("CUR|3c BONUS: bonus=" + std::to_string(GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0)) +
                    " levelBonus=" + std::to_string(GetDisplayLevelBonus()));
  engine::Log::Info("CUR|4 FINAL SCORE: " + std::to_string(state.displayScore) + " rank=" + std::to_string(state.rank) +
                    " isOnline=" + TF(CustomUtils::IsOnline()));
  engine::Log::Info("CUR|5 REPORT SKIPPED HERE (single-pass sync is handled by LeaderboardScoreReporter).");
  if (currentUser) {
    // The id and score text together make HasPreparedScoreRow true, which lets the row appear
    // below without waiting for the panel.
    currentUser->userId = currentUserId;
    currentUser->scoreText = std::to_string(state.displayScore);
    currentUser->rank = state.rank;
    // TryShowCurrentUserNow displays initialized rows only, so a row with no profile yet is
    // initialized without one.
    if (!currentUser->initialized) currentUser->InitializeUser();
  }
  bonusText = LevelBonusText();
  showUser = true;
  currentPlayerLoaded = true;
  TryShowCurrentUserNow();
  // Comes after the row is shown, so the score is visible while the profile loads. A cache hit is
  // handled inside this call.
  RequestCurrentUserProfileLoad();
  // If a profile request is still open, its answer or time-out completes the ticket instead. A
  // provisional state leaves it open for the fresh one.
  if (!keepWaitingForFreshState && !waitingForCurrentUserProfile) CompleteTicket();
}

// Fills the row with whatever is known and "?" for the rest. It leaves waitingForCurrentUserState
// alone, so a real state can still replace the placeholder.
void CurrentPlayerPlaceDisplay::ShowCurrentUserPlaceholderRow(const std::string& reason, const std::string& scoreText,
                                                              int rank, bool requestProfileLoad) {
  if (!currentUser) {
    currentPlayerLoaded = true;
    return;
  }
  // An id of "?" keeps HasPreparedScoreRow false, whereas a score of "?" does not: id "p7" with
  // score "?" counts as prepared.
  currentUser->userId = currentUserId.empty() ? "?" : currentUserId;
  currentUser->scoreText = scoreText.empty() ? "?" : scoreText;
  currentUser->rank = rank;
  if (!currentUser->initialized) currentUser->InitializeUser();
  bonusText = LevelBonusText();
  engine::Log::Info("CUR|PLACEHOLDER reason=" + reason + " score=" + currentUser->scoreText +
                    " rank=" + currentUser->RankText() + " requestProfile=" + TF(requestProfileLoad) +
                    " keepWaiting=" + TF(waitingForCurrentUserState) + " levelBonus=" + bonusText);
  showUser = true;
  currentPlayerLoaded = true;
  TryShowCurrentUserNow();
  if (requestProfileLoad && !currentUserProfileLoadRequested && !currentUserId.empty()) RequestCurrentUserProfileLoad();
}

// Uses the score and rank found for this player in the top list while the player's own state is
// missing or late.
void CurrentPlayerPlaceDisplay::TryApplyTopLeaderboardFallback(const std::string& userId, std::int64_t scoreValue,
                                                               int rank) {
  if (userId.empty() || currentUserId.empty() || userId != currentUserId) return;
  // Once a state has been finally applied and the row is prepared, the top-list entry must not
  // overwrite it.
  if (!waitingForCurrentUserState && !currentUserStateTimeoutHandled && HasPreparedScoreRow()) return;
  engine::Log::Info("CUR|TOP_FALLBACK score=" + std::to_string(scoreValue) + " rank=" + std::to_string(rank) +
                    " waitingForState=" + TF(waitingForCurrentUserState) +
                    " timeoutHandled=" + TF(currentUserStateTimeoutHandled));
  // Marking the time-out as handled stops HandleStateTimeout from later replacing this score with
  // "?", and lets MayShowRow pass. The wait itself goes on if it was active.
  currentUserStateTimeoutHandled = true;
  currentUserStateDeferredSource = "top-leaderboard";
  ShowCurrentUserPlaceholderRow("top-leaderboard", std::to_string(scoreValue), rank, true);
}

// Acts once per wait. No usable score gives a "?" row, a loading score gives a provisional row,
// and a finished state is applied as final; in the first two cases a late state is still accepted.
void CurrentPlayerPlaceDisplay::HandleStateTimeout() {
  if (!waitingForCurrentUserState || currentUserStateTimeoutHandled) return;
  const double elapsed = Now() - currentUserStateRequestedAt;
  if (elapsed < CURRENT_USER_STATE_WAIT_TIMEOUT_SECONDS) return;
  LeaderboardCurrentUserState state;
  LeaderboardScoreReporter* reporter = LeaderboardScoreReporter::InstanceIfSet();
  const bool found = reporter && reporter->TryGetCurrentUserState(leaderboardName, state);
  engine::Log::Info("CUR|TIMEOUT leaderboard=" + leaderboardName + " elapsed=" + Seconds(elapsed) +
                    "s stateFound=" + TF(found) +
                    " hasScore=" + TF(state.hasScore) + " isLoading=" + TF(state.isLoading));
  if (!found || !state.hasScore) {
    // Set before the placeholder is built because MayShowRow reads it when deciding whether the
    // row may appear now.
    currentUserStateTimeoutHandled = true;
    currentUserStateDeferredSource = "timeout";
    engine::Log::Info("CUR|TIMEOUT FALLBACK placeholder-row keepWaiting=true");
    ShowCurrentUserPlaceholderRow("timeout", "?", 0, true);
  } else if (state.isLoading) {
    ApplyProvisionalStateOnce(state);
    currentUserStateTimeoutHandled = true;
    currentUserStateDeferredSource = "timeout";
    engine::Log::Info("CUR|TIMEOUT keep provisional-row waitForFreshState=true");
  } else {
    ApplyCurrentUserState(state, "timeout", false);
  }
  // An open profile request completes the ticket itself, since by now the state wait is either
  // over or marked as timed out.
  if (!waitingForCurrentUserProfile) CompleteTicket();
}

void CurrentPlayerPlaceDisplay::HandleProfileTimeout() {
  if (!waitingForCurrentUserProfile) return;
  const double elapsed = Now() - currentUserProfileRequestedAt;
  if (elapsed < CURRENT_USER_PROFILE_WAIT_TIMEOUT_SECONDS) return;
  engine::Log::Info("CUR|PROFILE_TIMEOUT currentUserId=" + currentUserId + " elapsed=" + Seconds(elapsed) +
                    "s preparedScoreRow=" + TF(HasPreparedScoreRow()));
  CompleteCurrentUserProfileFallback("timeout");
}

// Runs at most once between resets of currentUserProfileLoadRequested, so a provisional state
// followed by the fresh one leads to a single request.
void CurrentPlayerPlaceDisplay::RequestCurrentUserProfileLoad() {
  if (currentUserProfileLoadRequested) return;
  currentUserProfileLoadRequested = true;
  waitingForCurrentUserProfile = true;
  currentUserProfileRequestedAt = Now();
  // With no id there is nothing to look up; ending the wait here lets the caller complete the
  // ticket.
  if (currentUserId.empty()) {
    waitingForCurrentUserProfile = false;
    if (currentUser && !currentUser->initialized) currentUser->InitializeUser();
    showUser = true;
    currentPlayerLoaded = true;
    return;
  }
  try {
    const GameData* data = GameData::InstanceIfSet();
    if (data && !data->leaderboardCurrentUserProfiles.empty()) {
      // A copy, because OnCurrentUserLoaded assigns to the very field this list comes from.
      const std::vector<platform::LeaderboardProfile> cached = data->leaderboardCurrentUserProfiles;
      for (const platform::LeaderboardProfile& profile : cached) {
        // A cached list that lacks this player's id falls through to the service request below.
        if (profile.id != currentUserId) continue;
        engine::Log::Info("CUR|PROFILE source=cached");
        engine::Log::Info("CurrentPlayerPlaceDisplay - using cached LoadUsers.OnCurrentUserLoaded");
        OnCurrentUserLoaded(&cached);
        return;
      }
      engine::Log::Info("CUR|PROFILE source=cached-miss currentUserId=" + currentUserId +
                        " cachedCount=" + std::to_string(cached.size()));
    }
    engine::Log::Info("CUR|PROFILE source=gameservices");
    engine::Log::Info("CurrentPlayerPlaceDisplay - calling real LoadUsers.OnCurrentUserLoaded");
    // The answer may come from any thread: it waits in the inbox for this component's frame.
    auto inbox = std::make_shared<ProfileInbox>();
    // This member is the lasting owner of the inbox, so resetting it cancels interest in the
    // answer.
    profileInbox_ = inbox;
    // The callback holds a weak reference: after a time-out, a cleared row or the end of this
    // component, lock() yields null and the late answer is dropped.
    platform::Leaderboards::Get().LoadProfiles(
        {currentUserId}, [weak = std::weak_ptr<ProfileInbox>(inbox)](const std::vector<platform::LeaderboardProfile>& users) {
          if (const std::shared_ptr<ProfileInbox> target = weak.lock()) {
            std::lock_guard<std::mutex> guard(target->lock);
            target->users = users;
            // Set for an empty list too, which OnCurrentUserLoaded then turns into the fallback.
            target->answered = true;
          }
        });
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("CurrentPlayerPlaceDisplay - profile request failed: ") + e.what());
    CompleteCurrentUserProfileFallback("exception");
  }
}

// Handles profiles from the cache and from the service alike. Only the entry matching
// currentUserId fills the row; an empty list or one without that id goes to the fallback.
void CurrentPlayerPlaceDisplay::OnCurrentUserLoaded(const std::vector<platform::LeaderboardProfile>* users) {
  waitingForCurrentUserProfile = false;
  GameData* data = GameData::InstanceIfSet();
  if (users && !users->empty()) {
    engine::Log::Info("CurrentPlayerPlaceDisplay - caching leaderboardCurrentUserProfiles");
    // Any non-empty list is cached, even if the player is not in it; the id check in
    // RequestCurrentUserProfileLoad copes with that on the next load.
    if (data) data->leaderboardCurrentUserProfiles = *users;
  } else {
    engine::Log::Info("CurrentPlayerPlaceDisplay - NOT caching leaderboardCurrentUserProfiles");
    CompleteCurrentUserProfileFallback("empty-users");
    return;
  }
  for (const platform::LeaderboardProfile& profile : *users) {
    if (profile.id != currentUserId) continue;
    if (currentUser) currentUser->InitializeUser(profile);
    currentPlayerLoaded = true;
    showUser = true;
    TryShowCurrentUserNow();
    CompleteTicketUnlessStateAwaited();
    return;
  }
  engine::Log::Warning("CUR|PROFILE_MISS currentUserId=" + currentUserId + " users=" + std::to_string(users->size()));
  CompleteCurrentUserProfileFallback("profile-miss");
}

// Ends the profile wait without a profile. A row that already has an id and score is shown as it
// is; otherwise the unknown-rank view appears.
void CurrentPlayerPlaceDisplay::CompleteCurrentUserProfileFallback(const std::string& reason) {
  waitingForCurrentUserProfile = false;
  // After this, an answer still on its way finds no inbox and cannot change the outcome.
  profileInbox_.reset();
  const bool prepared = HasPreparedScoreRow();
  engine::Log::Info("CUR|PROFILE_FALLBACK reason=" + reason + " preparedScoreRow=" + TF(prepared) +
                    " showPreparedRow=" + TF(prepared) + " currentUserId=" + currentUserId);
  if (prepared) {
    // A prepared row implies that currentUser is set, so no null check is needed here.
    if (!currentUser->initialized) currentUser->InitializeUser();
    showUser = true;
    TryShowCurrentUserNow();
  } else {
    ShowUnknownRank();
  }
  currentPlayerLoaded = true;
  CompleteTicketUnlessStateAwaited();
}

// A provisional row's profile is not the row's outcome: the fresh state (or its time-out) is.
void CurrentPlayerPlaceDisplay::CompleteTicketUnlessStateAwaited() {
  if (!waitingForCurrentUserState || currentUserStateTimeoutHandled) CompleteTicket();
}

void CurrentPlayerPlaceDisplay::ReloadBothLeaderboards() {
  engine::Log::Info("ReloadBothLeaderboards");
  // Done before the sign-in check, so the dialog also opens for a player who is offline or signed
  // out.
  if (UnknownRankShown() && showPlayerInLeaderboardsDialog) showPlayerInLeaderboardsDialog->SetActive(true);
  if (!lastOnlineState || !lastAuthenticatedState) return;
  // The player's row is reloaded when its data view is hidden; the best-players panel is
  // considered only when that is not the case.
  if (loadedData && !loadedData->activeSelf()) {
    Load();
  } else if (bestPlayersLeaderboard) {
    const LeaderboardUser* first = bestPlayersLeaderboard->rows[0];
    // The first row's data view stands for the whole panel: if it is hidden, the panel is loaded
    // again.
    if (first && first->loadedData && !first->loadedData->activeSelf()) bestPlayersLeaderboard->LoadBestPlayerLeaderboard();
  }
}

void CurrentPlayerPlaceDisplay::ShowLeaderboard() {
  engine::Log::Info("Show Leaderboard2");
  Services().ShowLeaderboardUI(BestPlayersLeaderboard::GetLeaderboardName());
}

bool CurrentPlayerPlaceDisplay::HasPreparedScoreRow() const {
  return currentUser && !currentUser->userId.empty() && currentUser->userId != "?" && !currentUser->scoreText.empty();
}

// The row waits for the panel above it, so that both appear together, unless it has its own
// score, timed out, or there is no panel to wait for.
bool CurrentPlayerPlaceDisplay::MayShowRow() const {
  // A panel that is inactive in the hierarchy counts as no panel, and on iOS the row never waits
  // for it.
  return HasPreparedScoreRow() || currentUserStateTimeoutHandled || !bestPlayersLeaderboard ||
         !bestPlayersLeaderboard->sceneObject().activeInHierarchy() || bestPlayersLeaderboard->leaderboardLoaded ||
         CustomPlatformUtils::IsIOS();
}

// showUser is a one-time request. It stays set while MayShowRow refuses, so the slow pass retries
// it, and is spent once the gate opens; callers therefore prepare the row before setting it.
void CurrentPlayerPlaceDisplay::TryShowCurrentUserNow() {
  if (!showUser || !MayShowRow()) return;
  if (currentUser && currentUser->initialized) ShowLoadedData();
  showUser = false;
}

// Returns to the unknown-rank view and cancels both waits, so time-outs and late answers from an
// earlier load have no effect on the next one.
void CurrentPlayerPlaceDisplay::ClearRow() {
  ShowUnknownRank();
  waitingForCurrentUserState = false;
  currentUserStateTimeoutHandled = false;
  currentUserLoadingStateApplied = false;
  currentUserStateRequestedAt = 0.0;
  currentUserStateDeferredSource.clear();
  currentUserProfileLoadRequested = false;
  waitingForCurrentUserProfile = false;
  currentUserProfileRequestedAt = 0.0;
  profileInbox_.reset();
  showUser = false;
  if (currentUser) {
    currentPlayerLoaded = false;
    bonusText.clear();
    currentUser->ClearUser();
  }
}

bool CurrentPlayerPlaceDisplay::UnknownRankShown() const { return unknownRank && unknownRank->activeSelf(); }

// This and the two methods below keep a single view visible among unknown rank, loading circle and
// loaded data. The row object is switched along with the data view.
void CurrentPlayerPlaceDisplay::ShowUnknownRank() {
  SetShown(loadingCircle, false);
  SetShown(loadedData, false);
  SetShown(unknownRank, true);
  if (currentUser) currentUser->sceneObject().SetActive(false);
}

// Leaves the row object alone; LoadLeaderboard has already hidden it through ClearRow.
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

// Without a user the result ends in "[]"; with one, the user's own text sits in a second pair of
// brackets followed by a line break.
std::string CurrentPlayerPlaceDisplay::ToString() const {
  return "LEADERBOARD: " + leaderboardName + " [" + (currentUser ? "[" + currentUser->ToString() + "]\n" : "") + "]";
}

}  // namespace game
