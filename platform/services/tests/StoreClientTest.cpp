// The store stand-in answers as scripted: per purchase a completion with a genuine or forged
// receipt, a cancel, a failure text or a deferral; answers inside the call or held for the test;
// restores report the owned permanent products again.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "platform/services/StoreClient.h"

namespace {

using namespace platform;
using Script = StoreClientStandIn::PurchaseScript;

// Turns the store's events into one ordered list of text lines, so a test can compare a whole run
// of purchases or restores at once. Completed purchases are checked for a valid receipt inside the
// handler, and the verdict becomes part of the line. The handlers capture the recorder's address,
// so it must stay in place while the store can raise events. Tests create it before the first
// store call, so that early failures are recorded too.
struct Recorder {
  std::vector<std::string> events;
  explicit Recorder(IStoreClient& store) {
    store.Initialized.Add([this] { events.push_back("initialized"); });
    store.InitializeFailed.Add([this](const std::string& r) { events.push_back("init failed " + r); });
    store.PurchaseCompleted.Add([this, &store](const StoreTransaction& t) {
      events.push_back("completed " + t.productName + " " + t.transactionId +
                       (store.ValidateReceipt(t) ? " valid" : " forged"));
    });
    store.PurchaseFailed.Add([this](const StoreProductDefinition* p, const std::string& r) {
      events.push_back("failed " + (p ? p->name : std::string("null")) + " " + r);
    });
    store.PurchaseDeferred.Add([this](const StoreProductDefinition* p) { events.push_back("deferred " + p->name); });
    store.RestoreCompleted.Add([this] { events.push_back("restored"); });
    store.RestoreFailed.Add([this](const std::string& r) { events.push_back("restore failed " + r); });
  }
};

TEST(StoreClientStandIn, PurchasesEndAsScriptedOnePerCall) {
  engine::Runtime rt;
  StoreClientStandIn& stand = StoreClient::StandIn();
  IStoreClient& store = StoreClient::Get();
  Recorder rec(store);
  // Before initialisation a purchase fails with a null product, which the recorder writes as
  // "null".
  store.Purchase("500 Gems");  // before initialisation
  EXPECT_EQ(store.FindProduct("500 Gems"), nullptr);
  store.Initialize();
  ASSERT_NE(store.FindProduct("com.quillfarrow.gems500"), nullptr);
  EXPECT_EQ(store.FindProduct("com.quillfarrow.gems500")->localizedPriceString, "$4.99");
  // Four scripts serve five purchases; the fifth runs unscripted and completes with a valid
  // receipt. Failed and deferred purchases use up no transaction number, but the forged one does:
  // it gets T1 and the next completion T2.
  stand.ScriptPurchase(Script::Cancelled());
  stand.ScriptPurchase(Script::Failed("DuplicateTransaction"));
  stand.ScriptPurchase(Script::Completed(false));
  stand.ScriptPurchase(Script::Deferred());
  for (int i = 0; i < 5; ++i) store.Purchase("500 Gems");
  // Products are found by store id as well as by name, while the event carries the name.
  store.Purchase("com.quillfarrow.no_ads");
  store.Purchase("Unknown");
  EXPECT_EQ(rec.events, (std::vector<std::string>{
                            "failed null PurchasingUnavailable", "initialized", "failed 500 Gems UserCancelled",
                            "failed 500 Gems DuplicateTransaction", "completed 500 Gems T1 forged",
                            "deferred 500 Gems", "completed 500 Gems T2 valid", "completed No Ads T3 valid",
                            "failed null ProductUnavailable"}));
  // A completed permanent product becomes owned; the gems do not, although they were bought.
  EXPECT_TRUE(store.IsOwned("No Ads"));
  EXPECT_FALSE(store.IsOwned("500 Gems"));
}

TEST(StoreClientStandIn, HeldAnswersWaitForTheTestAndRestoresReportOwnedProducts) {
  engine::Runtime rt;
  StoreClientStandIn& stand = StoreClient::StandIn();
  IStoreClient& store = StoreClient::Get();
  Recorder rec(store);
  stand.SetInitOutcome(StoreClientStandIn::InitOutcome::NeverAnswers);
  store.Initialize();
  EXPECT_TRUE(rec.events.empty());
  EXPECT_TRUE(stand.AnswerInitialize(true));
  // The pending initialisation was answered above, so there is nothing left to answer.
  EXPECT_FALSE(stand.AnswerInitialize(true));
  stand.SetHoldAnswers(true);
  stand.SetOwned("No Ads", true);
  store.RestorePurchases();
  stand.DeliverTransaction("Daily Gems", "late-1");
  EXPECT_EQ(rec.events.size(), 1u);
  // Two held answers give three events, because the restore's answer reports the owned product and
  // then its own end. They come out in the order of the calls.
  EXPECT_EQ(stand.Release(), 2);
  EXPECT_EQ(rec.events, (std::vector<std::string>{"initialized", "completed No Ads R-com.quillfarrow.no_ads valid",
                                                  "restored", "completed Daily Gems late-1 valid"}));
  stand.SetRestoreFails(true);
  store.RestorePurchases();
  stand.Release();
  EXPECT_EQ(rec.events.back(), "restore failed NotSupported");

  // Scripted to throw, Initialize does so even though the store has already been initialised.
  stand.SetInitOutcome(StoreClientStandIn::InitOutcome::Throws);
  EXPECT_THROW(store.Initialize(), std::runtime_error);
}

}  // namespace
