#pragma once
// UI text widget: the text a label shows. Headless, so the text is plain state that tests read;
// rich-text tags ("<color=#..>", "<size=..>") are kept as written.
#include <string>

#include "engine/core/Component.h"

namespace engine::ui {

class Text : public Component {
 public:
  std::string text;
};

}  // namespace engine::ui
