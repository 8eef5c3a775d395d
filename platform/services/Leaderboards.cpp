#include "platform/services/Leaderboards.h"

#include <algorithm>
#include <thread>

#include "platform/scheduler/Scheduler.h"
#include "platform/services/MobileServices.h"

namespace platform {

namespace {

// The function is taken by value so that the coroutine keeps its own copy across the suspension; a
// reference to the caller's local would dangle by the next frame.
engine::Routine NextFrame(std::function<void()> deliver) {
  co_await engine::NextFrame{};
  deliver();
}

void OnWorker(const std::function<void()>& run) {
  std::thread worker(run);
  // The join ends the callback before this returns, so the caller and the worker do not touch the
  // boards at the same time. A callback that waits for the calling thread would deadlock here.
  worker.join();
}

}  // namespace

void LeaderboardsStandIn::Deliver(LeaderboardCall call, std::function<void(bool fails)> complete) {
  // Stays at its defaults when no script is queued: next frame, no failure.
  LeaderboardCallScript script;
  if (auto it = scripts_.find(call); it != scripts_.end() && !it->second.empty()) {
    script = it->second.front();
    it->second.pop_front();
  }
  auto run = [complete, fails = script.fails] { complete(fails); };
  switch (script.delivery) {
    case LeaderboardDelivery::Inline:
      return run();
    case LeaderboardDelivery::WorkerThread:
      return OnWorker(run);
    case LeaderboardDelivery::Held:
      // The failure flag is already bound into run, so the release decides only when and on which
      // thread it completes.
      held_.push_back(run);
      return;
    case LeaderboardDelivery::Never:
      return;
    case LeaderboardDelivery::NextFrame:
      break;
  }
  Scheduler::Deliver(NextFrame(run));
}

bool LeaderboardsStandIn::ReleaseHeld(bool onWorkerThread) {
  if (held_.empty()) return false;
  // Taken off the queue before it runs, so a completion that makes another held call or releases
  // the next one finds the queue consistent.
  std::function<void()> run = std::move(held_.front());
  held_.pop_front();
  if (onWorkerThread) {
    OnWorker(run);
  } else {
    run();
  }
  return true;
}

void LeaderboardsStandIn::PutScore(const std::string& leaderboardId, const std::string& userId, std::int64_t value) {
  // The lookup creates a missing board, so putting a score also makes the board known to Knows.
  auto& board = boards_[leaderboardId];
  auto it = board.find(userId);
  // With 50 stored, 40 or 50 changes nothing and 60 replaces it.
  if (it == board.end() || it->second < value) board[userId] = value;
}

std::optional<std::int64_t> LeaderboardsStandIn::ScoreOf(const std::string& leaderboardId,
                                                         const std::string& userId) const {
  auto board = boards_.find(leaderboardId);
  if (board == boards_.end()) return std::nullopt;
  auto it = board->second.find(userId);
  if (it == board->second.end()) return std::nullopt;
  return it->second;
}

std::vector<LeaderboardScore> LeaderboardsStandIn::Ranked(const std::string& leaderboardId) const {
  std::vector<LeaderboardScore> ranked;
  if (auto board = boards_.find(leaderboardId); board != boards_.end())
    for (const auto& [user, value] : board->second) ranked.push_back({user, value, 0});
  // Stability keeps equal scores in the map's user id order, so the ranking is repeatable. Ties
  // still get separate ranks: 90, 70, 70 become 1, 2, 3.
  std::stable_sort(ranked.begin(), ranked.end(),
                   [](const LeaderboardScore& a, const LeaderboardScore& b) { return a.value > b.value; });
  for (std::size_t i = 0; i < ranked.size(); ++i) ranked[i].rank = static_cast<int>(i + 1);
  return ranked;
}

int LeaderboardsStandIn::CountCalls(const std::string& prefix) const {
  // Searching backwards from position 0 can match only at the start of the entry, which makes this
  // a prefix test.
  return static_cast<int>(std::count_if(calls_.begin(), calls_.end(),
                                        [&](const std::string& c) { return c.rfind(prefix, 0) == 0; }));
}

void LeaderboardsStandIn::ReportScore(std::int64_t score, const std::string& leaderboardId,
                                      LeaderboardReportCallback callback) {
  calls_.push_back("report " + std::to_string(score) + " " + leaderboardId);
  const std::string player = MobileServices::Get().PlayerId();
  if (!callback) return;
  // Refused before Deliver, so the callback runs inside the call and a queued Report script stays
  // for the next report.
  if (player.empty() || !Knows(leaderboardId)) return callback(false);
  Deliver(LeaderboardCall::Report, [this, score, leaderboardId, player, callback](bool fails) {
    if (!fails) PutScore(leaderboardId, player, score);
    callback(!fails);
  });
}

void LeaderboardsStandIn::LoadOwnScore(const std::string& leaderboardId, LeaderboardOwnScoreCallback callback) {
  calls_.push_back("load-own " + leaderboardId);
  const std::string player = MobileServices::Get().PlayerId();
  if (!callback) return;
  Deliver(LeaderboardCall::LoadOwn, [this, leaderboardId, player, callback](bool fails) {
    // The rank exists only in the sorted list, so the whole board is ranked to find one player.
    std::optional<LeaderboardScore> own;
    if (!fails && !player.empty())
      for (const LeaderboardScore& s : Ranked(leaderboardId))
        if (s.userId == player) own = s;
    callback(leaderboardId, own);
  });
}

void LeaderboardsStandIn::LoadScores(const std::string& leaderboardId, int count, LeaderboardScoresCallback callback) {
  calls_.push_back("load-scores " + leaderboardId);
  if (!callback) return;
  Deliver(LeaderboardCall::LoadScores, [this, leaderboardId, count, callback](bool fails) {
    std::vector<LeaderboardScore> scores;
    if (!fails) scores = Ranked(leaderboardId);
    // A negative count means no limit. The size check keeps resize from growing a short list: 3
    // scores with a count of 5 would gain 2 blank entries.
    if (count >= 0 && scores.size() > static_cast<std::size_t>(count)) scores.resize(static_cast<std::size_t>(count));
    callback(scores);
  });
}

void LeaderboardsStandIn::LoadProfiles(const std::vector<std::string>& userIds, LeaderboardProfilesCallback callback) {
  calls_.push_back("load-profiles " + std::to_string(userIds.size()));
  if (!callback) return;
  Deliver(LeaderboardCall::LoadProfiles, [this, userIds, callback](bool fails) {
    // Ids without a stored profile are skipped, so the answer can be shorter than the request and
    // must be matched by id, not by position.
    std::vector<LeaderboardProfile> profiles;
    if (!fails)
      for (const std::string& id : userIds)
        if (auto it = profiles_.find(id); it != profiles_.end()) profiles.push_back(it->second);
    callback(profiles);
  });
}

}  // namespace platform
