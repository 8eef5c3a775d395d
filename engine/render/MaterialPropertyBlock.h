#pragma once
// Per-renderer colour and texture overrides on top of shared materials: a renderer that holds a
// block (for the whole renderer or one material slot) draws its materials with the block's values
// where the material declares the property, without a copy of the material.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

class MaterialPropertyBlock {
 public:
  void Clear() {
    colors_.clear();
    textures_.clear();
  }
  bool isEmpty() const { return colors_.empty() && textures_.empty(); }
  void SetColor(const std::string& property, Color c) { colors_[property] = c; }
  bool HasColor(const std::string& property) const { return colors_.count(property) > 0; }
  Color GetColor(const std::string& property) const {
    auto it = colors_.find(property);
    return it == colors_.end() ? Color::clear() : it->second;
  }
  void SetTexture(const std::string& property, std::shared_ptr<Object> texture) {
    textures_[property] = std::move(texture);
  }
  bool HasTexture(const std::string& property) const { return textures_.count(property) > 0; }
  std::shared_ptr<Object> GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
  }
  bool operator==(const MaterialPropertyBlock&) const = default;

 private:
  std::map<std::string, Color> colors_;
  std::map<std::string, std::shared_ptr<Object>> textures_;
};

}  // namespace engine
