#pragma once
// Brings the player's score on the seasonal leaderboard up to date. Level results only add to the
// unreported bonus (USER_SCORE_BONUS); the reporter loads the own score, builds a baseline that
// never drops below anything this device has seen or sent, and reports baseline plus bonus. The
// report is applied at once (cached score raised, bonus cleared) and rolled back when refused.
// It also keeps the own row's state for the leaderboard widgets.
//
// Service completions may arrive on any thread; each is queued and run on the main thread before
// any state is touched. A report whose completion never comes is released as a failure after
// SYNC_TIMEOUT_SECONDS, and its late completion is ignored.
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "engine/core/Event.h"
#include "foundation/Singleton.h"

namespace game {

struct LeaderboardCurrentUserState {
  std::int64_t displayScore = 0;
  int rank = 0;
  bool hasScore = false;
  bool isLoading = false;
};

struct ReporterLife;

class LeaderboardScoreReporter : public Singleton<LeaderboardScoreReporter> {
 public:
  LeaderboardScoreReporter();
  ~LeaderboardScoreReporter() override;

  static constexpr float SYNC_TIMEOUT_SECONDS = 15.0f;
  static constexpr float BACKGROUND_SYNC_RETRY_INTERVAL_SECONDS = 1.0f;
  static constexpr int TIMEOUTS_BEFORE_FALLBACK = 2;
  static constexpr float DEFER_LOG_THROTTLE_SECONDS = 10.0f;
  static constexpr std::int64_t PENDING_SUBMITTED_RETRY_INTERVAL_SECONDS = 15;
  static constexpr const char* LEADERBOARD_CACHE_KEY_SEPARATOR = "__";

  using Callback = std::function<void(bool success)>;

  void TrySyncState(const std::string& leaderboardId);
  void TrySyncPendingBonus(const std::string& leaderboardId) { TrySyncState(leaderboardId); }
  void ReportScoreRaw(std::int64_t score, const std::string& leaderboardId, Callback callback);
  void RequestCurrentUserRefresh(const std::string& leaderboardId, bool forceRefresh);
  bool TryGetCurrentUserState(const std::string& leaderboardId, LeaderboardCurrentUserState& state);
  std::int64_t BuildScoreBaseline(const std::string& leaderboardId, std::int64_t rawRemoteScore);
  std::int64_t BuildDisplayScore(const std::string& leaderboardId, std::int64_t rawRemoteScore);
  bool TryGetObservedRemoteScore(const std::string& leaderboardId, std::int64_t& score);
  // Runs the queued completions; called each frame.
  void DrainMainThreadDispatchQueue();

  // Raised on the main thread after each own-score load was applied. Subscribers remove
  // themselves before their runtime ends.
  static void SubscribeCurrentUserStateUpdated(const void* owner, std::function<void(const std::string&)> handler);
  static void UnsubscribeCurrentUserStateUpdated(const void* owner);

  // ---- Preference entries, per leaderboard (a blank id selects the keys without suffix) ----
  static std::string GetCachedUserScoreKey(const std::string& leaderboardId);
  static std::string GetConfirmedUserScoreKey(const std::string& leaderboardId);
  static std::string GetPendingSubmittedScoreKey(const std::string& leaderboardId);
  static std::string GetPendingSubmittedBonusKey(const std::string& leaderboardId);
  static std::string GetPendingSubmittedAtKey(const std::string& leaderboardId);
  static std::int64_t LoadCachedUserScore(const std::string& leaderboardId, std::int64_t defaultValue);
  static void SaveCachedUserScore(const std::string& leaderboardId, std::int64_t value);
  static std::int64_t LoadConfirmedUserScore(const std::string& leaderboardId, std::int64_t defaultValue);
  static void SaveConfirmedUserScore(const std::string& leaderboardId, std::int64_t value);
  static std::int64_t LoadPendingSubmittedScore(const std::string& leaderboardId);
  static std::int64_t LoadPendingSubmittedBonus(const std::string& leaderboardId);
  static std::int64_t LoadPendingSubmittedAt(const std::string& leaderboardId);

  // ---- Test accessor: the private fields the self-checks read and write by name ----
  // reportInFlight, syncInFlight, and the in-flight report as pendingReportedScore,
  // pendingBonusToRestore, pendingLeaderboardId, pendingHasRollback, pendingPrevCachedUserScore,
  // pendingPrevBonus.
  using TestFieldValue = std::variant<bool, std::int64_t, std::string>;
  static const std::vector<std::string>& TestFieldNames();
  // None for a name the reporter lacks.
  std::optional<TestFieldValue> GetTestField(std::string_view name);
  // False for a name the reporter lacks or a value of another kind than the field's.
  bool SetTestField(std::string_view name, const TestFieldValue& value);

 protected:
  void InitializeSingleton() override;
  void Update() override { DrainMainThreadDispatchQueue(); }
  void OnDestroy() override;

