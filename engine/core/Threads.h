#pragma once
// Named background threads and wait handles with millisecond time-outs.
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

namespace engine {

// A background thread with a name (visible to debuggers, at most 15 characters on Linux).
// Detached threads never keep the process from exiting; joinable ones are joined on destruction.
class BackgroundThread {
 public:
  BackgroundThread() = default;
  BackgroundThread(std::string name, std::function<void()> body);
  ~BackgroundThread();
  BackgroundThread(BackgroundThread&&) noexcept = default;
  BackgroundThread& operator=(BackgroundThread&&) noexcept;
  BackgroundThread(const BackgroundThread&) = delete;

  const std::string& Name() const { return name_; }
  bool Joinable() const { return thread_.joinable(); }
  void Join();
  void Detach();
  std::thread::id Id() const { return thread_.get_id(); }
  // Marks the calling thread as batch work (or a normal thread again): waking batch work never
  // takes the core from the thread that woke it (the game's main thread); it runs when a core is
  // free or that thread's turn ends. Best effort.
  static void RunAsBatchWork(bool batch);

 private:
  std::string name_;
  std::thread thread_;
};

// Stays set until reset; every waiter passes while set.
class ManualResetEvent {
 public:
  explicit ManualResetEvent(bool initiallySet = false) : set_(initiallySet) {}
  void Set();
  void Reset();
  bool IsSet() const;
  // Waits at most `timeoutMs` (negative: forever); true when set.
  bool Wait(int timeoutMs = -1);

 private:
  mutable std::mutex mutex_;
  std::condition_variable cv_;
  bool set_;
};

// Lets one waiter through per Set, then resets itself.
class AutoResetEvent {
 public:
  explicit AutoResetEvent(bool initiallySet = false) : set_(initiallySet) {}
  void Set();
  bool Wait(int timeoutMs = -1);

 private:
  std::mutex mutex_;
  std::condition_variable cv_;
  bool set_;
};

}  // namespace engine
