#pragma once
// The game's work and its raw baseline timed in alternating rounds inside one benchmark, so both
// see the same machine load; the medians and their ratio are reported as counters. The loaded
// build machine makes single timings noisy; the ratio of interleaved medians is what to read.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <string>
#include <vector>

namespace bench {

class SideBySide {
 public:
  // Times one call of the game's work; the benchmark's own time column shows these rounds.
  template <class Work>
  double Project(Work&& work) {
    const double seconds = Time(work);
    project_.push_back(seconds);
    return seconds;
  }
  template <class Work>
  double Raw(Work&& work) {
    const double seconds = Time(work);
    raw_.push_back(seconds);
    return seconds;
  }
  // One round: both sides, the order alternating so neither always runs on a warm cache.
  template <class ProjectWork, class RawWork>
  double Round(benchmark::State& state, ProjectWork&& project, RawWork&& raw) {
    double seconds = 0;
    if (rounds_++ % 2 == 0) {
      seconds = Project(project);
      Raw(raw);
    } else {
      Raw(raw);
      seconds = Project(project);
    }
    state.SetIterationTime(seconds);
    return seconds;
  }

  // The whole benchmark loop for work that needs nothing between rounds.
  // `items`: how many items one round handles; the counters are then per item.
  template <class ProjectWork, class RawWork>
  static void Compare(benchmark::State& state, ProjectWork&& project, RawWork&& raw, const std::string& unit,
                      double ratioGoal, int items = 1) {
    SideBySide sides;
    for (auto _ : state) sides.Round(state, project, raw);
    sides.Report(state, unit, ratioGoal, items);
  }

  // Counters in the given unit ("ns", "us" or "ms"), per item: project, raw, ratio, and the goal
  // for the ratio.
  void Report(benchmark::State& state, const std::string& unit, double ratioGoal, int items = 1) const {
    const double scale = (unit == "ms" ? 1e3 : unit == "ns" ? 1e9 : 1e6) / items;
    const double project = Median(project_), raw = Median(raw_);
    if (items > 1) state.SetItemsProcessed(state.iterations() * items);
    state.counters["project_" + unit] = project * scale;
    state.counters["raw_" + unit] = raw * scale;
    state.counters["ratio"] = raw > 0 ? project / raw : 0;
    state.counters["goal_ratio"] = ratioGoal;
  }

  // The median of each round's own ratio: a round whose both sides met a slow device or a busy
  // core counts as one round, where the ratio of the medians pairs timings of different rounds.
  double MedianRoundRatio() const {
    std::vector<double> ratios;
    const std::size_t n = std::min(project_.size(), raw_.size());
    for (std::size_t i = 0; i < n; ++i)
      if (raw_[i] > 0) ratios.push_back(project_[i] / raw_[i]);
    return Median(std::move(ratios));
  }

  static double Median(std::vector<double> samples) {
    if (samples.empty()) return 0;
    const auto middle = samples.begin() + static_cast<std::ptrdiff_t>(samples.size() / 2);
    std::nth_element(samples.begin(), middle, samples.end());
    return *middle;
  }

  // The calling thread's processor time, in seconds.
  static double ThreadSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
  }

  template <class Work>
  static double Time(Work& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  std::vector<double> project_, raw_;
  unsigned rounds_ = 0;
};

}  // namespace bench
