// The shared record's text arrives from cloud copies that another device or an edited copy may
// have written. The settings scanner must take any text; what it keeps of carried sections must
// be complete JSON objects, so that the text spliced for the next upload stays valid JSON.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/services/Json.h"
#include "engine/services/PreferenceStore.h"
#include "engine/services/tests/FuzzSupport.h"
#include "session/tests/fuzz/FuzzScene.h"
#include "ui/framework/ControlSettingsJson.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/ControlSettingsStorage.h"

namespace {

bool IsObject(const std::string& text) {
  try {
    engine::JsonRecords::ParseObject(text);
    return true;
  } catch (const engine::JsonException&) {
    return false;
  }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  // Writes stay in memory: no frame ends, so the deferred save never runs.
  engine::Prefs::SetGameRunning(true);
  fuzz_support::Runtime();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string json(reinterpret_cast<const char*>(data), size);
  // One runtime for the run: each input finds the preferences empty and reconciles into a
  // settings service of its own over them, as the game's first one is made.
  engine::Runtime& rt = scene_fuzz::Begin();
  {  // the input's own objects end before the runtime is put back
    const game::ControlSettingsJson::ExtractResult result = game::ControlSettingsJson::Extract(json);
    const std::vector<std::string> carried = game::ControlSettingsJson::ExtractOpaqueSections(json);
    for (const std::string& section : carried)
      if (!IsObject(section)) std::abort();
    if (result.status == game::ControlSettingsJson::ExtractStatus::Unsupported && !IsObject(result.raw)) std::abort();

    game::ControlSettingsService settings(std::make_shared<game::GamePrefsControlSettingsStorage>(),
                                          std::make_shared<game::SystemSettingsClock>());
    for (const std::string& section : carried) settings.ReconcileIncoming(nullptr, section);
    if (result.status == game::ControlSettingsJson::ExtractStatus::Unsupported)
      settings.ReconcileIncoming(nullptr, result.raw);
    if (result.status == game::ControlSettingsJson::ExtractStatus::Ok) {
      settings.ReconcileIncoming(&result.records, std::nullopt);
      // Applying the same records again changes nothing.
      if (settings.ReconcileIncoming(&result.records, std::nullopt).changed) std::abort();
    }
    std::int64_t revision = 0;
    std::string section = settings.ExportSection(revision).value_or("{}");
    bool written = false;
    const std::string upload = game::ControlSettingsJson::AppendWithinBudget(
        "{\n    \"a\": 1\n}", section,
        [&settings](std::int64_t budget) { return settings.ExportAdditionalUnsupportedSections(budget); }, written);
    if (!IsObject(upload)) std::abort();
    // The splice of an arbitrary text never breaks it further than leaving it unchanged.
    (void)game::ControlSettingsJson::InsertMember(json, "m", "1");
  }
  scene_fuzz::End(rt);
  return 0;
}
