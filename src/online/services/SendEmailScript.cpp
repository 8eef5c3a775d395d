/*
 * Connects the feedback form to the mail sender and turns a long press into the log viewer's
 * window. While the form is enabled, edits in either field run through Refresh, which sets the
 * Send button and the address highlight. Sending stores the address, hides the form and passes the
 * message, the address and the toggle state to CustomEmailSender. AddFeedbackForm and AddLogOpener
 * create the objects and fill the references the scripts rely on. The log opener times press to
 * release, and it needs the remote debug switch and the LogViewer found in Awake before it opens
 * anything.
 */
#include "online/services/SendEmailScript.h"

#include <sstream>

#include "engine/services/Text.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "foundation/CustomUtils.h"
#include "online/services/CustomEmailSender.h"
#include "online/services/LogViewer.h"
#include "online/services/RemoteConfigManager.h"
#include "player/InputManager.h"
#include "session/ApplicationManager.h"
#include "session/GamePrefs.h"
#include "types/GamePrefKey.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/sheet/UISwitchMenu.h"

namespace game {

void SendEmailScript::OnEnable() {
  UINavigationInputField* email = contactEmail.Get();
  UINavigationInputField* feedback = inputText.Get();
  if (email) email->HideAndRevertSettings();
  if (feedback) feedback->HideAndRevertSettings();
  const bool testDevice = ApplicationManager::State().isPreLaunchReportDevice;
  if (email) {
    // On devices flagged for pre-launch reports both fields are locked, so nothing can be typed
    // into the form there.
    if (testDevice) email->interactable = false;
    // The address comes from the preference that SendBugreport writes, so the player need not type
    // it again.
    email->SetText(GamePrefs::LoadString(GamePrefKey::EMAIL_SENDER_PREFILLED_EMAIL, ""));
  }
  if (feedback && testDevice) feedback->interactable = false;
  // The listeners are added on each enable and their tokens kept for OnDisable. Without that
  // pairing, reopening the form would leave the earlier listeners attached and run the handlers
  // more than once.
  if (feedback)
    inputToken_ = feedback->onValueChanged.Add([this](const std::string& text) { OnInputValueChanged(text); }, this);
  if (email)
    emailToken_ = email->onValueChanged.Add([this](const std::string& text) { OnEmailValueChanged(text); }, this);
  if (feedback && sendButton) sendButton->interactable = !engine::Text::IsNullOrWhiteSpace(feedback->text);
  CustomEmailSender* sender = CustomEmailSender::InstanceIfSet();
  // The old message and the toggle are cleared unless the last manual send failed, in which case
  // the text stays for another try. Without a sender nothing is cleared.
  if (sender && !sender->lastManualSendFailed) {
    if (feedback) feedback->SetText("");
    if (engine::ui::Toggle* toggle = sendSavedGames.Get()) toggle->SetIsOn(false);
  }
}

void SendEmailScript::OnDisable() {
  if (UINavigationInputField* feedback = inputText.Get()) feedback->onValueChanged.Remove(inputToken_);
  if (UINavigationInputField* email = contactEmail.Get()) email->onValueChanged.Remove(emailToken_);
}

// Sending needs both texts. The highlight appears only when a message is there and the address is
// missing: "Crash" with no address disables the button and shows the border, while two empty
// fields disable the button and show no border.
void SendEmailScript::Refresh(const std::string& feedback, const std::string& email) {
  const bool noFeedback = engine::Text::IsNullOrWhiteSpace(feedback);
  const bool noEmail = engine::Text::IsNullOrWhiteSpace(email);
  if (engine::ui::Button* button = sendButton.Get()) button->interactable = !noFeedback && !noEmail;
  CustomUtils::SetActive(emailFocusBorder.Get(), !noFeedback && noEmail);
}

void SendEmailScript::OnInputValueChanged(const std::string& finalText) {
  // The changed text arrives as the argument, and only the other field is read from its widget. A
  // missing widget counts as empty text.
  Refresh(finalText, contactEmail ? contactEmail->text : std::string());
}

void SendEmailScript::OnEmailValueChanged(const std::string& finalText) {
  Refresh(inputText ? inputText->text : std::string(), finalText);
}

void SendEmailScript::SendBugreport() {
  const std::string email = contactEmail ? contactEmail->text : std::string();
  // Saved before the report is handed over, so the address is remembered even if sending fails
  // later.
  if (contactEmail) GamePrefs::SaveString(GamePrefKey::EMAIL_SENDER_PREFILLED_EMAIL, email);
  GuiManager* gui = GuiManager::InstanceIfSet();
  // Only a form opened with hideMenu closes the in-game menu, and combat input is switched back on
  // together with it.
  if (hideMenu && gui && gui->characterTabs) {
    gui->characterTabs->HideIngameMenu();
    InputManager::EnableCombatControllerMap(true);
  }
  const std::string feedback = inputText ? inputText->text : std::string();
  engine::Log::Info("Feedback text: " + feedback);
  if (engine::SceneObject* root = parent.Get()) root->SetActive(false);
  if (CustomEmailSender* sender = CustomEmailSender::InstanceIfSet())
    sender->SendBugReport(feedback, sendSavedGames && sendSavedGames->isOn(), email);
}

void SendEmailScript::Open() {
  if (engine::SceneObject* root = parent.Get()) root->SetActive(true);
}

void SendEmailScript::Close() {
  if (engine::SceneObject* root = parent.Get()) root->SetActive(false);
}

namespace {

// The name given here must match the entry in the PlaceAll list that positions the child.
engine::SceneObject& FormChild(engine::SceneObject& parent, const char* name, bool active = true) {
  engine::SceneObject& o = engine::Runtime::Current().CreateObject(name);
  o.transform().SetParent(&parent.transform(), false);
  o.SetActive(active);
  return o;
}

}  // namespace

SendEmailScript& AddFeedbackForm(engine::SceneObject& dialog) {
  SendEmailScript& script = dialog.AddComponent<SendEmailScript>();
  script.parent = &dialog;
  script.inputText = &FormChild(dialog, "FeedbackText").AddComponent<UINavigationInputField>();
  // Starts inactive; Refresh switches it on when the address is missing.
  script.emailFocusBorder = &FormChild(dialog, "EmailBorder", false);
  script.contactEmail = &FormChild(dialog, "ContactEmail").AddComponent<UINavigationInputField>();
  script.sendSavedGames = &FormChild(dialog, "SendSavedGamesToggle").AddComponent<engine::ui::Toggle>();
  UINavigationButton& send = FormChild(dialog, "SendButton").AddComponent<UINavigationButton>();
  // The click handler holds a Ref and tests it when the click arrives, instead of relying on the
  // script still existing.
  const engine::Ref<SendEmailScript> ref(&script);
  send.onClick.Add([ref] {
    if (SendEmailScript* s = ref.Get()) s->SendBugreport();
  });
  script.sendButton = &send;
  using layout::Centred;
  using layout::kReferenceWidth;
  // The border is 20 units larger than the address field in both directions and starts 10 higher,
  // so it shows as an even 10-unit frame. On a 1920-wide canvas the 1000-wide fields start at 460,
  // which is where the toggle is aligned.
  layout::PlaceAll(dialog, {
      {"FeedbackText", Centred(kReferenceWidth, 140, 1000, 280)},
      {"EmailBorder", Centred(kReferenceWidth, 440, 1020, 110)},
      {"ContactEmail", Centred(kReferenceWidth, 450, 1000, 90)},
      {"SendSavedGamesToggle", {460, 570, 500, 80}},
      {"SendButton", {kReferenceWidth / 2 + 20, 700, 380, 100}},
  });
  return script;
}

ShowLoggingScript& AddLogOpener(engine::SceneObject& area, engine::SceneObject& canvas) {
  ShowLoggingScript& opener = area.AddComponent<ShowLoggingScript>();
  layout::RectOf(area);
  // The window stays hidden until PointerUp has accepted a long press.
  engine::SceneObject& window = FormChild(canvas, "LogViewerDialog", false);
  layout::RectOf(window);
  opener.window = &window;
  opener.windowText = &FormChild(window, "Records").AddComponent<engine::ui::Text>();
  UINavigationButton& close = FormChild(window, "CloseButton").AddComponent<UINavigationButton>();
  const engine::Ref<ShowLoggingScript> ref(&opener);
  close.onClick.Add([ref] {
    if (ShowLoggingScript* s = ref.Get()) s->CloseWindow();
  });
  using layout::Centred;
  using layout::kReferenceWidth;
  layout::PlaceAll(window, {
      {"Records", Centred(kReferenceWidth, 60, 1720, 800)},
      {"CloseButton", Centred(kReferenceWidth, 900, 380, 100)},
  });
  return opener;
}

void ShowLoggingScript::Awake() {
  // The viewer is searched for once. If none exists at this moment, reporter stays empty and
  // PointerUp opens nothing.
  reporter = engine::Ref<LogViewer>(engine::Runtime::Current().FindFirst<LogViewer>());
}

void ShowLoggingScript::PointerDown() {
  // Unscaled time keeps the press length independent of a paused or slowed game.
  startClickTime = engine::Time::unscaledTime();
  engine::Log::Info("ShowLoggingScript PointerDown");
}

void ShowLoggingScript::PointerUp() {
  const float held = engine::Time::unscaledTime() - startClickTime;
  std::ostringstream seconds;
  seconds << held;
  engine::Log::Info("ShowLoggingScript PointerUp: " + seconds.str());
  // A press of exactly LONG_PRESS_SECONDS counts as long. The remote switch is asked on each long
  // press, so a change takes effect without rebuilding the opener.
  if (held < LONG_PRESS_SECONDS || !RemoteConfigManager::Instance().GetDebugConsoleEnabled() || !reporter) return;
  reporter->show = true;
  // The text is filled once at opening, so records logged while the window is open do not appear
  // through this code.
  if (engine::ui::Text* text = windowText.Get()) text->text = reporter->GetCollapsedLogsString(WINDOW_RECORDS);
  if (engine::SceneObject* shown = window.Get()) shown->SetActive(true);
}

void ShowLoggingScript::CloseWindow() {
  // The viewer's flag and the window are reset together, matching what PointerUp sets.
  if (reporter) reporter->show = false;
  if (engine::SceneObject* shown = window.Get()) shown->SetActive(false);
}

}  // namespace game
