#pragma once
// The tutorial tips. So far the list of tips with their shown and done flags, which the tutorial
// skip and the hero read and mark, and the equipment-change trigger point; the tip model, its
// triggers and events join it with the level objects.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "foundation/Singleton.h"
#include "types/TipId.h"

namespace game {

class TipManager : public Singleton<TipManager> {
 public:
  struct Tip {
    engine::Ref<engine::Component> behaviour;  // the tip's scene component
    TipId id = TipId::CITY__ELIXIRS_FOR_SALE;
    bool shown = false;
    bool completed = false;
    // So far showing and completing only mark the tip; its panel and analytics join with the tips.
    void ShowTip() { shown = true; }
    void CompleteTip() { completed = true; }
  };
  std::vector<Tip> tips;
  int equipChangedTriggerCount = 0;  // visible for testing

  // The tip with that id, or none.
  Tip* GetTip(TipId id) {
    for (Tip& tip : tips)
      if (tip.id == id) return &tip;
    return nullptr;
  }
  // Fires the tip triggers bound to equipment changes; so far only counted.
  void TriggerEquipChangedTriggers() { ++equipChangedTriggerCount; }
};

}  // namespace game
