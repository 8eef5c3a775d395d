/*
 * Hands out operations that carry their outcome from the start and hide it until a target frame is
 * reached. The scripting fields are read at each call, so changing them later leaves operations
 * already handed out as they were. Nothing runs in the background: the caller polls isDone, and
 * error and result depend on it.
 */
#include "platform/services/InAppReview.h"

#include <stdexcept>

namespace platform {

namespace {

class FrameTimedOperation final : public ReviewOperation {
 public:
  FrameTimedOperation(int doneFrame, std::string error, std::optional<ReviewInfo> result)
      : doneFrame_(doneFrame), error_(std::move(error)), result_(std::move(result)) {}
  // With framesToFinish at 1, a call made in frame 10 stores 11: pending in frame 10, done from
  // frame 11 on. Zero makes it done at once.
  bool isDone() const override { return engine::Runtime::Current().frameCount() >= doneFrame_; }
  std::string error() const override { return isDone() ? error_ : std::string(); }
  std::optional<ReviewInfo> result() const override { return isDone() ? result_ : std::nullopt; }

 private:
  int doneFrame_;
  std::string error_;
  std::optional<ReviewInfo> result_;
};

int DoneFrame(int framesToFinish) { return engine::Runtime::Current().frameCount() + framesToFinish; }

}  // namespace

std::shared_ptr<ReviewOperation> InAppReviewStandIn::RequestReviewFlow() {
  // Counted before the outcome is chosen, so a failed request uses up a number too: after one
  // failure the next success yields "review-2".
  ++requestCount;
  switch (requestOutcome) {
    case RequestOutcome::ReportsError:
      return std::make_shared<FrameTimedOperation>(DoneFrame(framesToFinish), "Review request failed", std::nullopt);
    case RequestOutcome::YieldsNoInfo:
      return std::make_shared<FrameTimedOperation>(DoneFrame(framesToFinish), "", std::nullopt);
    case RequestOutcome::Succeeds:
      break;
  }
  return std::make_shared<FrameTimedOperation>(DoneFrame(framesToFinish), "",
                                               ReviewInfo{"review-" + std::to_string(requestCount)});
}

std::shared_ptr<ReviewOperation> InAppReviewStandIn::LaunchReviewFlow(const ReviewInfo& info) {
  // Recorded before the throw, so a launch that raises is still listed.
  launched.push_back(info);
  if (launchOutcome == LaunchOutcome::Raises) throw std::runtime_error("Review flow cannot be launched");
  return std::make_shared<FrameTimedOperation>(
      DoneFrame(framesToFinish), launchOutcome == LaunchOutcome::ReportsError ? "Review launch failed" : "",
      std::nullopt);
}

}  // namespace platform
