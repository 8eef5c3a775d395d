#pragma once
// A timed message line of the HUD: one message on screen at a time with a show and a hide
// animation, three first-in-first-out queues by priority for what comes next, each message timed
// by a duration class or by the length of its text. Callers pass phrase keys; the panel
// translates them when they are queued.
#include <deque>
#include <optional>
#include <string>

#include "engine/animation/Animator.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalization.h"
#include "types/InfoPanelMessage.h"

namespace game {

class InfoPanelScript : public engine::Component {
 public:
  using InfoPanelMessageDuration = ::game::InfoPanelMessageDuration;
  using InfoPanelMessagePriority = ::game::InfoPanelMessagePriority;

  struct InfoPanelMessage {
    std::string text;  // translated and formatted
    float duration = 0.0f;
    InfoPanelMessagePriority priority = InfoPanelMessagePriority::NORMAL;
  };

  // The hide animation's time before the text is cleared and the next message may show.
  static constexpr float HIDE_SECONDS = 0.3f;
  static inline const std::string SHOW_TRIGGER = "ShowText";
  static inline const std::string HIDE_TRIGGER = "HideText";
  static inline const std::string SHOW_STATE = "Base Layer.ShowText";

  // ---- Scene data ----
  engine::Ref<engine::ui::Text> textPanel;
  engine::Ref<engine::Animator> textAnimator;
  bool unscaledDeltaTime = false;  // count display time in real time

  // ---- State ----
  std::deque<InfoPanelMessage> highPrioMessageQueue, normalPrioMessageQueue, lowPrioMessageQueue;
  std::optional<InfoPanelMessage> lastMessage;  // kept after its display ended
  bool displaying = false;
  bool hideCalled = true;
  float elapsedTime = 9999999.0f;
  // A message on screen was cleared by running out; the sender is the panel.
  engine::Event<InfoPanelScript*> OnLastTextHide;

  void ShowMessage(const std::string& textKey, InfoPanelMessageDuration messageDuration,
                   InfoPanelMessagePriority priority, bool hidePreviousMessage, const TextArgs& arguments = {});
  // Drops everything waiting and shows the message at once, fully faded in.
  void ReplaceMessageImmediately(const std::string& textKey, InfoPanelMessageDuration messageDuration,
                                 InfoPanelMessagePriority priority, const TextArgs& arguments = {});
  // Withdraws every copy of the phrase, queued or on screen.
  void RemoveMessage(const std::string& textKey);
  // Clears the line and all queues; no last-text event.
  void HideText();
  // A message is on screen (its hide phase included) and, when a text is given, contains it.
  bool IsDisplayingMessage(const std::string& text = {}) const;
  bool HasNextMessage() const;
  // High before normal before low; taken out of its queue.
  std::optional<InfoPanelMessage> GetNextMessage();
  static float GetDuration(const std::string& text, InfoPanelMessageDuration messageDuration);
  // The button takes no input for half a second of real time.
  void DisableButtonAndReenable(engine::ui::Button* button);
  // The recording modes drop every message of the interface.
  static bool Silenced();

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetTrigger(const std::string& trigger);
  void SetLabel(const std::string& text);
};

}  // namespace game
