/*
 * Builds the layout editor's page as a tree of scene objects and stores pointers to its parts in
 * the window component, which the caller gets back by reference. The page and its HUD layers come
 * first, then the toolbar, the close button and the hint. Positions are set in one pass at the
 * end, by child path, so the names given here and the paths there have to match.
 */
#include "ui/framework/CustomizeLayoutWindowLayout.h"

#include <string>

#include "engine/Engine.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalization.h"
#include "ui/framework/CustomizeLayoutWindow.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UIKitHelpers.h"
#include "ui/framework/UISwitchIconByControls.h"

namespace game {

namespace {

using layout::Child;

// Makes a named child that fills its parent. The order of calls decides the order of siblings, and
// so what is drawn on top.
engine::ui::RectTransform& Stretched(engine::SceneObject& parent, const std::string& name) {
  return AddStretchedRect(Child(parent, name));
}

}  // namespace

CustomizeLayoutWindow& AddCustomizeLayoutWindow(engine::SceneObject& parent, const ControlLayoutCatalog& catalog) {
  engine::SceneObject& page = Child(parent, "CustomizeLayout");
  // Switched off before anything is added, so the whole tree is built under an inactive object.
  page.SetActive(false);
  AddStretchedRect(page);
  page.AddComponent<engine::ui::Image>().color = {0, 0, 0, 0.85f};
  engine::ui::RectTransform& hud = Stretched(page, "HudSpace");
  CustomizeLayoutWindow& window = page.AddComponent<CustomizeLayoutWindow>();
  // Only the address is kept, so the window reads the caller's catalogue for as long as it lives.
  window.catalog = &catalog;
  window.hudSpace = &hud;
  // Zone art under the overlays that mark them, the controls above both.
  window.zoneArtLayer = &Stretched(hud.sceneObject(), "ZoneArt");
  window.zoneOverlayLayer = &Stretched(hud.sceneObject(), "ZoneOverlays");
  window.itemLayer = &Stretched(hud.sceneObject(), "Items");
  // Across the 720 units of the toolbar the name runs from 20 to 520 and Reset from 540 to 700,
  // which leaves 20 free between them and at the right end.
  engine::SceneObject& toolbar = Child(page, "Toolbar");
  window.toolbar = &toolbar.AddComponent<engine::ui::RectTransform>();
  toolbar.AddComponent<engine::ui::Image>();
  engine::SceneObject& name = Child(toolbar, "SchemeName");
  name.AddComponent<engine::ui::RectTransform>();
  window.schemeNameText = &name.AddComponent<engine::ui::Text>();
  engine::SceneObject& reset = Child(toolbar, "ResetButton");
  reset.AddComponent<engine::ui::RectTransform>().SetSize({160, 50});
  reset.AddComponent<engine::ui::Image>();
  window.resetButton = &reset.AddComponent<engine::ui::Button>();
  Child(reset, "Label").AddComponent<engine::ui::Text>().text =
      TomeLocalization::GetTranslationText(CustomizeLayoutWindow::ResetButtonKey);
  // The handler holds a Ref and tests it on each click, so a click does nothing once the window is
  // gone.
  window.resetButton->onClick.Add([ref = engine::Ref<CustomizeLayoutWindow>(&window)] {
    if (CustomizeLayoutWindow* w = ref.Get()) w->OnResetClicked();
  });
  engine::SceneObject& close = Child(page, "CloseButton");
  close.AddComponent<engine::ui::RectTransform>().SetSize({70, 70});
  close.AddComponent<engine::ui::Image>();
  window.closeButton = &close.AddComponent<engine::ui::Button>();
  engine::SceneObject& hint = Child(page, "Hint");
  hint.AddComponent<engine::ui::RectTransform>().SetSize({600, 40});
  window.hintText = &hint.AddComponent<engine::ui::Text>();
  // Beside the hint, the picture of what moves the controls: a gamepad or the mouse and finger.
  engine::SceneObject& icons = Child(hint, "ControlsIcon");
  UISwitchIconByControls& icon = icons.AddComponent<UISwitchIconByControls>();
  icon.iconForController = &Child(icons, "GamepadIcon");
  icon.iconForKeyboardMouse = &Child(icons, "PointerIcon");
  // Both pictures get the same size, so switching between them does not shift the hint.
  for (engine::SceneObject* picture : {icon.iconForController.Get(), icon.iconForKeyboardMouse.Get()}) {
    picture->AddComponent<engine::ui::RectTransform>().SetSize({40, 40});
    picture->AddComponent<engine::ui::Image>();
  }
  // The toolbar at the top with the scheme's name and Reset side by side, Close in the top right
  // corner, the hint along the bottom: clear of each other and of the middle the controls move in.
  layout::PlaceAll(page, {
      {"Toolbar", layout::Centred(layout::kReferenceWidth, 20, 720, 70)},
      {"Toolbar/SchemeName", {20, 10, 500, 50}},
      {"Toolbar/ResetButton", {540, 10, 160, 50}},
      {"CloseButton", {layout::kReferenceWidth - 110, 20, 70, 70}},
      {"Hint", layout::Centred(layout::kReferenceWidth, layout::kReferenceHeight - 70, 600, 40)},
  });
  return window;
}

}  // namespace game
