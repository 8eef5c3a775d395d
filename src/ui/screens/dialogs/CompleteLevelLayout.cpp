/*
 * Builds the whole level-complete screen in code: it creates the scene objects, stores references
 * to them in the dialog's fields, hangs callbacks on the buttons and returns the dialog. The
 * dialog and the ad connection get their components while their objects are inactive, so the
 * fields can be filled before anything reads them. Switching the dialog's object on is the last
 * step and starts the screen; the ad connection stays hidden until the dialog opens it. The
 * callbacks hold Ref handles and test them on each press, so a press whose target is gone does
 * nothing.
 */
#include "ui/screens/dialogs/CompleteLevelLayout.h"

#include <functional>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "online/cloud/GameServicesScene.h"
#include "online/monetization/RewardedAdDialogs.h"
#include "platform/input/UIInputModule.h"
#include "types/CustomScene.h"
#include "ui/framework/UINavigationManager.h"
#include "ui/screens/dialogs/UICompleteLevelDialog.h"
#include "ui/screens/hud/HudStatusScripts.h"

namespace game {

UICompleteLevelDialog& AddCompleteLevelScreen() {
  engine::Runtime& rt = engine::Runtime::Current();
  engine::SceneObject& root = rt.CreateObject("CompleteLevelCanvas");
  const auto child = [&rt](engine::SceneObject& parent, const char* name, bool active = true) -> engine::SceneObject& {
    engine::SceneObject& o = rt.CreateObject(name);
    o.transform().SetParent(&parent.transform(), false);
    o.SetActive(active);
    return o;
  };
  // Returns the new Text already wrapped in a Ref, so the result can be assigned straight to a
  // dialog field.
  const auto label = [&](engine::SceneObject& parent, const char* name) {
    return engine::Ref<engine::ui::Text>(&child(parent, name).AddComponent<engine::ui::Text>());
  };
  // The dialog's own object comes up last, once its references are set.
  engine::SceneObject& dialogObject = child(root, "CompleteLevelDialogScript", false);
  // Added while its object is inactive. OnEnable fills the labels and picks the visible buttons,
  // so it must not run before the references below are set.
  UICompleteLevelDialog& dialog = dialogObject.AddComponent<UICompleteLevelDialog>();
  engine::SceneObject& panel = child(root, "CompleteLevelDialog");
  dialog.completeLevelDialog = &panel;
  dialog.chooseDescription = &child(panel, "ChooseDescription");
  dialog.rewardDescription = &child(panel, "RewardDescription");
  // One row per reward button: the object's name, the dialog fields that receive the button and
  // its two labels, and the method a press calls. A null `press` marks the button that goes to the
  // ad connection instead.
  struct ButtonFields {
    const char* name;
    engine::Ref<engine::ui::Button>* button;
    engine::Ref<engine::ui::Text>* gold;
    engine::Ref<engine::ui::Text>* gems;
    void (UICompleteLevelDialog::*press)();
  };
  // The rows point at the dialog's own fields, so the loop below fills them in place. All four
  // buttons are built here; which of them the player sees is decided in the dialog's OnEnable.
  const ButtonFields buttons[] = {
      {"BonusMoneyButton", &dialog.bonusMoneyButton, &dialog.bonusMoneyButtonText, &dialog.bonusGemButtonText,
       &UICompleteLevelDialog::GetBonusMoney},
      {"WatchAdMoneyButton", &dialog.watchAddMoneyButton, &dialog.watchAddMoneyButtonText,
       &dialog.watchAddGemButtonText, &UICompleteLevelDialog::ShowAdClicked},
      {"SingleBonusMoneyButton", &dialog.singleBonusMoneyButton, &dialog.singleBonusMoneyButtonText,
       &dialog.singleBonusGemButtonText, &UICompleteLevelDialog::GetBonusMoney},
      {"SingleDoubleBonusMoneyButton", &dialog.singleDoubleBonusMoneyButton, &dialog.singleDoubleBonusMoneyButtonText,
       &dialog.singleDoubleBonusGemButtonText, nullptr}};
  const engine::Ref<UICompleteLevelDialog> target(&dialog);
  // The ad connection: the double reward with an ad, or at once for an owner of "No Ads".
  engine::SceneObject& connectionObject = child(root, "AdConnectionDialog", false);
  // Created before the button loop because the row without a `press` method captures
  // connectionRef. Its own labels are filled after the loop, while the object is still inactive.
  UIAdConnectionCompleteLevel& connection = connectionObject.AddComponent<UIAdConnectionCompleteLevel>();
  const engine::Ref<UIAdConnectionCompleteLevel> connectionRef(&connection);
  for (const ButtonFields& b : buttons) {
    engine::SceneObject& object = child(panel, b.name);
    engine::ui::Button& button = object.AddComponent<engine::ui::Button>();
    if (b.press) {
      // The method pointer is copied into the callback. The table is a local of this function, so
      // a reference to `b` would dangle by the time a press arrives.
      button.onClick.Add([target, press = b.press] {
        if (UICompleteLevelDialog* d = target.Get()) (d->*press)();
      });
    } else {
      button.onClick.Add([connectionRef] {
        if (UIAdConnectionCompleteLevel* c = connectionRef.Get()) c->ShowSuccessWithoutAd();
      });
    }
    *b.button = &button;
    *b.gold = label(object, "Money");
    *b.gems = label(object, "Gems");
  }
  dialog.money = label(panel, "Money");
  dialog.gems = label(panel, "Gems");
  dialog.adConnectionDialog = &connectionObject;
  connection.completeLevel = target;
  connection.connectionText = label(connectionObject, "ConnectionText");
  connection.dotsText = label(connectionObject, "DotsText");
  connection.failureText = label(connectionObject, "FailureText");
  connection.successText = &child(connectionObject, "SuccessText", false);
  // These two labels hang under the success object, so they appear and vanish together with it.
  connection.rewardMoneyText = label(*connection.successText, "Money");
  connection.rewardGemsText = label(*connection.successText, "Gems");
  // Both connection buttons start hidden, so the connection has to show them when they apply.
  const auto connectionButton = [&](const char* name, std::function<void()> press) {
    engine::ui::Button& button = child(connectionObject, name, false).AddComponent<engine::ui::Button>();
    button.onClick.Add(std::move(press));
    return engine::Ref<engine::ui::Button>(&button);
  };
  // Cancel gives up on the ad and returns to the reward panel, as a skipped ad does.
  connection.cancelButton = connectionButton("CancelButton", [target] {
    if (UICompleteLevelDialog* d = target.Get()) {
      d->HideWatchAdDialog();
      d->ShowCompleteLevelDialog();
    }
  });
  connection.consentButton = connectionButton("ConsentButton", [connectionRef] {
    if (UIAdConnectionCompleteLevel* c = connectionRef.Get()) c->ShowConsentOptionsMenu();
  });
  dialog.endDialogAct1 = &child(root, "EndDialogAct1", false);
  dialog.endDialogAct2 = &child(root, "EndDialogAct2", false);
  // Each act-end picture leads on by its one button.
  for (engine::SceneObject* picture : {dialog.endDialogAct1.Get(), dialog.endDialogAct2.Get()})
    child(*picture, "EndDialogContinueButton").AddComponent<engine::ui::Button>().onClick.Add([target] {
      // Both pictures share this callback. Where it leads depends on the last completed floor, not
      // on which picture was pressed.
      if (UICompleteLevelDialog* d = target.Get()) d->ShowStatisticsOrToCity();
    });
  engine::SceneObject& choose = child(root, "ChooseLocationDialog", false);
  UIChooseLocation& location = choose.AddComponent<UIChooseLocation>();
  location.money = label(choose, "Money");
  location.gems = label(choose, "Gems");
  location.availableQuestsIcon = &child(choose, "AvailableQuests", false);
  location.finishedQuestsIcon = &child(choose, "FinishedQuests", false);
  // The dialog needs this component even while its panel is hidden, since ShowStatisticsOrToCity
  // calls ToCity on it directly.
  dialog.chooseLocationDialog = &location;
  // Every way on from the level's end (the next floor, the city, a location chosen) loads the
  // loading screen through the level's scene buttons.
  child(root, "SceneButtons").AddComponent<UICompleteLevel>().nextScene = CustomScene::UI_LOADING_SCREEN;
  UIStatisticsDialog& statistics = AddStatisticsDialog(root, false);
  dialog.statisticsDialog = &statistics;
  // The panel and the own row are up with the reward panel, and go with it.
  if (GameServicesScene::Enabled()) {
    // With the services off both references stay empty, and the dialog's show and hide calls pass
    // over them.
    const GameServicesScene::Leaderboard leaderboard = GameServicesScene::AddLeaderboard(root);
    dialog.bestPlayersLeaderboard = leaderboard.panel;
    dialog.currentPlayerPlace = leaderboard.ownRow;
  }
  // Its buttons take focus and the gamepad's (or the virtual source's) submit, like every screen.
  engine::SceneObject& events = rt.CreateObject("EventSystem");
  events.AddComponent<engine::ui::EventSystem>();
  UINavigationManager::ReadThroughVirtualSource(events.AddComponent<platform::UIInputModule>());
  // Enables the dialog and so must stay after all the assignments above. An empty reference is
  // skipped silently when the labels are filled, so a field set later would miss its first text.
  dialogObject.SetActive(true);
  return dialog;
}

}  // namespace game
