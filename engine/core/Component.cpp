/*
 * Gives components their name, enabled state, routines and delayed calls, mostly by handing the
 * work to the owning scene object or the current runtime. The object pointer starts null, also in
 * a copy, so most methods test it first; transform() does not and needs an attached component.
 */
#include "engine/core/Component.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/SceneObject.h"

namespace engine {

// A copy is a new, not yet created component: only the enabled flag and what its type is (the
// cloner and the overridden frame callbacks) carry over.
Component::Component(const Component& other)
    : Object(other), frameCallbacks_(other.frameCallbacks_), cloner_(other.cloner_), enabled_(other.enabled_) {}

Component::~Component() = default;

Transform& Component::transform() const { return object_->transform(); }

const std::string& Component::GetName() const {
  // Static, so the reference returned without an object stays valid.
  static const std::string none;
  return object_ ? object_->GetName() : none;
}

void Component::SetName(std::string name) {
  if (object_) object_->SetName(std::move(name));
}

void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // The flag is already changed when the runtime is told; without an object, or once destroyed,
  // only the flag changes.
  if (object_ && IsAlive()) Runtime::Current().ComponentEnabledChanged(*this);
}

bool Component::isActiveAndEnabled() const {
  return IsAlive() && enabled_ && object_ && object_->activeInHierarchy();
}

bool Component::CompareTag(const std::string& tag) const { return object_ && object_->CompareTag(tag); }

RoutineHandle Component::StartRoutine(Routine routine) {
  if (!IsAlive() || !object_ || !object_->activeInHierarchy()) {
    Log::Error("Routine couldn't be started because the object '" + GetName() + "' is inactive!", this);
    return {};
  }
  // Never reset, so StopAllRoutines can skip the runtime for components that never started a
  // routine.
  everStartedRoutine_ = true;
  return Runtime::Current().routines().Start(std::move(routine), {this, {}, 0, {}});
}

void Component::StopRoutine(const RoutineHandle& handle) {
  // A handle to another component's routine is ignored.
  if (handle.IsValid() && handle.State()->owner == this) Runtime::Current().routines().Stop(handle);
}

void Component::StopAllRoutines() {
  if (everStartedRoutine_) Runtime::Current().routines().StopOwnedBy(this);
}

void Component::Invoke(const std::string& name, float seconds, std::function<void()> call) {
  // Unlike StartRoutine, this accepts a call while the object is inactive, and drops it without a
  // log once the component is destroyed.
  if (!IsAlive()) return;
  Runtime::Current().AddDelayedCall(*this, name, seconds, std::move(call));
}

void Component::CancelInvoke(const std::string& name) { Runtime::Current().CancelDelayedCalls(*this, &name); }

void Component::CancelInvoke() { Runtime::Current().CancelDelayedCalls(*this, nullptr); }

bool Component::IsInvoking(const std::string& name) const { return Runtime::Current().HasDelayedCall(*this, name); }

}  // namespace engine
