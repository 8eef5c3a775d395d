/*
 * Runs one callable on its own background thread and turns an exception it throws into a failed
 * result. A count shared by all jobs, raised in the constructor and lowered at the end of the
 * thread, lets a caller wait until none is running.
 */
#include "online/services/CrossPromoWorker.h"

#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>

namespace game {

namespace {

struct PendingJobs {
  std::mutex mutex;
  std::condition_variable idle;
  int count = 0;
};

PendingJobs& Jobs() {
  static PendingJobs jobs;
  return jobs;
}

}  // namespace

CrossPromoWorkerJob::CrossPromoWorkerJob(std::function<void(Result&)> work) {
  {
    std::lock_guard<std::mutex> lock(Jobs().mutex);
    ++Jobs().count;
  }
  thread_ = engine::BackgroundThread("crosspromo-io", [this, work = std::move(work)] {
    try {
      work(result_);
    } catch (const std::exception& e) {
      result_.failed = true;
      result_.error = e.what();
    } catch (...) {
      result_.failed = true;
      result_.error = "unknown error";
    }
    // Release order publishes result_ to a reader that sees done_ true. It comes before the count
    // drops, so an idle count means finished results.
    done_.store(true, std::memory_order_release);
    std::lock_guard<std::mutex> lock(Jobs().mutex);
    if (--Jobs().count == 0) Jobs().idle.notify_all();
  });
}

CrossPromoWorkerJob::~CrossPromoWorkerJob() { thread_.Join(); }

int CrossPromoWorkerJob::Pending() {
  std::lock_guard<std::mutex> lock(Jobs().mutex);
  return Jobs().count;
}

bool CrossPromoWorkerJob::WaitIdle(int timeoutMs) {
  std::unique_lock<std::mutex> lock(Jobs().mutex);
  return Jobs().idle.wait_for(lock, std::chrono::milliseconds(timeoutMs), [] { return Jobs().count == 0; });
}

}  // namespace game
