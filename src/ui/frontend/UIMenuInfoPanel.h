#pragma once
// The single-message panel over the character sheet and the menus: a translated phrase shown for
// some seconds of real time (so it also runs out while the game is paused), then cleared. A new
// message replaces the shown one and its time. Silent in the recording modes.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalization.h"

namespace game {

class UIMenuInfoPanel : public engine::Component {
 public:
  engine::Ref<engine::ui::Text> textLabel;
  // Shown while a message is; optional, and not the panel's own object (which runs the timer).
  engine::Ref<engine::SceneObject> panelObject;

  void ShowInfoMessageKey(const std::string& key, float seconds, const TextArgs& arguments = {});
  void HideText();
  // A message is shown and, when a text is given, contains it.
  bool IsDisplayingMessage(const std::string& text = {}) const;
  const std::string& shownText() const { return shownText_; }

 private:
  engine::Routine HideAfter(float seconds);
  engine::RoutineHandle hideRoutine_;
  std::string shownText_;
  bool displaying_ = false;
};

}  // namespace game
