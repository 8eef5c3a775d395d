// The remote-configuration stand-ins: typed reads of delivered values, fetches that complete on
// the scheduler after their scripted delay of real time (or never), and scripted async calls.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "engine/Engine.h"
#include "platform/services/RemoteConfigService.h"

namespace {

using namespace platform;

TEST(RemoteValue, ReadsConvertBetweenKindsOnlyWhereTheValueSurvivesWhole) {
  struct Case {
    RemoteValue value;
    std::optional<bool> asBool;
    std::optional<std::int32_t> asInt;
    std::optional<std::int64_t> asLong;
    std::optional<float> asFloat;
    std::string asString;
  };
  // An empty optional means the read is refused. 4294967296 is 2^32, too large for AsInt, while a
  // 64-bit integer and a float hold it exactly. 3.0 reads as the integer 3 but 2.5 does not, and
  // neither gives a bool. Text is parsed too: "  TRUE " gives true despite its spaces and case,
  // yet AsString returns it untouched. Twenty nines overflow 64 bits, so just the float read
  // answers, rounded to 1e20.
  const std::vector<Case> cases = {
      {RemoteValue(true), true, std::nullopt, std::nullopt, std::nullopt, "true"},
      {RemoteValue(12), true, 12, 12, 12.0f, "12"},
      {RemoteValue(std::int64_t{4294967296}), true, std::nullopt, 4294967296, 4294967296.0f, "4294967296"},
      {RemoteValue(2.5), std::nullopt, std::nullopt, std::nullopt, 2.5f, "2.5"},
      {RemoteValue(3.0), std::nullopt, 3, 3, 3.0f, "3"},
      {RemoteValue(std::numeric_limits<double>::quiet_NaN()), std::nullopt, std::nullopt, std::nullopt,
       std::numeric_limits<float>::quiet_NaN(), "NaN"},
      {RemoteValue("  TRUE "), true, std::nullopt, std::nullopt, std::nullopt, "  TRUE "},
      {RemoteValue("-7"), std::nullopt, -7, -7, -7.0f, "-7"},
      {RemoteValue("1.5"), std::nullopt, std::nullopt, std::nullopt, 1.5f, "1.5"},
      {RemoteValue("twelve"), std::nullopt, std::nullopt, std::nullopt, std::nullopt, "twelve"},
      {RemoteValue("99999999999999999999"), std::nullopt, std::nullopt, std::nullopt, 1e20f, "99999999999999999999"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asString);
    EXPECT_EQ(c.value.AsBool(), c.asBool);
    EXPECT_EQ(c.value.AsInt(), c.asInt);
    EXPECT_EQ(c.value.AsLong(), c.asLong);
    // Must stop the test on a mismatch, because the branches below dereference both optionals.
    ASSERT_EQ(c.value.AsFloat().has_value(), c.asFloat.has_value());
    // NaN compares unequal to itself, so an equality check would fail on the right answer.
    if (c.asFloat && std::isnan(*c.asFloat)) {
      EXPECT_TRUE(std::isnan(*c.value.AsFloat()));
    } else if (c.asFloat) {
      EXPECT_FLOAT_EQ(*c.value.AsFloat(), *c.asFloat);
    }
    EXPECT_EQ(c.value.AsString(), c.asString);
  }
}

TEST(RemoteConfigStandIn, AFetchAppliesTheServerValuesWhenItCompletesAndNotBefore) {
  engine::Runtime rt;
  RemoteConfigServiceStandIn& service = RemoteConfig::StandIn();
  service.serverValues = {{"COUNT", 4}};
  service.fetchScripts = {{ConfigRequestStatus::Failed, 0.2f, false, false},
                          {ConfigRequestStatus::Success, 1.0f, false, false},
                          {ConfigRequestStatus::Success, 0.0f, true, false},
                          {ConfigRequestStatus::Success, 0.0f, false, true}};
  std::vector<std::string> completions;
  service.fetchCompleted.Add([&](ConfigRequestStatus s) { completions.push_back(ConfigRequestStatusName(s)); });

  RemoteConfig::Get().FetchConfigs({}, {});
  rt.StepSeconds(0.3f, 0.05f);
  EXPECT_EQ(completions, (std::vector<std::string>{"Failed"}));
  EXPECT_FALSE(service.HasKey("COUNT"));  // a failed fetch applies nothing

  RemoteConfig::Get().FetchConfigs({}, {});
  // 0.9 s falls short of the scripted 1 s; the further 0.2 s below takes the total to 1.1 s, clear
  // of rounding in the 0.05 s steps.
  rt.StepSeconds(0.9f, 0.05f);
  EXPECT_EQ(completions.size(), 1u);
  EXPECT_EQ(service.GetInt("COUNT", 0), 0);
  rt.StepSeconds(0.2f, 0.05f);
  EXPECT_EQ(completions, (std::vector<std::string>{"Failed", "Success"}));
  EXPECT_EQ(service.GetInt("COUNT", 0), 4);
  EXPECT_EQ(service.GetString("MISSING", "fallback"), "fallback");

  RemoteConfig::Get().FetchConfigs({}, {});  // never answered
  rt.StepSeconds(30.0f, 0.5f);
  EXPECT_EQ(completions.size(), 2u);
  // The fourth script throws out of the call itself, and the call still counts in fetchCalls.
  EXPECT_THROW(RemoteConfig::Get().FetchConfigs({}, {}), std::runtime_error);
  EXPECT_EQ(service.fetchCalls, 4);
}

TEST(RemoteConfigStandIn, ScriptedCoreInitialisationAndSignInEndAsScripted) {
  engine::Runtime rt;
  ServicesCoreStandIn& core = ServicesCore::StandIn();
  core.initialization.delaySeconds = 0.5f;
  AsyncOp init = ServicesCore::Get().InitializeAsync();
  EXPECT_EQ(core.State(), ServicesInitializationState::Initializing);
  rt.StepSeconds(0.6f, 0.05f);
  EXPECT_TRUE(init->IsDone());
  EXPECT_EQ(core.State(), ServicesInitializationState::Initialized);

  AuthenticationStandIn& auth = Authentication::StandIn();
  // With no delay scripted, the failure is already there when the call returns; no frame is
  // stepped before the checks.
  auth.signIn.failure = "refused";
  AsyncOp failed = Authentication::Get().SignInAnonymouslyAsync();
  EXPECT_TRUE(failed->IsFaulted());
  EXPECT_EQ(failed->Error(), "refused");
  EXPECT_FALSE(auth.IsSignedIn());
  // A fresh script drops the "refused" text, so the next sign-in tests the unanswered case alone.
  auth.signIn = AsyncScript{};
  auth.signIn.never = true;
  AsyncOp pending = Authentication::Get().SignInAnonymouslyAsync();
  rt.StepSeconds(5.0f, 0.5f);
  EXPECT_FALSE(pending->IsDone());
  EXPECT_EQ(auth.signInCalls, 2);
}

}  // namespace
