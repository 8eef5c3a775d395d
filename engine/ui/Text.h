#pragma once
// UI text widget: the text a label shows and the font it uses. Headless, so both are plain state
// that tests read; rich-text tags ("<color=#..>", "<size=..>") are kept as written.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Font.h"

namespace engine::ui {

enum class TextAnchor { UpperLeft = 0, UpperCenter, UpperRight, MiddleLeft, MiddleCenter, MiddleRight, LowerLeft, LowerCenter, LowerRight };

class Text : public Component {
 public:
  std::string text;
  FontPtr font;
  Color color = Color::white();
  int fontSize = 14;
  TextAnchor alignment = TextAnchor::UpperLeft;
  // Lines wrap at the box's width; off, they run past it.
  bool wrapHorizontally = true;
  // The size shrinks (or grows) between the two limits until the text fits its box.
  bool resizeTextForBestFit = false;
  int resizeTextMinSize = 10;
  int resizeTextMaxSize = 40;
  // Whether the text takes pointer hits (headless: only remembered).
  bool raycastTarget = true;
};

}  // namespace engine::ui