 private:
  struct CurrentUserStateInternal {
    std::int64_t rawRemoteScore = 0;
    int rank = 0;
    bool hasScore = false;
    bool isLoading = false;
  };
  struct LoadedScore {
    std::int64_t value = 0;
    int rank = 0;
  };
  using LoadCompletion = std::function<void(const std::string& loadedId, const std::optional<LoadedScore>& score)>;

  void ScheduleTick();
  void BackgroundSyncTick();
  bool ShouldRetryPendingSubmittedNow(const std::string& leaderboardId);
  void OnSyncLoaded(const std::string& leaderboardId, const std::string& loadedId,
                    const std::optional<LoadedScore>& score);
  bool TryRunFallbackReport(const std::string& leaderboardId, std::int64_t bonus, std::int64_t pendingSubmitted,
                            int timeoutCount);
  void HandleCurrentUserScoreLoaded(const std::string& leaderboardId, const std::optional<LoadedScore>& score,
                                    const std::string& sourceTag);
  void PrepareCurrentUserStateForLoadLocked(const std::string& leaderboardId, std::int64_t cached,
                                            std::int64_t confirmed, std::int64_t pendingSubmitted,
                                            bool hasDisplayScore);
  void LoadCurrentUserScore(const std::string& leaderboardId, LoadCompletion completion);
  void ReportScoreOptimistic(std::int64_t finalScore, const std::string& leaderboardId, std::int64_t bonusApplied);
  void OnScoreReported(std::uint64_t reportId, bool success);
  void RetryPendingSubmittedScore(std::int64_t score, const std::string& leaderboardId, const std::string& sourceTag);
  void OnPendingSubmittedScoreReported(std::uint64_t reportId, bool success);
  void ReleaseStaleReport();
  void RecordObservedRemoteScore(const std::string& leaderboardId, std::int64_t score, const std::string& sourceTag);
  void TryRunDeferredSync();
  void ClearPendingSubmittedState(const std::string& leaderboardId, const std::string& reason);
  void SavePendingSubmittedState(const std::string& leaderboardId, std::int64_t score, std::int64_t bonus);
  void DispatchToMainThread(const std::string& sourceTag, std::function<void()> action);
  // Queues a service completion for the main thread; nothing once the reporter is gone.
  static void DispatchFromService(const std::shared_ptr<ReporterLife>& life, const std::string& sourceTag,
                                  std::function<void(LeaderboardScoreReporter&)> action);
  void SendTrackedReport(std::int64_t score, const std::string& leaderboardId, std::uint64_t reportId,
                         const char* sourceTag);

  // The in-flight report. `reportId` tells a completion of this report from one of a report
  // already released by the time-out.
  struct InFlightReport {
    std::uint64_t reportId = 0;
    std::string leaderboardId;
    std::int64_t reportedScore = 0;
    std::int64_t bonusToRestore = 0;
    bool hasRollback = false;
    std::int64_t prevCachedUserScore = 0;
    std::int64_t prevBonus = 0;
    double startedAt = 0.0;
  };
  // Takes the record of report `reportId` and clears the in-flight state; none when that report
  // is no longer in flight.
  std::optional<InFlightReport> TakeReport(std::uint64_t reportId);
  // Calls `use` with a pointer to the named test field; nothing for a name the reporter lacks.
  template <class Use>
  void WithTestField(std::string_view name, Use&& use) {
    std::lock_guard<std::mutex> guard(reportLock);
    if (name == "reportInFlight") use(&reportInFlight);
    else if (name == "syncInFlight") use(&syncInFlight);
    else if (name == "pendingReportedScore") use(&pending.reportedScore);
    else if (name == "pendingBonusToRestore") use(&pending.bonusToRestore);
    else if (name == "pendingLeaderboardId") use(&pending.leaderboardId);
    else if (name == "pendingHasRollback") use(&pending.hasRollback);
    else if (name == "pendingPrevCachedUserScore") use(&pending.prevCachedUserScore);
    else if (name == "pendingPrevBonus") use(&pending.prevBonus);
  }
  void ApplyReportResult(const InFlightReport& record, bool success);

  std::mutex reportLock;
  bool reportInFlight = false;
  InFlightReport pending;
  std::uint64_t nextReportId = 1;
  bool syncInFlight = false;
  double syncInFlightStartedAt = 0.0;
  bool syncRetryRequested = false;
  std::string syncRetryLeaderboardId;
  double lastDeferLogTime = -1e9;
  std::map<std::string, int> syncTimeoutCounters;
  std::map<std::string, std::int64_t> observedRemoteScores;
  std::map<std::string, CurrentUserStateInternal> currentUserStates;

  std::mutex mainThreadDispatchLock;
  std::deque<std::function<void()>> mainThreadDispatchQueue;
  std::optional<std::thread::id> mainThreadId;
  std::shared_ptr<ReporterLife> life_;
};

}  // namespace game
