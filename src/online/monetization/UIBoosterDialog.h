#pragma once
// The booster switch: more gold and magic find while the player accepts interstitial ads between
// floors. The between-floors instance (`canShowAdDirectly`, offered once per installation)
// preloads an interstitial when it opens and may show it right after the switch-on.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

class TomeLocalizedTextArgs;

class UIBoosterDialog : public engine::Component {
 public:
  static constexpr const char* INTERSTITIAL_PLACEMENT = "booster";
  static constexpr float BUTTONS_LOCKED_SECONDS = 1.0f;

  bool canShowAdDirectly = false;  // scene setting
  engine::Ref<TomeLocalizedTextArgs> goldFindText, magicFindText;
  engine::Ref<engine::ui::Button> buttonActivate, buttonDeactivate;
  engine::Ref<engine::ui::Text> note;
  std::string dialogNote, dialogNoteConfig, dialogNoteDisabled;
  bool lastStateDisabled = false;
  bool boosterActiveAtStart = false;

  void Confirm();
  void Cancel();
  void ShowInterstitialAdIfAllowedTo();
  void RefreshNote(bool init);
  void ActivateButtons();
  // Forced interstitials: an ad seen on the last floor; otherwise the player's switch.
  static bool SwitchedOn();

 protected:
  void OnEnable() override;
  void Update() override { RefreshNote(false); }

 private:
  engine::Routine ActivateButtonsLater();
  void Hide();
  static void MarkBoosterCacheStale();
};

}  // namespace game
