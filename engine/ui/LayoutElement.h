#pragma once
// What an element asks of the layout groups above it: its minimum, preferred and flexible sizes
// (-1: no wish), or to be left out of the layout altogether. Headless: plain state.
#include "engine/core/Component.h"

namespace engine::ui {

class LayoutElement : public Component {
 public:
  bool ignoreLayout = false;
  float minWidth = -1, minHeight = -1;
  float preferredWidth = -1, preferredHeight = -1;
  float flexibleWidth = -1, flexibleHeight = -1;
};

}  // namespace engine::ui
