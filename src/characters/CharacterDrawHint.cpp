// The drawn top view's mark of a character: the hero, an enemy or an ally, with its facing (the
// object's) and the share of its health vital. Only while frames are drawn, so that headless runs
// make the same objects as ever.
#include "characters/CharacterDrawHint.h"

#include "characters/CustomCharacter.h"
#include "engine/draw/DrawHint.h"
#include "engine/draw/FrameDrawer.h"
#include "stats/CharacterStats.h"
#include "stats/Health.h"

namespace game {

void AddDrawHint(CustomCharacter& character) {
  const auto* drawer = engine::Runtime::Current().FindService<engine::draw::FrameDrawer>();
  if (!drawer || !drawer->enabled() || character.sceneObject().GetComponent<engine::draw::DrawHint>()) return;
  auto& hint = character.sceneObject().AddComponent<engine::draw::DrawHint>();
  hint.kind = character.IsHero() ? engine::draw::DrawKind::Hero
              : CustomCharacter::EnemyOf(&character) ? engine::draw::DrawKind::Enemy
                              : engine::draw::DrawKind::Ally;
  const engine::Ref<CustomCharacter> self(&character);
  hint.health = [self] {
    CustomCharacter* c = self.Get();
    CharacterStats* stats = c ? c->Stats() : nullptr;
    const Health* health = stats ? stats->HealthStat() : nullptr;
    return health ? health->CurrentHealthPercent() : 0.0f;
  };
}

}  // namespace game
