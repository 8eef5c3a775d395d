#pragma once
// Owns the hero controller's scheme-eight state; a copied controller starts with fresh state
// rather than sharing or copying the memories, buffers and collaborators of the original.
#include <memory>

namespace game {

struct SchemeEightState;

class SchemeEightStateHolder {
 public:
  SchemeEightStateHolder();
  ~SchemeEightStateHolder();
  SchemeEightStateHolder(const SchemeEightStateHolder&);
  SchemeEightStateHolder& operator=(const SchemeEightStateHolder&);
  SchemeEightState& Get() const { return *state_; }

 private:
  std::unique_ptr<SchemeEightState> state_;
};

}  // namespace game
