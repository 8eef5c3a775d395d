/*
 * Looks up colour and float properties by name, where a property counts as declared once its map
 * holds the key.
 */
#include "engine/render/Material.h"

namespace engine {

Material::Material(std::string name, bool withMainColor) : name_(std::move(name)) {
  if (withMainColor) DeclareColor(kColor);
}

Color Material::GetColor(const std::string& property) const {
  auto it = colors_.find(property);
  return it == colors_.end() ? Color::black() : it->second;
}

void Material::SetColor(const std::string& property, Color c) {
  auto it = colors_.find(property);
  // Writing through find rather than operator[] keeps an undeclared name out of the map, where
  // HasProperty would report it as declared.
  if (it != colors_.end()) it->second = c;
}

float Material::GetFloat(const std::string& property) const {
  auto it = floats_.find(property);
  return it == floats_.end() ? 0.0f : it->second;
}

void Material::SetFloat(const std::string& property, float v) {
  auto it = floats_.find(property);
  if (it != floats_.end()) it->second = v;
}

}  // namespace engine
