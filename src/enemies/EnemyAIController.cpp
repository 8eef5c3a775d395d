#include "enemies/EnemyAIController.h"

#include "characters/CustomCharacter.h"
#include "foundation/CustomUtils.h"

namespace game {

EnemyAIController::RuntimeState& EnemyAIController::Shared() {
  return engine::Runtime::Current().Service<RuntimeState>();
}

bool EnemyAIController::IsSchemeEightSceneUnloading(engine::Scene scene) {
  return Shared().unloadingScenes.contains(scene.handle());
}

void EnemyAIController::PrepareSchemeEightSceneUnload(engine::Scene scene) {
  if (!scene.IsValid()) return;
  engine::Runtime& rt = engine::Runtime::Current();
  RuntimeState& s = Shared();
  if (s.unloadingScenes.empty()) {
    if (s.subscription != 0) rt.sceneUnloaded.Remove(s.subscription);
    s.subscription = rt.sceneUnloaded.Add(&EnemyAIController::OnSchemeEightSceneUnloaded);
  }
  s.unloadingScenes.insert(scene.handle());
}

void EnemyAIController::OnSchemeEightSceneUnloaded(engine::Scene scene) {
  RuntimeState& s = Shared();
  s.unloadingScenes.erase(scene.handle());
  if (s.unloadingScenes.empty()) {
    engine::Runtime::Current().sceneUnloaded.Remove(s.subscription);
    s.subscription = 0;
  }
}

}  // namespace game

namespace game {

bool SchemeEightStepReservations::Holds(const Cell* cell, const ICellOccupied* other, bool anyone) const {
  if (cells.empty() || !cell) return false;
  auto it = cells.find(Key(*cell));
  if (it == cells.end()) return false;
  if (anyone) return true;
  const Holder& holder = it->second;
  if (holder.hasLife && !holder.life) return true;
  if (holder.owner) {
    const CustomCharacter* held = holder.owner->character.Get();
    return !held || static_cast<const ICellOccupied*>(held) != other;
  }
  return holder.character != other;
}

const SchemeEightStepReservations* SchemeEightStepReservations::Find() {
  return engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindService<SchemeEightStepReservations>() : nullptr;
}

bool EnemyAIController::IsSchemeEightCellReserved(const Cell* cell) {
  const SchemeEightStepReservations* r = SchemeEightStepReservations::Find();
  return r && r->Holds(cell, nullptr, true);
}

bool EnemyAIController::IsSchemeEightCellReservedByAnother(const Cell* cell, const ICellOccupied* entity) {
  const SchemeEightStepReservations* r = SchemeEightStepReservations::Find();
  return r && r->Holds(cell, entity, false);
}

void EnemyAIController::ReserveSchemeEightCell(const Cell& cell, ICellOccupied* character) {
  SchemeEightStepReservations::Holder holder;
  holder.character = character;
  if (auto* object = dynamic_cast<engine::Object*>(character)) {
    holder.life = engine::Ref<engine::Object>(object);
    holder.hasLife = true;
  }
  engine::Runtime::Current().Service<SchemeEightStepReservations>().cells[SchemeEightStepReservations::Key(cell)] = holder;
}

void EnemyAIController::ReleaseSchemeEightCell(const Cell& cell) {
  if (auto* r = engine::Runtime::HasCurrent() ? engine::Runtime::Current().FindService<SchemeEightStepReservations>() : nullptr)
    r->cells.erase(SchemeEightStepReservations::Key(cell));
}

bool EnemyAIController::UsesSchemeEightCombat() const {
  const CustomCharacter* self = character.Get();
  return self && !self->friendly && CustomUtils::IsSchemeEightControlSchemeActive();
}

}  // namespace game

