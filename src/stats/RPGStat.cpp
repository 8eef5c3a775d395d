/*
 * Computes stat values in stages: a limited base, the level and linker parts of an attribute, then
 * the cached effect of the modifiers. Lists of modifiers and linkers hold shared pointers together
 * with event tokens, so a change in a modifier or a linked stat runs the matching update, which
 * refreshes a cached sum and raises the stat's own event. Linkers pass that event on, and so a
 * change travels from one stat to those derived from it. Adding or removing an entry leaves the
 * cached sums alone; the update method has to run afterwards.
 */
#include "stats/RPGStat.h"

#include <algorithm>

#include "engine/core/TypeName.h"
#include "types/RPGStatType.h"
#include "stats/StatMath.h"

namespace game {

std::string ToString(RPGStatType type) {
  switch (type) {
    case RPGStatType::None: return "None";
    case RPGStatType::Health: return "Health";
    case RPGStatType::Absorb: return "Absorb";
    case RPGStatType::Energy: return "Energy";
    case RPGStatType::Strength: return "Strength";
    case RPGStatType::Dexterity: return "Dexterity";
    case RPGStatType::Vitality: return "Vitality";
    case RPGStatType::Intelligence: return "Intelligence";
    case RPGStatType::Parry: return "Parry";
    case RPGStatType::Dodge: return "Dodge";
    case RPGStatType::CriticalChance: return "CriticalChance";
    case RPGStatType::MinMeleeDamage: return "MinMeleeDamage";
    case RPGStatType::MaxMeleeDamage: return "MaxMeleeDamage";
    case RPGStatType::MinRangedDamage: return "MinRangedDamage";
    case RPGStatType::MaxRangedDamage: return "MaxRangedDamage";
    case RPGStatType::AttackSpeed: return "AttackSpeed";
    case RPGStatType::MinDamage: return "MinDamage";
    case RPGStatType::MaxDamage: return "MaxDamage";
    case RPGStatType::Armor: return "Armor";
    case RPGStatType::Lifesteal: return "Lifesteal";
    case RPGStatType::ElementalDamage: return "ElementalDamage";
    case RPGStatType::MagicResistance: return "MagicResistance";
    case RPGStatType::MagicFind: return "MagicFind";
    case RPGStatType::GoldFind: return "GoldFind";
  }
  // Reached only by a value without a case above; the text is then its number.
  return std::to_string(static_cast<std::int32_t>(type));
}

namespace {
template <class T>
void RemoveFirst(std::vector<StatSubscription<T>>& list, const std::shared_ptr<T>& subject) {
  // Entries match by pointer identity, so two modifiers with equal values stay distinct. If the
  // same one was added twice, only the earlier entry and its own token go.
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.subject == subject; });
  if (it == list.end()) return;
  // Unsubscribing comes before the erase, because the entry holds the token and may hold the last
  // reference to the subject.
  it->subject->OnValueChange.Remove(it->token);
  list.erase(it);
}

// The handlers capture a raw pointer to their stat, so the destructors call this to keep a
// longer-lived modifier or linker from calling into a destroyed stat.
template <class T>
void ClearAll(std::vector<StatSubscription<T>>& list) {
  for (auto& entry : list) entry.subject->OnValueChange.Remove(entry.token);
  list.clear();
}
}  // namespace

// ---- Modifiers ------------------------------------------------------------------------------

void RPGStatModifier::SetValue(float value) {
  // An equal value returns early and spares each holding stat a recomputation. Otherwise the value
  // is stored before the event, since the handlers read it back through Value().
  if (_value == value) return;
  _value = value;
  OnValueChange.Raise(this);
}

std::int32_t RPGStatModBasePercent::ApplyModifier(std::int32_t statValue, float modValue) const {
  return TruncToInt(modValue / 100.0f * static_cast<float>(statValue));
}
std::int32_t RPGStatModBaseAdd::ApplyModifier(std::int32_t, float modValue) const { return TruncToInt(modValue); }
std::int32_t RPGStatModTotalPercent::ApplyModifier(std::int32_t statValue, float modValue) const {
  return TruncToInt(modValue / 100.0f * static_cast<float>(statValue));
}
std::int32_t RPGStatModTotalAdd::ApplyModifier(std::int32_t, float modValue) const { return TruncToInt(modValue); }

// ---- RPGStat ----------------------------------------------------------------------------------

RPGStat::RPGStat() : life_(std::make_shared<int>(0)) {}

std::int32_t RPGStat::StatValue() const { return LimitValue(StatBaseValue()); }
std::int32_t RPGStat::StatBaseValue() const { return LimitValue(_statBaseValue); }
void RPGStat::SetStatBaseValue(std::int32_t value) { _statBaseValue = LimitValue(value); }
// The class is polymorphic, so typeid yields the most derived type, not RPGStat.
std::string RPGStat::ToString() const { return engine::ShortTypeName(typeid(*this)); }

