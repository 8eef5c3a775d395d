/*
 * Tells whether an attack is ranged and stops its start sound on the pooled source.
 */
#include "combat/CustomAttack.h"

#include "combat/AttackUtils.h"
#include "foundation/AudioSourcePool.h"

namespace game {

bool CustomAttack::IsRanged() const { return AttackUtils::IsRanged(attackType); }

void CustomAttack::StopSound() {
  if (PooledAudioSource* source = pooledAudioSource.Get()) source->StopSoundIfMatch(soundAtStart);
}

}  // namespace game
