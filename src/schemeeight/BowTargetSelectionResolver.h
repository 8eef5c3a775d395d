#pragma once
// The bow's choice of what to shoot at under scheme eight. So far only its preferred range, which
// the automatic target choice also uses to rank near enemies above far ones; the selection itself
// joins later.

namespace game {

class BowTargetSelectionResolver {
 public:
  // Metres: enemies this near rank as "in range" for a shot.
  static constexpr float PreferredTargetRange = 18.1f;
};

}  // namespace game
