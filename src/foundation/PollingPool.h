#pragma once
// Reusable copies of a scene component made from a template. Copies are made once (prefill or
// first need) and afterwards only activated and deactivated; copies that finished are taken back
// by polling, at most once per frame, on the first Get of the frame.
#include <list>
#include <mutex>
#include <vector>

#include "engine/Engine.h"

namespace game {

template <class T>
class PollingPool {
 public:
  PollingPool(T& templateObject, engine::Transform* parentOfCopies, int prefillCount)
      : parentOfCopies(parentOfCopies), templateObject_(&templateObject) {
    Prefill(prefillCount);
  }
  virtual ~PollingPool() = default;
  PollingPool(const PollingPool&) = delete;
  PollingPool& operator=(const PollingPool&) = delete;

  // Not locked: runs from the constructor.
  void Prefill(int prefillCount) {
    for (int i = 0; i < prefillCount; ++i) {
      if (T* copy = CreateCopy()) {
        copy->sceneObject().SetActive(false);
        pool_.emplace_back(copy);
      }
    }
  }

  // An active copy, listed as in use; none only when no copy can be made (template destroyed).
  T* Get() {
    std::lock_guard<std::recursive_mutex> guard(syncRoot);
    const int frame = engine::Time::frameCount();
    if (lastCheckFrame_ != frame) {
      lastCheckFrame_ = frame;
      CheckInUse();
    }
    T* copy = nullptr;
    // An idle copy that the engine destroyed (with its scene) is dropped, not handed out.
    while (!copy && !pool_.empty()) {
      copy = pool_.back().Get();
      pool_.pop_back();
    }
    if (!copy) copy = CreateCopy();
    if (copy) {
      copy->sceneObject().SetActive(true);
      inuse.emplace_back(copy);
    }
    return copy;
  }

  int IdleCount() const {
    std::lock_guard<std::recursive_mutex> guard(syncRoot);
    return static_cast<int>(pool_.size());
  }

  engine::Ref<engine::Transform> parentOfCopies;

 protected:
  // Whether a handed-out copy is still busy.
  virtual bool IsActive(T& component) = 0;

  // The reclaim pass, under syncRoot: finished copies go back to the pool inactive, destroyed
  // ones are dropped.
  void CheckInUse() {
    for (auto it = inuse.begin(); it != inuse.end();) {
      auto next = std::next(it);
      T* copy = it->Get();
      if (!copy) {
        inuse.erase(it);
      } else if (!IsActive(*copy)) {
        copy->sceneObject().SetActive(false);
        pool_.emplace_back(copy);
        inuse.erase(it);
      }
      it = next;
    }
  }

  std::list<engine::Ref<T>> inuse;  // in the order of handing out
  mutable std::recursive_mutex syncRoot;

 private:
  T* CreateCopy() {
    T* original = templateObject_.Get();
    if (!original) return nullptr;
    engine::SceneObject& made = engine::Runtime::Current().Instantiate(original->sceneObject(), parentOfCopies.Get());
    return made.GetComponent<T>();
  }

  engine::Ref<T> templateObject_;
  std::vector<engine::Ref<T>> pool_;
  int lastCheckFrame_ = -1;
};

}  // namespace game
