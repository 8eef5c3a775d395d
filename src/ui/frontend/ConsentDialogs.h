#pragma once
// The main menu's privacy dialogs. The ads-consent dialog asks whether ads may be personalised
// (Play continues after the answer when Play opened it); the privacy-policy dialog carries the same
// answer and an on/off switch for gameplay analytics that it adds to its own layout the first time
// it is shown; the tracking-authorization notice belongs to the other mobile platform and is never
// requested here. Each dialog is its component's own object, shown and hidden.
#include <string>

#include "engine/Engine.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"

namespace game {

class MainMenuScript;
class TomeLocalizedText;

class EuConsentScript : public engine::Component {
 public:
  bool playAfterConfirm = false;
  engine::Ref<engine::SceneObject> noButtonAndroid;
  engine::Ref<engine::SceneObject> noButtonIOS;

  void ShowDialog();
  void ConsentConfirmed();
  void ConsentDenied();
  void HideDialog();
  bool IsShown() const { return sceneObject().activeSelf(); }
};

// Stores the personalised-ads answer ("PERSONALIZED_ADS") and hides the dialog that asked.
void StorePersonalizedAdsAnswer(engine::SceneObject& dialog, bool personalized);

class LegalRequirementsScript : public engine::Component {
 public:
  static constexpr const char* ANALYTICS_LABEL_KEY = "menu__privacy_policy_dialog__analytics_label";
  static constexpr const char* ANALYTICS_ENABLED_KEY = "menu__privacy_policy_dialog__analytics_on";
  static constexpr const char* ANALYTICS_DISABLED_KEY = "menu__privacy_policy_dialog__analytics_off";
  static constexpr float ANALYTICS_ROW_SPACING = 75.0f;

  engine::Ref<engine::ui::Button> analyticsToggleButton;
  engine::Ref<TomeLocalizedText> analyticsToggleText;

  void ShowDialog();
  void ConsentConfirmed();
  void ConsentDenied();
  void HideDialog();
  // The analytics switch's click handler.
  void ToggleAnalytics();

 private:
  void BuildAnalyticsRow();
  void RefreshAnalyticsText();
};

class ATTConsentScript : public engine::Component {
 public:
  engine::Ref<engine::SceneObject> content;
  engine::Ref<MainMenuScript> mainMenuScript;
  int i = 0;

  void ShowDialog();
  // Never on this platform.
  static bool ShouldShow() { return false; }
  void HideDialog();
  void HideContent();
  void ContinueClicked();
  void AuthorizationTrackingReceived(int status);
};

}  // namespace game
