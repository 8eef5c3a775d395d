#pragma once
// Profiler settings of development builds; the shipped game sets none.
namespace game {

struct ProfilerConfig {
  ProfilerConfig() = delete;
  static void SetProfilerMemory() {}
};

}  // namespace game
