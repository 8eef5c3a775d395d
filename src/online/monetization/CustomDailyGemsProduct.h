#pragma once
// "Daily Gems": bought once, then gems once per local calendar day (or per interval) until the
// offer period ends; and the free gems for a rewarded ad, a limited number of claims per period
// with a cool-down between them ("No Ads" owners claim what is left at once, without an ad).
// Both gates refuse while the device clock stands before the last delivery: a clock turned back
// would otherwise open the next day or the next claim again.
#include <cstdint>
#include <string>

#include "engine/services/DateTime.h"
#include "online/monetization/CustomProduct.h"

namespace game {

class CustomDailyGemsProduct : public CustomProduct {
 public:
  static constexpr std::int64_t kMsPerDay = 86'400'000;

  TimeUnitWords unitWords;
  bool useMsToRewardAgain = false;
  std::int64_t msToRewardAgain = kMsPerDay;
  // The offer period from the start of the purchase day; 0: always buyable, one delivery only.
  std::int64_t msToRebuy;
  std::int64_t firstBuyLocalTime = -1, firstBuyNetworkTime = -1, lastReceivedLocalTime = -1,
               lastReceivedNetworkTime = -1;
  std::int64_t dayOfYearLastReceived = -1;
  engine::DateTime todayMidnight;
  bool gemsTodayAlreadyAwarded = false;

  CustomDailyGemsProduct();
  void EnablingRefresh() override;
  void Update() override { RefreshWatchCount(); }
  bool CanBuy() override;
  bool IsOwned() override;
  std::string GetRemainingTimeToBuy() override;
  void Reset() override;
  std::string GetSelectedButtonText() override;
  std::string GetDescription() override;

  // Delivers today's gems when due; the game manager calls it at every level start.
  void ReceiveDailyGems(bool reloadStoreTimes);
  bool ShouldAwardDailyGems(bool reloadStoreTimes);
  std::int32_t GetRemainingDaysTillTheEnd();
  std::string GetRemainingTimeTillTheEnd();
  void ReloadStoredTimes();
  // The price label: the price while buyable, else "owned" and the time to the next delivery.
  void RefreshWatchCount();

 private:
  std::int64_t OfferStart() const { return firstBuyNetworkTime >= 1 ? firstBuyNetworkTime : firstBuyLocalTime; }
  // Milliseconds of the offer period left.
  std::int64_t RemainingMs() const;
};

class CustomWatchAdProduct : public CustomProduct {
 public:
  TimeUnitWords unitWords;
  std::int64_t msToRebuy;
  bool useMsToRebuyAfterLimit = false;
  std::int64_t msToRebuyAfterLimit = 0;
  std::int32_t maxWatchLimit = 4;
  std::int32_t currentWatchCount = 0;
  std::int64_t currentWatchCountIncrementCheck = -1;  // a change counter the shared-record merge reads
  std::int64_t lastBoughtLocalTime = -1, lastBoughtNetworkTime = -1;
  engine::DateTime lastBoughtLocalDate, lastBoughtNetworkDate;
  bool hasNoAdsBought = false;
  std::int32_t lastGemCount = 0;
  engine::DateTime todayMidnight;
  bool debugEnabled = false;

  CustomWatchAdProduct();
  void Awake() override;
  void EnablingRefresh() override;
  void Update() override;
  bool CanBuy() override;
  void Buy() override;
  std::string GetRemainingTimeToBuy() override;
  void Reset() override;
  std::string GetDescription() override;
  std::string SuccessText() override;
  // The success text of a claim that brings `gems`.
  static std::string RewardText(std::int32_t gems);
  std::string GetSelectedButtonText() override;

  void RefreshOwnsPremiumProduct();
  void RefreshWatchCount();
  void ResetWatchCount();
  void IncreaseWatchCount();
  void FinishBuyAfterSteps();
  bool IsWatchCountLimitReached() const { return currentWatchCount >= maxWatchLimit; }
  bool InitAndCheckCanBuy();
  void IncrementWatchCountCheck();

 private:
  std::int64_t ClaimBase() const { return lastBoughtNetworkTime >= 1 ? lastBoughtNetworkTime : lastBoughtLocalTime; }
  // Seconds until the next claim; below 0 when one may be made.
  double RemainingSeconds() const;
  // The device clock stands before the last claim (logged once per claim).
  bool ClockWentBack();
  bool clockBackLogged_ = false;
};

}  // namespace game
