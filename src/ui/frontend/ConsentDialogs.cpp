/*
 * Runs the three privacy dialogs, each of which shows and hides its own scene object. The
 * ads-consent and privacy-policy dialogs end in the same function, which saves the answer and
 * hides the dialog that asked. The privacy-policy dialog also builds a row for the analytics
 * switch out of the look and position of its ads opt-out row; from then on a click flips the
 * analytics setting and the label is read back from it. The tracking notice keeps a separate
 * content object and lets the main menu continue when a status arrives.
 */
#include "ui/frontend/ConsentDialogs.h"

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "foundation/CustomUtils.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "online/services/AnalyticsPrivacySettings.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/frontend/MainMenuScript.h"

namespace game {

void StorePersonalizedAdsAnswer(engine::SceneObject& dialog, bool personalized) {
  engine::Log::Info(personalized ? "Consent confirmed" : "Consent denied");
  GamePrefs::SaveBool(GamePrefKey::PERSONALIZED_ADS, personalized);
  dialog.SetActive(false);
}

// ---- Ads consent ----

void EuConsentScript::ShowDialog() {
  // Cleared on each showing, so a caller that wants Play to continue after the answer must set it
  // after this call.
  playAfterConfirm = false;
  sceneObject().SetActive(true);
  CustomUtils::Deactivate(noButtonIOS.Get());
  CustomUtils::Activate(noButtonAndroid.Get());
  engine::Log::Info("Requesting consent with personalized ads.");
}

void EuConsentScript::ConsentConfirmed() { StorePersonalizedAdsAnswer(sceneObject(), true); }
void EuConsentScript::ConsentDenied() { StorePersonalizedAdsAnswer(sceneObject(), false); }
void EuConsentScript::HideDialog() { sceneObject().SetActive(false); }

// ---- Privacy policy ----

void LegalRequirementsScript::ShowDialog() {
  sceneObject().SetActive(true);
  // The row comes first because the refresh writes to the label built with it. On later showings
  // the build returns at once and only the label is renewed.
  BuildAnalyticsRow();
  RefreshAnalyticsText();
  engine::Log::Info("Requesting consent with personalized ads.");
}

void LegalRequirementsScript::ConsentConfirmed() { StorePersonalizedAdsAnswer(sceneObject(), true); }
void LegalRequirementsScript::ConsentDenied() { StorePersonalizedAdsAnswer(sceneObject(), false); }
void LegalRequirementsScript::HideDialog() { sceneObject().SetActive(false); }

void LegalRequirementsScript::ToggleAnalytics() {
  // The label is then refreshed from the setting itself, so it shows what the setting holds after
  // the change.
  AnalyticsPrivacySettings::SetAnalyticsEnabled(!AnalyticsPrivacySettings::IsAnalyticsEnabled());
  RefreshAnalyticsText();
}

void LegalRequirementsScript::RefreshAnalyticsText() {
  TomeLocalizedText* label = analyticsToggleText.Get();
  // There is no label when the row could not be built.
  if (!label) return;
  const bool on = AnalyticsPrivacySettings::IsAnalyticsEnabled();
  // The fallback, the visible text and the phrase key change together, so none of them is left
  // describing the previous state.
  label->FallbackText = on ? "ON" : "OFF";
  if (engine::ui::Text* text = label->GetComponent<engine::ui::Text>()) text->text = label->FallbackText;
  label->PhraseName(on ? ANALYTICS_ENABLED_KEY : ANALYTICS_DISABLED_KEY);
}

namespace {

// Goes down one name per step and gives null at the first one not found; an empty path gives the
// root itself.
engine::Transform* FindPath(engine::Transform& root, std::initializer_list<const char*> path) {
  engine::Transform* at = &root;
  for (const char* name : path)
    if (!(at = at->Find(name))) return nullptr;
  return at;
}

// The copy of a rectangle one row further down.
void CopyRowBelow(const engine::ui::RectTransform& from, engine::ui::RectTransform& to) {
  to.anchorMin = from.anchorMin;
  to.anchorMax = from.anchorMax;
  to.offsetMin = from.offsetMin;
  to.offsetMax = from.offsetMax;
  // The offsets are copied first because they carry the original's position; the shift then lowers
  // only the copy. An original at y -40 puts the copy at -115.
  to.SetAnchoredPosition(from.anchoredPosition() - engine::Vec2{0.0f, LegalRequirementsScript::ANALYTICS_ROW_SPACING});
  to.transform().SetLocalScale(from.transform().localScale());
  to.transform().SetLocalRotation(from.transform().localRotation());
}

engine::SceneObject& CreateChild(engine::Transform& parent, const char* name) {
  engine::SceneObject& object = engine::Runtime::Current().CreateObject(name);
  object.transform().SetParent(&parent, false);
  return object;
}

TomeLocalizedText& AddLocalizedText(engine::SceneObject& object, const engine::ui::Text& style, const char* phrase,
                                    const char* fallback) {
  // Only the font and colour come from the style text. The phrase name is set last, when the Text
  // and the fallback are in place.
  engine::ui::Text& text = object.AddComponent<engine::ui::Text>();
  text.font = style.font;
  text.color = style.color;
  text.text = fallback;
  TomeLocalizedText& localized = object.AddComponent<TomeLocalizedText>();
  localized.FallbackText = fallback;
  localized.PhraseName(phrase);
  return localized;
}

}  // namespace

void LegalRequirementsScript::BuildAnalyticsRow() {
  // The button is recorded as the last step of a build, so a set button means a complete row. A
  // failed build leaves it empty, and the next showing tries again.
  if (analyticsToggleButton) return;
  engine::Transform* panel = FindPath(transform(), {"Panel", "Content", "Dialog"});
  engine::Transform* optOutText = panel ? panel->Find("AdmobOptOutText") : nullptr;
  engine::Transform* optOutButton = panel ? panel->Find("AdmobOptOutButton") : nullptr;
  if (!panel || !optOutText || !optOutButton) {
    engine::Log::Warning("Could not create analytics privacy control because the privacy dialog layout was not found.");
    return;
  }
  // Everything the row needs is looked up and checked before anything is resized or created, so a
  // return here leaves the dialog's layout untouched.
  auto* panelRect = panel->GetComponent<engine::ui::RectTransform>();
  auto* textRect = optOutText->GetComponent<engine::ui::RectTransform>();
  auto* buttonRect = optOutButton->GetComponent<engine::ui::RectTransform>();
  auto* text = optOutText->GetComponent<engine::ui::Text>();
  auto* button = optOutButton->GetComponent<engine::ui::Button>();
  auto* image = optOutButton->GetComponent<engine::ui::Image>();
  engine::ui::Text* innerText = nullptr;
  // A Text on the button's own object is passed over; of several below it, the last one found
  // gives the style for the status text.
  for (engine::ui::Text* t : optOutButton->GetComponentsInChildren<engine::ui::Text>(true))
    if (&t->transform() != optOutButton) innerText = t;
  if (!panelRect || !textRect || !buttonRect || !text || !button || !image || !innerText) {
    engine::Log::Warning("Could not create analytics privacy control because the privacy dialog controls were incomplete.");
    return;
  }
  // The panel grows by one row, half of it on each side, so the new row fits below the ads row.
  panelRect->SetSize(panelRect->size() + engine::Vec2{0.0f, ANALYTICS_ROW_SPACING});
  // With a centred pivot, growing by 75 lifts the top edge by 37.5, and this move down by 37.5
  // brings it back, so the whole gain appears at the bottom.
  panelRect->SetAnchoredPosition(panelRect->anchoredPosition() - engine::Vec2{0.0f, ANALYTICS_ROW_SPACING * 0.5f});

  engine::SceneObject& label = CreateChild(*panel, "AnalyticsOptOutText");
  CopyRowBelow(*textRect, label.AddComponent<engine::ui::RectTransform>());
  AddLocalizedText(label, *text, ANALYTICS_LABEL_KEY, "Gameplay analytics");

  engine::SceneObject& switchObject = CreateChild(*panel, "AnalyticsConsentButton");
  // Label and switch are lowered by the same spacing, so they stand to each other as the two parts
  // of the ads row do.
  CopyRowBelow(*buttonRect, switchObject.AddComponent<engine::ui::RectTransform>());
  engine::ui::Image& switchImage = switchObject.AddComponent<engine::ui::Image>();
  switchImage.sprite = image->sprite;
  switchImage.type = image->type;
  switchImage.color = image->color;
  engine::ui::Button& switchButton = switchObject.AddComponent<engine::ui::Button>();
  switchButton.colors = button->colors;
  switchButton.navigation = button->navigation;
  // The click handler holds a reference that it checks on each click, so it does nothing once the
  // dialog is gone.
  const engine::Ref<LegalRequirementsScript> self(this);
  switchButton.onClick.Add([self] {
    if (LegalRequirementsScript* dialog = self.Get()) dialog->ToggleAnalytics();
  });
  engine::SceneObject& status = CreateChild(switchObject.transform(), "AnalyticsStatusText");
  engine::ui::RectTransform& statusRect = status.AddComponent<engine::ui::RectTransform>();
  // The status text stretches with the button, inset by 8 at the left and right and by 4 at the
  // top and bottom: a button of 160 by 40 leaves it 144 by 32.
  statusRect.anchorMin = {0.0f, 0.0f};
  statusRect.anchorMax = {1.0f, 1.0f};
  statusRect.offsetMin = {8.0f, 4.0f};
  statusRect.offsetMax = {-8.0f, -4.0f};
  // OFF is only the starting text; the refresh that follows in ShowDialog puts in the actual
  // state.
  analyticsToggleText = &AddLocalizedText(status, *innerText, ANALYTICS_DISABLED_KEY, "OFF");
  analyticsToggleButton = &switchButton;
}

// ---- Tracking authorization ----

void ATTConsentScript::ShowDialog() {
  sceneObject().SetActive(true);
  // Activated separately because HideContent hides the content alone and leaves the dialog's
  // object active.
  CustomUtils::Activate(content.Get());
  CustomUtils::LogImportantProgramPhase("Requesting att ios consent.");
}

void ATTConsentScript::HideDialog() { sceneObject().SetActive(false); }

void ATTConsentScript::HideContent() {
  engine::Log::Info("Hide Content.");
  CustomUtils::Deactivate(content.Get());
}

void ATTConsentScript::ContinueClicked() { CustomUtils::LogImportantProgramPhase("Continue clicked."); }

void ATTConsentScript::AuthorizationTrackingReceived(int status) {
  CustomUtils::LogImportantProgramPhase("AuthorizationTrackingReceived: " + std::to_string(status));
  // The status is logged but decides nothing here: whatever its number, the menu goes on.
  if (MainMenuScript* menu = mainMenuScript.Get()) menu->PlayScriptWaitForForeground();
}

}  // namespace game
