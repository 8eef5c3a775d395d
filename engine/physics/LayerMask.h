#pragma once
// Layers: 32 numbered slots with names (a project setting), and masks with bit n for layer n.
#include <initializer_list>
#include <string>
#include <vector>

namespace engine {

struct LayerMask {
  int value = 0;
  constexpr LayerMask() = default;
  constexpr LayerMask(int v) : value(v) {}
  constexpr operator int() const { return value; }

  static constexpr int kLayerCount = 32;

  // The number of a named layer, -1 when no layer has the name.
  static int NameToLayer(const std::string& name);
  // The name of a layer number, empty for unnamed or out-of-range numbers.
  static std::string LayerToName(int layer);
  // The mask of the named layers; unknown names add nothing.
  static int GetMask(std::initializer_list<std::string> names);
  static int GetMask(const std::vector<std::string>& names);

  // The project's layer table (this game's settings) and changes to it, for tools and tests. A
  // change lasts until the runtime ends (then the table is the project's again).
  static void SetLayerName(int layer, const std::string& name);
  static void ResetLayerNames();
};

}  // namespace engine
