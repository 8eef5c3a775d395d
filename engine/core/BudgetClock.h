#pragma once
// The clock that work budgeted per frame is measured on: a slice of a floor's preparation, the
// tile switches of a frame, a batch of markers.
namespace engine {

class Runtime;

// Real time unless set. On the game's own frame time, which stands still within a frame, a
// budget never runs out in the middle of one: a run whose frames all take the same fixed time
// (the headless game) then does the same work in each frame however fast or loaded the machine.
void SetBudgetsOnGameTime(Runtime& runtime, bool onGameTime);
bool BudgetsOnGameTime(Runtime& runtime);
// Seconds on the current runtime's budget clock.
double BudgetSeconds();

}  // namespace engine
