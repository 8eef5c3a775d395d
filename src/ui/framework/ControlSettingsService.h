#pragma once
// The one store of the player's control settings (scheme, camera sensitivity, auto-rotation,
// HUD layouts per scheme) as keyed records: loads the stored envelope, imports the older
// preference entries once and keeps them as mirrors, answers reads with defaults, turns each
// change into a Deliberate record with a fresh change id and a stamp that never goes back on
// this device, and exchanges records with the shared record the cloud carries.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "types/ControlScheme.h"
#include "ui/framework/ControlSettingsMerge.h"
#include "ui/framework/ControlSettingsStorage.h"
#include "ui/framework/SettingPosition.h"

namespace game {

// Handlers called in subscription order; subscribing and unsubscribing are safe from any thread.
template <class Arg>
class SettingsListeners {
 public:
  using Handler = std::function<void(const Arg&)>;
  long long Add(Handler handler) {
    std::lock_guard lock(mutex_);
    entries_.push_back({++nextToken_, std::make_shared<Handler>(std::move(handler))});
    return nextToken_;
  }
  bool Remove(long long token) {
    std::lock_guard lock(mutex_);
    const auto before = entries_.size();
    std::erase_if(entries_, [token](const Entry& e) { return e.token == token; });
    return entries_.size() != before;
  }
  // Every handler, each failure logged as `failureText` plus its message; the rest still run.
  void Raise(const Arg& arg, const char* failureText) const;

 private:
  struct Entry {
    long long token;
    std::shared_ptr<Handler> handler;
  };
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  long long nextToken_ = 0;
};

// Where the settings ask for an upload of the shared record. The default only records the
// requests; the cloud-save side installs its own.
class ISettingsUploadRequester {
 public:
  virtual ~ISettingsUploadRequester() = default;
  virtual void RequestSettingsUpload(const std::string& reason) = 0;
};

class RecordingSettingsUploadRequester : public ISettingsUploadRequester {
 public:
  void RequestSettingsUpload(const std::string& reason) override { requests.push_back(reason); }
  std::vector<std::string> requests;
};

class ControlSettingsService {
 public:
  static constexpr std::int32_t SupportedSchemaVersion = 1;
  static constexpr std::int32_t DefaultSensitivity = 4;
  static constexpr std::int32_t MinSensitivity = -5;
  static constexpr std::int32_t MaxSensitivity = 15;
  static constexpr std::size_t MaxSettingsExportBytes = 262144;
  static constexpr std::int64_t ClockToleranceMs = 86400000;

  struct ReconcileResult {
    bool changed = false;
    bool schemeChanged = false;
    bool sensitivityChanged = false;
    bool autoRotateCombatChanged = false;
    bool autoRotateIdleChanged = false;
    std::vector<std::int32_t> layoutSchemes;
  };

  using ChangeIdFactory = std::function<std::string()>;

  ControlSettingsService(std::shared_ptr<IControlSettingsStorage> storage, std::shared_ptr<ISettingsClock> clock,
                         ChangeIdFactory changeIdFactory = {});

  // The current runtime's; made with CreateDefault on first use.
  static ControlSettingsService& Instance();
  static bool IsInstanceSet();
  // Ends the current runtime's service and upload requester; the next Instance() makes them anew
  // from the stored settings (a runtime kept across independent runs puts its preferences back first).
  static void EndInstance();
  static std::unique_ptr<ControlSettingsService> CreateDefault();
  // The current runtime's upload requester (a recording one until another is installed).
  static ISettingsUploadRequester& UploadRequester();
  static void InstallUploadRequester(std::unique_ptr<ISettingsUploadRequester> requester);

