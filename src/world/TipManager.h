#pragma once
// The tutorial tips. So far the list of tips with their done flags, which the tutorial skip marks,
// and the equipment-change trigger point; the tip model, its triggers and events join it with the
// level objects.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/Singleton.h"

namespace game {

// Tip ids (stored per tip in saves). So far only the one the tutorial skip leaves open.
enum class TipId : std::int32_t { CITY__ELIXIRS_FOR_SALE = 17 };

class TipManager : public Singleton<TipManager> {
 public:
  struct Tip {
    engine::Ref<engine::Component> behaviour;  // the tip's scene component
    TipId id = TipId::CITY__ELIXIRS_FOR_SALE;
    bool shown = false;
    bool completed = false;
  };
  std::vector<Tip> tips;
  int equipChangedTriggerCount = 0;  // visible for testing

  // Fires the tip triggers bound to equipment changes; so far only counted.
  void TriggerEquipChangedTriggers() { ++equipChangedTriggerCount; }
};

}  // namespace game
