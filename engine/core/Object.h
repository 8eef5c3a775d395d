#pragma once
// Engine objects: stable instance ids, names, and an alive state. Objects are reached through
// Ref<T>, a weak reference that reads as none as soon as the object's destruction starts.
#include <cstddef>
#include <memory>
#include <string>
#include <type_traits>

namespace engine {

class Object;

namespace detail {
// Shared between an object and every reference to it; outlives the object.
struct LifeToken {
  Object* object = nullptr;
  bool alive = true;
};
}  // namespace detail

// The name is the derived class's: a component's is its scene object's, so the name's storage
// is not in every object (NamedObject keeps one of its own).
class Object {
 public:
  Object();
  // A copy is a new object: new id, new identity.
  Object(const Object& other);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  int GetInstanceID() const { return id_; }
  virtual const std::string& GetName() const = 0;
  virtual void SetName(std::string name) = 0;
  bool IsAlive() const { return token_->alive; }

  template <class T>
  T* As() {
    return dynamic_cast<T*>(this);
  }
  template <class T>
  const T* As() const {
    return dynamic_cast<const T*>(this);
  }
  template <class T>
  bool Is() const {
    return dynamic_cast<const T*>(this) != nullptr;
  }

  const std::shared_ptr<detail::LifeToken>& LifeTokenOf() const { return token_; }

 protected:
  // Destruction has started: every reference reads as none from here on.
  void MarkDead() { token_->alive = false; }
  friend class Runtime;

 private:
  // The id last: a derived class's first small field takes the padding after it.
  std::shared_ptr<detail::LifeToken> token_;
  int id_;
};

// An object with a name of its own: scene objects and assets.
class NamedObject : public Object {
 public:
  explicit NamedObject(std::string name = {}) : name_(std::move(name)) {}
  // A copy is a new object with the same name.
  NamedObject(const NamedObject& other) : Object(other), name_(other.name_) {}

  const std::string& GetName() const override { return name_; }
  void SetName(std::string name) override { name_ = std::move(name); }

 private:
  std::string name_;
};

// Weak reference with the engine's comparison: a destroyed object equals none.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : ptr_(object) {
    if (object) token_ = static_cast<const Object*>(object)->LifeTokenOf();
  }
  Ref(T& object) : Ref(&object) {}
  template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : token_(other.token_), ptr_(other.ptr_) {}

  T* Get() const { return token_ && token_->alive ? ptr_ : nullptr; }
  T* operator->() const { return Get(); }
  T& operator*() const { return *Get(); }
  explicit operator bool() const { return Get() != nullptr; }

  // Engine comparison: two references to dead or no objects are equal.
  template <class U>
  bool operator==(const Ref<U>& other) const {
    const Object* a = Get();
    const Object* b = other.Get();
    return a == b;
  }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  bool operator==(const T* other) const { return Get() == other; }

  // Raw identity: the same object, whether or not it is still alive.
  template <class U>
  bool SameIdentity(const Ref<U>& other) const {
    return token_ == other.token_;
  }
  // The object behind the reference even after destruction started (memory still valid until
  // the end of the frame); for identity checks and destruction bookkeeping only.
  T* Raw() const { return token_ && token_->object ? ptr_ : nullptr; }

  template <class U>
  Ref<U> As() const {
    T* p = Get();
    return Ref<U>(p ? dynamic_cast<U*>(p) : nullptr);
  }

  void Reset() {
    token_.reset();
    ptr_ = nullptr;
  }

 private:
  template <class U>
  friend class Ref;
  std::shared_ptr<detail::LifeToken> token_;
  T* ptr_ = nullptr;
};

// Engine-style truth test for raw pointers too.
inline bool IsAlive(const Object* o) { return o && o->IsAlive(); }

}  // namespace engine
