#pragma once
// Scenes: named sets of root objects, built by registered builders. `Scene` is a value handle;
// a handle whose scene was unloaded reads as invalid.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class SceneObject;

enum class LoadSceneMode { Single = 0, Additive = 1 };

namespace detail {
struct SceneData {
  int handle = 0;
  std::string name;
  int buildIndex = -1;
  bool loaded = false;
  bool persistent = false;  // the keep-alive pseudo-scene
  std::vector<std::unique_ptr<SceneObject>> roots;
};
}  // namespace detail

class Scene {
 public:
  Scene() = default;
  explicit Scene(int handle) : handle_(handle) {}

  bool IsValid() const;
  bool isLoaded() const;
  std::string name() const;
  int handle() const { return handle_; }
  int buildIndex() const;
  int rootCount() const;
  std::vector<SceneObject*> GetRootObjects() const;
  bool operator==(const Scene& o) const { return handle_ == o.handle_; }

 private:
  int handle_ = 0;
};

// Progress of an asynchronous scene load or unload; done after at least one frame.
class AsyncOperation {
 public:
  bool isDone() const { return done_; }
  // 0 while waiting, 0.9 while held back by allowSceneActivation, 1 when done.
  float progress() const { return progress_; }
  bool allowSceneActivation = true;
  int priority = 0;
  std::function<void(AsyncOperation&)> completed;

 private:
  friend class Runtime;
  bool done_ = false;
  float progress_ = 0.0f;
};

// Builders create a scene's objects (they run while the scene is being built, so callbacks
// wait until every object of the scene exists). Builders registered between runtimes are the
// process's; a builder registered while a runtime is current is that runtime's, and its end puts
// back what the name had before.
class SceneRegistry {
 public:
  using Builder = std::function<void()>;
  static void Register(const std::string& name, Builder builder);
  static bool Has(const std::string& name);
  static const Builder* Find(const std::string& name);
  static std::vector<std::string> Names();
  static void Clear();
};

}  // namespace engine
