/*
 * Awake switches the cloth off and Start schedules LateStart, which switches it on; a missing
 * cloth is skipped.
 */
#include "foundation/LateEnableCloth.h"

namespace game {

void LateEnableCloth::Awake() {
  if (engine::Cloth* c = cloth.Get()) c->SetEnabled(false);
}

void LateEnableCloth::Start() {
  Invoke("LateStart", ENABLE_DELAY_SECONDS, [this] { LateStart(); });
}

void LateEnableCloth::LateStart() {
  if (engine::Cloth* c = cloth.Get()) c->SetEnabled(true);
}

}  // namespace game
