#pragma once
// The older camera-centred choice of what to shoot at under scheme eight: candidates measured by
// how far they sit from the camera's centre, ranked enemies first and near ones before far ones.
// The unified target choice uses its preferred range too, to rank near enemies above far ones.
#include <vector>

#include "engine/core/Component.h"

namespace game {

struct BowTargetCandidate {
  engine::Ref<engine::Component> target;  // an enemy character or a destructible component
  float cameraCenterAngle = 0.0f;          // the camera-centre measure: lower is better
  float distance = 0.0f;                   // metres from the hero
  bool eligible = false;
  bool isEnemy = false;

  BowTargetCandidate(engine::Component* target, float cameraCenterAngle, float distance, bool eligible, bool isEnemy)
      : target(target), cameraCenterAngle(cameraCenterAngle), distance(distance), eligible(eligible), isEnemy(isEnemy) {}
  // Enemy or not by the target's kind.
  BowTargetCandidate(engine::Component* target, float cameraCenterAngle, float distance, bool eligible);
};

class BowTargetSelectionResolver {
 public:
  // Metres: enemies this near rank as "in range" for a shot.
  static constexpr float PreferredTargetRange = 18.1f;
  // No assisted target lies farther, whatever range a caller passes.
  static constexpr float MaximumAssistedTargetRange = 40.0f;

  static bool IsEligible(bool alive, bool hostile, float distance, float range, bool hasLineOfSight);
  // None for no list. Without a refresh an eligible current target stays whatever else is there.
  static engine::Component* SelectTarget(engine::Component* currentTarget, bool currentTargetEligible,
                                         const std::vector<BowTargetCandidate>* candidates, bool refreshSelection,
                                         bool preferAimedDestructibles);
};

}  // namespace game
