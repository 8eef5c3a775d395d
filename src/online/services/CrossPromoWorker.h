#pragma once
// File work of the cross-promotion panel on a background thread: the job touches only its file and
// its own captured values; the main thread polls `isDone` once per frame and then reads the result.
// A job that is dropped before it ends still ends (its owner waits for it).
#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Threads.h"

namespace game {

class CrossPromoWorkerJob {
 public:
  struct Result {
    bool failed = false;
    std::string error;  // the innermost error's message
    std::string data;   // what a read gave
    bool flag = false;  // what a check answered
  };

  explicit CrossPromoWorkerJob(std::function<void(Result&)> work);
  ~CrossPromoWorkerJob();
  CrossPromoWorkerJob(const CrossPromoWorkerJob&) = delete;
  CrossPromoWorkerJob& operator=(const CrossPromoWorkerJob&) = delete;

  bool isDone() const { return done_.load(std::memory_order_acquire); }
  const Result& result() const { return result_; }

  static std::shared_ptr<CrossPromoWorkerJob> Run(std::function<void(Result&)> work) {
    return std::make_shared<CrossPromoWorkerJob>(std::move(work));
  }
  // Jobs of every panel not yet ended; WaitIdle blocks until none is left or `timeoutMs` passed.
  static int Pending();
  static bool WaitIdle(int timeoutMs);

 private:
  Result result_;
  std::atomic<bool> done_{false};
  engine::BackgroundThread thread_;
};

}  // namespace game
