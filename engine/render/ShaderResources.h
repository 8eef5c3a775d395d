#pragma once
// The shaders the build ships as resources, loaded by name. Headless: the resources of a runtime
// are what its content (or a test) registers; a name never registered loads none.
#include <map>
#include <memory>
#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

namespace engine {

struct ShaderResources {
  explicit ShaderResources(Runtime&) {}
  std::map<std::string, ShaderPtr> shaders;
  static ShaderResources& Current() { return Runtime::Current().Service<ShaderResources>(); }
  void Register(const std::string& name) { shaders[name] = std::make_shared<Shader>(Shader{name, true}); }
  static ShaderPtr Load(const std::string& name) {
    auto& self = Current();
    auto it = self.shaders.find(name);
    return it == self.shaders.end() ? nullptr : it->second;
  }
};

}  // namespace engine
