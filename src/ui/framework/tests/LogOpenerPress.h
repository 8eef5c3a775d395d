#pragma once
// A player's long press on a log opener, as the menus place them: the cases of its remote switch
// and the press's length, the press itself on the middle of the opener's area, and the window's
// records and close once it opened.
#include <functional>
#include <string>

#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UINavigationWidgets.h"

namespace game::layout_test {

struct LogOpenerCase {
  const char* name;
  bool switchOn;  // the remote debug-console switch
  float heldSeconds;
  bool opens;
};

inline constexpr LogOpenerCase kLogOpenerCases[] = {
    {"long press, switch on", true, 1.2f, true},
    {"short press, switch on", true, 0.5f, false},
    {"long press, switch off", false, 1.2f, false},
};

// The pointer down on the middle of `area`, `frames(n)` stepping n frames of `delta` seconds while
// it is held for `seconds`, then up and one frame more.
inline void HoldPointerOn(engine::SceneObject& area, float seconds, float delta, const std::function<void(int)>& frames) {
  const auto* rect = area.GetComponent<engine::ui::RectTransform>();
  ASSERT_NE(rect, nullptr);
  const engine::Vec2 at =
      engine::ui::RectTransformUtility::ScreenPointOf(*rect, engine::ui::RectTransformUtility::CanvasPoint(*rect));
  engine::ui::PointerInput& pointer = engine::ui::PointerInput::Current();
  pointer.Down(0, at);
  frames(static_cast<int>(seconds / delta + 0.5f));
  pointer.Up(0, at);
  frames(1);
}

// The open log window holds `record` among its records, and its close button closes it.
inline void ExpectRecordsThenClose(engine::SceneObject& window, const std::string& record) {
  const std::string& records = window.GetComponentInChildren<engine::ui::Text>(true)->text;
  EXPECT_NE(records.find(record), std::string::npos) << records.substr(0, 400);
  engine::SceneObject* close = layout::FindPath(window, "CloseButton");
  ASSERT_NE(close, nullptr);
  close->GetComponent<UINavigationButton>()->Click();
  EXPECT_FALSE(window.activeSelf());
}

}  // namespace game::layout_test
