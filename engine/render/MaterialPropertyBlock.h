#pragma once
// Per-renderer colour overrides on top of shared materials: a renderer that holds a block draws
// its materials with the block's values where the material declares the property, without a
// copy of the material.
#include <map>
#include <string>

#include "engine/core/Math.h"

namespace engine {

class MaterialPropertyBlock {
 public:
  void Clear() { colors_.clear(); }
  bool isEmpty() const { return colors_.empty(); }
  void SetColor(const std::string& property, Color c) { colors_[property] = c; }
  bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
  Color GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
  }
  bool operator==(const MaterialPropertyBlock&) const = default;

 private:
  std::map<std::string, Color> colors_;
};

}  // namespace engine
