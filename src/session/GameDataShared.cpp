// The account-wide shared record held by GameData: its JSON (after the preferences are merged
// in) and reading a record from JSON.
#include "engine/core/Log.h"
#include "engine/services/Json.h"
#include "engine/services/Text.h"
#include "session/GameData.h"
#include "session/SharedData_1.h"
#include "ui/framework/ControlSettingsSharedData.h"

namespace game {

// Gives out the account-wide record as JSON and builds such a record from JSON. On the way out,
// preferences are merged into the record and the control settings are appended to its text. On the
// way in, the text is parsed, brought to the current version if needed, and the control settings
// are attached last. SharedData_1 is the one version these methods can parse, and any other yields
// null.
ISharedData* GameData::GetCurrentSharedData() const {
  return currentSharedDataVersion == SharedData_1::VERSION ? savedSharedData_1.get() : nullptr;
}

std::string GameData::GetCurrentSharedDataJson(std::int64_t& settingsRevision) {
  // Set first, so a caller that gets an empty string for a missing record also gets a revision of
  // -1.
  settingsRevision = -1;
  ISharedData* record = GetCurrentSharedData();
  if (!record) return std::string();
  // Must come before ToJson, or the text would lack the merged preferences.
  record->MergePrefsToData();
  return ControlSettingsSharedData::AppendTo(record->ToJson(true), settingsRevision);
}

std::string GameData::GetCurrentSharedDataJson() {
  std::int64_t revision = -1;
  return GetCurrentSharedDataJson(revision);
}

std::shared_ptr<ISharedData> GameData::LoadSharedDataFromJson(const std::string& jsonContent) {
  // Blank text is treated as no record and gives null without an error in the log.
  if (engine::Text::IsNullOrWhiteSpace(std::string_view(jsonContent))) return nullptr;
  try {
    std::shared_ptr<ISharedData> record = LoadSharedDataFromJson(SharedData_1::VERSION, jsonContent);
    if (!record) return nullptr;
    if (record->GetDataVersion() != currentSharedDataVersion)
      record = ConvertToCurrentSharedData(record->GetDataVersion(), jsonContent);
    // Attached after the conversion, because that parses the text into a new record and would drop
    // anything attached to the earlier one.
    if (record) ControlSettingsSharedData::AttachFromJson(record.get(), jsonContent);
    return record;
  } catch (const std::exception& e) {
    // Exceptions from parsing, converting or attaching end here, so the caller sees null for them.
    engine::Log::Error(std::string("ErrorMessage: ") + e.what() + "\n jsonContent:\n" + jsonContent, this);
    return nullptr;
  }
}

std::shared_ptr<ISharedData> GameData::LoadSharedDataFromJson(std::int32_t savedDataVersion,
                                                              const std::string& savedDataJson) {
  if (savedDataVersion != SharedData_1::VERSION) return nullptr;
  auto record = std::make_shared<SharedData_1>();
  engine::JsonRecords::FromJsonOverwrite(savedDataJson, *record);
  return record;
}

std::shared_ptr<ISharedData> GameData::ConvertToCurrentSharedData(std::int32_t savedDataVersion,
                                                                  const std::string& savedDataJson) {
  if (savedDataVersion != SharedData_1::VERSION) return nullptr;
  return GetNewestVersionOfData(LoadSharedDataFromJson(savedDataVersion, savedDataJson));
}

std::shared_ptr<ISharedData> GameData::GetNewestVersionOfData(std::shared_ptr<ISharedData> savedSharedData) {
  // A conversion step that returns null ends the loop, and null goes to the caller.
  while (savedSharedData && savedSharedData->GetDataVersion() < currentSharedDataVersion)
    savedSharedData = savedSharedData->ConvertToNextVersion();
  return savedSharedData;
}

void GameData::Debug_InvalidateSharedDataForTest() { savedSharedData_1.reset(); }

void GameData::Debug_ReinitializeSharedDataForTest() {
  // An existing record is kept with its contents; a new one is made only after a reset.
  if (!savedSharedData_1) savedSharedData_1 = std::make_shared<SharedData_1>();
}

}  // namespace game
