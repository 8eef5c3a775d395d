#pragma once
// The main menu's remote notices as the scene holds them: the developers' message and the offer
// of a newer version (its download button needs the internet, else a notice says so for 3 s).
#include "engine/Engine.h"

namespace game {

class ApplicationManager;
class DeveloperInfoDialog;
class MainMenuScript;
class NewUpdateAvailableDialog;
class UICloudRecoveryButton;

// "DeveloperInfoDialog" (hidden) under `parent`: the header's three text layers, the message and
// "CloseButton" (also the back key).
DeveloperInfoDialog& AddDeveloperInfoDialog(engine::SceneObject& parent);
// "NewUpdateAvailableDialog" (hidden) under `parent`: the version text, "DownloadButton" that
// opens the link when online, the internet-required notice, and "CloseButton".
NewUpdateAvailableDialog& AddNewUpdateAvailableDialog(engine::SceneObject& parent);
// "CloudRecoveryButton" under `parent`, which restores the characters from the cloud, with its
// watcher that shows it while the cloud offers a restore.
UICloudRecoveryButton& AddCloudRecoveryButton(engine::SceneObject& parent);

// The main menu's remote notices beside the menu, given to the application manager that opens
// them once remote configuration is ready, with the menu's dialogs its back key closes (and its
// exit dialog, which the back key opens on the bare menu).
void AddApplicationDialogs(ApplicationManager& app, MainMenuScript& menu);

}  // namespace game
