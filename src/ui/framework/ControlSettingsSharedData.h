#pragma once
// The bridge between the shared record's JSON and the control-settings service: the settings
// sections a loaded text carried are kept with its record and applied on request, and the text
// to upload gets the current section spliced in.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/framework/ControlSettingsJson.h"
#include "ui/framework/ControlSettingsService.h"

namespace game {

class ISharedData;

class ControlSettingsSharedData {
 public:
  ControlSettingsSharedData() = delete;

  struct Incoming {
    ControlSettingsJson::ExtractResult result;
    std::vector<std::string> opaqueSections;
  };

  // The shared record's JSON with the control-settings sections appended; `representedRevision`
  // is the settings revision the text stands for, -1 for none.
  static std::string AppendTo(const std::string& coreJson, std::int64_t& representedRevision);
  // Keeps the text's control-settings sections with the record for a later Reconcile.
  static void AttachFromJson(ISharedData* data, const std::string& json);
  // Applies the sections attached to the record; none when nothing was applicable.
  static std::optional<ControlSettingsService::ReconcileResult> Reconcile(ISharedData* data);
  // What is attached to the record, if anything.
  static const Incoming* AttachmentOf(const ISharedData* data);
};

}  // namespace game
