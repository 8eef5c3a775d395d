#pragma once
// Materials: a name and the colour and float properties their shader declares. Setting a
// property the material does not declare changes nothing (as a shader without it would).
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

// A shader as the device knows it: a name and whether the device can run it.
struct Shader {
  std::string name;
  bool isSupported = true;
  static std::shared_ptr<Shader> Find(const std::string& name) { return std::make_shared<Shader>(Shader{name, true}); }
};
using ShaderPtr = std::shared_ptr<Shader>;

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
  // A texture slot the shader reads ("_MainTex"); unset until a texture is given.
  void DeclareTexture(const std::string& property) { textureSlots_.insert(property); }
  bool HasProperty(const std::string& property) const {
    return colors_.count(property) || floats_.count(property) || textureSlots_.count(property);
  }

  Color color() const { return GetColor(kColor); }
  void SetColor(Color c) { SetColor(kColor, c); }
  Color GetColor(const std::string& property) const;  // black when not declared
  void SetColor(const std::string& property, Color c);
  float GetFloat(const std::string& property) const;  // 0 when not declared
  void SetFloat(const std::string& property, float v);

  // The shader (none for a broken material), its variant keywords, and the textures and vectors
  // handed to it (any name; a shader ignores what it does not read).
  ShaderPtr shader;
  void EnableKeyword(const std::string& keyword) { keywords_.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { keywords_.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return keywords_.count(keyword) > 0; }
  const std::set<std::string>& shaderKeywords() const { return keywords_; }
  void SetTexture(const std::string& property, std::shared_ptr<Object> texture) { textures_[property] = std::move(texture); }
  std::shared_ptr<Object> GetTexture(const std::string& property) const {
    auto it = textures_.find(property);
    return it == textures_.end() ? nullptr : it->second;
  }
  void SetVector(const std::string& property, Vec4 v) { vectors_[property] = v; }
  Vec4 GetVector(const std::string& property) const {
    auto it = vectors_.find(property);
    return it == vectors_.end() ? Vec4{} : it->second;
  }
  const std::map<std::string, Color>& colors() const { return colors_; }
  const std::map<std::string, float>& floats() const { return floats_; }
  const std::map<std::string, Vec4>& vectors() const { return vectors_; }

 private:
  std::string name_;
  std::map<std::string, Color> colors_;
  std::map<std::string, float> floats_;
  std::set<std::string> keywords_;
  std::set<std::string> textureSlots_;
  std::map<std::string, std::shared_ptr<Object>> textures_;
  std::map<std::string, Vec4> vectors_;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace engine
