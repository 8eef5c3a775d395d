#pragma once
// Where the control settings live: the stored envelope (records plus the store's bookkeeping),
// the storage and clock interfaces the settings service reaches them through, and their
// preference-store and system-clock implementations.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/services/JsonFields.h"
#include "ui/framework/SettingRecord.h"

namespace game {

struct ControlSettingsEnvelope {
  std::int32_t schemaVersion = 1;
  bool legacyImportDone = false;
  std::int64_t lastIssuedMs = 0;
  std::int64_t revision = 0;
  std::int64_t ackRevision = 0;
  // Raw sections of a newer settings schema, each a JSON object text, sorted ordinally.
  std::vector<std::string> unsupportedSections;
  std::vector<SettingRecord> records;  // sorted by key when written

  JSON_FIELDS(ControlSettingsEnvelope, schemaVersion, legacyImportDone, lastIssuedMs, revision, ackRevision,
              unsupportedSections, records)
};

class IControlSettingsStorage {
 public:
  virtual ~IControlSettingsStorage() = default;
  // None when nothing is stored or it cannot be read.
  virtual std::optional<std::string> LoadEnvelopeJson() = 0;
  // May throw.
  virtual void SaveEnvelopeJson(const std::string& json) = 0;
  // Keeps an unreadable envelope text aside; never throws.
  virtual void PreserveCorruptEnvelope(const std::string& rawJson) = 0;
  // Never throws; false with 0 when the entry is missing or is no integer.
  virtual bool TryReadLegacyInt(const std::string& key, std::int32_t& value) = 0;
  // May throw.
  virtual void WriteMirrorInt(const std::string& key, std::int32_t value) = 0;
  // The device already holds player saves (played before the record store existed).
  virtual bool LooksLikeExistingInstall() = 0;
};

class ISettingsClock {
 public:
  virtual ~ISettingsClock() = default;
  virtual std::int64_t UtcNowMs() = 0;
};

class GamePrefsControlSettingsStorage : public IControlSettingsStorage {
 public:
  std::optional<std::string> LoadEnvelopeJson() override;
  void SaveEnvelopeJson(const std::string& json) override;
  void PreserveCorruptEnvelope(const std::string& rawJson) override;
  bool TryReadLegacyInt(const std::string& key, std::int32_t& value) override;
  void WriteMirrorInt(const std::string& key, std::int32_t value) override;
  bool LooksLikeExistingInstall() override;
};

class SystemSettingsClock : public ISettingsClock {
 public:
  std::int64_t UtcNowMs() override;
};

}  // namespace game
