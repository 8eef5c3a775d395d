#pragma once
// The two timed offers of the gem store. The starter pack is a one-time package buyable during a
// few days after its first offer; the next-purchase bonus is not bought itself: while it runs,
// every gem package that allows it grants half as many gems again, and it returns at most once
// per 20 days. The shop presents either first, at most one per level visit.
#include <cstdint>
#include <string>

#include "online/monetization/CustomProduct.h"

namespace game {

// Shared by the two offers: the window after the first offer, its texts and the slot's frame.
class TimedOfferProduct : public CustomProduct {
 public:
  std::string discountTextKey, priceTextKey;
  engine::Ref<engine::ui::Text> goldCountText, gemCountText, descriptionText;
  TimeUnitWords unitWords;
  bool removeEnterFromPrice = false;
  bool disableWhenCanBuyFalse = false;

  // Seconds left of the offer window; -1 when never offered or over.
  double RemaningTotalSeconds() const;
  bool IsTimesUp() const { return RemaningTotalSeconds() <= 0; }
  bool CanBuy() override;
  std::string GetPriceText() override;
  std::string GetSelectedButtonText() override;
  std::string RemainingTimeText();
  // Each frame: price and ribbon while buyable, else the slot hidden once bought or over.
  void Refresh();
  void Update() override { Refresh(); }

 protected:
  TimedOfferProduct(const char* offeredTimeKey, const char* usedKey, std::int32_t dayCount)
      : offeredTimeKey_(offeredTimeKey), usedKey_(usedKey), dayCount_(dayCount) {}
  // Stores the offer time, marks the visit and schedules the reminder a day before the end.
  static void MarkOffered(const char* offeredTimeKey, std::int32_t dayCount, const char* title, const char* body,
                          const char* notificationKey, const char* event);

  const char* offeredTimeKey_;
  const char* usedKey_;
  std::int32_t dayCount_;
};

class CustomStarterPackProduct : public TimedOfferProduct {
 public:
  std::int32_t goldCount;

  CustomStarterPackProduct();
  void EnablingRefresh() override;
  std::string GetDescription() override;
  void OnPurchaseCompleted() override;
  void Reset() override;

  // The shop's question before it presents the offer; each refusal is logged.
  static bool CanShowFirstOffer();
  static void FirstOffer();
  static void ResetStarterAndNextOfferState(bool syncToCloud);
  // The current shared record's offer entries cleared too, or the next merge brings them back.
  static void ForceClearOfferStateInCurrentSharedData();
  static void ResetDialogDevelopment();
};

class NextPurchaseBonusProduct : public TimedOfferProduct {
 public:
  // The bonus may be offered again once this much time has passed since its last offer: 20 days.
  static constexpr std::int64_t kReofferAfterTicks = 17'280'000'000'000;

  NextPurchaseBonusProduct();
  void EnablingRefresh() override;
  std::string GetDescription() override;
  void Reset() override;
  // The bonus is not bought itself: its Buy leads to the gem packages that take it.
  void Buy() override { SetScrollToTheEnd(); }
  void SetScrollToTheEnd();

  static bool CanShowFirstOffer();
  static void FirstOffer();
  static void ResetDialogDevelopment();
};

}  // namespace game
