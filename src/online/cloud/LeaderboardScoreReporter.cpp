/*
 * Moves points from the local bonus to the leaderboard and keeps a score state per leaderboard. A
 * sync loads the remote score, merges it with the saved ones, adds the bonus and reports the total
 * optimistically; the total stays pending until a later load shows it. Service answers reach the
 * main thread through `DispatchFromService`, at once or by the queue that
 * `DrainMainThreadDispatchQueue` empties. `reportLock` guards the in-flight flags, the report
 * record and the states; it is not recursive, so service calls and events happen outside it. At
 * most one tracked report is in flight, and a sync asked for meanwhile is deferred.
 */
#include "online/cloud/LeaderboardScoreReporter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <exception>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "online/cloud/BestPlayersLeaderboard.h"
#include "online/services/CustomAnalyticsSender.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"

namespace game {

namespace {

using engine::Log;

constexpr std::int64_t kUnixEpochTicks = 621355968000000000LL;
constexpr std::int64_t kTicksPerSecond = 10000000LL;
constexpr const char* kTickName = "BackgroundSyncTick";

std::string S(std::int64_t v) { return std::to_string(v); }
std::string B(bool v) { return v ? "true" : "false"; }

// An empty id counts as blank too, since `all_of` is true for an empty range. The `unsigned char`
// parameter keeps `isspace` from getting a negative value.
bool IsBlank(const std::string& id) {
  return std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

// Each leaderboard has its own entry, base plus separator plus id; a blank id falls back to the
// bare base key.
std::string KeyFor(const char* base, const std::string& leaderboardId) {
  if (IsBlank(leaderboardId)) return base;
  return std::string(base) + LeaderboardScoreReporter::LEADERBOARD_CACHE_KEY_SEPARATOR + leaderboardId;
}

// Whole seconds, the fraction dropped: 25,000,000 ticks past the epoch give 2.
std::int64_t UtcUnixSeconds() { return (engine::Time::UtcNowTicks() - kUnixEpochTicks) / kTicksPerSecond; }
double Now() { return engine::Time::realtimeSinceStartupAsDouble(); }
bool SignedIn() { return platform::MobileServices::Get().IsSignedIn(); }
// One bonus for the whole game, not one per leaderboard: whichever report is sent first uses it
// up.
std::int64_t Bonus() { return GamePrefs::LoadLong(GamePrefKey::USER_SCORE_BONUS, 0); }
void SetBonus(std::int64_t value) { GamePrefs::SaveLong(GamePrefKey::USER_SCORE_BONUS, value); }

// The subscribers of the state event; owners remove theirs before their runtime ends.
struct StateEvent {
  std::mutex lock;
  std::vector<std::pair<const void*, std::function<void(const std::string&)>>> handlers;
};
// Shared by the whole process rather than by one reporter, so subscriptions survive when a
// reporter is destroyed and another is created.
StateEvent& StateUpdated() {
  static StateEvent event;
  return event;
}
void RaiseStateUpdated(const std::string& leaderboardId) {
  // Handlers run from a copy with the lock released, so a handler may subscribe or unsubscribe
  // without a deadlock. One removed during the round still gets this call if the copy already
  // holds it.
  std::vector<std::function<void(const std::string&)>> snapshot;
  {
    std::lock_guard<std::mutex> guard(StateUpdated().lock);
    for (auto& entry : StateUpdated().handlers) snapshot.push_back(entry.second);
  }
  for (auto& handler : snapshot) handler(leaderboardId);
}

}  // namespace

// A completion may come after the reporter is gone; it then does nothing. The lock is held while a
// worker-thread completion queues its work, so the reporter cannot go away in between; it is
// recursive because a completion inside a service call runs the next call at once.
struct ReporterLife {
  std::recursive_mutex lock;
  LeaderboardScoreReporter* self = nullptr;
};

LeaderboardScoreReporter::LeaderboardScoreReporter() : life_(std::make_shared<ReporterLife>()) {}
LeaderboardScoreReporter::~LeaderboardScoreReporter() = default;

void LeaderboardScoreReporter::SubscribeCurrentUserStateUpdated(const void* owner,
                                                                std::function<void(const std::string&)> handler) {
  std::lock_guard<std::mutex> guard(StateUpdated().lock);
  StateUpdated().handlers.emplace_back(owner, std::move(handler));
}

void LeaderboardScoreReporter::UnsubscribeCurrentUserStateUpdated(const void* owner) {
  std::lock_guard<std::mutex> guard(StateUpdated().lock);
  auto& handlers = StateUpdated().handlers;
  // Removes every handler the owner added, not just one; an unknown owner changes nothing.
  handlers.erase(std::remove_if(handlers.begin(), handlers.end(), [owner](const auto& e) { return e.first == owner; }),
                 handlers.end());
}

// ---- Preference entries ----

std::string LeaderboardScoreReporter::GetCachedUserScoreKey(const std::string& id) {
  return KeyFor(GamePrefKey::LAST_CACHED_USER_SCORE, id);
}
std::string LeaderboardScoreReporter::GetConfirmedUserScoreKey(const std::string& id) {
  return KeyFor("LAST_CONFIRMED_USER_SCORE", id);
}
std::string LeaderboardScoreReporter::GetPendingSubmittedScoreKey(const std::string& id) {
  return KeyFor("PENDING_SUBMITTED_SCORE", id);
}
std::string LeaderboardScoreReporter::GetPendingSubmittedBonusKey(const std::string& id) {
  return KeyFor("PENDING_SUBMITTED_BONUS", id);
}
std::string LeaderboardScoreReporter::GetPendingSubmittedAtKey(const std::string& id) {
  return KeyFor("PENDING_SUBMITTED_AT", id);
}
std::int64_t LeaderboardScoreReporter::LoadCachedUserScore(const std::string& id, std::int64_t defaultValue) {
  return GamePrefs::LoadLong(GetCachedUserScoreKey(id), defaultValue);
}
void LeaderboardScoreReporter::SaveCachedUserScore(const std::string& id, std::int64_t value) {
  GamePrefs::SaveLong(GetCachedUserScoreKey(id), value);
}
std::int64_t LeaderboardScoreReporter::LoadConfirmedUserScore(const std::string& id, std::int64_t defaultValue) {
  return GamePrefs::LoadLong(GetConfirmedUserScoreKey(id), defaultValue);
}
void LeaderboardScoreReporter::SaveConfirmedUserScore(const std::string& id, std::int64_t value) {
  GamePrefs::SaveLong(GetConfirmedUserScoreKey(id), value);
}
// -1 means that nothing is pending; 0 would be a pending score, so callers test for `>= 0`.
std::int64_t LeaderboardScoreReporter::LoadPendingSubmittedScore(const std::string& id) {
  return GamePrefs::LoadLong(GetPendingSubmittedScoreKey(id), -1);
}
std::int64_t LeaderboardScoreReporter::LoadPendingSubmittedBonus(const std::string& id) {
  return GamePrefs::LoadLong(GetPendingSubmittedBonusKey(id), 0);
}
std::int64_t LeaderboardScoreReporter::LoadPendingSubmittedAt(const std::string& id) {
  return GamePrefs::LoadLong(GetPendingSubmittedAtKey(id), 0);
}

// ---- Life cycle and tick ----

void LeaderboardScoreReporter::InitializeSingleton() {
  // Must run on the main thread: whichever thread is stored here is the one on which dispatched
  // actions run at once.
  mainThreadId = std::this_thread::get_id();
  {
    std::lock_guard<std::recursive_mutex> guard(life_->lock);
    life_->self = this;
  }
  // Drops a tick left from an earlier initialization, so that two chains never run side by side.
  CancelInvoke(kTickName);
  ScheduleTick();
}

void LeaderboardScoreReporter::ScheduleTick() {
  Invoke(kTickName, BACKGROUND_SYNC_RETRY_INTERVAL_SECONDS, [this] {
    // The next tick is scheduled before the work, so an exception in the sync does not end the
    // chain.
    ScheduleTick();
    BackgroundSyncTick();
  });
}

void LeaderboardScoreReporter::OnDestroy() {
  CancelInvoke(kTickName);
  {
    std::lock_guard<std::recursive_mutex> guard(life_->lock);
    // Taking the lock waits for a completion that is just queueing its work; later ones find null
    // and are dropped.
    life_->self = nullptr;
  }
  Singleton::OnDestroy();
}

void LeaderboardScoreReporter::BackgroundSyncTick() {
  if (!SignedIn()) return;
  // Comes before the bonus is read: releasing a stale report puts its bonus back, and the check
  // below then sees it.
  ReleaseStaleReport();
  const std::string id = BestPlayersLeaderboard::GetLeaderboardName();
  // A bonus is synced on every tick, while a pending score without a bonus waits for its retry
  // interval.
  if (Bonus() > 0 || (LoadPendingSubmittedScore(id) >= 0 && ShouldRetryPendingSubmittedNow(id))) TrySyncState(id);
}

bool LeaderboardScoreReporter::ShouldRetryPendingSubmittedNow(const std::string& id) {
  if (LoadPendingSubmittedScore(id) < 0) return false;
  const std::int64_t at = LoadPendingSubmittedAt(id);
  // No submission time is stored, so there is nothing to wait for.
  if (at < 1) return true;
  // With whole seconds, more than N - 1 means at least N: for an interval of 30, 29 seconds are
  // too few and 30 are enough. If the clock was set back, the difference is negative and the retry
  // waits.
  return UtcUnixSeconds() - at > PENDING_SUBMITTED_RETRY_INTERVAL_SECONDS - 1;
}

// ---- Sync ----

void LeaderboardScoreReporter::TrySyncState(const std::string& id) {
  if (id.empty()) {
    Log::Info("LSR|SYNC SKIP: empty leaderboardId");
    return;
  }
  if (!SignedIn()) {
    Log::Info("LSR|SYNC SKIP: loggedIn=false");
    return;
  }
  ReleaseStaleReport();
  const std::int64_t bonus = Bonus();
  const std::int64_t pendingSubmitted = LoadPendingSubmittedScore(id);
  // Nothing to send and nothing awaiting confirmation, so no load is made.
  if (bonus <= 0 && pendingSubmitted < 0) return;
  const std::int64_t cached = LoadCachedUserScore(id, -1);
  const std::int64_t confirmed = LoadConfirmedUserScore(id, -1);

  int timeoutCount = 0;
  std::string deferLog;
  bool staleReset = false;
  bool start = false;
  {
    std::lock_guard<std::mutex> guard(reportLock);
    const double now = Now();
    // A load whose answer never came would block syncing for good, so its flag is dropped after
    // the time-out. The count per leaderboard grows with each such time-out and later opens the
    // way to the fallback report.
    if (syncInFlight && now - syncInFlightStartedAt > SYNC_TIMEOUT_SECONDS) {
      staleReset = true;
      syncInFlight = false;
      syncInFlightStartedAt = 0.0;
      timeoutCount = ++syncTimeoutCounters[id];
    }
    if (!reportInFlight && !syncInFlight) {
      // Passing `true` for a displayable score holds here, since the early return above leaves
      // only a positive bonus or a pending score.
      PrepareCurrentUserStateForLoadLocked(id, cached, confirmed, pendingSubmitted, true);
      syncInFlight = true;
      syncInFlightStartedAt = now;
      start = true;
    } else {
      // Only the log line is throttled; the retry request below is stored every time.
      if (now - lastDeferLogTime > DEFER_LOG_THROTTLE_SECONDS) {
        lastDeferLogTime = now;
        char age[32];
        std::snprintf(age, sizeof age, "%.1f", syncInFlight ? now - syncInFlightStartedAt : 0.0);
        deferLog = "LSR|DEFER reportInFlight=" + B(reportInFlight) + " syncInFlight=" + B(syncInFlight) +
                    " syncAge=" + age + "s";
      }
      // A single slot: a later request for another leaderboard replaces the earlier one.
      // `TryRunDeferredSync` picks it up once neither a report nor a sync is in flight.
      syncRetryRequested = true;
      syncRetryLeaderboardId = id;
    }
  }
  if (staleReset) Log::Warning("LSR|SYNC timeout detected. Resetting stale sync lock.");
  if (!start) {
    if (!deferLog.empty()) Log::Info(deferLog);
    return;
  }
  Log::Info("LSR|SYNC_START leaderboard=" + id + " bonus=" + S(bonus) + " pendingSubmitted=" + S(pendingSubmitted) +
            " cachedRemote=" + S(cached) + " confirmedRemote=" + S(confirmed));
  // The first time-out just loads again; from the second in a row the report is tried without a
  // load. When the fallback declines, the sync flag is still set and the normal load follows.
  if (timeoutCount > 1 && TryRunFallbackReport(id, bonus, pendingSubmitted, timeoutCount)) return;
  // The lambda may hold a plain `this`: a service answer gets here only through
  // `DispatchFromService`, which drops it once the reporter is gone.
  LoadCurrentUserScore(id, [this, id](const std::string& loadedId, const std::optional<LoadedScore>& score) {
    OnSyncLoaded(id, loadedId, score);
  });
}

void LeaderboardScoreReporter::OnSyncLoaded(const std::string& id, const std::string& loadedIdIn,
                                            const std::optional<LoadedScore>& score) {
  // Used for the log alone; the score is booked under the requested id.
  const std::string loadedId = IsBlank(loadedIdIn) ? id : loadedIdIn;
  Log::Info("LSR|CALLBACK reqId=" + id + " loadedId=" + loadedId + " score=" + S(score ? score->value : -1));
  // Has to run before the baseline is built, because it updates the saved scores that the baseline
  // reads. The sync flag is still set while subscribers are told, so a sync they ask for is
  // deferred instead of nested.
  HandleCurrentUserScoreLoaded(id, score, "LoadLocalUserScore");
  // A failure is kept and rethrown only after the sync flag is released; otherwise one exception
  // would hold back syncing until the time-out.
  std::exception_ptr failure;
  try {
    const std::int64_t raw = score ? score->value : 0;
    // With remote 1200, cached 1500 and bonus 300, the baseline is 1500 and 1800 is reported. A
    // missing score counts as 0, so the saved values decide.
    const std::int64_t baseline = BuildScoreBaseline(id, raw);
    const std::int64_t bonus = Bonus();
    const std::int64_t pendingSubmitted = LoadPendingSubmittedScore(id);
    Log::Info("LSR|SYNC baseline=" + S(baseline) + " rawRemote=" + S(raw) + " cachedRemote=" +
              S(LoadCachedUserScore(id, -1)) + " confirmedRemote=" + S(LoadConfirmedUserScore(id, -1)) +
              " pendingSubmitted=" + S(pendingSubmitted) + " pendingBonus=" + S(LoadPendingSubmittedBonus(id)) +
              " finalScore=" + S(baseline + bonus));
    if (bonus > 0 && baseline + bonus > baseline) {
      ReportScoreOptimistic(baseline + bonus, id, bonus);
    } else if (pendingSubmitted >= 0 && raw < pendingSubmitted && ShouldRetryPendingSubmittedNow(id)) {
      RetryPendingSubmittedScore(pendingSubmitted, id, "sync");
    }
  } catch (...) {
    failure = std::current_exception();
  }
  {
    std::lock_guard<std::mutex> guard(reportLock);
    syncInFlight = false;
    syncInFlightStartedAt = 0.0;
    syncTimeoutCounters.erase(id);
  }
  // If a report went out above, it defers this until its result. If the service answered that
  // report at once, its own attempt found the sync flag still set, and this call makes up for it.
  TryRunDeferredSync();
  if (failure) std::rethrow_exception(failure);
}

bool LeaderboardScoreReporter::TryRunFallbackReport(const std::string& id, std::int64_t bonus,
                                                    std::int64_t pendingSubmitted, int timeoutCount) {
  // Returns true when the sync is finished here and no load should follow, false when the caller
  // must still load.
  if (timeoutCount <= 1 || (bonus <= 0 && pendingSubmitted < 0)) return false;
  Log::Info("LSR|FALLBACK_READY leaderboard=" + id + " timeoutCount=" + S(timeoutCount) + " bonus=" + S(bonus) +
            " pendingSubmitted=" + S(pendingSubmitted));
  std::int64_t source = 0;
  std::string sourceName = "missing";
  std::int64_t cached = LoadCachedUserScore(id, -1);
  // `BuildScoreBaseline` takes the observed and cached scores into account by itself. This choice
  // therefore decides only the logged name and whether a starting score is known at all.
  if (TryGetObservedRemoteScore(id, source)) {
    sourceName = "observed";
  } else if (cached >= 0) {
    source = cached;
    sourceName = "cached";
  } else if (bonus > 0) {
    // Reporting the bonus alone as a total could fall below the real score, so without a known
    // score the fallback leaves the job to the load.
    Log::Info("LSR|FALLBACK_SKIP noBaseline leaderboard=" + id + " timeoutCount=" + S(timeoutCount));
    return false;
  }
  const std::int64_t baseline = BuildScoreBaseline(id, source);
  const std::int64_t b = Bonus();
  {
    std::lock_guard<std::mutex> guard(reportLock);
    // Released before the report goes out, so that its result can start a deferred sync.
    syncInFlight = false;
    syncInFlightStartedAt = 0.0;
  }
  // With no bonus left, only the pending score can be sent, and only if its interval has passed;
  // the sync counts as finished either way.
  if (b < 1) {
    if (pendingSubmitted >= 0 && ShouldRetryPendingSubmittedNow(id))
      RetryPendingSubmittedScore(pendingSubmitted, id, "fallback");
    return true;
  }
  if (baseline + b > baseline) {
    Log::Info("LSR|FALLBACK_REPORT baseline=" + S(baseline) + " bonus=" + S(b) + " final=" + S(baseline + b) +
              " baselineSource=" + sourceName);
    ReportScoreOptimistic(baseline + b, id, b);
  }
  return true;
}

// ---- Own score ----

void LeaderboardScoreReporter::HandleCurrentUserScoreLoaded(const std::string& id,
                                                            const std::optional<LoadedScore>& score,
                                                            const std::string& sourceTag) {
  if (IsBlank(id)) return;
  // -1 stands for "never saved" in all three values, which keeps a real score of 0 distinct.
  std::int64_t cached = LoadCachedUserScore(id, -1);
  std::int64_t confirmed = LoadConfirmedUserScore(id, -1);
  std::int64_t pendingSubmitted = LoadPendingSubmittedScore(id);
  const std::int64_t bonus = Bonus();
  std::int64_t rawRemote = 0;
  if (score) {
    const std::int64_t v = score->value;
    RecordObservedRemoteScore(id, v, sourceTag);
    // The confirmed and cached scores only rise here, so a remote answer that lags behind does not
    // lower them.
    if (confirmed < v) SaveConfirmedUserScore(id, confirmed = v);
    if (cached < 0 || cached < v) SaveCachedUserScore(id, cached = v);
    if (pendingSubmitted >= 0) {
      // With 1800 pending, a remote 1500 leaves it pending, while 1800 or more confirms and clears
      // it.
      if (v < pendingSubmitted) {
        Log::Info("LSR|PENDING_STALE leaderboard=" + id + " remote=" + S(v) + " pendingSubmitted=" +
                  S(pendingSubmitted));
      } else {
        ClearPendingSubmittedState(id, "remote-confirmed");
        pendingSubmitted = -1;
      }
    }
    // The remote side has 0 although a higher score is saved locally and nothing is under way. The
    // saved score becomes pending, so the retry path will send it: cached 900 and confirmed -1
    // give a pending 900 without a bonus.
    if (bonus <= 0 && pendingSubmitted < 0 && v == 0 && std::max(cached, confirmed) > 0) {
      const std::int64_t promoted = std::max(cached, confirmed);
      SavePendingSubmittedState(id, promoted, 0);
      Log::Info("LSR|LEGACY_MIGRATE leaderboard=" + id + " remote=" + S(v) + " promotedPending=" + S(promoted) +
                " source=" + sourceTag);
    }
    rawRemote = std::max(v, confirmed);
  } else {
    rawRemote = std::max({cached, confirmed, std::int64_t{0}});
  }
  // Read again because the steps above may have cleared or created the pending score.
  pendingSubmitted = LoadPendingSubmittedScore(id);
  // Any saved value or a bonus is enough for a score to show, and a loaded 0 counts as one.
  const bool hasScore = score || cached >= 0 || pendingSubmitted >= 0 || confirmed >= 0 || bonus > 0;
  const int rank = score ? score->rank : 0;
  {
    std::lock_guard<std::mutex> guard(reportLock);
    // Replaces the whole entry, which also ends the loading state set by
    // `PrepareCurrentUserStateForLoadLocked`. After a failed load the rank is 0.
    currentUserStates[id] = CurrentUserStateInternal{rawRemote, rank, hasScore, false};
  }
  Log::Info("LSR|STATE source=" + sourceTag + " leaderboard=" + id + " rawRemote=" + S(rawRemote) + " cachedRemote=" +
            S(cached) + " confirmedRemote=" + S(confirmed) + " pendingSubmitted=" + S(pendingSubmitted) +
            " hasScore=" + B(hasScore) + " rank=" + S(rank) +
            " displayScore=" + S(hasScore ? BuildDisplayScore(id, rawRemote) : 0));
  // Raised with `reportLock` free, since a subscriber that reads the state through
  // `TryGetCurrentUserState` takes that lock.
  RaiseStateUpdated(id);
}

// The caller holds `reportLock` and has read the preferences beforehand. The state is only raised,
// never lowered, so the display does not drop during a load: a raw score of 1500 with 1800 pending
// becomes 1800, and the last known rank stays.
void LeaderboardScoreReporter::PrepareCurrentUserStateForLoadLocked(const std::string& id, std::int64_t cached,
                                                                    std::int64_t confirmed,
                                                                    std::int64_t pendingSubmitted,
                                                                    bool hasDisplayScore) {
  CurrentUserStateInternal& state = currentUserStates[id];
  std::int64_t candidate = std::max({cached, confirmed, std::int64_t{0}});
  // Looked up directly, because `TryGetObservedRemoteScore` would lock `reportLock` a second time.
  if (auto it = observedRemoteScores.find(id); it != observedRemoteScores.end())
    candidate = std::max(candidate, it->second);
  if (pendingSubmitted >= 0) candidate = std::max(candidate, pendingSubmitted);
  if (state.rawRemoteScore < candidate) state.rawRemoteScore = candidate;
  if (hasDisplayScore) state.hasScore = true;
  state.isLoading = true;
}

void LeaderboardScoreReporter::RequestCurrentUserRefresh(const std::string& id, bool forceRefresh) {
  if (IsBlank(id)) return;
  const std::int64_t cached = LoadCachedUserScore(id, -1);
  const std::int64_t bonus = Bonus();
  const std::int64_t confirmed = LoadConfirmedUserScore(id, -1);
  const std::int64_t pendingSubmitted = LoadPendingSubmittedScore(id);
  std::string skip;
  {
    std::lock_guard<std::mutex> guard(reportLock);
    // Creates an empty entry for an unknown leaderboard; having no score, it leads to a load even
    // without `forceRefresh`.
    CurrentUserStateInternal& state = currentUserStates[id];
    // Even a forced refresh does not start a second load; the running one will raise the event.
    if (state.isLoading) {
      skip = "loading";
    } else if (forceRefresh || !state.hasScore) {
      PrepareCurrentUserStateForLoadLocked(id, cached, confirmed, pendingSubmitted,
                                           bonus > 0 || pendingSubmitted >= 0 || cached >= 0 || confirmed >= 0);
    } else {
      skip = "hasState";
    }
  }
  if (!skip.empty()) {
    Log::Info("LSR|CUR_REQUEST skip=" + skip + " leaderboard=" + id + " force=" + B(forceRefresh));
    return;
  }
  Log::Info("LSR|CUR_REQUEST leaderboard=" + id + " force=" + B(forceRefresh) + " cachedRemote=" + S(cached) +
            " confirmedRemote=" + S(confirmed) + " pendingSubmitted=" + S(pendingSubmitted) + " bonus=" + S(bonus));
  LoadCurrentUserScore(id, [this, id](const std::string& loadedId, const std::optional<LoadedScore>& score) {
    // A differing id is only logged; the score is still booked under the requested one.
    if (!IsBlank(loadedId) && loadedId != id)
      Log::Warning("LSR|CUR_LOAD mismatch reqId=" + id + " loadedId=" + loadedId);
    HandleCurrentUserScoreLoaded(id, score, "CurrentUserRefresh");
  });
}

bool LeaderboardScoreReporter::TryGetCurrentUserState(const std::string& id, LeaderboardCurrentUserState& state) {
  state = {};
  if (IsBlank(id)) return false;
  CurrentUserStateInternal internal;
  {
    std::lock_guard<std::mutex> guard(reportLock);
    auto it = currentUserStates.find(id);
    if (it == currentUserStates.end()) return false;
    // Copied so that the lock is free again before `BuildDisplayScore`, which takes it itself.
    internal = it->second;
  }
  state.displayScore = BuildDisplayScore(id, internal.rawRemoteScore);
  state.rank = internal.rank;
  state.hasScore = internal.hasScore;
  state.isLoading = internal.isLoading;
  return true;
}

// The highest known score wins, whichever source lags: remote 1200, cached 1500, pending 1800 and
// nothing else give 1800. Missing entries of -1 lose to the 0 at the end, so the result is never
// negative.
std::int64_t LeaderboardScoreReporter::BuildScoreBaseline(const std::string& id, std::int64_t rawRemoteScore) {
  std::int64_t observed = 0;
  TryGetObservedRemoteScore(id, observed);
  return std::max({rawRemoteScore, LoadCachedUserScore(id, -1), LoadConfirmedUserScore(id, -1),
                   LoadPendingSubmittedScore(id), observed, std::int64_t{0}});
}

std::int64_t LeaderboardScoreReporter::BuildDisplayScore(const std::string& id, std::int64_t rawRemoteScore) {
  // The shown total stays the same when a report goes out: 1500 plus bonus 300 is 1800, and
  // afterwards the pending 1800 plus bonus 0 is 1800 again.
  return BuildScoreBaseline(id, rawRemoteScore) + Bonus();
}

void LeaderboardScoreReporter::LoadCurrentUserScore(const std::string& id, LoadCompletion completion) {
  if (!SignedIn()) {
    Log::Info("LSR|CUR_LOAD path=gameservices leaderboard=" + id + " loggedIn=false");
    // The completion runs even when signed out, with no score, because the callers rely on it to
    // end their loading state. It may run before this method returns, so `reportLock` must not be
    // held by the caller.
    DispatchToMainThread("LoadCurrentUserScore/gameservicesNotLoggedIn",
                         [completion, id] { completion(id, std::nullopt); });
    return;
  }
  Log::Info("LSR|CUR_LOAD path=gameservices leaderboard=" + id);
  platform::Leaderboards::Get().LoadOwnScore(
      id, [life = life_, id, completion](const std::string& loadedId,
                                         const std::optional<platform::LeaderboardScore>& s) {
        // Stays empty when the service has no score, which callers treat differently from a score
        // of 0.
        std::optional<LoadedScore> score;
        if (s) score = LoadedScore{s->value, s->rank};
        Log::Info("LSR|CUR_LOAD_CALLBACK source=gameservices reqId=" + id + " loadedId=" + loadedId +
                  " score=" + S(score ? score->value : -1));
        DispatchFromService(life, "LoadCurrentUserScore/gameservices",
                            [completion, loadedId, score](LeaderboardScoreReporter&) { completion(loadedId, score); });
      });
}

// ---- Reports ----

void LeaderboardScoreReporter::ReportScoreRaw(std::int64_t score, const std::string& id, Callback callback) {
  // The callback is not called in this case.
  if (id.empty()) return;
  Log::Info("LSR|RAW_REPORT score=" + S(score) + " leaderboard=" + id);
  // Neither the report record nor the preferences are touched: a raw report has no rollback and
  // does not block a tracked one.
  platform::Leaderboards::Get().ReportScore(score, id, [life = life_, score, id, callback](bool success) {
    DispatchFromService(life, "ReportScoreRaw", [success, score, id, callback](LeaderboardScoreReporter& self) {
      Log::Info("LSR|RAW_RESULT success=" + B(success) + " score=" + S(score) + " leaderboard=" + id);
      if (callback) callback(success);
      self.TryRunDeferredSync();
    });
  });
}

void LeaderboardScoreReporter::ReportScoreOptimistic(std::int64_t finalScore, const std::string& id,
                                                     std::int64_t bonusApplied) {
  // A total below 1 is not reported.
  if (finalScore < 1 || id.empty()) return;
  const std::int64_t prevCached = LoadCachedUserScore(id, 0);
  const std::int64_t prevBonus = Bonus();
  Log::Info("LSR|1 REPORT_OPTIMISTIC: finalScore=" + S(finalScore) + " bonusApplied=" + S(bonusApplied) +
            " prevCachedScore=" + S(prevCached) + " prevBonus=" + S(prevBonus));
  std::uint64_t reportId = 0;
  std::string skipLog;
  {
    std::lock_guard<std::mutex> guard(reportLock);
    if (reportInFlight) {
      // The very same report is already out, so the repeat is dropped without a log line. A
      // different one is skipped too, but its bonus remains saved and a later sync sends it.
      if (pending.reportedScore == finalScore && pending.leaderboardId == id) return;
      skipLog = "LSR|REPORT_SKIP inFlight=true finalScore=" + S(finalScore) + " leaderboard=" + id +
                " pendingScore=" + S(pending.reportedScore) + " pendingLeaderboard=" + pending.leaderboardId;
    } else {
      // Ids have to start above 0, since `RetryPendingSubmittedScore` reads 0 as "not started".
      reportId = nextReportId++;
      // The record is complete before anything is saved or sent. It holds the cached score from
      // before the report and the applied bonus, which is what a rollback needs.
      pending = InFlightReport{reportId, id, finalScore, bonusApplied, true, prevCached, prevBonus, Now()};
      reportInFlight = true;
    }
  }
  if (!skipLog.empty()) {
    Log::Info(skipLog);
    return;
  }
  // Saved before sending because the service may answer within the call, and a rollback must come
  // after these writes. Cached 1500 with bonus 300 becomes cached 1800, pending 1800 and bonus 0.
  SaveCachedUserScore(id, finalScore);
  SavePendingSubmittedState(id, finalScore, bonusApplied);
  // Only the applied part leaves the bonus: points earned while the report is out stay in it.
  if (bonusApplied > 0) SetBonus(Bonus() - bonusApplied);
  Log::Info("LSR|2 OPTIMISTIC_APPLIED: cachedScoreNow=" + S(LoadCachedUserScore(id, 0)) + " bonusNow=" + S(Bonus()));
  SendTrackedReport(finalScore, id, reportId, "OnScoreReportedInternal");
}

void LeaderboardScoreReporter::SendTrackedReport(std::int64_t score, const std::string& id, std::uint64_t reportId,
                                                 const char* sourceTag) {
  // Only the report id travels with the call; the record stays in `pending`, where a late answer
  // no longer matches it. `sourceTag` is kept as a pointer, so it must be a string literal or live
  // as long.
  platform::Leaderboards::Get().ReportScore(score, id, [life = life_, reportId, sourceTag](bool success) {
    DispatchFromService(life, sourceTag,
                        [reportId, success](LeaderboardScoreReporter& self) { self.OnScoreReported(reportId, success); });
  });
}

void LeaderboardScoreReporter::DispatchFromService(const std::shared_ptr<ReporterLife>& life,
                                                   const std::string& sourceTag,
                                                   std::function<void(LeaderboardScoreReporter&)> action) {
  std::lock_guard<std::recursive_mutex> guard(life->lock);
  // Once the reporter is gone the action is dropped without being run.
  if (!life->self) return;
  LeaderboardScoreReporter* self = life->self;
  // On the main thread the action runs right here, with the life lock held; from another thread it
  // is only queued.
  self->DispatchToMainThread(sourceTag, [self, action] { action(*self); });
}

std::optional<LeaderboardScoreReporter::InFlightReport> LeaderboardScoreReporter::TakeReport(std::uint64_t reportId) {
  std::lock_guard<std::mutex> guard(reportLock);
  // Matching the id and emptying the record in one locked step means that a result is applied at
  // most once. An answer to a released report finds no record or a newer id and gets nothing.
  if (!reportInFlight || pending.reportId != reportId) return std::nullopt;
  InFlightReport record = pending;
  pending = InFlightReport{};
  reportInFlight = false;
  return record;
}

void LeaderboardScoreReporter::OnScoreReported(std::uint64_t reportId, bool success) {
  const std::optional<InFlightReport> record = TakeReport(reportId);
  if (!record) {
    Log::Warning("LSR|LATE_RESULT ignored success=" + B(success) + " report=" + S(static_cast<std::int64_t>(reportId)));
    return;
  }
  ApplyReportResult(*record, success);
  // Comes after the result is applied, so the deferred sync starts from the settled bonus and
  // cached score.
  TryRunDeferredSync();
}

// Call without `reportLock`, which the success branch takes itself. The record must have been
// removed from `pending` already.
void LeaderboardScoreReporter::ApplyReportResult(const InFlightReport& record, bool success) {
  const std::string& id = record.leaderboardId;
  // A retried pending score took nothing from the bonus, so there is nothing to undo. It stays
  // pending after success or failure until a load shows it.
  if (!record.hasRollback) {
    Log::Info("LSR|PENDING_RESULT success=" + B(success) + " leaderboard=" + id +
              " reportedScore=" + S(record.reportedScore));
    return;
  }
  if (success) {
    // Success means accepted, not yet seen: the score stays pending with a fresh time until a load
    // returns it.
    SavePendingSubmittedState(id, record.reportedScore, record.bonusToRestore);
    CustomAnalyticsSender::SendPostScore(record.reportedScore);
    {
      std::lock_guard<std::mutex> guard(reportLock);
      syncTimeoutCounters.erase(id);
    }
    Log::Info("LSR|3 REPORT_RESULT: success=true reportedScore=" + S(record.reportedScore) +
              " bonusCleared=true awaitingConfirmation=true");
    return;
  }
  // Undoes the optimistic step: cached 1800 goes back to 1500. If 50 points were earned meanwhile,
  // the bonus becomes 50 + 300 = 350.
  ClearPendingSubmittedState(id, "report-failed");
  SaveCachedUserScore(id, record.prevCachedUserScore);
  // The applied part goes back on top of whatever was earned while the report was out.
  if (record.bonusToRestore > 0) SetBonus(Bonus() + record.bonusToRestore);
  Log::Info("LSR|3 REPORT_RESULT: success=false rollback=true restoredCachedScore=" + S(record.prevCachedUserScore) +
            " restoredBonus=" + S(Bonus()));
  Log::Warning("LeaderboardScoreReporter: Remote user score update failed.");
}

// Treats a report without an answer as failed, so its bonus can be sent again. The record is taken
// out under the lock and the rollback is applied after it; an answer that still arrives is ignored
// by `OnScoreReported`.
void LeaderboardScoreReporter::ReleaseStaleReport() {
  std::optional<InFlightReport> record;
  {
    std::lock_guard<std::mutex> guard(reportLock);
    if (!reportInFlight || Now() - pending.startedAt <= SYNC_TIMEOUT_SECONDS) return;
    record = pending;
    pending = InFlightReport{};
    reportInFlight = false;
  }
  Log::Warning("LSR|REPORT timeout: releasing report=" + S(static_cast<std::int64_t>(record->reportId)) +
               " score=" + S(record->reportedScore) + " leaderboard=" + record->leaderboardId);
  ApplyReportResult(*record, false);
}

void LeaderboardScoreReporter::RetryPendingSubmittedScore(std::int64_t score, const std::string& id,
                                                          const std::string& sourceTag) {
  if (score <= 0 || IsBlank(id)) return;
  std::uint64_t reportId = 0;
  {
    std::lock_guard<std::mutex> guard(reportLock);
    if (!reportInFlight) {
      reportId = nextReportId++;
      // No bonus and no rollback: the score was already taken into the cached value when it was
      // first reported or promoted.
      pending = InFlightReport{reportId, id, score, 0, false, 0, 0, Now()};
      reportInFlight = true;
    }
  }
  if (reportId == 0) {
    Log::Info("LSR|PENDING_RETRY_SKIP source=" + sourceTag + " leaderboard=" + id + " score=" + S(score) +
              " reportInFlight=true");
    return;
  }
  // Restarts the retry interval. A bonus of 0 with an unchanged score keeps the stored bonus.
  SavePendingSubmittedState(id, score, 0);
  Log::Info("LSR|PENDING_RETRY source=" + sourceTag + " leaderboard=" + id + " score=" + S(score));
  SendTrackedReport(score, id, reportId, "OnPendingSubmittedScoreReportedInternal");
}

// ---- Bookkeeping ----

void LeaderboardScoreReporter::RecordObservedRemoteScore(const std::string& id, std::int64_t score,
                                                         const std::string& sourceTag) {
  bool stored = false;
  {
    std::lock_guard<std::mutex> guard(reportLock);
    auto it = observedRemoteScores.find(id);
    // Keeps the highest remote score seen by this reporter; it is held in memory and not saved.
    if (it == observedRemoteScores.end() || it->second < score) {
      observedRemoteScores[id] = score;
      stored = true;
    }
  }
  if (stored) Log::Info("LSR|OBSERVED source=" + sourceTag + " leaderboard=" + id + " remote=" + S(score));
}

bool LeaderboardScoreReporter::TryGetObservedRemoteScore(const std::string& id, std::int64_t& score) {
  score = 0;
  if (IsBlank(id)) return false;
  std::lock_guard<std::mutex> guard(reportLock);
  auto it = observedRemoteScores.find(id);
  if (it == observedRemoteScores.end()) return false;
  // False with a score of 0 means nothing was observed, whereas an observed 0 returns true.
  score = it->second;
  return true;
}

void LeaderboardScoreReporter::TryRunDeferredSync() {
  std::string id;
  {
    std::lock_guard<std::mutex> guard(reportLock);
    // The request stays stored while a report or a sync is in flight; the end of either calls this
    // again.
    if (reportInFlight || syncInFlight || !syncRetryRequested || syncRetryLeaderboardId.empty()) return;
    // The request is taken out before the sync starts, so it runs once, and `TrySyncState` may
    // store a new one. That call needs the lock to be free.
    id.swap(syncRetryLeaderboardId);
    syncRetryRequested = false;
  }
  TrySyncState(id);
}

void LeaderboardScoreReporter::ClearPendingSubmittedState(const std::string& id, const std::string& reason) {
  if (IsBlank(id)) return;
  const std::int64_t score = LoadPendingSubmittedScore(id);
  const std::int64_t bonus = LoadPendingSubmittedBonus(id);
  // Already clear, so neither a write nor a log line is needed.
  if (score < 0 && bonus < 1) return;
  GamePrefs::SaveLong(GetPendingSubmittedScoreKey(id), -1);
  GamePrefs::SaveLong(GetPendingSubmittedBonusKey(id), 0);
  GamePrefs::SaveLong(GetPendingSubmittedAtKey(id), 0);
  Log::Info("LSR|PENDING_CLEAR leaderboard=" + id + " score=" + S(score) + " bonus=" + S(bonus) + " reason=" + reason);
}

void LeaderboardScoreReporter::SavePendingSubmittedState(const std::string& id, std::int64_t score,
                                                         std::int64_t bonus) {
  if (score < 0 || IsBlank(id)) return;
  const std::int64_t oldScore = LoadPendingSubmittedScore(id);
  const std::int64_t oldBonus = LoadPendingSubmittedBonus(id);
  GamePrefs::SaveLong(GetPendingSubmittedScoreKey(id), score);
  // A given bonus replaces the stored one. Without one, the old bonus is kept only for the same
  // score: 1800 with 300 stays at 300 when 1800 is saved again, but saving 2000 without a bonus
  // sets it to 0.
  const std::int64_t kept = bonus >= 1 ? bonus : (score == oldScore ? oldBonus : 0);
  GamePrefs::SaveLong(GetPendingSubmittedBonusKey(id), kept);
  // Every save restarts the interval checked by `ShouldRetryPendingSubmittedNow`.
  GamePrefs::SaveLong(GetPendingSubmittedAtKey(id), UtcUnixSeconds());
  Log::Info("LSR|PENDING_SAVE leaderboard=" + id + " score=" + S(score) + " bonus=" + S(kept));
}

// ---- Main-thread dispatch ----

void LeaderboardScoreReporter::DispatchToMainThread(const std::string& sourceTag, std::function<void()> action) {
  if (!action) return;
  // Until `InitializeSingleton` has stored the thread id, everything is queued. On the main thread
  // the action runs before this returns, so the caller must not hold a lock the action needs.
  if (mainThreadId && *mainThreadId == std::this_thread::get_id()) {
    Log::Info("LSR|DISPATCH source=" + sourceTag + " mode=immediate");
    action();
    return;
  }
  {
    std::lock_guard<std::mutex> guard(mainThreadDispatchLock);
    mainThreadDispatchQueue.push_back([sourceTag, action] {
      Log::Info("LSR|DISPATCH source=" + sourceTag + " mode=queued-run");
      action();
    });
  }
  Log::Info("LSR|DISPATCH source=" + sourceTag + " mode=queued");
}

void LeaderboardScoreReporter::DrainMainThreadDispatchQueue() {
  for (;;) {
    std::function<void()> action;
    {
      std::lock_guard<std::mutex> guard(mainThreadDispatchLock);
      if (mainThreadDispatchQueue.empty()) return;
      // Taken out one at a time and run with the lock released, so other threads can queue
      // meanwhile. Actions run in the order queued, and those added during the drain are run in it
      // too.
      action = std::move(mainThreadDispatchQueue.front());
      mainThreadDispatchQueue.pop_front();
    }
    // A failing action is logged and the loop goes on, so those behind it are not held up.
    try {
      action();
    } catch (const std::exception& e) {
      Log::Error(std::string("LeaderboardScoreReporter: dispatched action failed: ") + e.what());
    } catch (...) {
      Log::Error("LeaderboardScoreReporter: dispatched action failed");
    }
  }
}

// ---- Test accessor ----

const std::vector<std::string>& LeaderboardScoreReporter::TestFieldNames() {
  static const std::vector<std::string> names = {"reportInFlight",          "syncInFlight",
                                                 "pendingReportedScore",    "pendingBonusToRestore",
                                                 "pendingLeaderboardId",    "pendingHasRollback",
                                                 "pendingPrevCachedUserScore", "pendingPrevBonus"};
  return names;
}

std::optional<LeaderboardScoreReporter::TestFieldValue> LeaderboardScoreReporter::GetTestField(std::string_view name) {
  std::optional<TestFieldValue> value;
  // The generic lambda fits fields of different types. If it is not called for the name, the
  // result stays empty.
  WithTestField(name, [&value](auto* field) { value = TestFieldValue(*field); });
  return value;
}

bool LeaderboardScoreReporter::SetTestField(std::string_view name, const TestFieldValue& value) {
  bool written = false;
  WithTestField(name, [&](auto* field) {
    using Field = std::remove_pointer_t<decltype(field)>;
    // The value must hold exactly the field's type, as nothing is converted; on a mismatch the
    // field keeps its value and the result is false.
    if (const Field* given = std::get_if<Field>(&value)) {
      *field = *given;
      written = true;
    }
  });
  return written;
}

}  // namespace game
