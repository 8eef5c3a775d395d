#pragma once
// The in-game message panel. So far it keeps the messages it was asked to show, newest last;
// showing them on screen, the three priority queues and the timing join it with the HUD.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "types/InfoPanelMessage.h"

namespace game {

class InfoPanelScript : public engine::Component {
 public:
  using InfoPanelMessageDuration = ::game::InfoPanelMessageDuration;
  using InfoPanelMessagePriority = ::game::InfoPanelMessagePriority;

  struct Message {
    std::string text;
    InfoPanelMessageDuration duration;
    InfoPanelMessagePriority priority;
  };

  void ShowMessage(const std::string& text, InfoPanelMessageDuration duration, InfoPanelMessagePriority priority,
                   bool hidePrevious);
  // Hides the shown message and forgets the waiting ones.
  void HideText();
  // A message is shown and (no text given, or the shown text contains the text).
  bool IsDisplayingMessage(const std::string& text = {}) const;
  const std::vector<Message>& messages() const { return messages_; }

 private:
  std::vector<Message> messages_;
};

}  // namespace game
