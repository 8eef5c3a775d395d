// The ads consent form flow over the scripted consent service: one update at a time, the form
// loaded when available and shown only after Play, the privacy-options form, the Play
// continuation, and answers that the service gives on its own thread.
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "engine/Engine.h"
#include "online/monetization/MultiAdManager.h"
#include "online/monetization/UMPConsentScript.h"
#include "platform/services/ConsentService.h"

namespace game {
namespace {

using platform::ConsentError;
using platform::ConsentOutcome;
using platform::ConsentStatus;

// Seconds in one frame at 60 frames a second. A step of this length is what delivers a waiting
// answer.
constexpr float kDelta = 1.0f / 60.0f;

// Members are built from top to bottom and destroyed in reverse, so the runtime exists before the
// ad manager and the consent object and outlives both.
class ConsentFlow : public ::testing::Test {
 protected:
  engine::Runtime rt;
  engine::LogCapture log;
  platform::ConsentServiceStandIn& service = platform::ConsentService::StandIn();
  // The consent object is never handed this component, yet its show depends on the
  // atLeastOncePlayClicked flag set here.
  MultiAdManager& ads = rt.CreateObject("MultiAdManager").AddComponent<MultiAdManager>();
  // Held by pointer so that a test can destroy it while a request is still open.
  std::unique_ptr<UMPConsentScript> consent = std::make_unique<UMPConsentScript>();
  int plays = 0;

  // Resuming Play only raises a counter, so a test can tell no resume from one or from several.
  void SetUp() override { consent->mainMenu = [this] { ++plays; }; }

