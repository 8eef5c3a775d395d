// The menu's information dialogs that the application manager asks to show.
#include "engine/core/Log.h"
#include "ui/frontend/DeveloperInfoDialog.h"
#include "ui/frontend/NewUpdateAvailableDialog.h"

namespace game {

void NewUpdateAvailableDialog::ShowDialogIfRequired() {
  engine::Log::Info("ShowDialogIfRequired: NewUpdateAvailableDialog");
  ++showRequests;
}

void DeveloperInfoDialog::ShowDialogIfRequired() {
  engine::Log::Info("ShowDialogIfRequired: DeveloperInfoDialog");
  ++showRequests;
}

}  // namespace game
