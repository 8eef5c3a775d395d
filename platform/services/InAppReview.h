#pragma once
// The store's in-app review flow: request a flow (which yields review information), then launch
// it with that information. Both steps finish asynchronously and each can fail; the stand-in
// finishes them after a scripted number of frames with a scripted outcome.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/PlatformBinding.h"

namespace platform {

struct ReviewInfo {
  std::string token;
};

class ReviewOperation {
 public:
  virtual ~ReviewOperation() = default;
  virtual bool isDone() const = 0;
  // Empty while no error was reported.
  virtual std::string error() const = 0;
  // The review information a finished request yields (none for a launch or a failed request).
  virtual std::optional<ReviewInfo> result() const = 0;
};

class IInAppReview {
 public:
  virtual ~IInAppReview() = default;
  virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
  // May raise when the flow cannot be launched at all.
  virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

class InAppReviewStandIn : public IInAppReview {
 public:
  enum class RequestOutcome { Succeeds, ReportsError, YieldsNoInfo };
  enum class LaunchOutcome { Succeeds, ReportsError, Raises };

  std::shared_ptr<ReviewOperation> RequestReviewFlow() override;
  std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) override;

  // ---- Scripting ----
  RequestOutcome requestOutcome = RequestOutcome::Succeeds;
  LaunchOutcome launchOutcome = LaunchOutcome::Succeeds;
  int framesToFinish = 1;  // an operation is done this many frames after it was made

  // ---- Observation ----
  int requestCount = 0;
  std::vector<ReviewInfo> launched;  // the information of every launch attempt, in order
};

using InAppReview = ServiceAccess<IInAppReview, InAppReviewStandIn>;

}  // namespace platform
