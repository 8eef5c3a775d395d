#pragma once
// The feedback dialog: the player types a message and a contact address, chooses whether the
// saved games go along, and sends a manual report. And the long-press area that opens the in-game
// log viewer when the remote debug-console switch is on.
#include <string>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {
class Button;
class Text;
class Toggle;
}  // namespace engine::ui

namespace game {

class LogViewer;
class UINavigationInputField;

class SendEmailScript : public engine::Component {
 public:
  bool hideMenu = false;
  engine::Ref<UINavigationInputField> inputText;
  engine::Ref<UINavigationInputField> contactEmail;
  engine::Ref<engine::ui::Button> sendButton;
  engine::Ref<engine::ui::Toggle> sendSavedGames;
  engine::Ref<engine::SceneObject> parent;
  engine::Ref<engine::SceneObject> emailFocusBorder;

  void OnInputValueChanged(const std::string& finalText);
  void OnEmailValueChanged(const std::string& finalText);
  // Bound to the send button.
  void SendBugreport();
  // Bound to the button that opens the dialog and to its close button.
  void Open();
  void Close();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Refresh(const std::string& feedback, const std::string& email);
  engine::EventToken inputToken_ = 0;
  engine::EventToken emailToken_ = 0;
};

// Lays the feedback form out in `dialog` (a screen-sized window of a 1920 x 1080 canvas): the
// message, a contact address with its highlight, the saved-games switch and Send at the right of
// the answer row (the window's own close button goes at its left). Opening the window shows it.
SendEmailScript& AddFeedbackForm(engine::SceneObject& dialog);

// A long press on its area opens the log viewer's window. The area takes the pointer's press and
// release itself.
class ShowLoggingScript : public engine::Component,
                          public engine::ui::IPointerDownHandler,
                          public engine::ui::IPointerUpHandler {
 public:
  static constexpr float LONG_PRESS_SECONDS = 1.0f;
  // Records the window shows, newest last.
  static constexpr int WINDOW_RECORDS = 60;
  float startClickTime = 0.0f;
  engine::Ref<LogViewer> reporter;
  // The viewer's window and its text (none: the viewer's flag alone).
  engine::Ref<engine::SceneObject> window;
  engine::Ref<engine::ui::Text> windowText;

  void PointerDown();
  void PointerUp();
  // Bound to the window's close button.
  void CloseWindow();
  void OnPointerDown(engine::ui::PointerEventData*) override { PointerDown(); }
  void OnPointerUp(engine::ui::PointerEventData*) override { PointerUp(); }

 protected:
  void Awake() override;
};

// Lays the log opener out over `area` (a rectangle of the screen) with the viewer's window, a
// screen-sized dialog under `canvas` closed by its button.
ShowLoggingScript& AddLogOpener(engine::SceneObject& area, engine::SceneObject& canvas);

}  // namespace game
