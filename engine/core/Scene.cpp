/*
 * Answers scene queries by looking the handle up in the current runtime each time, so a handle
 * holds no pointer that an unload could leave dangling. It also keeps the process-wide table of
 * scene builders by name. Registrations made while a runtime is current are logged, and an end
 * hook undoes them when that runtime ends.
 */
#include "engine/core/Scene.h"

#include <optional>

#include "engine/core/Runtime.h"

namespace engine {
namespace {
// Builders registered between runtimes are the process's (the game's code registers its scenes
// at start). One registered while a runtime is current is that runtime's: its end undoes the
// registration, putting back the builder the name had before, if any.
struct Registry {
  std::map<std::string, SceneRegistry::Builder> builders;
  struct Undo {
    std::string name;
    std::optional<SceneRegistry::Builder> previous;
  };
  std::vector<Undo> undoAtRuntimeEnd;
};

Registry& TheRegistry() {
  static Registry registry;
  // A static initializer runs once per process, so the end hook is added once however often the
  // registry is used.
  static const bool undoWithRuntime = [] {
    Runtime::AddEndHook([] {
      auto& undo = registry.undoAtRuntimeEnd;
      // Newest first, so a name registered twice gets its oldest builder back: with A in place,
      // registering B then C logs A and B, and the undo restores B, then A.
      for (auto it = undo.rbegin(); it != undo.rend(); ++it) {
        if (it->previous) registry.builders[it->name] = std::move(*it->previous);
        else registry.builders.erase(it->name);
      }
      undo.clear();
    });
    return true;
  }();
  (void)undoWithRuntime;
  return registry;
}

std::map<std::string, SceneRegistry::Builder>& Builders() { return TheRegistry().builders; }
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
  // Counts destroyed roots still in the list, which GetRootObjects skips.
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

void SceneRegistry::Register(const std::string& name, Builder builder) {
  Registry& registry = TheRegistry();
  if (Runtime::HasCurrent()) {
    auto it = registry.builders.find(name);
    // Copied before the assignment below replaces it; an empty previous makes the undo erase the
    // name.
    registry.undoAtRuntimeEnd.push_back(
        {name, it == registry.builders.end() ? std::nullopt : std::optional<Builder>(it->second)});
  }
  registry.builders[name] = std::move(builder);
}
bool SceneRegistry::Has(const std::string& name) { return Builders().count(name) > 0; }
const SceneRegistry::Builder* SceneRegistry::Find(const std::string& name) {
  auto it = Builders().find(name);
  // Map entries do not move, so the pointer holds until the name is erased; registering the name
  // again changes the builder it points to.
  return it == Builders().end() ? nullptr : &it->second;
}
std::vector<std::string> SceneRegistry::Names() {
  std::vector<std::string> out;
  for (auto& [n, b] : Builders()) out.push_back(n);
  return out;
}
void SceneRegistry::Clear() {
  TheRegistry().builders.clear();
  // With the log kept, the runtime's end would bring back builders from before the clear.
  TheRegistry().undoAtRuntimeEnd.clear();
}

}  // namespace engine
