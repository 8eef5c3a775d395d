/*
 * Runs a trigger from its start to its successor. Trigger hands a coroutine to the scheduler; it
 * waits at the pause and combat gates and through the delay, then ActAndChain performs the action
 * and, if that reports success, starts the next trigger. A stack held per runtime names the
 * triggers acting in the current call, which is how ActAndChain recognises a loop.
 */
#include "world/CustomTrigger.h"

#include <algorithm>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "foundation/CustomUtils.h"
#include "platform/scheduler/Scheduler.h"

namespace game {
namespace {

// Seconds between two looks at the pause and combat gates.
constexpr float kGateRecheckSeconds = 1.0f;

bool HeroInCombat() {
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  return hero && hero->inCombat;
}

// The triggers whose actions run inside the current call, outermost first; per runtime.
struct ActingTriggers {
  explicit ActingTriggers(engine::Runtime&) {}
  // Plain pointers are enough: ActAndChain pushes an entry before the action and pops it before
  // returning.
  std::vector<const CustomTrigger*> stack;
};

ActingTriggers& Acting() { return engine::Runtime::Current().Service<ActingTriggers>(); }

}  // namespace

bool CustomTrigger::CanTrigger(const CustomCharacter* character) const {
  const auto* hero = CustomCharacter::HeroOf(character);
  if (!engine::IsAlive(hero)) return false;
  return classSpecificOnly == CharacterClass::NONE || classSpecificOnly == hero->characterClass;
}

void CustomTrigger::OnTriggerEnter(engine::Component& other) {
  if (!stepTrigger) return;
  const auto* collider = dynamic_cast<const engine::Collider*>(&other);
  if (CanTrigger(collider ? CustomUtils::GetCharacter(collider) : nullptr)) Trigger();
}

void CustomTrigger::Trigger() { platform::Scheduler::RunBound(TriggerRoutine(), sceneObject()); }

engine::Routine CustomTrigger::NextFrameTrigger() {
  co_await platform::Scheduler::WaitForOneFrame();
  Trigger();
}

void CustomTrigger::ActAndChain() {
  std::vector<const CustomTrigger*>& stack = Acting().stack;
  stack.push_back(this);
  const bool acted = TriggerAction();
  CustomTrigger* next = acted ? nextTrigger.Get() : nullptr;
  // With A leading to B and B back to A, both acting at once, the stack is A, B when B has acted;
  // A is found in it and waits a frame.
  if (next && std::find(stack.begin(), stack.end(), next) != stack.end()) {
    // A loop: the successor is acting further up this call. Going on here would never return.
    if (!cycleLogged) {
      cycleLogged = true;
      engine::Log::Warning("Trigger chain loops from " + sceneObject().GetName() + " back to " +
                           next->sceneObject().GetName() + "; it goes on one step per frame");
    }
    platform::Scheduler::RunBound(next->NextFrameTrigger(), next->sceneObject());
  } else if (next) {
    next->Trigger();
  }
  // Each action pops what it pushed, so the top is this trigger again.
  Acting().stack.pop_back();
}

engine::Routine CustomTrigger::TriggerRoutine(std::function<void()> beforeAction) {
  if (completeTrigger) {
    if (beforeAction) beforeAction();
    ActAndChain();
    co_return;
  }
  // After the delay the loop passes the gates once more, so a fight that starts during a 2-second
  // delay still holds the action back; the flag keeps the delay from being served twice.
  bool delayServed = false;
  for (;;) {
    bool paused = waitForGameNotPaused && engine::Time::timeScale() == 0.0f;
    if (paused || (waitForNoCombat && HeroInCombat())) {
      co_await platform::Scheduler::WaitForSeconds(kGateRecheckSeconds);
      continue;
    }
    if (delayServed) {
      if (beforeAction) beforeAction();
      ActAndChain();
      co_return;
    }
    if (delayBeforeTrigger > 0.0f) co_await platform::Scheduler::WaitForSeconds(delayBeforeTrigger);
    delayServed = true;
  }
}

}  // namespace game
