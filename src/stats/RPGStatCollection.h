#pragma once
// A character's stats, keyed by stat kind: the component that owns them, configures them once
// and runs the bulk modifier operations. Enumeration follows insertion order.
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "stats/RPGStat.h"
#include "types/RPGStatType.h"

namespace game {

class CustomCharacter;

class RPGStatCollection : public engine::Component {
 public:
  using StatEntry = std::pair<RPGStatType, std::unique_ptr<RPGStat>>;

  RPGStatCollection() = default;
  // The stats belong to this collection alone: a copy of a template takes the template's
  // settings (those of the derived classes) and configures stats of its own.
  RPGStatCollection(const RPGStatCollection& other) : engine::Component(other) {}
  RPGStatCollection& operator=(const RPGStatCollection&) = delete;

  // True: the stats are made when the component is created; false: before its first frame.
  virtual bool ConfigureOnAwake() const { return true; }
  virtual void ConfigureStats() {}

  void ConfigureStatsIfNotDoneYet();
  // Runs the configuration again; existing stats are reused by CreateOrGetStat.
  void ReconfigureStats();
  bool configured() const { return configured_; }

  const std::vector<StatEntry>& StatDict() const { return _statDict; }
  bool ContainStat(RPGStatType statType) const { return GetStat(statType) != nullptr; }
  RPGStat* GetStat(RPGStatType statType) const;
  template <class T>
  T* GetStat(RPGStatType statType) const {
    return dynamic_cast<T*>(GetStat(statType));
  }
  // A second stat under a present type breaks the collection: raises std::logic_error.
  template <class T>
  T* CreateStat(RPGStatType statType) {
    if (ContainStat(statType)) throw std::logic_error("Stat " + ToString(statType) + " already exists");
    auto stat = std::make_unique<T>();
    T* raw = stat.get();
    _statDict.emplace_back(statType, std::move(stat));
    return raw;
  }
  template <class T>
  T* CreateOrGetStat(RPGStatType statType) {
    if (T* existing = GetStat<T>(statType)) return existing;
    return CreateStat<T>(statType);
  }

  // ---- Bulk modifier operations (a missing or unsuitable stat is logged and skipped) ----
  void AddStatModifier(RPGStatType target, const RPGStatModifierPtr& mod, bool update = false);
  void RemoveStatModifier(RPGStatType target, const RPGStatModifierPtr& mod, bool update = false);
  void ClearStatModifiers(bool update = false);
  void ClearStatModifier(RPGStatType target, bool update = false);
  void UpdateStatModifiers();
  void UpdateStatModifer(RPGStatType target);
  void ScaleStatCollection(std::int32_t level, CustomCharacter* character);
  void ScaleStat(RPGStatType target, std::int32_t level, CustomCharacter* character);

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::vector<StatEntry> _statDict;
  bool configured_ = false;
};

// A plain collection of one vital under Health (base 100, full); the stat self-checks use it.
class RPGDefaultStats : public RPGStatCollection {
 public:
  void ConfigureStats() override;
};

}  // namespace game
