#pragma once
// A scene object: name, tag, layer, own and effective activity, a transform and an ordered list
// of components. A scene owns its root objects; an object owns its components and children.
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/ComponentCast.h"
#include "engine/core/Transform.h"

namespace engine {

namespace detail {
struct SceneData;
}
class Scene;

class SceneObject final : public NamedObject {
 public:
  explicit SceneObject(std::string name);
  ~SceneObject() override;
  SceneObject(const SceneObject&) = delete;

  // Stored together as components are (GroupedStorage.h): a walk of the scene reads one object
  // after another.
  static void* operator new(std::size_t size);
  static void operator delete(void* memory, std::size_t size) noexcept;

  // Creates an empty object at the root of the active scene (or of the scene being built).
  static SceneObject& Create(const std::string& name);

  Transform& transform() { return *transform_; }
  const Transform& transform() const { return *transform_; }

  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  Scene scene() const;
  bool IsInScene() const;  // false for assets (templates to instantiate) and destroyed objects

  // Adds a component; on an active object in a scene its Awake and OnEnable run at once.
  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    static_cast<Component&>(*c).frameCallbacks_ = Component::FrameCallbacksOf<T>();
    if constexpr (std::is_copy_constructible_v<T>) {
      SetCloner(*c, [](const Component& src) -> std::unique_ptr<Component> {
        return std::make_unique<T>(static_cast<const T&>(src));
      });
    }
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    EachComponentOf<T>([&](T* t) { out.push_back(t); });
    return out;
  }
  // Calls visit(t) for each live component of type T, in order.
  template <class T, class F>
  void EachComponentOf(F&& visit) const {
    for (auto& c : components_)
      if (c->IsAlive())
        if (auto* t = ComponentCast<T>(c.get())) visit(t);
  }
  // Nearest in this object or its parents (only active objects unless includeInactive).
  template <class T>
  T* GetComponentInParent(bool includeInactive = false) const {
    for (const SceneObject* o = this; o; o = o->parent_) {
      if (!includeInactive && !o->activeInHierarchy_) continue;
      if (auto* t = o->GetComponent<T>()) return t;
    }
    return nullptr;
  }
  // This object and its descendants, depth first (active ones unless includeInactive).
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const SceneObject& o) {
      if (!found) found = o.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    // Without a list per object.
    Walk(includeInactive, [&](const SceneObject& o) {
      o.EachComponentOf<T>([&](T* t) { out.push_back(t); });
      return true;
    });
    return out;
  }

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  SceneObject* parentObject() const { return parent_; }
  const std::vector<std::unique_ptr<SceneObject>>& childObjects() const { return children_; }

  // Visits this object and descendants depth first until `visit` returns false.
  template <class F>
  bool Walk(bool includeInactive, F&& visit) const {
    if (!IsAlive()) return true;
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (std::size_t i = 0; i < children_.size(); ++i)
      if (!children_[i]->Walk(includeInactive, visit)) return false;
    return true;
  }

 private:
  friend class Runtime;
  friend class Transform;
  // With room for `componentRoom` components, the transform among them (a copy knows its count).
  SceneObject(std::string name, std::size_t componentRoom);
  static void SetCloner(Component& c, Component::Cloner cloner);
  void Attach(std::unique_ptr<Component> component);

  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroying_ = false;
  Transform* transform_ = nullptr;
  SceneObject* parent_ = nullptr;
  detail::SceneData* scene_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<SceneObject>> children_;
};

template <class T>
T* Component::GetComponent() const {
  return object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInParent(bool includeInactive) const {
  return object_->GetComponentInParent<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return object_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool includeInactive) const {
  return object_->GetComponentsInChildren<T>(includeInactive);
}

}  // namespace engine
