// The leaderboard stand-in: answers as the signed-in player, inline refusals, and each delivery
// (next frame, inline, worker thread, held, never).
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "engine/Engine.h"
#include "platform/services/Leaderboards.h"
#include "platform/services/MobileServices.h"

namespace {

using namespace platform;

constexpr float kFrame = 0.02f;
constexpr const char* kBoard = "BOARD";

struct Device {
  engine::Runtime rt;
  Device() {
    MobileServices::StandIn().SignIn("me", "Me");
    board().AddBoard(kBoard);
  }
  static LeaderboardsStandIn& board() { return Leaderboards::StandIn(); }
};

TEST(LeaderboardsStandIn, EachDeliveryAnswersWhereAndWhenItSays) {
  struct Row {
    const char* name;
    LeaderboardDelivery delivery;
    bool answeredInCall, answeredAfterFrame, otherThread;
  };
  // The worker-thread row expects its answer by the time the call returns, so result and
  // answeredOn can be read here without a lock. The held and never rows look alike until the
  // release below tells them apart.
  const Row rows[] = {
      {"next frame", LeaderboardDelivery::NextFrame, false, true, false},
      {"inline", LeaderboardDelivery::Inline, true, true, false},
      {"worker thread", LeaderboardDelivery::WorkerThread, true, true, true},
      {"held", LeaderboardDelivery::Held, false, false, false},
      {"never", LeaderboardDelivery::Never, false, false, false},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    Device device;
    // The second field makes the call fail: false lets the report succeed, while the scripted load
    // in the last test passes true and gets no score.
    Device::board().Script(LeaderboardCall::Report, {row.delivery, false});
    std::optional<bool> result;
    std::thread::id answeredOn;
    Device::board().ReportScore(50, kBoard, [&](bool ok) {
      result = ok;
      answeredOn = std::this_thread::get_id();
    });
    EXPECT_EQ(result.has_value(), row.answeredInCall);
    device.rt.Step(kFrame);
    EXPECT_EQ(result.has_value(), row.answeredAfterFrame);
    if (result) {
      EXPECT_TRUE(*result);
      EXPECT_EQ(answeredOn != std::this_thread::get_id(), row.otherThread);
      EXPECT_EQ(Device::board().ScoreOf(kBoard, "me"), 50);
    }
    EXPECT_EQ(Device::board().HeldCount(), row.delivery == LeaderboardDelivery::Held ? 1u : 0u);
    // Released in every row: the return value is true only where an answer was waiting, and that
    // answer has run, on another thread, before the call returns.
    EXPECT_EQ(Device::board().ReleaseHeld(true), row.delivery == LeaderboardDelivery::Held);
    if (row.delivery == LeaderboardDelivery::Held) {
      ASSERT_TRUE(result.has_value());
      EXPECT_NE(answeredOn, std::this_thread::get_id());
    }
  }
}

TEST(LeaderboardsStandIn, ReportsAreRefusedInsideTheCallWithoutPlayerOrBoard) {
  Device device;
  std::vector<bool> results;
  // The unknown board is tried while signed in and the known one after signing out, so each
  // refusal has a single cause. No frame is stepped before the results are read.
  Device::board().ReportScore(10, "UNKNOWN", [&](bool ok) { results.push_back(ok); });
  MobileServices::StandIn().SignOut();
  Device::board().ReportScore(10, kBoard, [&](bool ok) { results.push_back(ok); });
  EXPECT_EQ(results, (std::vector<bool>{false, false}));
  EXPECT_FALSE(Device::board().ScoreOf(kBoard, "me").has_value());
}

TEST(LeaderboardsStandIn, LoadsRankTheBoardAndKeepTheBestScorePerPlayer) {
  Device device;
  auto& board = Device::board();
  board.PutScore(kBoard, "a", 300);
  board.PutScore(kBoard, "me", 200);
  board.PutScore(kBoard, "me", 100);  // a lower score does not replace the best
  board.PutScore(kBoard, "c", 50);
  board.PutProfile({"a", "Alpha", "avatar-a"});
  std::optional<LeaderboardScore> own;
  std::string answeredBoard;
  std::vector<LeaderboardScore> top;
  std::vector<LeaderboardProfile> profiles;
  board.LoadOwnScore(kBoard, [&](const std::string& id, const std::optional<LeaderboardScore>& s) {
    answeredBoard = id;
    own = s;
  });
  // The limit of 2 cuts off "c" with 50, leaving "a" with 300 at rank 1 and "me" with 200 at rank
  // 2.
  board.LoadScores(kBoard, 2, [&](const std::vector<LeaderboardScore>& s) { top = s; });
  // An id without a profile is left out of the answer instead of failing the whole load.
  board.LoadProfiles({"a", "missing"}, [&](const std::vector<LeaderboardProfile>& p) { profiles = p; });
  device.rt.Step(kFrame);
  EXPECT_EQ(answeredBoard, kBoard);
  ASSERT_TRUE(own.has_value());
  EXPECT_EQ(own->value, 200);
  EXPECT_EQ(own->rank, 2);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0].userId, "a");
  EXPECT_EQ(top[1].rank, 2);
  ASSERT_EQ(profiles.size(), 1u);
  EXPECT_EQ(profiles[0].userName, "Alpha");

  board.Script(LeaderboardCall::LoadOwn, {LeaderboardDelivery::Inline, true});
  bool answered = false;
  board.LoadOwnScore(kBoard, [&](const std::string&, const std::optional<LeaderboardScore>& s) {
    answered = true;
    EXPECT_FALSE(s.has_value());
  });
  EXPECT_TRUE(answered);
  // The failed load counts too: one answered with a score plus one without makes 2.
  EXPECT_EQ(board.CountCalls("load-own"), 2);
}

}  // namespace
