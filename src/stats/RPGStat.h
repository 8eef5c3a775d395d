#pragma once
// The generic stat model, four layers deep:
//   RPGStat            a named integer with an own base value and an optional upper limit
//   RPGStatModifiable  + an ordered list of modifiers whose combined effect is cached
//   RPGAttribute       + a level part and a linker part (values derived from other stats)
//   RPGVital           + a current value between 0 and the full value
// Items, buffs, skills and elixirs change stats only through modifiers; attributes feed derived
// stats only through linkers. Values are 32-bit integers; modifier values and linker ratios are
// floats, truncated wherever they become integers.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Event.h"
#include "stats/RPGStatModifier.h"

namespace game {

class CustomCharacter;
class RPGStat;
class RPGStatLinker;
using RPGStatLinkerPtr = std::shared_ptr<RPGStatLinker>;

// A modifier or linker in a stat's list, with the token of the stat's handler on its event.
template <class T>
struct StatSubscription {
  std::shared_ptr<T> subject;
  engine::EventToken token;
};

// Whatever raises a value-changed event; the token removes exactly the handler it was given for.
class IStatValueChange {
 public:
  virtual ~IStatValueChange() = default;
  virtual engine::EventToken SubscribeValueChange(std::function<void()> handler) = 0;
  virtual void UnsubscribeValueChange(engine::EventToken token) = 0;
};

class IStatCurrentValueChange {
 public:
  virtual ~IStatCurrentValueChange() = default;
  virtual engine::EventToken SubscribeCurrentValueChange(std::function<void()> handler) = 0;
  virtual void UnsubscribeCurrentValueChange(engine::EventToken token) = 0;
};

class IStatModifiable {
 public:
  virtual ~IStatModifiable() = default;
  virtual std::int32_t StatModifierValue() const = 0;
  virtual void AddModifier(const RPGStatModifierPtr& mod) = 0;
  virtual void RemoveModifier(const RPGStatModifierPtr& mod) = 0;
  virtual void ClearModifiers() = 0;
  virtual void UpdateModifiers() = 0;
};

class IStatLinkable {
 public:
  virtual ~IStatLinkable() = default;
  virtual std::int32_t StatLinkerValue() const = 0;
  virtual void AddLinker(const RPGStatLinkerPtr& linker) = 0;
  virtual void RemoveLinker(const RPGStatLinkerPtr& linker) = 0;
  virtual void ClearLinkers() = 0;
  virtual void UpdateLinkers() = 0;
};

class IStatScalable {
 public:
  virtual ~IStatScalable() = default;
  // character: the one the stat belongs to, or none.
  virtual void ScaleStat(std::int32_t level, CustomCharacter* character) = 0;
};

class RPGStat {
 public:
  RPGStat();
  virtual ~RPGStat() = default;
  RPGStat(const RPGStat&) = delete;
  RPGStat& operator=(const RPGStat&) = delete;

  virtual std::int32_t StatValue() const;
  virtual std::int32_t StatBaseValue() const;
  // Stores the limited value; raises nothing and recomputes nothing.
  virtual void SetStatBaseValue(std::int32_t value);

  const std::string& StatName() const { return _statName; }
  void SetStatName(std::string name) { _statName = std::move(name); }
  std::int32_t StatLimit() const { return _statLimit; }
  // The value itself when there is no limit (-1), else the smaller of value and the limit.
  std::int32_t LimitValue(std::int32_t value) const {
    return _statLimit == -1 || value < _statLimit ? value : _statLimit;
  }

  // Text form for logs and the stats dump; the class name unless a stat class gives its own.
  virtual std::string ToString() const;

  // Reads as expired once the stat is gone, so that linkers never touch a dropped stat.
  std::weak_ptr<const void> LifeToken() const { return life_; }

 protected:
  // For the constructors of the stat classes: name, limit (-1: none) and the limited base.
  void InitStat(std::string name, std::int32_t limit, std::int32_t baseValue) {
    _statName = std::move(name);
    _statLimit = limit;
    _statBaseValue = LimitValue(baseValue);
  }

  std::string _statName;
  std::int32_t _statLimit = -1;
  std::int32_t _statBaseValue = 0;

 private:
  std::shared_ptr<const void> life_;
};

class RPGStatModifiable : public RPGStat, public IStatModifiable, public IStatValueChange {
 public:
  RPGStatModifiable() = default;
  ~RPGStatModifiable() override;

  std::int32_t StatValue() const override;

  std::int32_t StatModifierValue() const override { return _statModValue; }
  // Appends (duplicates allowed) and listens to the modifier; does not recompute.
  void AddModifier(const RPGStatModifierPtr& mod) override;
  // Removes the first occurrence; does not recompute.
  void RemoveModifier(const RPGStatModifierPtr& mod) override;
  // Empties the list; the cached modifier value stays until the next UpdateModifiers.
  void ClearModifiers() override;
  void UpdateModifiers() override;