  // The service answers on a thread of its own; the answer lands at the next frame.
  template <class Call>
  void FromServiceThread(Call call) {
    // The worker writes this and the test reads it after join(), which orders the two without a
    // lock. By then the answer has been given, and the step below can deliver it.
    bool completed = false;
    std::thread worker([&] { completed = call(); });
    worker.join();
    // A failed ASSERT leaves this helper but not the test that called it, and the frame step is
    // then skipped.
    ASSERT_TRUE(completed) << "nothing was waiting for that answer";
    rt.Step(kDelta);
  }
  // A full round trip: request, answer, frame. An empty outcome means success. A load that follows
  // from the answer is requested but still unanswered when this returns.
  void Update(const ConsentOutcome& outcome = std::nullopt) {
    consent->UpdateConsentInfo();
    FromServiceThread([&] { return service.CompleteUpdate(outcome); });
  }
  // A required form, loaded.
  void LoadRequiredForm() {
    // Status and availability must be set before the update, because its answer decides by them
    // whether a load is requested. Without that request CompleteLoad has nothing to complete.
    service.SetStatus(ConsentStatus::Required);
    service.SetFormAvailable(true);
    Update();
    FromServiceThread([&] { return service.CompleteLoad(); });
    ASSERT_TRUE(consent->IsConsentFormLoaded());
  }
  bool Info(const std::string& text) const { return log.Contains(engine::LogLevel::Info, text); }
};

TEST_F(ConsentFlow, OneUpdateAtATimeWithTheFixedRequestAndTheAnswerOnTheMainThread) {
  consent->UpdateConsentInfo();
  consent->UpdateConsentInfo();
  EXPECT_TRUE(Info("UpdateConsentInfo in progress, waiting"));
  // The second call was logged but sent nothing. ASSERT stops the test here, since front() on an
  // empty list is undefined.
  ASSERT_EQ(service.UpdateRequests().size(), 1u);
  const auto request = service.UpdateRequests().front();
  EXPECT_FALSE(request.tagForUnderAgeOfConsent);
  EXPECT_EQ(request.debugGeography, platform::ConsentDebugGeography::Eea);
  EXPECT_TRUE(request.testDeviceHashedIds.empty());

  std::thread worker([&] { service.CompleteUpdate(); });
  worker.join();
  // The worker has been joined, so the service has already answered. The flag can still be set
  // only because handling waits for the frame.
  EXPECT_TRUE(consent->updateRequestInProgress) << "the answer waits for the main thread";
  rt.Step(kDelta);
  EXPECT_FALSE(consent->updateRequestInProgress);
  EXPECT_TRUE(Info("PHASE: UMP: OnConsentInfoUpdated."));
  // With the flag cleared a new request goes out, which makes two in total.
  consent->UpdateConsentInfo();
  EXPECT_EQ(service.UpdateRequests().size(), 2u);
}

// One answer to an update and its expected effect: the number of load requests, and a text that
// must be logged at the given level.
struct UpdateCase {
  const char* name;
  bool formAvailable;
  ConsentStatus status;
  ConsentOutcome error;
  std::size_t loads;
  const char* logged;
  engine::LogLevel level;
};

class UpdateOutcome : public ConsentFlow, public ::testing::WithParamInterface<UpdateCase> {};

TEST_P(UpdateOutcome, LoadsTheFormOnlyWhenAvailableAndNotYetObtained) {
  const UpdateCase& c = GetParam();
  service.SetFormAvailable(c.formAvailable);
  service.SetStatus(c.status);
  Update(c.error);
  EXPECT_EQ(service.LoadRequests(), c.loads);
  EXPECT_TRUE(log.Contains(c.level, c.logged));
  EXPECT_FALSE(consent->updateRequestInProgress);
  // This holds for the "Available" case too: its load is requested, giving a count of 1, but never
  // completed.
  EXPECT_FALSE(consent->IsConsentFormLoaded());
}

// "Error" keeps the form available and the status Required, as in "Available", so the error alone
// accounts for 0 loads. The names become part of the test names and must be unique.
INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateOutcome,
    ::testing::Values(
        UpdateCase{"Available", true, ConsentStatus::Required, std::nullopt, 1, "UMP: Load consent form", engine::LogLevel::Info},
        UpdateCase{"NoForm", false, ConsentStatus::Required, std::nullopt, 0, "UMP: IsConsentFormAvailable false",
                   engine::LogLevel::Info},
        UpdateCase{"Obtained", true, ConsentStatus::Obtained, std::nullopt, 0,
                   "UMP: Consent obtained, no need to load the form.", engine::LogLevel::Info},
        UpdateCase{"Error", true, ConsentStatus::Required, ConsentError{3, "offline"}, 0,
                   "UMP: OnConsentInfoUpdated error: 3: offline", engine::LogLevel::Warning}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFlow, OnceConsentWasFoundObtainedNoFormIsEverLoaded) {
  service.SetFormAvailable(true);
  service.SetStatus(ConsentStatus::Obtained);
  Update();
  // Required with an available form normally leads to a load. Here the earlier Obtained answer
  // still counts, although the service now reports something else.
  service.SetStatus(ConsentStatus::Required);
  Update();
  consent->LoadConsentForm();
  EXPECT_EQ(service.LoadRequests(), 0u);
  // The flag is set although the service received no load request, so it does not prove that a
  // load is under way.
  EXPECT_TRUE(consent->loadFormInProgress);
}

TEST_F(ConsentFlow, AFailedLoadLeavesNoFormAndTheNextUpdateLoadsAgain) {
  service.SetStatus(ConsentStatus::Required);
  service.SetFormAvailable(true);
  Update();
  // The failure must also clear loadFormInProgress; the second Update below then gets a load
  // request that CompleteLoad can answer.
  FromServiceThread([&] { return service.CompleteLoad(ConsentError{7, "no fill"}); });
  EXPECT_FALSE(consent->IsConsentFormLoaded());
  EXPECT_FALSE(consent->loadFormInProgress);
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UMP: OnLoadConsentForm error: 7: no fill"));
  Update();
  FromServiceThread([&] { return service.CompleteLoad(); });
  EXPECT_TRUE(consent->IsConsentFormLoaded());
  EXPECT_TRUE(Info("UMP: Consent form loaded."));
}

TEST_F(ConsentFlow, ARequiredFormIsShownOnlyAfterTheFirstPlayPressAndOnceAtATime) {
  LoadRequiredForm();
  // The form is loaded and the status is Required, so the unset Play flag is all that holds the
  // form back. Setting that flag below is the one change before the show succeeds.
  EXPECT_FALSE(consent->ShowConsentFormIfRequired());
  EXPECT_TRUE(Info("UMP: Consent form not loaded yet"));
  EXPECT_TRUE(Info("PHASE: UMP: ShowConsentFormIfRequired status: Required"));
  EXPECT_EQ(service.FormShows(), 0u);

  ads.atLeastOncePlayClicked = true;
  EXPECT_TRUE(consent->ShowConsentFormIfRequired());
  EXPECT_TRUE(consent->IsShowInProgress());
  // A call during a show returns false and does not reach the service, so the count of shows stays
  // at 1.
  EXPECT_FALSE(consent->ShowConsentFormIfRequired());
  EXPECT_TRUE(Info("ShowConsent in progress, waiting"));
  EXPECT_EQ(service.FormShows(), 1u);

  FromServiceThread([&] { return service.DismissForm(); });
  EXPECT_FALSE(consent->IsShowInProgress());
  EXPECT_TRUE(Info("PHASE: UMP: OnShowForm dismissed."));
}

TEST_F(ConsentFlow, NoShowWithoutAFormOrWhenConsentIsNotRequired) {
  // Play counts as pressed from the start, so the refusals below must come from the missing form
  // or from the status.
  ads.atLeastOncePlayClicked = true;
  service.SetStatus(ConsentStatus::Required);
  EXPECT_FALSE(consent->ShowConsentFormIfRequired());  // never loaded
  LoadRequiredForm();
  for (ConsentStatus status : {ConsentStatus::Obtained, ConsentStatus::NotRequired, ConsentStatus::Unknown}) {
    // No update runs after this change, so the refusal shows that the status is read at the time
    // of the call.
    service.SetStatus(status);
    EXPECT_FALSE(consent->ShowConsentFormIfRequired()) << platform::ConsentStatusName(status);
  }
  EXPECT_TRUE(Info("UMP: Consent already obtained, not showing consent form."));
  EXPECT_EQ(service.FormShows(), 0u);
}

// What is done between show and dismissal, and how many times Play must resume afterwards.
struct DismissCase {
  const char* name;
  bool armed;
  bool privacyOptionsOpened;
  ConsentOutcome error;
  int plays;
};

class Dismissal : public ConsentFlow, public ::testing::WithParamInterface<DismissCase> {};

TEST_P(Dismissal, ResumesPlayOnlyWhenArmedAndDismissedCleanly) {
  const DismissCase& c = GetParam();
  LoadRequiredForm();
  ads.atLeastOncePlayClicked = true;
  ASSERT_TRUE(consent->ShowConsentFormIfRequired());
  // Armed while the form is already showing, so the dismissal finds exactly this value.
  consent->playAfterConfirm = c.armed;
  if (c.privacyOptionsOpened) {
    // The privacy options open and close while the consent form is still up; this disarms the
    // continuation before the form is dismissed.
    consent->ShowConsentOptionsMenu();
    FromServiceThread([&] { return service.DismissPrivacyOptions(); });
    EXPECT_TRUE(Info("UMP: OnConsentOptionsMenu dismissed"));
  }
  FromServiceThread([&] { return service.DismissForm(c.error); });
  EXPECT_EQ(plays, c.plays);
  EXPECT_EQ(Info("UMP: Play After Confirm wait for Foreground"), c.plays == 1);
  // "Armed" ends false because resuming uses the flag up, and "DisarmedByPrivacyOptions" ends
  // false as well. "ShowError" ends true: a failed dismissal does not resume Play and leaves it
  // armed.
  EXPECT_EQ(consent->playAfterConfirm, c.armed && c.plays == 0 && !c.privacyOptionsOpened);
  EXPECT_FALSE(consent->IsShowInProgress());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Dismissal,
    ::testing::Values(DismissCase{"Armed", true, false, std::nullopt, 1},
                      DismissCase{"NotArmed", false, false, std::nullopt, 0},
                      DismissCase{"DisarmedByPrivacyOptions", true, true, std::nullopt, 0},
                      DismissCase{"ShowError", true, false, ConsentError{2, "dismiss failed"}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ConsentFlow, PrivacyOptionsErrorIsAWarning) {
  // No update or loaded form is needed first; the request goes to the service at once.
  consent->ShowConsentOptionsMenu();
  EXPECT_EQ(service.PrivacyOptionsShows(), 1u);
  FromServiceThread([&] { return service.DismissPrivacyOptions(ConsentError{5, "busy"}); });
  EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "UMP: OnConsentOptionsMenu error: 5: busy"));
}

TEST_F(ConsentFlow, AnAnswerForAnObjectThatIsGoneIsDropped) {
  service.SetFormAvailable(true);
  consent->UpdateConsentInfo();
  // The request outlives its owner, so the service still accepts the answer. An available form is
  // set up so that a handler running by mistake could show itself through a load request.
  consent.reset();
  FromServiceThread([&] { return service.CompleteUpdate(); });
  EXPECT_FALSE(Info("PHASE: UMP: OnConsentInfoUpdated."));
  EXPECT_EQ(service.LoadRequests(), 0u);
}

}  // namespace
}  // namespace game
