#pragma once
// Four small components that check the stat model by logging values before their first frame.
// Nothing creates them: they run only in a scene that carries them.
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "stats/PlayerStats.h"
#include "stats/RPGStatCollection.h"

namespace game {

// Calls the action for every stat kind in ascending numeric order; nothing without an action.
void ForEachEnum(const std::function<void(RPGStatType)>& action);

class PlayerStatsTest : public engine::Component {
 public:
  engine::Ref<PlayerStats> stats;  // set in the editor

 protected:
  void Start() override;
};

// Expects an RPGDefaultStats collection on its own object.
class RPGStatTest : public engine::Component {
 public:
  engine::Ref<RPGStatCollection> stats;
  void DisplayStatValues();

 protected:
  void Start() override;
};

// The modifier arithmetic as five checks with expected values.
class RPGTest_StatModifiers : public engine::Component {
 public:
  std::unique_ptr<RPGStatModifiable> stat;
  void OnValueChange(RPGStatModifier* mod);

 protected:
  void Start() override;
};

// Expects an RPGDefaultStats collection on its own object.
class RPGVitalTest : public engine::Component {
 public:
  engine::Ref<RPGStatCollection> stats;
  void DisplayStatValues();
  void OnStatValueChange(RPGStat* sender);

 protected:
  void Start() override;
};

}  // namespace game
