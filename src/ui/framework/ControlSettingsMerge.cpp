/*
 * Decides which control-settings records are acceptable and which of two wins. Sanitize turns its
 * input into a normalised copy or refuses it, Canon gives a record's content one text, and Compare
 * falls back on that text when the other fields tie. MergeInto passes incoming records through
 * Sanitize and replaces a stored one only when Compare ranks the newcomer higher, so merging the
 * same batch again changes nothing.
 */
#include "ui/framework/ControlSettingsMerge.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "engine/services/NumberFormat.h"

namespace game {

namespace {

// string::compare may return any magnitude; callers of Compare get -1, 0 or 1.
int Sign(int c) { return c < 0 ? -1 : (c > 0 ? 1 : 0); }

bool UsableId(const std::string& id) { return !id.empty() && id.size() <= ControlSettingsMerge::MaxIdLength; }

std::string RoundTrip(float value) { return engine::ToStringInvariant(value, "R"); }

}  // namespace

bool ControlSettingsMerge::IsAutoRotateKey(std::string_view key) {
  return key == KeyAutoRotate || key == KeyAutoRotateIdle;
}

std::string ControlSettingsMerge::LayoutKey(int scheme) { return LayoutPrefix + std::to_string(scheme); }

std::optional<int> ControlSettingsMerge::LayoutSchemeOf(std::string_view key) {
  const std::string_view prefix(LayoutPrefix);
  if (key.substr(0, prefix.size()) != prefix) return std::nullopt;
  const std::string_view digits = key.substr(prefix.size());
  // Digits only, no sign or space; at most three of them, so the value stays small.
  if (digits.empty() || digits.size() > 3) return std::nullopt;
  int number = 0;
  for (char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  // Comparing with the rebuilt key refuses leading zeros: layout:07 gives 7, whose key is
  // layout:7. layout:256 fails the upper limit.
  if (number > MaxLayoutScheme || LayoutKey(number) != key) return std::nullopt;
  return number;
}

bool ControlSettingsMerge::IsValidKey(std::string_view key) {
  if (key == KeyScheme || key == KeySensitivity || key == KeyAutoRotate || key == KeyAutoRotateIdle) return true;
  return LayoutSchemeOf(key).has_value();
}

SettingRecord ControlSettingsMerge::MakeLegacy(const std::string& key, std::int32_t value) {
  SettingRecord record;
  record.key = key;
  record.origin = SettingOrigin::Legacy;
  record.modifiedMs = 0;
  // Built from key and value alone, so two devices importing the same old value get records that
  // Compare ranks equal.
  record.changeId = "legacy:" + key + ":" + std::to_string(value);
  record.value = value;
  return record;
}

bool ControlSettingsMerge::IsFinite(float f) {
  // All eight exponent bits set means infinity or NaN, whatever the sign and the mantissa.
  return (std::bit_cast<std::uint32_t>(f) & 0x7F800000u) != 0x7F800000u;
}

std::string ControlSettingsMerge::Canon(const SettingPosition& position) {
  std::string text = position.id + "," + std::to_string(position.side) + "," + RoundTrip(position.x) + "," +
                     RoundTrip(position.y);
  // A scale that is not positive is left out, so its exact value makes no difference to the text.
  // Id fire, side 1, x 12.5 and y -3 give fire,1,12.5,-3 and a scale of 1.5 adds ,s1.5.
  if (position.scale > 0.0f) text += ",s" + RoundTrip(position.scale);
  return text;
}

// Covers content only, not key, origin, stamp or change id. Positions go in as listed, an order
// that Sanitize has made the id order.
std::string ControlSettingsMerge::Canon(const SettingRecord& record) {
  std::string text = std::to_string(record.value) + (record.reset ? "|1" : "|0");
  for (const SettingPosition& position : record.positions) text += "|" + Canon(position);
  return text;
}

// Origin comes before time, so a later stamp cannot outrank a higher origin. Change id and then
// content settle ties, which makes the winner independent of the order in which records arrive.
int ControlSettingsMerge::Compare(const SettingRecord* a, const SettingRecord* b) {
  if (!a || !b) return a ? 1 : (b ? -1 : 0);
  if (a->origin != b->origin) return a->origin < b->origin ? -1 : 1;
  if (a->modifiedMs != b->modifiedMs) return a->modifiedMs < b->modifiedMs ? -1 : 1;
  if (const int byId = a->changeId.compare(b->changeId); byId != 0) return Sign(byId);
  return Sign(Canon(*a).compare(Canon(*b)));
}

std::optional<SettingRecord> ControlSettingsMerge::Sanitize(const SettingRecord& record) {
  if (!IsValidKey(record.key)) return std::nullopt;
  if (record.origin != SettingOrigin::Legacy && record.origin != SettingOrigin::Deliberate) return std::nullopt;
  if (!UsableId(record.changeId)) return std::nullopt;
  SettingRecord clean;
  clean.key = record.key;
  clean.origin = record.origin;
  clean.changeId = record.changeId;
  clean.value = IsAutoRotateKey(record.key) ? (record.value != 0 ? 1 : 0) : record.value;
  clean.reset = record.reset;
  const bool stampValid = record.modifiedMs >= MinValidMs && record.modifiedMs <= MaxValidMs;
  // An unusable stamp does not cost the record its place. It becomes 0 and so loses to a valid
  // stamp of the same origin.
  clean.modifiedMs = record.origin == SettingOrigin::Deliberate && stampValid ? record.modifiedMs : 0;
  if (record.reset) return clean;

  // The map finds repeated ids and sorts by id, so the input order does not show in the result.
  std::map<std::string, SettingPosition> byId;
  for (const SettingPosition& source : record.positions) {
    if (!UsableId(source.id) || (source.side != 0 && source.side != 1)) continue;
    if (!IsFinite(source.x) || !IsFinite(source.y)) continue;
    if (std::fabs(source.x) > MaxOffset || std::fabs(source.y) > MaxOffset) continue;
    // Adding zero turns a negative zero into a positive one.
    SettingPosition kept(source.id, source.side, source.x + 0.0f, source.y + 0.0f, source.scale);
    auto [slot, added] = byId.try_emplace(kept.id, kept);
    // Of two positions with one id the ordinally smaller canonical text stays.
    if (!added && Canon(slot->second).compare(Canon(kept)) > 0) slot->second = std::move(kept);
  }
  for (auto& entry : byId) {
    // The limit counts cleaned positions, so refused or repeated ones use up none of the 64
    // places; the smallest ids stay.
    if (clean.positions.size() == MaxPositions) break;
    clean.positions.push_back(std::move(entry.second));
  }
  return clean;
}

std::vector<std::string> ControlSettingsMerge::MergeInto(RecordMap& target, const std::vector<SettingRecord>& incoming) {
  std::vector<std::string> changed;
  for (const SettingRecord& record : incoming) {
    std::optional<SettingRecord> clean = Sanitize(record);
    if (!clean) continue;
    auto found = target.find(clean->key);
    if (found == target.end()) {
      // The key is noted before the record is moved away.
      changed.push_back(clean->key);
      target.emplace(clean->key, std::move(*clean));
    } else if (Compare(&*clean, &found->second) > 0) {
      changed.push_back(clean->key);
      found->second = std::move(*clean);
    }
  }
  return changed;
}

bool ControlSettingsMerge::SameContent(const SettingRecord* a, const SettingRecord* b) {
  if (!a || !b) return !a && !b;
  // The two cheap comparisons spare building the texts when value or reset already differ.
  return a->value == b->value && a->reset == b->reset && Canon(*a) == Canon(*b);
}

}  // namespace game
