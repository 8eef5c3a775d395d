#include "ui/frontend/ActionMappingDialog.h"

#include "engine/core/Runtime.h"
#include "engine/ui/Text.h"
#include "session/GamePrefs.h"
#include "types/CustomConstants.h"
#include "types/GamePrefKey.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/frontend/SettingsSeams.h"
#include "ui/frontend/SettingsWindowFlow.h"

namespace game {

namespace {

// Marks a close under way for a scope; cleared also when a step of the close fails.
class CloseScope {
 public:
  explicit CloseScope(bool& flag) : flag_(flag) { flag_ = true; }
  ~CloseScope() { flag_ = false; }
  CloseScope(const CloseScope&) = delete;
  CloseScope& operator=(const CloseScope&) = delete;

 private:
  bool& flag_;
};

}  // namespace

void ActionMappingDialog::OnEnable() {
  ShowDialog();
  if (!windowLink) windowLink = sceneObject().GetComponent<SettingsWindowLink>();
  engine::Ref<ActionMappingDialog> self(this);
  if (platform::RemappingScreen* mapper = controlMapper.Get())
    mapperClosedToken_ = mapper->ScreenClosedEvent.Add(
        [self] {
          if (ActionMappingDialog* page = self.Get()) page->OnMapperScreenClosed();
        },
        this);
  const auto connection = [self](const platform::ControllerStatusChangedEventArgs& args) {
    if (ActionMappingDialog* page = self.Get()) page->OnControllerConnectionChanged(args);
  };
  platform::InputSystem& system = platform::InputSystem::Get();
  connectedToken_ = system.ControllerConnectedEvent.Add(connection, this);
  disconnectedToken_ = system.ControllerDisconnectedEvent.Add(connection, this);
}

void ActionMappingDialog::OnDisable() {
  if (platform::RemappingScreen* mapper = controlMapper.Get()) mapper->ScreenClosedEvent.Remove(mapperClosedToken_);
  if (platform::InputSystem* system = platform::InputSystem::Find()) {
    system->ControllerConnectedEvent.Remove(connectedToken_);
    system->ControllerDisconnectedEvent.Remove(disconnectedToken_);
  }
}

void ActionMappingDialog::ShowDialog() {
  if (!input) input = platform::InputSystem::Get().GetPlayer(0);
  if (!userDataStore) userDataStore = engine::Runtime::Current().FindFirst<platform::MappingStore>();
  UpdateConfirmSwapToggleVisibility();
  LoadActionMapping();
  if (platform::RemappingScreen* mapper = controlMapper.Get()) mapper->Open();
}

void ActionMappingDialog::UpdateConfirmSwapToggleVisibility() {
  engine::ui::Toggle* toggle = confirmSwapToggle.Get();
  if (!toggle) return;
  const bool shown = UINavigationManager::IsMenuNavigationPossible();
  toggle->sceneObject().SetActive(shown);
  if (!shown) return;
  toggle->SetIsOnWithoutNotify(GamePrefs::LoadBool(GamePrefKey::CONFIRM_SWAP, CustomConstants::DEFAULT_CONFIRM_SWAP));
  toggle->onValueChanged.Clear();
  engine::Ref<ActionMappingDialog> self(this);
  toggle->onValueChanged.Add([self](bool on) {
    if (ActionMappingDialog* page = self.Get()) page->OnConfirmSwapToggleChanged(on);
  });
}

void ActionMappingDialog::OnConfirmSwapToggleChanged(bool newValue) {
  GamePrefs::SaveBool(GamePrefKey::CONFIRM_SWAP, newValue);
  SettingsConfirmSwap& swap = *SettingsSeams::Get().confirmSwap;
  if (newValue)
    swap.ApplySwapIfEnabled();
  else
    swap.RemoveSwap();
}

void ActionMappingDialog::OnControllerConnectionChanged(const platform::ControllerStatusChangedEventArgs& args) {
  if (args.controllerType == platform::ControllerType::Joystick) UpdateConfirmSwapToggleVisibility();
}

bool ActionMappingDialog::CloseForNavigation() {
  if (navigationCloseInProgress) return false;
  CloseScope closing(navigationCloseInProgress);
  SaveActionMapping();
  if (platform::RemappingScreen* mapper = controlMapper.Get(); mapper && mapper->isOpen()) mapper->Close();
  HidePage();
  return true;
}

void ActionMappingDialog::OnMapperScreenClosed() {
  if (navigationCloseInProgress) return;
  {
    CloseScope closing(navigationCloseInProgress);
    HidePage();
  }
  if (SettingsWindowLink* link = windowLink.Get())
    if (SettingsWindowFlow* flow = link->flow.Get()) flow->BackFromClosedActionMapping();
}

void ActionMappingDialog::HidePage() { sceneObject().SetActive(false); }

void ActionMappingDialog::LoadActionMapping() {
  if (platform::MappingStore* store = userDataStore.Get()) store->LoadControllerData(0);
}

void ActionMappingDialog::SaveActionMapping() {
  if (platform::MappingStore* store = userDataStore.Get()) store->SaveControllerData(0);
}

}  // namespace game
