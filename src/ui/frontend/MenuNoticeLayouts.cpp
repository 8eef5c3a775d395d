/*
 * Builds the menu's notice dialogs and the cloud-restore button in code: each builder creates
 * child objects under a parent, adds their components, wires the references between them and
 * returns the script that drives the result. Dialog roots start inactive and are shown later by
 * their scripts. The close and download handlers hold engine references resolved at the press, not
 * bare pointers, because the target may be gone by then. AddApplicationDialogs relies on the menu
 * already holding its own dialogs, since it hands them on.
 */
#include "ui/frontend/MenuNoticeLayouts.h"

#include <string>

#include "engine/ui/Text.h"
#include "foundation/CustomUtils.h"
#include "online/cloud/CloudSaveManager.h"
#include "online/services/RemoteConfigManager.h"
#include "session/ApplicationManager.h"
#include "ui/framework/ButtonKeybinds.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/frontend/DeveloperInfoDialog.h"
#include "ui/frontend/MainMenuScript.h"
#include "ui/frontend/MenuNotices.h"
#include "ui/frontend/NewUpdateAvailableDialog.h"
#include "ui/framework/LayoutHelpers.h"

namespace game {

using layout::Child;

namespace {

engine::ui::Text& Text(engine::SceneObject& parent, const char* name) {
  return Child(parent, name).AddComponent<engine::ui::Text>();
}

// Hides `dialog`; the back key and Escape press it too.
void CloseButton(engine::SceneObject& dialog) {
  engine::SceneObject& close = Child(dialog, "CloseButton");
  const engine::Ref<engine::SceneObject> ref(&dialog);
  close.AddComponent<UINavigationButton>().onClick.Add([ref] { CustomUtils::Deactivate(ref.Get()); });
  close.AddComponent<ButtonEscapeKeybind>();
}

}  // namespace

// The three header layers share one box, so they coincide and read as a single title; the script
// gives them all the same text. Down the screen the boxes stay apart: header 160 to 270, message
// 300 to 660, Close from 700.
DeveloperInfoDialog& AddDeveloperInfoDialog(engine::SceneObject& parent) {
  engine::SceneObject& root = Child(parent, "DeveloperInfoDialog", false);
  DeveloperInfoDialog& dialog = root.AddComponent<DeveloperInfoDialog>();
  dialog.headerOuterOutline = &Text(root, "HeaderOutline");
  dialog.headerInnerShadow = &Text(root, "HeaderShadow");
  dialog.headerGradient = &Text(root, "Header");
  dialog.description = &Text(root, "Message");
  CloseButton(root);
  // The header's three layers over each other at the top, the message under them, Close below.
  constexpr layout::Box header = layout::Centred(layout::kReferenceWidth, 160, 1200, 110);
  layout::PlaceAll(root, {{"HeaderOutline", header},
                          {"HeaderShadow", header},
                          {"Header", header},
                          {"Message", layout::Centred(layout::kReferenceWidth, 300, 1200, 360)},
                          {"CloseButton", layout::Centred(layout::kReferenceWidth, 700, 380, 100)}});
  return dialog;
}

// Close spans 540 to 920 and Download 1000 to 1380, which leaves a gap of 80 and centres the pair
// on 960.
NewUpdateAvailableDialog& AddNewUpdateAvailableDialog(engine::SceneObject& parent) {
  engine::SceneObject& root = Child(parent, "NewUpdateAvailableDialog", false);
  NewUpdateAvailableDialog& dialog = root.AddComponent<NewUpdateAvailableDialog>();
  dialog.versionText = &Text(root, "Version");
  engine::SceneObject& download = Child(root, "DownloadButton");
  OpenBrowserScript& browser = download.AddComponent<OpenBrowserScript>();
  engine::SceneObject& offline = Child(root, "InternetRequiredDialog", false);
  offline.AddComponent<InternetRequiredScript>();
  browser.internetRequiredDialog = &offline;
  // ShowDialogIfRequired writes the link into this script, and the dialog's Start hides the dialog
  // while the link is empty, so the reference must be set before the dialog is first shown.
  dialog.openBrowserScript = &browser;
  UINavigationButton& button = download.AddComponent<UINavigationButton>();
  dialog.button = &button;
  const engine::Ref<NewUpdateAvailableDialog> ref(&dialog);
  button.onClick.Add([ref] {
    if (NewUpdateAvailableDialog* d = ref.Get()) d->ClickDownloadLink();
  });
  CloseButton(root);
  // The new version's text, then Close and Download side by side under it.
  layout::PlaceAll(root, {{"Version", layout::Centred(layout::kReferenceWidth, 300, 1200, 300)},
                          {"CloseButton", {540, 700, 380, 100}},
                          {"DownloadButton", {1000, 700, 380, 100}}});
  return dialog;
}

UICloudRecoveryButton& AddCloudRecoveryButton(engine::SceneObject& parent) {
  // Created inactive so that the script's Start cannot run before `cloudRecoveryButton` is set;
  // the object is activated at the end. It is separate from the button, so the script does not sit
  // on the object it switches on and off.
  engine::SceneObject& watcher = Child(parent, "CloudRecovery", false);
  UICloudRecoveryButton& recovery = watcher.AddComponent<UICloudRecoveryButton>();
  engine::SceneObject& button = Child(parent, "CloudRecoveryButton");
  button.AddComponent<UINavigationButton>().onClick.Add([] {
    if (CloudSaveManager* cloud = CloudSaveManager::InstanceIfSet()) cloud->RestoreSaves();
  });
  recovery.cloudRecoveryButton = &button;
  watcher.SetActive(true);
  return recovery;
}

void AddApplicationDialogs(ApplicationManager& app, MainMenuScript& menu) {
  engine::SceneObject& canvas = menu.transform().root().sceneObject();
  app.newUpdateDialog = &AddNewUpdateAvailableDialog(canvas);
  app.developerInfoDialog = &AddDeveloperInfoDialog(canvas);
  app.remoteConfigManager = engine::Runtime::Current().FindFirst<RemoteConfigManager>();
  // These assignments take the menu's references as they are now: a dialog the menu is given later
  // does not reach `app`, so the menu's fields must be filled before this call.
  app.exitDialog = menu.exitDialog;
  app.cloudSaveRecoverDialog = menu.cloudSaveRecoverDialog;
  app.obbNotLoadedDialog = menu.obbNotLoadedDialog;
  app.obbNotLoadedRestartDialog = menu.obbNotLoadedRestartDialog;
  app.settingsDialog = menu.settingsDialog;
  app.localizationDialog = menu.localizationDialog;
  app.privacyPolicyDialog = menu.privacyPolicyDialog;
  app.season2FirstVisitDialog = menu.season2FirstVisitDialog;
  app.euConsentDialog = menu.euConsentDialog;
}

}  // namespace game
