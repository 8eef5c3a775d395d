// The stored control-settings envelope is outside text: the preference file can be edited. Any
// text must load (or be set aside as unreadable), and what the store writes back must load to
// the same records and carried sections.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "engine/Engine.h"
#include "engine/services/tests/FuzzSupport.h"
#include "ui/framework/ControlSettingsService.h"

namespace {

struct MemoryStorage : game::IControlSettingsStorage {
  std::optional<std::string> envelope;
  std::optional<std::string> LoadEnvelopeJson() override { return envelope; }
  void SaveEnvelopeJson(const std::string& json) override { envelope = json; }
  void PreserveCorruptEnvelope(const std::string&) override {}
  bool TryReadLegacyInt(const std::string&, std::int32_t& value) override {
    value = 0;
    return false;
  }
  void WriteMirrorInt(const std::string&, std::int32_t) override {}
  bool LooksLikeExistingInstall() override { return true; }
};

struct FixedClock : game::ISettingsClock {
  std::int64_t UtcNowMs() override { return 1767225600000; }
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  fuzz_support::Runtime();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The services read and write only the input's own storage: the run's one runtime, with the
  // process-wide state (the random draws of the change ids) put back after each input.
  fuzz_support::Runtime();
  {
    auto storage = std::make_shared<MemoryStorage>();
    auto clock = std::make_shared<FixedClock>();
    storage->envelope = std::string(reinterpret_cast<const char*>(data), size);
    game::ControlSettingsService first(storage, clock);
    std::int64_t revision = 0;
    const std::optional<std::string> exported = first.ExportSection(revision);
    (void)first.CommitSensitivity(static_cast<std::int32_t>(size % 30) - 10);
    const std::string written = *storage->envelope;
    game::ControlSettingsService second(storage, clock);
    if (second.SortedRecords().size() != first.SortedRecords().size()) std::abort();
    if (second.UnsupportedSections() != first.UnsupportedSections()) std::abort();
    if (*storage->envelope != written) std::abort();
    (void)exported;
  }
  engine::Runtime::RunEndHooks();
  return 0;
}
