#pragma once
// Clocks behind every time the game reads. The app uses the system clock; tests use the
// manual clock, whose real time moves with each frame's delta and can be advanced on its own.
#include <cstdint>

namespace engine {

class IClock {
 public:
  virtual ~IClock() = default;
  // Monotonic seconds since the clock was made.
  virtual double RealSeconds() const = 0;
  // UTC now as date ticks (100 ns since 1 January of year 1).
  virtual std::int64_t UtcNowTicks() const = 0;
  // Called by the frame driver with each frame's unscaled delta.
  virtual void OnFrame(double /*unscaledDelta*/) {}
};

class SystemClock final : public IClock {
 public:
  SystemClock();
  double RealSeconds() const override;
  std::int64_t UtcNowTicks() const override;

 private:
  std::int64_t startNs_;
};

class ManualClock final : public IClock {
 public:
  // 2026-01-01 00:00:00 UTC, a fixed default so tests do not depend on the day they run.
  static constexpr std::int64_t kDefaultUtcTicks = 639028224000000000LL;

  explicit ManualClock(std::int64_t utcTicks = kDefaultUtcTicks) : utcTicks_(utcTicks) {}
  double RealSeconds() const override { return real_; }
  std::int64_t UtcNowTicks() const override { return utcTicks_ + static_cast<std::int64_t>(real_ * 1e7); }
  void OnFrame(double unscaledDelta) override { real_ += unscaledDelta; }

  // Time passes without frames (the app in the background, a blocking wait).
  void Advance(double seconds) { real_ += seconds; }
  void SetUtcTicks(std::int64_t ticks) { utcTicks_ = ticks - static_cast<std::int64_t>(real_ * 1e7); }

 private:
  double real_ = 0.0;
  std::int64_t utcTicks_;
};

}  // namespace engine
