/*
 * Builds the privacy-policy dialog: an inactive root, a nested panel with texts and buttons, and a
 * table of boxes that places them. Button presses go to two scripts: Yes, No, Close and the
 * opening button call the dialog's own, while the ads options button calls the menu's. The boxes
 * are matched by path, so the names given to Child and Button must agree with the paths in the
 * table.
 */
#include "ui/frontend/PrivacyDialogLayout.h"

#include <string>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "ui/framework/ButtonKeybinds.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/frontend/ConsentDialogs.h"
#include "ui/frontend/FrontEndLayout.h"
#include "ui/frontend/MainMenuScript.h"
#include "ui/framework/LayoutHelpers.h"

namespace game {

using layout::Button;
using layout::Child;

namespace {

// Puts the fallback on the text at once and also gives it to the localizing component, so the
// label has words before any translation is applied.
engine::ui::Text& LocalizedText(engine::SceneObject& o, const char* phrase, const char* fallback) {
  engine::ui::Text& text = o.AddComponent<engine::ui::Text>();
  text.text = fallback;
  TomeLocalizedText& localized = o.AddComponent<TomeLocalizedText>();
  localized.phraseName = phrase;
  localized.FallbackText = fallback;
  return text;
}


}  // namespace

// Within the dialog's box of 1000 by 600, the ads row ends at 280 + 60 = 340 and the answers begin
// at 470, which leaves 130 for the analytics row. No starts 60 from the left edge, and Yes ends at
// 640 + 300 = 940, 60 from the right.
LegalRequirementsScript& AddPrivacyPolicyDialog(engine::SceneObject& parent, MainMenuScript& menu) {
  engine::SceneObject& root = Child(parent, "PrivacyPolicyDialog", false);
  LegalRequirementsScript& dialog = root.AddComponent<LegalRequirementsScript>();
  engine::SceneObject& panel = Child(Child(Child(root, "Panel"), "Content"), "Dialog");
  panel.AddComponent<engine::ui::RectTransform>().SetSize({600, 300});
  LocalizedText(Child(panel, "PolicyText"), "menu__privacy_policy_dialog__text",
                "We keep your saves and settings on this device and in your cloud account.");
  engine::SceneObject& optOutText = Child(panel, "AdmobOptOutText");
  optOutText.AddComponent<engine::ui::RectTransform>().SetAnchoredPosition({-100, 0});
  LocalizedText(optOutText, "menu__privacy_policy_dialog__ads_label", "Personalised ads");
  UINavigationButton& optOut = Button(panel, "AdmobOptOutButton", menu, &MainMenuScript::ShowConsentOptionsMenu);
  optOut.sceneObject().AddComponent<engine::ui::RectTransform>().SetAnchoredPosition({150, 0});
  optOut.sceneObject().AddComponent<engine::ui::Image>();
  LocalizedText(Child(optOut.sceneObject(), "Text"), "menu__privacy_policy_dialog__ads_options", "Options");
  Button(panel, "YesButton", dialog, &LegalRequirementsScript::ConsentConfirmed);
  Button(panel, "NoButton", dialog, &LegalRequirementsScript::ConsentDenied);
  // Closing answers the back key and Escape as well.
  Button(panel, "CloseButton", dialog, &LegalRequirementsScript::HideDialog)
      .sceneObject()
      .AddComponent<ButtonEscapeKeybind>();
  // Goes under `parent` and not under the dialog's root, which starts hidden and would hide its
  // own opener.
  Button(parent, "PrivacyButton", dialog, &LegalRequirementsScript::ShowDialog);
  // The panel in the middle of the screen: the policy's text, the ads row (the analytics row
  // comes under it when the dialog first shows), No and Yes at the bottom, Close at the top
  // right.
  layout::PlaceAll(root, {{"Panel", layout::Centred(layout::kReferenceWidth, 180, 1000, 720)},
                          {"Panel/Content", {0, 0, 1000, 720}},
                          {"Panel/Content/Dialog", {0, 40, 1000, 600}},
                          {"Panel/Content/Dialog/PolicyText", {60, 40, 860, 220}},
                          {"Panel/Content/Dialog/AdmobOptOutText", {60, 280, 500, 60}},
                          {"Panel/Content/Dialog/AdmobOptOutButton", {600, 280, 340, 60}},
                          {"Panel/Content/Dialog/NoButton", {60, 470, 300, 90}},
                          {"Panel/Content/Dialog/YesButton", {640, 470, 300, 90}},
                          {"Panel/Content/Dialog/CloseButton", {900, 10, 90, 90}}});
  return dialog;
}

}  // namespace game
