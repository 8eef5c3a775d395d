#pragma once
// The in-game message panel. So far it keeps the messages it was asked to show, newest last;
// showing them on screen, the three priority queues and the timing join it with the HUD.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Component.h"

namespace game {

class InfoPanelScript : public engine::Component {
 public:
  enum class InfoPanelMessageDuration : std::int32_t {
    SHORT = 0,
    NORMAL = 1,
    LONG = 2,
    VERY_LONG = 3,
    ULTRA_LONG = 4,
    DYNAMIC = 5,
    INDEFINITE = 6
  };
  enum class InfoPanelMessagePriority : std::int32_t { HIGH = 0, NORMAL = 1, LOW = 2 };

  struct Message {
    std::string text;
    InfoPanelMessageDuration duration;
    InfoPanelMessagePriority priority;
  };

  void ShowMessage(const std::string& text, InfoPanelMessageDuration duration, InfoPanelMessagePriority priority,
                   bool hidePrevious);
  // Hides the shown message and forgets the waiting ones.
  void HideText();
  const std::vector<Message>& messages() const { return messages_; }

 private:
  std::vector<Message> messages_;
};

}  // namespace game
