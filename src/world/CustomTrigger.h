#pragma once
// Base of every scripted trigger of the levels: fired by another component (or by the hero
// stepping in), it may wait out a delay, a pause or a fight, performs its kind's action and then
// fires the next trigger of its chain.
//
// Chains are plain references and may loop. Triggers that act at once run their successor inside
// the same call, so a loop would recurse without end: a successor already acting further up the
// same call is started on the next frame instead, and the loop is logged once per trigger.
#include <functional>

#include "engine/Engine.h"
#include "types/CharacterClass.h"

namespace game {

class CustomCharacter;

class CustomTrigger : public engine::Component {
 public:
  float delayBeforeTrigger = 0.0f;  // 0 or less: none
  engine::Ref<CustomTrigger> nextTrigger;
  bool waitForGameNotPaused = false;
  bool waitForNoCombat = false;
  bool stepTrigger = false;  // the hero entering the volume fires it
  CharacterClass classSpecificOnly = CharacterClass::NONE;
  bool completeTrigger = false;  // act at once: no delay, no waiting

  // The hero, of `classSpecificOnly` unless that is NONE.
  virtual bool CanTrigger(const CustomCharacter* character) const;
  // Starts the trigger routine on the scheduler, bound to this trigger's object, so destroying
  // the trigger cancels a pending action. Calls are not merged.
  virtual void Trigger();
  // The kind's action; true when it acted, which lets the chain go on.
  virtual bool TriggerAction() = 0;

  bool cycleLogged = false;  // visible for testing: this trigger closed a loop and said so

 protected:
  // The creation hook: kinds that act at once set `completeTrigger` here.
  void Awake() override {}
  void OnTriggerEnter(engine::Component& other) override;
  // The trigger routine; `beforeAction` runs just before the action (a kind that keeps per-run
  // values puts them back there).
  engine::Routine TriggerRoutine(std::function<void()> beforeAction = {});

 private:
  engine::Routine NextFrameTrigger();
  void ActAndChain();
};

}  // namespace game
