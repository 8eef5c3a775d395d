#pragma once
// Materials: a name and the colour and float properties their shader declares. Setting a
// property the material does not declare changes nothing (as a shader without it would).
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"

namespace engine {

class Material {
 public:
  static constexpr const char* kColor = "_Color";

  // Declares the main colour "_Color" (white) unless told not to.
  explicit Material(std::string name, bool withMainColor = true);
  static std::shared_ptr<Material> Create(std::string name, bool withMainColor = true) {
    return std::make_shared<Material>(std::move(name), withMainColor);
  }
  // A copy with the same name and property values.
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }

  const std::string& name() const { return name_; }
  void SetName(std::string n) { name_ = std::move(n); }

  void DeclareColor(const std::string& property, Color initial = Color::white()) { colors_[property] = initial; }
  void DeclareFloat(const std::string& property, float initial = 0.0f) { floats_[property] = initial; }
  bool HasProperty(const std::string& property) const { return colors_.count(property) || floats_.count(property); }

  Color color() const { return GetColor(kColor); }
  void SetColor(Color c) { SetColor(kColor, c); }
  Color GetColor(const std::string& property) const;  // black when not declared
  void SetColor(const std::string& property, Color c);
  float GetFloat(const std::string& property) const;  // 0 when not declared
  void SetFloat(const std::string& property, float v);

 private:
  std::string name_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