  void AddModifierAndUpdate(const RPGStatModifierPtr& mod);
  void RemoveModifierAndUpdate(const RPGStatModifierPtr& mod);
  RPGStatModifierPtr AddModifierBaseAdd(float value);
  RPGStatModifierPtr AddModifierBasePercent(float value);
  RPGStatModifierPtr AddModifierTotalAdd(float value);
  RPGStatModifierPtr AddModifierTotalPercent(float value);
  bool HasModifier(const RPGStatModifierPtr& mod) const;
  bool HasModifiers() const { return !_statMods.empty(); }
  std::size_t ModifierCount() const { return _statMods.size(); }

  engine::EventToken SubscribeValueChange(std::function<void()> handler) override;
  void UnsubscribeValueChange(engine::EventToken token) override;

  // Raised with the stat as sender after every recomputation.
  engine::Event<RPGStat*> OnValueChange;

 protected:
  void TriggerValueChange() { OnValueChange.Raise(this); }

  std::vector<StatSubscription<RPGStatModifier>> _statMods;
  std::int32_t _statModValue = 0;
};

class RPGAttribute : public RPGStatModifiable, public IStatScalable, public IStatLinkable {
 public:
  RPGAttribute() = default;
  ~RPGAttribute() override;

  // Own base, level part and linker part: the base that percent modifiers act on.
  std::int32_t StatBaseValue() const override;

  std::int32_t StatLinkerValue() const override { return _statLinkerValue; }
  std::int32_t StatLevelValue() const { return _statLevelValue; }
  // Appends and listens; the owner runs UpdateLinkers once all linkers are in place.
  void AddLinker(const RPGStatLinkerPtr& linker) override;
  void RemoveLinker(const RPGStatLinkerPtr& linker) override;
  void ClearLinkers() override;
  void UpdateLinkers() override;
  std::size_t LinkerCount() const { return _statLinkers.size(); }

  virtual std::int32_t Value() const { return LimitValue(StatValue()); }
  // A plain attribute takes the level itself as its level part.
  void ScaleStat(std::int32_t level, CustomCharacter* character) override;

  // The own base without level and linker parts (what save records store).
  std::int32_t GetRealBaseValue() const { return LimitValue(_statBaseValue); }
  void SetRealBaseValue(std::int32_t value) { _statBaseValue = LimitValue(value); }
  void IncreaseStatBaseValue() { _statBaseValue = LimitValue(LimitValue(_statBaseValue) + 1); }

 protected:
  void SetStatLevelValue(std::int32_t value) { _statLevelValue = value; }

  std::int32_t _statLevelValue = 0;
  std::int32_t _statLinkerValue = 0;
  std::vector<StatSubscription<RPGStatLinker>> _statLinkers;
};

class RPGVital : public RPGAttribute, public IStatCurrentValueChange {
 public:
  RPGVital() = default;

  // Corrects the stored value into 0 .. StatValue on read, silently.
  std::int32_t StatCurrentValue() const;
  // Stores any value (no clamping on write) and raises the event when it differs.
  void SetStatCurrentValue(std::int32_t value);
  // Fills the vital, then raises the current-value event once more in every case.
  void SetCurrentValueToMax();
  void TriggerCurrentValueChange() { OnCurrentValueChange.Raise(this); }

  engine::EventToken SubscribeCurrentValueChange(std::function<void()> handler) override;
  void UnsubscribeCurrentValueChange(engine::EventToken token) override;

  engine::Event<RPGStat*> OnCurrentValueChange;

 protected:
  mutable std::int32_t _statCurrentValue = 0;
};

// Feeds an attribute from another stat's value.
class RPGStatLinker : public IStatValueChange {
 public:
  explicit RPGStatLinker(RPGStat* stat);
  ~RPGStatLinker() override;
  RPGStatLinker(const RPGStatLinker&) = delete;
  RPGStatLinker& operator=(const RPGStatLinker&) = delete;

  RPGStat* LinkedStat() const { return linkedStat_; }
  void SetLinkedStat(RPGStat* stat) { linkedStat_ = stat; }
  virtual std::int32_t Value() const = 0;

  engine::EventToken SubscribeValueChange(std::function<void()> handler) override;
  void UnsubscribeValueChange(engine::EventToken token) override;

  // Raised with the linker as sender whenever the linked stat raises its value-changed event.
  engine::Event<RPGStatLinker*> OnValueChange;

 private:
  RPGStat* linkedStat_ = nullptr;
  IStatValueChange* relaySource_ = nullptr;
  std::weak_ptr<const void> relaySourceLife_;
  engine::EventToken relayToken_ = 0;
};

class RPGStatLinkerBasic : public RPGStatLinker {
 public:
  RPGStatLinkerBasic(RPGStat* stat, float ratio) : RPGStatLinker(stat), _ratio(ratio) {}
  // The linked stat's value times the ratio, in single precision, truncated.
  std::int32_t Value() const override;
  float Ratio() const { return _ratio; }

 private:
  float _ratio;
};

}  // namespace game
