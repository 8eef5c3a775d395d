#include "engine/physics/LayerMask.h"

#include "engine/core/Runtime.h"

#include <array>

namespace engine {
namespace {

// The project's layers. Scene content refers to them by name only; the numbers are this
// project's choice.
std::array<std::string, LayerMask::kLayerCount> DefaultNames() {
  std::array<std::string, LayerMask::kLayerCount> n{};
  n[0] = "Default";
  n[1] = "UI";
  n[2] = "Dungeon";
  n[3] = "Dungeon Wall";
  n[4] = "Dungeon Light";
  n[5] = "Dungeon Wall Light";
  n[6] = "Dynamic Light";
  n[7] = "Hitbox";
  n[8] = "Character";
  n[9] = "Debris";
  n[10] = "SunBlock";
  n[11] = "Player Light";
  return n;
}

std::array<std::string, LayerMask::kLayerCount>& Names() {
  static std::array<std::string, LayerMask::kLayerCount> names = DefaultNames();
  // Names a runtime (or its test) set are the project's settings for that run only.
  static const bool resetWithRuntime = [] {
    Runtime::AddEndHook([] { names = DefaultNames(); });
    return true;
  }();
  (void)resetWithRuntime;
  return names;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
  if (name.empty()) return -1;
  auto& names = Names();
  for (int i = 0; i < kLayerCount; ++i)
    if (names[i] == name) return i;
  return -1;
}

std::string LayerMask::LayerToName(int layer) {
  if (layer < 0 || layer >= kLayerCount) return {};
  return Names()[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string> names) {
  return GetMask(std::vector<std::string>(names));
}

int LayerMask::GetMask(const std::vector<std::string>& names) {
  unsigned mask = 0;
  for (const auto& n : names) {
    int l = NameToLayer(n);
    if (l >= 0) mask |= 1u << l;
  }
  return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, const std::string& name) {
  if (layer >= 0 && layer < kLayerCount) Names()[layer] = name;
}

void LayerMask::ResetLayerNames() { Names() = DefaultNames(); }

}  // namespace engine
