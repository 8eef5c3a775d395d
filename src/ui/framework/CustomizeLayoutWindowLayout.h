#pragma once
// The layout editor's page as the settings windows hold it: the window over a mock HUD with its
// zone, overlay and item layers, the toolbar with the scheme's name, the reset and close buttons
// and the hint line. Hidden until the settings open it.
namespace engine {
class SceneObject;
}

namespace game {

class CustomizeLayoutWindow;
struct ControlLayoutCatalog;

// Under `parent`; `catalog` must outlive the page (the runtime's content does).
CustomizeLayoutWindow& AddCustomizeLayoutWindow(engine::SceneObject& parent, const ControlLayoutCatalog& catalog);

}  // namespace game
