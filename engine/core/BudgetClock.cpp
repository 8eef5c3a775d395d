/*
 * Keeps the choice of clock as a service of the runtime, so each runtime has its own, and
 * BudgetSeconds follows the choice of the one that is current.
 */
#include "engine/core/BudgetClock.h"

#include "engine/core/Runtime.h"

namespace engine {
namespace {
struct BudgetClockChoice {
  bool onGameTime = false;
};
}  // namespace

void SetBudgetsOnGameTime(Runtime& runtime, bool onGameTime) { runtime.Service<BudgetClockChoice>().onGameTime = onGameTime; }

bool BudgetsOnGameTime(Runtime& runtime) { return runtime.Service<BudgetClockChoice>().onGameTime; }

double BudgetSeconds() {
  Runtime& runtime = Runtime::Current();
  return BudgetsOnGameTime(runtime) ? runtime.unscaledTime() : runtime.realtimeSinceStartup();
}

}  // namespace engine
