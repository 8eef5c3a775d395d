#pragma once
// The desktop resolution picker: a list of common sizes, built once per run, filtered to what the
// display offers and to its shape, and the stored choice (a plain preference).
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/render/Display.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/frontend/UIWindowModeScript.h"

namespace game {

class UIResolutionScript : public engine::Component {
 public:
  static constexpr const char* PREF_KEY = "ui_resolution_index";  // a plain preference
  // The common sizes, in the order they are tried.
  static const std::vector<std::pair<int, int>>& Whitelist();

  engine::Ref<engine::ui::Text> valueText;  // "{0} x {1}"
  engine::Ref<engine::ui::Button> arrowLeftButton;
  engine::Ref<engine::ui::Button> arrowRightButton;

  static int SelectedIndex() { return State().currentIndex; }
  static engine::Resolution GetSelectedResolution();

  static const std::vector<engine::Resolution>& CacheResolutions();
  static void SaveResolutionIndex(int index);
  static int GetSavedResolutionIndex();
  static engine::Resolution GetSavedResolution();
  static void LoadAndApplySavedResolution();
  static int GetDesktopLikeIndex();
  static engine::Resolution GetDesktopLikeResolution();

  void ArrowLeft();
  void ArrowRight();
  void SetPreviewIndex(int index);
  void Reload();
  void UpdateLabel();
  void UpdateUIStateForMode(UIWindowModeScript::WindowMode mode);
  void HandleWindowModePreviewChanged(UIWindowModeScript::WindowMode mode);

  // The list and the selected entry are static for the run: one per runtime.
  struct RuntimeState {
    std::vector<engine::Resolution> resolutions;
    int currentIndex = 0;
  };
  static RuntimeState& State();

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  UIWindowModeScript::WindowMode _previewMode = UIWindowModeScript::WindowMode::Maximized;
  engine::EventToken previewToken_ = 0;
  bool listening_ = false;
};

}  // namespace game
