#pragma once
// The control-settings sections of the shared record's JSON. So far no control-settings service
// exists, so nothing is appended, attached or applied; the sections, their size budget and the
// reconciliation join this class with the control-settings store.
#include <cstdint>
#include <string>

namespace game {

class ISharedData;

class ControlSettingsSharedData {
 public:
  ControlSettingsSharedData() = delete;

  // The shared record's JSON with the control-settings sections appended; `representedRevision`
  // is the revision of the settings the text carries, -1 when no section was added.
  static std::string AppendTo(const std::string& coreJson, std::int64_t& representedRevision) {
    representedRevision = -1;
    return coreJson;
  }
  // Keeps the text's control-settings sections with the record for a later Reconcile.
  static void AttachFromJson(ISharedData* /*data*/, const std::string& /*json*/) {}
  // Applies the sections attached to the record; nothing when none are attached.
  static void Reconcile(ISharedData* /*data*/) {}
};

}  // namespace game