// ---- RPGStatModifiable ------------------------------------------------------------------------

// Modifiers outlive the stats they were put on (items and buffs keep them).
RPGStatModifiable::~RPGStatModifiable() { ClearAll(_statMods); }

// The limit applies again to the sum, but only from above: a large negative modifier value can
// take the result below zero.
std::int32_t RPGStatModifiable::StatValue() const { return LimitValue(StatBaseValue() + _statModValue); }

void RPGStatModifiable::AddModifier(const RPGStatModifierPtr& mod) {
  if (!mod) return;
  // Every entry has its own handler. A modifier listed twice counts twice in the sums and triggers
  // two recomputations when its value changes.
  auto token = mod->OnValueChange.Add([this](RPGStatModifier*) { UpdateModifiers(); }, this);
  _statMods.push_back({mod, token});
}

void RPGStatModifiable::RemoveModifier(const RPGStatModifierPtr& mod) {
  if (mod) RemoveFirst(_statMods, mod);
}

void RPGStatModifiable::ClearModifiers() { ClearAll(_statMods); }

// Sums each kind first, so the order of the list has no influence on the stages. With base 100 and
// no limit, base add 10 and base percent 0.25 give a = 35 and b = 135. Total add 5 and total
// percent 0.5 then give 72.5, truncated to 72, so the cache holds 107 and StatValue returns 207.
void RPGStatModifiable::UpdateModifiers() {
  _statModValue = 0;
  float baseAdd = 0.0f;
  float basePercent = 0.0f;
  float totalAdd = 0.0f;
  float totalPercent = 0.0f;
  for (const auto& entry : _statMods) {
    const RPGStatModifier* mod = entry.subject.get();
    switch (mod->kind()) {
      case RPGStatModifier::Kind::BaseAdd: baseAdd += mod->Value(); break;
      case RPGStatModifier::Kind::BasePercent: basePercent += mod->Value(); break;
      case RPGStatModifier::Kind::TotalAdd: totalAdd += mod->Value(); break;
      case RPGStatModifier::Kind::TotalPercent: totalPercent += mod->Value(); break;
    }
  }
  // StatBaseValue is virtual: for an attribute it already includes the level and linker parts.
  const std::int32_t a = TruncToInt(baseAdd + basePercent * static_cast<float>(StatBaseValue()));
  // Stored for the moment because StatValue reads this field; without it the total percentages
  // would act on the bare base.
  _statModValue = a;
  // The total kinds act on the value after the base modifiers, limited.
  const std::int32_t b = StatValue();
  _statModValue = a + TruncToInt(totalAdd + totalPercent * static_cast<float>(b));
  TriggerValueChange();
}

void RPGStatModifiable::AddModifierAndUpdate(const RPGStatModifierPtr& mod) {
  if (!mod) return;
  AddModifier(mod);
  UpdateModifiers();
}

void RPGStatModifiable::RemoveModifierAndUpdate(const RPGStatModifierPtr& mod) {
  if (!mod) return;
  RemoveModifier(mod);
  UpdateModifiers();
}

namespace {
// The returned pointer is the caller's handle for removing the modifier later.
template <class T>
RPGStatModifierPtr AddNew(RPGStatModifiable& stat, float value) {
  RPGStatModifierPtr mod = std::make_shared<T>(value);
  stat.AddModifier(mod);
  stat.UpdateModifiers();
  return mod;
}
}  // namespace

RPGStatModifierPtr RPGStatModifiable::AddModifierBaseAdd(float value) { return AddNew<RPGStatModBaseAdd>(*this, value); }
RPGStatModifierPtr RPGStatModifiable::AddModifierBasePercent(float value) {
  return AddNew<RPGStatModBasePercent>(*this, value);
}
RPGStatModifierPtr RPGStatModifiable::AddModifierTotalAdd(float value) { return AddNew<RPGStatModTotalAdd>(*this, value); }
RPGStatModifierPtr RPGStatModifiable::AddModifierTotalPercent(float value) {
  return AddNew<RPGStatModTotalPercent>(*this, value);
}

bool RPGStatModifiable::HasModifier(const RPGStatModifierPtr& mod) const {
  return std::any_of(_statMods.begin(), _statMods.end(), [&](const auto& e) { return e.subject == mod; });
}

engine::EventToken RPGStatModifiable::SubscribeValueChange(std::function<void()> handler) {
  return OnValueChange.Add([h = std::move(handler)](RPGStat*) { h(); });
}
void RPGStatModifiable::UnsubscribeValueChange(engine::EventToken token) { OnValueChange.Remove(token); }

