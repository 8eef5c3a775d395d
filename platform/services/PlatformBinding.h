#pragma once
// The one place where a platform service's implementation is chosen. Each runtime holds, per
// service interface, the headless stand-in and optionally an installed real binding; the game
// only ever asks for the interface, so a binding replaces the stand-in without touching it.
#include <memory>
#include <utility>

#include "engine/core/Runtime.h"

namespace platform {

template <class Interface, class StandIn>
class Binding {
 public:
  explicit Binding(engine::Runtime&) {}

  Interface& Get() { return installed_ ? *installed_ : standIn_; }
  StandIn& standIn() { return standIn_; }
  void Install(std::unique_ptr<Interface> binding) { installed_ = std::move(binding); }
  bool HasInstalled() const { return installed_ != nullptr; }

 private:
  StandIn standIn_;
  std::unique_ptr<Interface> installed_;
};

// Static access for one service of the current runtime: Get() for the game, StandIn() for tests.
template <class Interface, class StandInType>
struct ServiceAccess {
  using Holder = Binding<Interface, StandInType>;
  static Interface& Get() { return engine::Runtime::Current().Service<Holder>().Get(); }
  static StandInType& StandIn() { return engine::Runtime::Current().Service<Holder>().standIn(); }
  static void Install(std::unique_ptr<Interface> binding) {
    engine::Runtime::Current().Service<Holder>().Install(std::move(binding));
  }
};

}  // namespace platform