  // ---- Reads ----
  std::int32_t GetPreferredScheme(std::int32_t fallback) const;
  std::int32_t GetSensitivity() const;
  bool GetAutoRotateCombat() const;
  bool GetAutoRotateIdle() const;
  bool HasAutoRotateCombatChoice() const;
  bool HasAutoRotateIdleChoice() const;
  bool HasRecord(const std::string& key) const;
  std::optional<SettingRecord> GetRecordCopy(const std::string& key) const;
  // Copies of the scheme's stored positions sorted by id; none without a layout or after a reset.
  std::optional<std::vector<SettingPosition>> GetCustomPositions(int scheme) const;
  std::optional<std::vector<SettingPosition>> GetCustomPositions(ControlScheme scheme) const {
    return GetCustomPositions(static_cast<int>(scheme));
  }
  std::int32_t LayoutRevision() const { return layoutRevision; }
  std::int64_t Revision() const { return envelope.revision; }
  std::int64_t AcknowledgedRevision() const { return envelope.ackRevision; }
  std::int64_t LastIssuedMs() const { return envelope.lastIssuedMs; }

  // ---- Commits: true when a record was stored ----
  bool CommitScheme(std::int32_t scheme);
  bool CommitSensitivity(std::int32_t sensitivity);
  bool CommitAutoRotateCombat(bool enabled);
  bool CommitAutoRotateIdle(bool enabled);
  // False when nothing changed; no (valid) positions on a customised scheme reset it.
  bool CommitLayout(int scheme, const std::vector<SettingPosition>& customized);
  bool CommitLayout(ControlScheme scheme, const std::vector<SettingPosition>& customized) {
    return CommitLayout(static_cast<int>(scheme), customized);
  }
  bool ResetLayout(int scheme);
  bool ResetLayout(ControlScheme scheme) { return ResetLayout(static_cast<int>(scheme)); }
  bool CommitUser(SettingRecord record);
  void RepairMirrors() { WriteMirrors(); }

  // ---- Cloud synchronisation ----
  bool HasUnsupportedContent() const { return !envelope.unsupportedSections.empty(); }
  bool HasMeaningfulRecords() const { return !records.empty() || HasUnsupportedContent(); }
  bool HasPendingUpload() const { return !HasUnsupportedContent() && envelope.ackRevision < queuedRevision; }
  // The section to upload and the revision it stands for (-1 for a carried newer section).
  std::optional<std::string> ExportSection(std::int64_t& representedRevision) const;
  std::vector<std::string> ExportAdditionalUnsupportedSections(std::int64_t budgetBytes) const;
  std::vector<SettingRecord> SortedRecords() const;
  ReconcileResult ReconcileIncoming(const std::vector<SettingRecord>* incoming,
                                    const std::optional<std::string>& unsupportedRaw);
  void AcknowledgeUpload(std::int64_t representedRevision);
  void NoteCloudRollback(std::int64_t writtenRevision);
  bool FinishSession(const std::string& reason);

  const std::vector<std::string>& UnsupportedSections() const { return envelope.unsupportedSections; }

  SettingsListeners<ReconcileResult> ChangedExternally;
  SettingsListeners<std::int32_t> LayoutChanged;
  SettingsListeners<std::string> UploadRequested;

 private:
  void Load();
  void Persist();
  void ImportLegacyIfNeeded();
  void WriteMirrors();
  std::int64_t NextTimestamp(std::int64_t now, const SettingRecord* replaced);
  bool CommitValue(const char* key, std::int32_t value);
  void RaiseLayout(std::int32_t scheme);
  const SettingRecord* Find(const std::string& key) const;

  std::shared_ptr<IControlSettingsStorage> storage;
  std::shared_ptr<ISettingsClock> clock;
  ChangeIdFactory changeIdFactory;
  ControlSettingsMerge::RecordMap records;
  ControlSettingsEnvelope envelope;
  std::int64_t queuedRevision = 0;
  bool sessionDirty = false;
  std::int32_t layoutRevision = 0;
};

// Defaults of the settings that have no record. The auto-rotate ones: the remote configuration's
// when it answers, true otherwise.
struct ControlSettingsDefaults {
  // The scheme of a player who chose none when remote configuration names none (or none this
  // build offers): scheme eight, free movement with the stick.
  static constexpr std::int32_t BuildDefaultScheme = static_cast<std::int32_t>(ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE);

  static bool EffectiveDefaultAutoRotateCombat();
  static bool EffectiveDefaultAutoRotateIdle();
  static ControlScheme EffectiveDefaultScheme();
};

}  // namespace game
