// The stand-ins behave as the game's callers rely on: one binding per runtime, notifications that
// can be cancelled by id, review operations that finish after frames, a verifier found in the scene.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/Engine.h"
#include "platform/services/DeviceFacts.h"
#include "platform/services/InAppReview.h"
#include "platform/services/MobileServices.h"
#include "platform/services/NetworkReachability.h"
#include "platform/services/PlatformBridge.h"

namespace {

using namespace platform;

class RecordingFacts : public DeviceFactsStandIn {
 public:
  std::string DeviceName() const override { return "Installed"; }
};

TEST(PlatformBinding, AnInstalledBindingReplacesTheStandInForThisRuntimeOnly) {
  {
    // The inner scope ends this runtime before the next one starts. The final "Phone" therefore
    // shows that neither the scripted name nor the installed binding survived.
    engine::Runtime rt;
    DeviceFacts::StandIn().deviceName = "Scripted";
    EXPECT_EQ(DeviceFacts::Get().DeviceName(), "Scripted");
    DeviceFacts::Install(std::make_unique<RecordingFacts>());
    EXPECT_EQ(DeviceFacts::Get().DeviceName(), "Installed");
  }
  engine::Runtime fresh;
  EXPECT_EQ(DeviceFacts::Get().DeviceName(), "Phone");
}

TEST(MobileServicesStandIn, SchedulesWithCountingOrScriptedIdsAndCancelsById) {
  engine::Runtime rt;
  auto& services = MobileServices::StandIn();
  std::string first = MobileServices::Get().ScheduleNotification({"", "T1", "B1", "s", "l", 1000});
  // The scripted id serves one call and uses up no count: the ids run "1", "", "2". An empty id is
  // a possible answer that callers have to expect.
  services.SetNextNotificationId("");
  std::string blank = MobileServices::Get().ScheduleNotification({"", "T2", "B2", "s", "l", 2000});
  std::string third = MobileServices::Get().ScheduleNotification({"", "T3", "B3", "s", "l", 3000});
  EXPECT_EQ(first, "1");
  EXPECT_EQ(blank, "");
  EXPECT_EQ(third, "2");

  MobileServices::Get().CancelNotification("1");
  EXPECT_EQ(services.FindPending("1"), nullptr);
  ASSERT_NE(services.FindPending("2"), nullptr);
  EXPECT_EQ(services.FindPending("2")->title, "T3");
  // scheduled() is the history of every request, so it still holds 3 after the cancellation,
  // whereas FindPending sees only what has not been cancelled.
  EXPECT_EQ(services.scheduled().size(), 3u);

  services.SetCancelFails(true);
  // A cancellation that raises leaves its notification pending.
  EXPECT_THROW(MobileServices::Get().CancelNotification("2"), std::runtime_error);
  EXPECT_NE(services.FindPending("2"), nullptr);
}

TEST(MobileServicesStandIn, SignedInPlayerAndFailingUserName) {
  engine::Runtime rt;
  auto& services = MobileServices::StandIn();
  EXPECT_FALSE(services.IsSignedIn());
  EXPECT_EQ(services.PlayerId(), "");
  services.SignIn("g-123", "Someone");
  EXPECT_EQ(services.PlayerId(), "g-123");
  EXPECT_EQ(services.UserName(), "Someone");
  // Only the name is scripted to fail; the player stays signed in until SignOut empties the id.
  services.SetUserNameFails(true);
  EXPECT_THROW((void)services.UserName(), std::runtime_error);
  services.SignOut();
  EXPECT_EQ(services.PlayerId(), "");
}

TEST(InAppReviewStandIn, OperationsFinishAfterTheScriptedFramesWithTheirOutcome) {
  struct Case {
    InAppReviewStandIn::RequestOutcome outcome;
    bool hasError;
    bool hasInfo;
  };
  // The last row finishes with neither an error nor a result, so an empty error alone does not
  // mean that there is review info.
  const Case cases[] = {
      {InAppReviewStandIn::RequestOutcome::Succeeds, false, true},
      {InAppReviewStandIn::RequestOutcome::ReportsError, true, false},
      {InAppReviewStandIn::RequestOutcome::YieldsNoInfo, false, false},
  };
  for (const Case& c : cases) {
    engine::Runtime rt;
    auto& review = InAppReview::StandIn();
    review.requestOutcome = c.outcome;
    // With 2 frames the operation is unfinished on return and after the first step, and finished
    // after the second.
    review.framesToFinish = 2;
    auto op = InAppReview::Get().RequestReviewFlow();
    EXPECT_FALSE(op->isDone());
    rt.Step(0.02f);
    EXPECT_FALSE(op->isDone());
    rt.Step(0.02f);
    ASSERT_TRUE(op->isDone());
    EXPECT_EQ(!op->error().empty(), c.hasError);
    EXPECT_EQ(op->result().has_value(), c.hasInfo);
  }
}

TEST(InAppReviewStandIn, LaunchCanReportAnErrorOrRaise) {
  engine::Runtime rt;
  auto& review = InAppReview::StandIn();
  // Zero frames means the operation is already done when the call returns, so no step is needed.
  review.framesToFinish = 0;
  review.launchOutcome = InAppReviewStandIn::LaunchOutcome::ReportsError;
  auto op = InAppReview::Get().LaunchReviewFlow({"x"});
  EXPECT_TRUE(op->isDone());
  EXPECT_FALSE(op->error().empty());
  review.launchOutcome = InAppReviewStandIn::LaunchOutcome::Raises;
  EXPECT_THROW(InAppReview::Get().LaunchReviewFlow({"y"}), std::runtime_error);
  // The launch that raised is recorded as well, so the list holds "x" and then "y".
  ASSERT_EQ(review.launched.size(), 2u);
  EXPECT_EQ(review.launched[1].token, "y");
}

TEST(NetworkReachability, StatusNamesAndTheSceneVerifier) {
  const std::pair<NetworkStatus, const char*> names[] = {
      {NetworkStatus::Offline, "Offline"},   {NetworkStatus::PendingVerification, "PendingVerification"},
      {NetworkStatus::Error, "Error"},       {NetworkStatus::Mismatch, "Mismatch"},
      {NetworkStatus::Verified, "Verified"},
  };
  for (auto& [status, name] : names) EXPECT_EQ(NetworkStatusName(status), name);

  engine::Runtime rt;
  EXPECT_FALSE(HasNetworkReachability());
  // Caught by hand because the message itself is checked. FAIL() ends the test if the call returns
  // without raising.
  try {
    FindNetworkReachability();
    FAIL() << "no verifier is placed";
  } catch (const std::runtime_error& e) {
    EXPECT_STREQ(e.what(), "No NetworkReachabilityVerifier found in the scene!");
  }
  auto& verifier = rt.CreateObject("Reachability").AddComponent<NetworkReachabilityVerifier>();
  int changes = 0;
  verifier.statusChanged.Add([&](NetworkStatus) { ++changes; });
  EXPECT_EQ(FindNetworkReachability().status(), NetworkStatus::PendingVerification);
  // PendingVerification to Verified is one change; setting Verified again raises no event, so the
  // count stays at 1.
  verifier.SetStatus(NetworkStatus::Verified);
  verifier.SetStatus(NetworkStatus::Verified);
  EXPECT_EQ(FindNetworkReachability().statusName(), "Verified");
  EXPECT_EQ(changes, 1);
}

// The verifier is looked up every frame without walking the scenes when it is the only one: the
// answer must stay the full search's in every state a verifier can be in.
TEST(NetworkReachability, TheLookUpFindsWhatASearchOfTheScenesFinds) {
  struct Case {
    const char* name;
    // Builds the state in a runtime of its own; found is then the expected answer of both the
    // search and the look-up.
    std::function<void(engine::Runtime&)> setUp;
    bool found;
  };
  auto verifierOn = [](engine::SceneObject& object) -> NetworkReachabilityVerifier& {
    return object.AddComponent<NetworkReachabilityVerifier>();
  };
  auto child = [](engine::Runtime& rt, engine::SceneObject& parent) -> engine::SceneObject& {
    engine::SceneObject& c = rt.CreateObject("Child");
    c.transform().SetParent(&parent.transform(), false);
    return c;
  };
  // What decides is whether the verifier's object is active, its parents included. Switching off
  // the component alone does not hide it.
  const Case cases[] = {
      {"on an active object", [&](engine::Runtime& rt) { verifierOn(rt.CreateObject("V")); }, true},
      {"switched off, still found",
       [&](engine::Runtime& rt) { verifierOn(rt.CreateObject("V")).SetEnabled(false); }, true},
      {"its object made inactive",
       [&](engine::Runtime& rt) {
         engine::SceneObject& o = rt.CreateObject("V");
         verifierOn(o);
         // Deactivated after the component was added; the next case does it in the opposite order,
         // so neither order may leave a stale verifier behind.
         o.SetActive(false);
       },
       false},
      {"added to an inactive object",
       [&](engine::Runtime& rt) {
         engine::SceneObject& o = rt.CreateObject("V");
         o.SetActive(false);
         verifierOn(o);
       },
       false},
      {"under an inactive parent",
       [&](engine::Runtime& rt) {
         engine::SceneObject& parent = rt.CreateObject("Parent");
         verifierOn(child(rt, parent));
         parent.SetActive(false);
       },
       false},
      {"the component destroyed",
       [&](engine::Runtime& rt) { rt.DestroyImmediate(&verifierOn(rt.CreateObject("V"))); }, false},
      {"its parent destroyed at the frame's end, before it",
       [&](engine::Runtime& rt) {
         engine::SceneObject& parent = rt.CreateObject("Parent");
         verifierOn(child(rt, parent));
         // Destroy waits for the end of the frame and no frame is stepped here, so the verifier is
         // still found. DestroyImmediate in the next case removes the child with its parent at
         // once.
         rt.Destroy(&parent);
       },
       true},
      {"its parent destroyed at once",
       [&](engine::Runtime& rt) {
         engine::SceneObject& parent = rt.CreateObject("Parent");
         verifierOn(child(rt, parent));
         rt.DestroyImmediate(&parent);
       },
       false},
      {"kept across a load",
       [&](engine::Runtime& rt) {
         engine::SceneObject& o = rt.CreateObject("V");
         verifierOn(o);
         rt.KeepAliveAcrossLoads(o);
         engine::SceneRegistry::Register("Next", [] {});
         rt.LoadScene("Next");
         // The load is carried out by the frame. The empty scene "Next" brings no verifier of its
         // own, so one found afterwards can only be the kept one.
         rt.Step(0.02f);
       },
       true},
      {"left in the scene a load replaces",
       [&](engine::Runtime& rt) {
         verifierOn(rt.CreateObject("V"));
         engine::SceneRegistry::Register("Next", [] {});
         rt.LoadScene("Next");
         rt.Step(0.02f);
       },
       false},
      {"a copy beside the original",
       [&](engine::Runtime& rt) {
         engine::SceneObject& o = rt.CreateObject("V");
         verifierOn(o).SetStatus(NetworkStatus::Offline);
         rt.Instantiate(o);
         // With the original inactive only the copy can be the answer, so the look-up has to
         // notice verifiers made by Instantiate too.
         o.SetActive(false);
       },
       true},
  };
  for (const Case& c : cases) {
    engine::Runtime rt;
    c.setUp(rt);
    // The full search is the reference. The look-up must return the same object, not merely some
    // verifier, and a raised error counts as null so that both sides compare as pointers.
    INetworkReachability* searched = rt.FindFirst<INetworkReachability>();
    EXPECT_EQ(searched != nullptr, c.found) << c.name;
    EXPECT_EQ(HasNetworkReachability(), c.found) << c.name;
    INetworkReachability* looked = nullptr;
    try {
      looked = &FindNetworkReachability();
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(looked, searched) << c.name;
  }
}

TEST(PlatformBridgeStandIn, ScriptedAnswersNonesAndFailures) {
  engine::Runtime rt;
  auto& bridge = PlatformBridge::StandIn();
  // Three kinds of answer are kept apart: a value, a failure that raises, and none. A country or
  // setting that was not scripted gives none, not an error.
  bridge.networkCountry = PlatformBridgeStandIn::Value("us");
  bridge.simCountry = PlatformBridgeStandIn::Fails();
  bridge.systemSettings["firebase.test.lab"] = "true";
  EXPECT_EQ(PlatformBridge::Get().NetworkCountryIso(), "us");
  EXPECT_THROW((void)PlatformBridge::Get().SimCountryIso(), std::runtime_error);
  EXPECT_EQ(PlatformBridge::Get().LocalesFirstCountry(), std::nullopt);
  EXPECT_EQ(PlatformBridge::Get().SystemSetting("firebase.test.lab"), "true");
  EXPECT_EQ(PlatformBridge::Get().SystemSetting("other"), std::nullopt);
  PlatformBridge::Get().MoveTaskToBack(true);
  EXPECT_EQ(bridge.moveTaskToBackCalls, std::vector<bool>{true});
}

}  // namespace
