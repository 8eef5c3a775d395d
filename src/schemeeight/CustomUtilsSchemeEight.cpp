// The free-movement queries of CustomUtils.
#include "foundation/CustomUtils.h"

namespace game {

// Target choice by camera aim comes with the free-movement scheme; under the grid schemes, the
// only ones so far, a hit leaves the hero's target as it is.
void CustomUtils::TrySelectSchemeEightAggroTarget(PlayerCharacter* /*player*/, CustomCharacter* /*aggressor*/) {}

// The camera-centred bow target comes with the free-movement aim; there is none to forget yet.
void CustomUtils::ClearCameraCenteredBowTarget(PlayerCharacter* /*hero*/) {}

}  // namespace game
