#include "world/CustomTrigger.h"

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "platform/scheduler/Scheduler.h"

namespace game {
namespace {

// Seconds between two looks at the pause and combat gates.
constexpr float kGateRecheckSeconds = 1.0f;

bool HeroInCombat() {
  PlayerCharacter* hero = CharacterManager::GetPlayerCharacter();
  return hero && hero->inCombat;
}

}  // namespace

void CustomTrigger::Trigger() { platform::Scheduler::RunBound(TriggerRoutine(), sceneObject()); }

void CustomTrigger::ActAndChain() {
  if (TriggerAction())
    if (CustomTrigger* next = nextTrigger.Get()) next->Trigger();
}

engine::Routine CustomTrigger::TriggerRoutine(std::function<void()> beforeAction) {
  if (completeTrigger) {
    if (beforeAction) beforeAction();
    ActAndChain();
    co_return;
  }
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
