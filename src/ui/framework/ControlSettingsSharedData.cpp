/*
 * Moves control settings out of and into the shared record's JSON. On the way out, the service's
 * exported section is spliced into the core text. On the way in, extraction parks the parsed
 * sections on the record, and a later reconcile feeds them to the service, so attaching has to
 * come first. Standard exceptions in these steps are logged and swallowed, so a settings failure
 * doesn't stop the caller's own work on the record.
 */
#include "ui/framework/ControlSettingsSharedData.h"

#include <exception>
#include <memory>

#include "engine/core/Log.h"
#include "session/ISharedData.h"

namespace game {

std::string ControlSettingsSharedData::AppendTo(const std::string& coreJson, std::int64_t& representedRevision) {
  representedRevision = -1;
  try {
    ControlSettingsService& service = ControlSettingsService::Instance();
    const std::optional<std::string> section = service.ExportSection(representedRevision);
    // Without a section the upload still stands for the current revision.
    if (!section) return coreJson;
    bool written = false;
    std::string text = ControlSettingsJson::AppendWithinBudget(
        coreJson, *section,
        [&service](std::int64_t budget) { return service.ExportAdditionalUnsupportedSections(budget); }, written);
    if (written) return text;
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ControlSettings: export failed, writing core only: ") + e.what());
  }
  // Reached when the splice wrote nothing or something threw. The export may already have set the
  // revision, so it goes back to -1: the core text alone doesn't carry those settings.
  representedRevision = -1;
  return coreJson;
}

void ControlSettingsSharedData::AttachFromJson(ISharedData* data, const std::string& json) {
  if (!data) return;
  try {
    auto incoming = std::make_shared<Incoming>();
    incoming->result = ControlSettingsJson::Extract(json);
    using Status = ControlSettingsJson::ExtractStatus;
    const Status status = incoming->result.status;
    // These statuses are only logged. The attachment is still stored, because opaque sections are
    // extracted separately and can be applied without a usable main section.
    if (status == Status::Malformed || status == Status::Duplicate || status == Status::Invalid)
      engine::Log::Warning(std::string("ControlSettings: ignoring shared settings section. status=") +
                           ControlSettingsJson::StatusName(status));
    incoming->opaqueSections = ControlSettingsJson::ExtractOpaqueSections(json);
    // Assigned last, so a throw during extraction leaves the record's previous attachment as it
    // was.
    data->controlSettingsAttachment = std::move(incoming);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ControlSettings: extraction failed, treating as no incoming settings: ") +
                         e.what());
  }
}

const ControlSettingsSharedData::Incoming* ControlSettingsSharedData::AttachmentOf(const ISharedData* data) {
  // The attachment is held as an untyped pointer and the cast has no runtime check: whatever is
  // stored there has to be an Incoming.
  return data ? static_cast<const Incoming*>(data->controlSettingsAttachment.get()) : nullptr;
}

std::optional<ControlSettingsService::ReconcileResult> ControlSettingsSharedData::Reconcile(ISharedData* data) {
  const Incoming* incoming = AttachmentOf(data);
  if (!incoming) return std::nullopt;
  // The record may be dropped by a listener: hold the attachment while applying it.
  const std::shared_ptr<const void> hold = data->controlSettingsAttachment;
  try {
    ControlSettingsService& service = ControlSettingsService::Instance();
    // Opaque sections go in first and their results are dropped, so the value returned below
    // describes the main section alone.
    for (const std::string& section : incoming->opaqueSections) service.ReconcileIncoming(nullptr, section);
    using Status = ControlSettingsJson::ExtractStatus;
    if (incoming->result.status == Status::Unsupported)
      return service.ReconcileIncoming(nullptr, incoming->result.raw);
    if (incoming->result.status == Status::Ok) return service.ReconcileIncoming(&incoming->result.records, std::nullopt);
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("ControlSettings: reconcile failed: ") + e.what());
  }
  return std::nullopt;
}

}  // namespace game
