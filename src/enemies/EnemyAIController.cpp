/*
 * Keeps bookkeeping for enemies on the cell grid: the handles of scenes about to unload, a table
 * of one word per cell, and the cells that characters have reserved. The scene handles and the
 * reservations live in services of the current runtime, so all controllers share them. A handle
 * stays listed from the prepare call until its unload notice arrives, and the handler is
 * registered only while handles are listed. Both reservation queries go through one test, which
 * asks either for any holder or for one other than a given character.
 */
#include "enemies/EnemyAIController.h"

#include <algorithm>
#include <utility>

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
  // A token left over from before is removed first, so two registrations of the handler can't pile
  // up.
  if (s.unloadingScenes.empty()) {
    if (s.subscription != 0) rt.sceneUnloaded.Remove(s.subscription);
    s.subscription = rt.sceneUnloaded.Add(&EnemyAIController::OnSchemeEightSceneUnloaded);
  }
  s.unloadingScenes.insert(scene.handle());
}

void EnemyAIController::OnSchemeEightSceneUnloaded(engine::Scene scene) {
  RuntimeState& s = Shared();
  s.unloadingScenes.erase(scene.handle());
  // Other scenes may still be pending, so the handler goes only with the last handle.
  if (s.unloadingScenes.empty()) {
    engine::Runtime::Current().sceneUnloaded.Remove(s.subscription);
    s.subscription = 0;
  }
}

}  // namespace game

namespace game {

std::uint16_t CellAnswerWords::GetOutside(const Cell& cell) const {
  auto it = outside_.find(SchemeEightStepReservations::Key(cell));
  return it == outside_.end() ? 0 : it->second;
}

std::uint16_t& CellAnswerWords::Word(const Cell& cell) {
  if (cell.dataX < 0 || cell.dataY < 0) return outside_[SchemeEightStepReservations::Key(cell)];
  if (cell.dataX >= columns_ || cell.dataY >= rows_)
    Grow(std::max(columns_, cell.dataX + 1), std::max(rows_, cell.dataY + 1));
  // Slots lie column by column: with 5 rows, cell (2, 3) is at 2 * 5 + 3 = 13. The returned
  // reference holds only until a later call grows the array.
  Slot& slot = slots_[static_cast<std::size_t>(cell.dataX) * static_cast<std::size_t>(rows_) +
                      static_cast<std::size_t>(cell.dataY)];
  if (slot.stamp != stamp_) {
    slot.stamp = stamp_;
    slot.word = 0;
  }
  return slot.word;
}

// The row count is part of the index, so each slot is copied to a new place: going from 3 rows to
// 5, cell (1, 2) moves from 5 to 7. Neither size may be smaller than the current one.
void CellAnswerWords::Grow(int columns, int rows) {
  std::vector<Slot> grown(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
  for (int x = 0; x < columns_; ++x)
    for (int y = 0; y < rows_; ++y)
      grown[static_cast<std::size_t>(x) * static_cast<std::size_t>(rows) + static_cast<std::size_t>(y)] =
          slots_[static_cast<std::size_t>(x) * static_cast<std::size_t>(rows_) + static_cast<std::size_t>(y)];
  slots_ = std::move(grown);
  columns_ = columns;
  rows_ = rows;
}

void CellAnswerWords::clear() {
  outside_.clear();
  // A new stamp makes the words of earlier rounds stale without touching the slots; Word zeroes
  // each one when it is next asked for.
  if (++stamp_ != 0) return;
  // The stamp wrapped: no slot may keep a stamp that could match again.
  for (Slot& slot : slots_) slot.stamp = 0;
  stamp_ = 1;
}

bool SchemeEightStepReservations::Holds(const Cell* cell, const ICellOccupied* other, bool anyone) const {
  if (cells.empty() || !cell) return false;
  auto it = cells.find(Key(*cell));
  if (it == cells.end()) return false;
  if (anyone) return true;
  const Holder& holder = it->second;
  // A holder whose object is gone matches nobody, so its entry still blocks the cell until it is
  // released or overwritten.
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

