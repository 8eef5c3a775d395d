/*
 * Holds the player's control settings in memory as one record per key and keeps them in step with
 * local storage, the older preference keys and the cloud. Construction loads the envelope, imports
 * old preferences once and writes the mirrors. A player's change goes through CommitUser, which
 * stamps, stores and announces it, while cloud data enters through ReconcileIncoming, where the
 * merge rules pick the winner. The envelope's revision counts changes to the records, ackRevision
 * follows what an upload has covered, and FinishSession asks for an upload once if anything was
 * committed since the last one.
 */
#include "ui/framework/ControlSettingsService.h"

#include <algorithm>
#include <exception>
#include <utility>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/services/Guid.h"
#include "engine/services/Json.h"
#include "engine/services/Text.h"
#include "online/services/RemoteConfigManager.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ControlSettingsJson.h"

namespace game {

namespace {

void Warn(const std::string& text) { engine::Log::Warning("ControlSettings: " + text); }

// The runtime's service and upload requester: nothing outlives the runtime.
struct InstanceSlot {
  std::unique_ptr<ControlSettingsService> service;
  std::unique_ptr<ISettingsUploadRequester> requester;
};
// Service and requester share one slot, so they are found and ended together.
InstanceSlot& Slot() { return engine::Runtime::Current().Service<InstanceSlot>(); }

}  // namespace

// Handlers are copied under the lock but called outside it, so a handler may add or remove
// listeners without deadlock. The shared pointers keep a handler alive if it is removed meanwhile,
// and it may then still be called this once. An exception from one handler is logged and the rest
// still run.
template <class Arg>
void SettingsListeners<Arg>::Raise(const Arg& arg, const char* failureText) const {
  std::vector<std::shared_ptr<Handler>> snapshot;
  {
    std::lock_guard lock(mutex_);
    for (const Entry& entry : entries_) snapshot.push_back(entry.handler);
  }
  for (const auto& handler : snapshot) {
    try {
      (*handler)(arg);
    } catch (const std::exception& e) {
      Warn(std::string(failureText) + e.what());
    }
  }
}
// Raise is defined in this source file, so each argument type in use needs its instantiation here;
// a new one without it fails to link.
template class SettingsListeners<ControlSettingsService::ReconcileResult>;
template class SettingsListeners<std::int32_t>;
template class SettingsListeners<std::string>;

namespace {

// The remote default when remote configuration exists and answers; true otherwise.
bool RemoteDefaultOrTrue(bool (RemoteConfigManager::*read)()) {
  // An exception while reading the remote value has the same effect as no remote configuration:
  // the default is true.
  try {
    if (RemoteConfigManager* remote = RemoteConfigManager::InstanceIfSet()) return (remote->*read)();
  } catch (const std::exception&) {
  }
  return true;
}

}  // namespace

bool ControlSettingsDefaults::EffectiveDefaultAutoRotateCombat() {
  return RemoteDefaultOrTrue(&RemoteConfigManager::GetAutoRotateCameraInCombatDefault);
}

bool ControlSettingsDefaults::EffectiveDefaultAutoRotateIdle() {
  return RemoteDefaultOrTrue(&RemoteConfigManager::GetAutoRotateCameraWhenIdleDefault);
}

// ---- Instance ----

ControlSettingsService& ControlSettingsService::Instance() {
  InstanceSlot& slot = Slot();
  // Built on first use, which already reads storage and may write to it.
  if (!slot.service) slot.service = CreateDefault();
  return *slot.service;
}

// Only looks, so asking does not bring the service into being as Instance() would.
bool ControlSettingsService::IsInstanceSet() {
  const InstanceSlot* slot = engine::Runtime::Current().FindService<InstanceSlot>();
  return slot && slot->service;
}

// The slot goes as a whole: references from Instance() and UploadRequester() end with it, and an
// installed requester has to be installed again.
void ControlSettingsService::EndInstance() { engine::Runtime::Current().EndService<InstanceSlot>(); }

std::unique_ptr<ControlSettingsService> ControlSettingsService::CreateDefault() {
  auto service = std::make_unique<ControlSettingsService>(std::make_shared<GamePrefsControlSettingsStorage>(),
                                                          std::make_shared<SystemSettingsClock>());
  // The requester is looked up when the event is raised, so one installed after the service was
  // created is still used.
  service->UploadRequested.Add([](const std::string& reason) { UploadRequester().RequestSettingsUpload(reason); });
  return service;
}

ISettingsUploadRequester& ControlSettingsService::UploadRequester() {
  InstanceSlot& slot = Slot();
  if (!slot.requester) slot.requester = std::make_unique<RecordingSettingsUploadRequester>();
  return *slot.requester;
}

// The previous requester is destroyed here, so references to it must not be kept. Passing null
// makes UploadRequester() create the recording one again on its next call.
void ControlSettingsService::InstallUploadRequester(std::unique_ptr<ISettingsUploadRequester> requester) {
  Slot().requester = std::move(requester);
}

// ---- Construction, envelope ----

ControlSettingsService::ControlSettingsService(std::shared_ptr<IControlSettingsStorage> storage_,
                                               std::shared_ptr<ISettingsClock> clock_, ChangeIdFactory factory)
    : storage(std::move(storage_)), clock(std::move(clock_)), changeIdFactory(std::move(factory)) {
  if (!changeIdFactory) changeIdFactory = [] { return engine::Guid::NewCompactText(); };
  // The order matters: the import has to see the loaded records and the loaded import flag, and
  // the mirrors have to show the outcome of both.
  Load();
  ImportLegacyIfNeeded();
  WriteMirrors();
  // Loading and importing leave nothing waiting. Later commits raise the revision above this mark
  // until FinishSession catches it up.
  queuedRevision = envelope.revision;
}

void ControlSettingsService::Load() {
  std::optional<ControlSettingsEnvelope> loaded;
  const std::optional<std::string> text = storage->LoadEnvelopeJson();
  // No text or an empty one is a normal first start and gives a fresh envelope without a warning.
  if (text && !text->empty()) {
    const std::string trimmed = engine::Text::Trim(*text);
    try {
      if (trimmed.size() < 2 || trimmed.front() != '{' || trimmed.back() != '}')
        throw engine::JsonException("settings envelope is not a JSON object");
      ControlSettingsEnvelope read = engine::JsonRecords::FromJson<ControlSettingsEnvelope>(trimmed);
      if (read.schemaVersion != SupportedSchemaVersion)
        throw engine::JsonException("unsupported settings schema " + std::to_string(read.schemaVersion));
      loaded = std::move(read);
    } catch (const std::exception& e) {
      Warn(std::string("unreadable settings envelope kept aside: ") + e.what());
      // The text is set aside exactly as it was read, untrimmed, because the next Persist writes a
      // new envelope.
      storage->PreserveCorruptEnvelope(*text);
    }
  }
  envelope = loaded ? std::move(*loaded) : ControlSettingsEnvelope{};
  // Merging instead of copying sanitizes the stored records and reduces repeated keys to the
  // winning record.
  ControlSettingsMerge::MergeInto(records, envelope.records);
  // The stored carried sections pass the same strict check as those that arrive.
  envelope.unsupportedSections = ControlSettingsJson::CanonicalUnsupportedSections(envelope.unsupportedSections);
  // The revision is corrected first because the next check measures ackRevision against it. With
  // revision 5, an ackRevision of 9 becomes 5.
  if (envelope.revision < 0) envelope.revision = 0;
  if (envelope.ackRevision < 0 || envelope.ackRevision > envelope.revision) envelope.ackRevision = envelope.revision;
}

// The records map is what counts at run time; the envelope's list is refreshed from it just before
// writing. A failure is only logged, so memory can be ahead of storage until a later write
// succeeds.
void ControlSettingsService::Persist() {
  try {
    envelope.records = SortedRecords();
    storage->SaveEnvelopeJson(engine::JsonRecords::ToJson(envelope));
  } catch (const std::exception& e) {
    Warn(std::string("persisting settings failed: ") + e.what());
  }
}

void ControlSettingsService::ImportLegacyIfNeeded() {
  // The flag makes this a one-time step, so old preferences, which WriteMirrors keeps writing, are
  // not imported again.
  if (envelope.legacyImportDone) return;
  bool stored = false;
  std::int32_t value = 0;
  // An existing record is left to stand and the old preference is not even read.
  if (!HasRecord(ControlSettingsMerge::KeyScheme)) {
    std::optional<SettingRecord> legacy;
    if (storage->TryReadLegacyInt(GamePrefKey::CONTROL_SCHEME, value))
      legacy = ControlSettingsMerge::MakeLegacy(ControlSettingsMerge::KeyScheme, value);
    else if (storage->LooksLikeExistingInstall())
      // Installations that predate the choice played buttons with strafing at the bottom.
      legacy = ControlSettingsMerge::MakeLegacy(ControlSettingsMerge::KeyScheme,
                                                static_cast<std::int32_t>(ControlScheme::BUTTONS_STRAFING_BOTTOM));
    if (legacy) stored = !ControlSettingsMerge::MergeInto(records, {*legacy}).empty();
  }
  // The default value is not imported, so such a player still counts as having made no choice. The
  // merge stands left of the || so that it runs even when the scheme was already stored.
  if (!HasRecord(ControlSettingsMerge::KeySensitivity) &&
      storage->TryReadLegacyInt(GamePrefKey::CAMERA_SENSITIVITY, value) && value != DefaultSensitivity)
    stored = !ControlSettingsMerge::MergeInto(
                 records, {ControlSettingsMerge::MakeLegacy(ControlSettingsMerge::KeySensitivity, value)})
                  .empty() ||
             stored;
  // Set and persisted even when nothing was found, so the search is not repeated at the next
  // start.
  envelope.legacyImportDone = true;
  // One step covers both imports.
  if (stored) ++envelope.revision;
  Persist();
}

// Copies the scheme and sensitivity records back to the older preference keys. A key without a
// record leaves its preference untouched, and a failure is logged without affecting the records.
void ControlSettingsService::WriteMirrors() {
  try {
    const std::pair<const char*, const char*> mirrors[] = {
        {ControlSettingsMerge::KeyScheme, GamePrefKey::CONTROL_SCHEME},
        {ControlSettingsMerge::KeySensitivity, GamePrefKey::CAMERA_SENSITIVITY}};
    for (const auto& [key, pref] : mirrors) {
      const SettingRecord* record = Find(key);
      if (!record) continue;
      // Writes only when the preference is missing or differs, so the frequent calls mostly cost a
      // read.
      std::int32_t current = 0;
      if (!storage->TryReadLegacyInt(pref, current) || current != record->value)
        storage->WriteMirrorInt(pref, record->value);
    }
  } catch (const std::exception& e) {
    Warn(std::string("mirror write failed: ") + e.what());
  }
}

// ---- Reads ----

const SettingRecord* ControlSettingsService::Find(const std::string& key) const {
  // The pointer leads into the map. Adding other keys leaves it valid, but committing or merging
  // this key overwrites the record it points to.
  auto found = records.find(key);
  return found == records.end() ? nullptr : &found->second;
}

// The stored number is returned unchecked; it may name a scheme that this build does not offer.
std::int32_t ControlSettingsService::GetPreferredScheme(std::int32_t fallback) const {
  const SettingRecord* record = Find(ControlSettingsMerge::KeyScheme);
  return record ? record->value : fallback;
}

std::int32_t ControlSettingsService::GetSensitivity() const {
  const SettingRecord* record = Find(ControlSettingsMerge::KeySensitivity);
  // Clamped on reading because imported and merged records keep whatever number they came with.
  return record ? std::clamp(record->value, MinSensitivity, MaxSensitivity) : DefaultSensitivity;
}

bool ControlSettingsService::GetAutoRotateCombat() const {
  const SettingRecord* record = Find(ControlSettingsMerge::KeyAutoRotate);
  return record ? record->value != 0 : ControlSettingsDefaults::EffectiveDefaultAutoRotateCombat();
}

// Without a choice of its own the idle setting follows the combat record and only then the remote
// default. A combat record of 0 therefore gives false even if the remote idle default is true.
bool ControlSettingsService::GetAutoRotateIdle() const {
  if (const SettingRecord* idle = Find(ControlSettingsMerge::KeyAutoRotateIdle)) return idle->value != 0;
  if (const SettingRecord* combat = Find(ControlSettingsMerge::KeyAutoRotate)) return combat->value != 0;
  return ControlSettingsDefaults::EffectiveDefaultAutoRotateIdle();
}

bool ControlSettingsService::HasAutoRotateCombatChoice() const { return HasRecord(ControlSettingsMerge::KeyAutoRotate); }

// A combat choice counts too, because GetAutoRotateIdle follows it.
bool ControlSettingsService::HasAutoRotateIdleChoice() const {
  return HasRecord(ControlSettingsMerge::KeyAutoRotateIdle) || HasRecord(ControlSettingsMerge::KeyAutoRotate);
}

bool ControlSettingsService::HasRecord(const std::string& key) const { return Find(key) != nullptr; }

std::optional<SettingRecord> ControlSettingsService::GetRecordCopy(const std::string& key) const {
  const SettingRecord* record = Find(key);
  return record ? ControlSettingsMerge::Sanitize(*record) : std::nullopt;
}

std::optional<std::vector<SettingPosition>> ControlSettingsService::GetCustomPositions(int scheme) const {
  const SettingRecord* record = Find(ControlSettingsMerge::LayoutKey(scheme));
  // None means that the standard layout applies, whether the player never changed it or reset it.
  if (!record || record->reset) return std::nullopt;
  std::vector<SettingPosition> copies;
  copies.reserve(record->positions.size());
  for (const SettingPosition& p : record->positions) copies.push_back(p.Clone());
  return copies;
}

// ---- Commits ----

bool ControlSettingsService::CommitValue(const char* key, std::int32_t value) {
  const SettingRecord* current = Find(key);
  // The same value again creates no new stamp or revision, so it cannot outrank a change made
  // elsewhere.
  if (current && current->value == value) return false;
  SettingRecord record;
  record.key = key;
  record.value = value;
  return CommitUser(std::move(record));
}

bool ControlSettingsService::CommitScheme(std::int32_t scheme) { return CommitValue(ControlSettingsMerge::KeyScheme, scheme); }

bool ControlSettingsService::CommitSensitivity(std::int32_t sensitivity) {
  // Clamping before the comparison makes a value beyond the limit a no-op when the limit is
  // already stored.
  return CommitValue(ControlSettingsMerge::KeySensitivity, std::clamp(sensitivity, MinSensitivity, MaxSensitivity));
}

// The idle value is fixed first, while GetAutoRotateIdle still sees the old combat record. With
// combat stored as 1 and no idle record, switching combat off commits idle 1 and then combat 0;
// the other way round, idle would be fixed at 0.
bool ControlSettingsService::CommitAutoRotateCombat(bool enabled) {
  const SettingRecord* current = Find(ControlSettingsMerge::KeyAutoRotate);
  if (current && current->value == (enabled ? 1 : 0)) return false;
  // From now on the idle setting no longer follows the combat one.
  if (!HasRecord(ControlSettingsMerge::KeyAutoRotateIdle))
    CommitValue(ControlSettingsMerge::KeyAutoRotateIdle, GetAutoRotateIdle() ? 1 : 0);
  SettingRecord record;
  record.key = ControlSettingsMerge::KeyAutoRotate;
  record.value = enabled ? 1 : 0;
  return CommitUser(std::move(record));
}

bool ControlSettingsService::CommitAutoRotateIdle(bool enabled) {
  return CommitValue(ControlSettingsMerge::KeyAutoRotateIdle, enabled ? 1 : 0);
}

// Compares and stores the sanitized positions, so input that differs only in order or in refused
// entries is no change. False also comes back for a scheme outside 0 to 255, whose key is not
// valid.
bool ControlSettingsService::CommitLayout(int scheme, const std::vector<SettingPosition>& customized) {
  SettingRecord probe;
  probe.key = ControlSettingsMerge::LayoutKey(scheme);
  probe.origin = SettingOrigin::Deliberate;
  // A placeholder that only has to pass Sanitize; the probe is not stored and CommitUser assigns
  // the real id.
  probe.changeId = "x";
  probe.positions = customized;
  std::optional<SettingRecord> clean = ControlSettingsMerge::Sanitize(probe);
  if (!clean) return false;
  const SettingRecord* current = Find(probe.key);
  // Nothing left to customise amounts to a reset, which is needed only if a customised layout is
  // stored.
  if (clean->positions.empty()) {
    if (!current || current->reset) return false;
    return ResetLayout(scheme);
  }
  if (current && !current->reset && ControlSettingsMerge::SameContent(current, &*clean)) return false;
  SettingRecord record;
  record.key = probe.key;
  record.positions = std::move(clean->positions);
  return CommitUser(std::move(record));
}

// A reset is stored as a record of its own rather than by removing the old one, so that it can win
// a merge against an older layout elsewhere. It is therefore written even when this device has no
// record for the scheme.
bool ControlSettingsService::ResetLayout(int scheme) {
  const std::string key = ControlSettingsMerge::LayoutKey(scheme);
  const SettingRecord* current = Find(key);
  if (current && current->reset && current->origin == SettingOrigin::Deliberate) return false;
  SettingRecord record;
  record.key = key;
  record.reset = true;
  return CommitUser(std::move(record));
}

// Gives stamps that keep rising although the clock may stand still or step back. With last equal
// to now the result is last + 1; a last beyond the tolerance is disregarded and the clock counts
// again.
std::int64_t ControlSettingsService::NextTimestamp(std::int64_t now, const SettingRecord* replaced) {
  const std::int64_t last = envelope.lastIssuedMs;
  // A clock before the valid range is replaced by the last stamp or the lower limit, so Sanitize
  // does not turn the stamp into 0.
  if (now < ControlSettingsMerge::MinValidMs) now = std::max(last, ControlSettingsMerge::MinValidMs);
  const std::int64_t cap = std::min(now, ControlSettingsMerge::MaxValidMs);
  std::int64_t stamp;
  if (last < cap || last > cap + ClockToleranceMs) stamp = cap;
  else stamp = last >= ControlSettingsMerge::MaxValidMs ? last : last + 1;
  // A change always outranks the change it replaces, even one from a device whose clock runs ahead.
  if (replaced && replaced->origin == SettingOrigin::Deliberate && replaced->modifiedMs < ControlSettingsMerge::MaxValidMs &&
      replaced->modifiedMs >= stamp)
    stamp = replaced->modifiedMs + 1;
  // A stamp pushed far ahead by the replaced record is not remembered, so it does not pull the
  // stamps of other keys along.
  if (stamp <= cap + ClockToleranceMs) envelope.lastIssuedMs = std::max(last, stamp);
  return stamp;
}

bool ControlSettingsService::CommitUser(SettingRecord record) {
  // Looked up before the new record overwrites the entry, since NextTimestamp needs the old stamp.
  const SettingRecord* replaced = Find(record.key);
  record.origin = SettingOrigin::Deliberate;
  record.changeId = changeIdFactory();
  record.modifiedMs = NextTimestamp(clock->UtcNowMs(), replaced);
  std::optional<SettingRecord> clean = ControlSettingsMerge::Sanitize(record);
  if (!clean) return false;
  // The key is copied because the record is moved into the map and the key is still needed below.
  const std::string key = clean->key;
  records.insert_or_assign(key, std::move(*clean));
  ++envelope.revision;
  sessionDirty = true;
  // Storage and mirrors are written before listeners run, so a listener finds the finished state.
  Persist();
  WriteMirrors();
  if (engine::Text::StartsWith(key, ControlSettingsMerge::LayoutPrefix)) {
    // Only layout keys raise an event here. The prefix is 7 characters long, so layout:12 leaves
    // 12 as the scheme.
    std::int32_t scheme = 0;
    if (engine::TryParseInt32(engine::Text::Trim(std::string_view(key).substr(7)), scheme,
                              engine::NumberStyles::Integer, engine::Culture::Invariant()))
      RaiseLayout(scheme);
  }
  return true;
}

void ControlSettingsService::RaiseLayout(std::int32_t scheme) {
  // Raised before the listeners are called, so a listener that reads it gets the new number.
  ++layoutRevision;
  LayoutChanged.Raise(scheme, "layout listener failed: ");
}

// ---- Cloud synchronisation ----

std::vector<SettingRecord> ControlSettingsService::SortedRecords() const {
  // The map iterates in key order, so equal records give the same sequence in storage and in
  // exports.
  std::vector<SettingRecord> sorted;
  sorted.reserve(records.size());
  for (const auto& entry : records) sorted.push_back(entry.second);
  return sorted;
}

// A section of a newer schema takes the place of this device's own records, which are then not
// part of the export.
std::optional<std::string> ControlSettingsService::ExportSection(std::int64_t& representedRevision) const {
  if (HasUnsupportedContent()) {
    // AcknowledgeUpload ignores -1, so records that were not in the upload are not marked as
    // uploaded.
    representedRevision = -1;
    return envelope.unsupportedSections.back();
  }
  representedRevision = envelope.revision;
  if (records.empty()) return std::nullopt;
  return ControlSettingsJson::Serialize(SortedRecords());
}

// Offers the carried sections that ExportSection did not take, from the back. With three of them
// the loop reads index 1 and then 0; with one or none it does not run.
std::vector<std::string> ControlSettingsService::ExportAdditionalUnsupportedSections(std::int64_t budgetBytes) const {
  std::vector<std::string> sections;
  const auto& kept = envelope.unsupportedSections;
  for (std::size_t i = kept.size(); i-- > 1;) {
    // The extra byte is the comma between sections. One that is too large is passed over, and
    // smaller ones may still fit.
    const std::int64_t cost = static_cast<std::int64_t>(ControlSettingsJson::ByteCount(kept[i - 1])) + 1;
    if (cost > budgetBytes) continue;
    budgetBytes -= cost;
    sections.push_back(kept[i - 1]);
  }
  return sections;
}

// Merges cloud records and a carried section into the local state and reports what the player will
// notice. A null incoming merges no records, but the section is still considered.
ControlSettingsService::ReconcileResult ControlSettingsService::ReconcileIncoming(
    const std::vector<SettingRecord>* incoming, const std::optional<std::string>& unsupportedRaw) {
  ReconcileResult result;
  const std::int64_t now = clock->UtcNowMs();
  std::vector<SettingRecord> kept;
  bool stampMoved = false;
  if (incoming) {
    for (const SettingRecord& record : *incoming) {
      std::optional<SettingRecord> clean = ControlSettingsMerge::Sanitize(record);
      if (!clean) continue;
      // This device's next stamps come after changes seen elsewhere, unless those lie far ahead.
      if (clean->modifiedMs >= 1 && clean->modifiedMs <= now + ClockToleranceMs &&
          clean->modifiedMs > envelope.lastIssuedMs) {
        // Moved even for a record that then loses the merge, hence the separate flag that has it
        // persisted.
        envelope.lastIssuedMs = clean->modifiedMs;
        stampMoved = true;
      }
      kept.push_back(std::move(*clean));
    }
  }
  const std::vector<std::string> changedKeys = ControlSettingsMerge::MergeInto(records, kept);
  for (const std::string& key : changedKeys) {
    if (key == ControlSettingsMerge::KeyScheme) result.schemeChanged = true;
    else if (key == ControlSettingsMerge::KeySensitivity) result.sensitivityChanged = true;
    else if (key == ControlSettingsMerge::KeyAutoRotateIdle) result.autoRotateIdleChanged = true;
    else if (key == ControlSettingsMerge::KeyAutoRotate) {
      result.autoRotateCombatChanged = true;
      // Without its own record the idle setting follows combat and so changes with it. The check
      // comes after the merge, so an idle record from the same batch is already counted.
      if (!HasRecord(ControlSettingsMerge::KeyAutoRotateIdle)) result.autoRotateIdleChanged = true;
    } else if (std::optional<int> scheme = ControlSettingsMerge::LayoutSchemeOf(key)) {
      result.layoutSchemes.push_back(*scheme);
    }
  }
  result.changed = !changedKeys.empty();

  bool sectionKept = false;
  if (unsupportedRaw) {
    // Kept only as one complete object of a newer schema, in its canonical form.
    if (std::optional<std::string> canonical = ControlSettingsJson::CanonicalUnsupportedSection(*unsupportedRaw)) {
      auto& sections = envelope.unsupportedSections;
      // Canonical texts make a plain comparison enough to find a section that is already carried.
      if (std::find(sections.begin(), sections.end(), *canonical) == sections.end()) {
        sections.push_back(std::move(*canonical));
        // Kept sorted because ExportSection takes the last section and
        // ExportAdditionalUnsupportedSections the ones before it.
        std::sort(sections.begin(), sections.end());
        sectionKept = true;
      }
    } else {
      Warn("dropping a carried settings section that is not one complete JSON object of a newer schema");
    }
  }

  if (result.changed) {
    ++envelope.revision;
    // Merged changes do not wait for FinishSession, and sessionDirty stays as it was.
    queuedRevision = envelope.revision;
    Persist();
    WriteMirrors();
    for (std::int32_t scheme : result.layoutSchemes) RaiseLayout(scheme);
    ChangedExternally.Raise(result, "change listener failed: ");
  } else if (sectionKept || stampMoved) {
    // The records are the same, so the revision stays and no listener is called; only the envelope
    // needs saving.
    Persist();
  }
  return result;
}

void ControlSettingsService::AcknowledgeUpload(std::int64_t representedRevision) {
  if (representedRevision < 0 || representedRevision <= envelope.ackRevision) return;
  // Capped so that it cannot pass the current revision. With revision 7 and ackRevision 4, a 6
  // leaves one change outstanding and a 9 gives 7.
  envelope.ackRevision = std::min(representedRevision, envelope.revision);
  Persist();
}

// Lowers ackRevision when the cloud has gone back to an older state, so that the changes after it
// count as not uploaded. An ackRevision of 7 and a written 4 give 4; a written 7 or more changes
// nothing.
void ControlSettingsService::NoteCloudRollback(std::int64_t writtenRevision) {
  writtenRevision = std::max<std::int64_t>(writtenRevision, 0);
  if (writtenRevision >= envelope.ackRevision) return;
  envelope.ackRevision = writtenRevision;
  queuedRevision = envelope.revision;
  Persist();
}

bool ControlSettingsService::FinishSession(const std::string& reason) {
  if (!sessionDirty) return false;
  // Cleared before the event, so a commit made by a listener marks the session again and is not
  // lost.
  sessionDirty = false;
  queuedRevision = envelope.revision;
  UploadRequested.Raise(reason, "upload request failed: ");
  return true;
}

}  // namespace game
