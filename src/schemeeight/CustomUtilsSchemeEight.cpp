// The free-movement queries of CustomUtils.
#include "foundation/CustomUtils.h"

namespace game {

// Target choice by camera aim comes with the free-movement scheme; under the grid schemes, the
// only ones so far, a hit leaves the hero's target as it is.
void CustomUtils::TrySelectSchemeEightAggroTarget(PlayerCharacter* /*player*/, CustomCharacter* /*aggressor*/) {}

}  // namespace game
