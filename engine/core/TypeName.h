#pragma once
// Short type names of components, as used in messages ("No GameData found in the scene!").
#include <string>
#include <typeinfo>

namespace engine {

// Demangled name without namespaces or template arguments' namespaces stripped: "game::GameData" -> "GameData".
std::string ShortTypeName(const std::type_info& type);

template <class T>
const std::string& TypeName() {
  static const std::string name = ShortTypeName(typeid(T));
  return name;
}

}  // namespace engine
