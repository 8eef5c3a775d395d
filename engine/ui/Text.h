#pragma once
// UI text widget: the text a label shows and the font it uses. Headless, so both are plain state
// that tests read; rich-text tags ("<color=#..>", "<size=..>") are kept as written.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Font.h"

namespace engine::ui {

class Text : public Component {
 public:
  std::string text;
  FontPtr font;
  Color color = Color::white();
};

}  // namespace engine::ui