// ---- RPGAttribute -----------------------------------------------------------------------------

RPGAttribute::~RPGAttribute() { ClearAll(_statLinkers); }

std::int32_t RPGAttribute::StatBaseValue() const {
  // The parts are added to the limited own base and the sum is limited again. With limit 50, base
  // 45, level part 10 and linker part 5, the sum 60 becomes 50.
  return LimitValue(LimitValue(_statBaseValue) + _statLevelValue + _statLinkerValue);
}

void RPGAttribute::AddLinker(const RPGStatLinkerPtr& linker) {
  if (!linker) return;
  auto token = linker->OnValueChange.Add([this](RPGStatLinker*) { UpdateLinkers(); }, this);
  _statLinkers.push_back({linker, token});
}

// Null needs no check, as AddLinker stores none and the search finds nothing. The linker part
// keeps its old sum until UpdateLinkers.
void RPGAttribute::RemoveLinker(const RPGStatLinkerPtr& linker) { RemoveFirst(_statLinkers, linker); }

void RPGAttribute::ClearLinkers() { ClearAll(_statLinkers); }

// Rebuilds the linker part from zero, so repeated calls do not accumulate. The cached modifier
// value is not touched; percent modifiers take up the new base at the next UpdateModifiers.
void RPGAttribute::UpdateLinkers() {
  _statLinkerValue = 0;
  for (const auto& entry : _statLinkers) _statLinkerValue += entry.subject->Value();
  TriggerValueChange();
}

void RPGAttribute::ScaleStat(std::int32_t level, CustomCharacter*) {
  // The level replaces the earlier level part: scaling to 5 twice still adds 5.
  _statLevelValue = level;
  TriggerValueChange();
}

// ---- RPGVital ---------------------------------------------------------------------------------

std::int32_t RPGVital::StatCurrentValue() const {
  const std::int32_t full = StatValue();
  // The correction is written back, which is why the field is mutable. If 120 is stored and the
  // full value has dropped to 100, this read stores 100, and a later rise of the full value does
  // not bring the 120 back.
  if (_statCurrentValue > full) {
    _statCurrentValue = full;
    return full;
  }
  if (_statCurrentValue < 0) _statCurrentValue = 0;
  return _statCurrentValue;
}

void RPGVital::SetStatCurrentValue(std::int32_t value) {
  if (value == _statCurrentValue) return;
  _statCurrentValue = value;
  TriggerCurrentValueChange();
}

void RPGVital::SetCurrentValueToMax() {
  // When the vital is already full this call raises nothing, and the line below supplies the only
  // event.
  SetStatCurrentValue(StatValue());
  TriggerCurrentValueChange();
}

engine::EventToken RPGVital::SubscribeCurrentValueChange(std::function<void()> handler) {
  return OnCurrentValueChange.Add([h = std::move(handler)](RPGStat*) { h(); });
}
void RPGVital::UnsubscribeCurrentValueChange(engine::EventToken token) { OnCurrentValueChange.Remove(token); }

// ---- Linkers ----------------------------------------------------------------------------------

RPGStatLinker::RPGStatLinker(RPGStat* stat) : linkedStat_(stat) {
  // The cast gives null for a null stat and for one that raises no value event. Such a linker
  // relays nothing, and its value is picked up only when the owner runs UpdateLinkers.
  relaySource_ = dynamic_cast<IStatValueChange*>(stat);
  if (relaySource_) {
    relaySourceLife_ = stat->LifeToken();
    relayToken_ = relaySource_->SubscribeValueChange([this] { OnValueChange.Raise(this); });
  }
}

RPGStatLinker::~RPGStatLinker() {
  // Unsubscribes from the stat given at construction, even if SetLinkedStat has since chosen
  // another. The life token is checked first because that stat may already be gone.
  if (relaySource_ && !relaySourceLife_.expired()) relaySource_->UnsubscribeValueChange(relayToken_);
}

engine::EventToken RPGStatLinker::SubscribeValueChange(std::function<void()> handler) {
  return OnValueChange.Add([h = std::move(handler)](RPGStatLinker*) { h(); });
}
void RPGStatLinker::UnsubscribeValueChange(engine::EventToken token) { OnValueChange.Remove(token); }

std::int32_t RPGStatLinkerBasic::Value() const {
  const RPGStat* stat = LinkedStat();
  if (!stat) return 0;
  // Uses the linked stat's full value, modifiers included: 15 at ratio 0.5 gives 7.5, truncated to
  // 7.
  return TruncToInt(static_cast<float>(stat->StatValue()) * _ratio);
}

}  // namespace game
