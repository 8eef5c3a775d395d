#include "engine/core/Scene.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
std::map<std::string, SceneRegistry::Builder>& Builders() {
  static std::map<std::string, SceneRegistry::Builder> builders;
  return builders;
}
detail::SceneData* Data(int handle) {
  return Runtime::HasCurrent() ? Runtime::Current().SceneDataOf(handle) : nullptr;
}
}  // namespace

bool Scene::IsValid() const { return Data(handle_) != nullptr; }
bool Scene::isLoaded() const {
  auto* d = Data(handle_);
  return d && d->loaded;
}
std::string Scene::name() const {
  auto* d = Data(handle_);
  return d ? d->name : std::string{};
}
int Scene::buildIndex() const {
  auto* d = Data(handle_);
  return d ? d->buildIndex : -1;
}
int Scene::rootCount() const {
  auto* d = Data(handle_);
  return d ? static_cast<int>(d->roots.size()) : 0;
}
std::vector<SceneObject*> Scene::GetRootObjects() const {
  std::vector<SceneObject*> out;
  if (auto* d = Data(handle_))
    for (auto& r : d->roots)
      if (r->IsAlive()) out.push_back(r.get());
  return out;
}

void SceneRegistry::Register(const std::string& name, Builder builder) { Builders()[name] = std::move(builder); }
bool SceneRegistry::Has(const std::string& name) { return Builders().count(name) > 0; }
const SceneRegistry::Builder* SceneRegistry::Find(const std::string& name) {
  auto it = Builders().find(name);
  return it == Builders().end() ? nullptr : &it->second;
}
std::vector<std::string> SceneRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, b] : Builders()) out.push_back(n);
  return out;
}
void SceneRegistry::Clear() { Builders().clear(); }

}  // namespace engine
