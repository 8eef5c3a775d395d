/*
 * Starts named threads, lets threads wait on events with a millisecond limit, and queues work for
 * the main thread. Both event kinds keep a flag under a mutex and wait with a predicate, so a Set
 * that comes before the Wait is not lost and a spurious wake-up does not count. Posted work
 * collects in one mutex-guarded queue and runs on whichever thread calls RunPending.
 */
#include "engine/core/Threads.h"

#include <pthread.h>
#include <sched.h>

#include <chrono>
#include <deque>

#include "engine/core/MainThread.h"

namespace engine {

BackgroundThread::BackgroundThread(std::string name, std::function<void()> body) : name_(std::move(name)) {
  // Linux refuses a thread name longer than 15 characters, so the thread gets a cut copy while
  // name_ keeps the full text.
  std::string shortName = name_.substr(0, 15);
  thread_ = std::thread([shortName, body = std::move(body)] {
    pthread_setname_np(pthread_self(), shortName.c_str());
    body();
  });
}

BackgroundThread::~BackgroundThread() { Join(); }

void BackgroundThread::RunAsBatchWork(bool batch) {
#ifdef SCHED_BATCH
  sched_param param{};
  param.sched_priority = 0;
  pthread_setschedparam(pthread_self(), batch ? SCHED_BATCH : SCHED_OTHER, &param);  // refused: stays as it was
#else
  (void)batch;
#endif
}

BackgroundThread& BackgroundThread::operator=(BackgroundThread&& other) noexcept {
  if (this != &other) {
    Join();
    name_ = std::move(other.name_);
    thread_ = std::move(other.thread_);
  }
  return *this;
}

void BackgroundThread::Join() {
  if (thread_.joinable() && thread_.get_id() != std::this_thread::get_id()) thread_.join();
}

void BackgroundThread::Detach() {
  if (thread_.joinable()) thread_.detach();
}

void ManualResetEvent::Set() {
  {
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  cv_.notify_all();
}

void ManualResetEvent::Reset() {
  std::lock_guard lock(mutex_);
  set_ = false;
}

bool ManualResetEvent::IsSet() const {
  std::lock_guard lock(mutex_);
  return set_;
}

bool ManualResetEvent::Wait(int timeoutMs) {
  std::unique_lock lock(mutex_);
  if (timeoutMs < 0) {
    cv_.wait(lock, [this] { return set_; });
    return true;
  }
  return cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return set_; });
}

void AutoResetEvent::Set() {
  {
    std::lock_guard lock(mutex_);
    set_ = true;
  }
  cv_.notify_one();
}

bool AutoResetEvent::Wait(int timeoutMs) {
  std::unique_lock lock(mutex_);
  bool ok = true;
  if (timeoutMs < 0) cv_.wait(lock, [this] { return set_; });
  else ok = cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return set_; });
  // Only a successful wait uses up the flag. Two Sets before one Wait still let just one waiter
  // through, because the flag does not count.
  if (ok) set_ = false;
  return ok;
}

// ---- Main-thread dispatcher ----

namespace {
struct Dispatcher {
  std::mutex mutex;
  std::deque<std::function<void()>> queue;
  // Holds the thread that first touches the dispatcher until MarkCurrentAsMain replaces it.
  std::thread::id mainThread = std::this_thread::get_id();
};
Dispatcher& TheDispatcher() {
  static Dispatcher d;
  return d;
}
}  // namespace

void MainThread::Post(std::function<void()> work) {
  auto& d = TheDispatcher();
  std::lock_guard lock(d.mutex);
  d.queue.push_back(std::move(work));
}

void MainThread::RunPending() {
  auto& d = TheDispatcher();
  std::deque<std::function<void()>> batch;
  {
    std::lock_guard lock(d.mutex);
    // Swapping the queue out lets the work run without the lock, so work may call Post itself;
    // what it adds waits for the next RunPending.
    batch.swap(d.queue);
  }
  for (auto& work : batch) work();
}

void MainThread::Discard() {
  auto& d = TheDispatcher();
  std::lock_guard lock(d.mutex);
  d.queue.clear();
}

bool MainThread::IsMainThread() { return std::this_thread::get_id() == TheDispatcher().mainThread; }

void MainThread::MarkCurrentAsMain() { TheDispatcher().mainThread = std::this_thread::get_id(); }

}  // namespace engine
