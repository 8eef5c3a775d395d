#pragma once
// Base of every scripted trigger of the levels: fired by another component (or by the hero
// stepping in), it may wait out a delay, a pause or a fight, performs its kind's action and then
// fires the next trigger of its chain.
#include <functional>

#include "engine/Engine.h"

namespace game {

class CustomTrigger : public engine::Component {
 public:
  float delayBeforeTrigger = 0.0f;  // 0 or less: none
  engine::Ref<CustomTrigger> nextTrigger;
  bool waitForGameNotPaused = false;
  bool waitForNoCombat = false;
  bool completeTrigger = false;  // act at once: no delay, no waiting

  // Starts the trigger routine on the scheduler, bound to this trigger's object, so destroying
  // the trigger cancels a pending action. Calls are not merged.
  virtual void Trigger();
  // The kind's action; true when it acted, which lets the chain go on.
  virtual bool TriggerAction() = 0;

 protected:
  // The trigger routine; `beforeAction` runs just before the action (a kind that keeps per-run
  // values puts them back there).
  engine::Routine TriggerRoutine(std::function<void()> beforeAction = {});

 private:
  void ActAndChain();
};

}  // namespace game
