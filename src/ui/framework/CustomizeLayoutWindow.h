#pragma once
// The layout editor: a full-screen window with a mock HUD of the real HUD canvas's size, in which
// the player drags a scheme's HUD controls with a finger or the mouse or moves them with a
// gamepad, sees whether a place is valid, has a drop on an invalid place settle nearby, resizes a
// control through the size strip and resets all of them. Every change goes into a draft that is
// committed to the control settings only when the window is left or the application pauses.
// HUD space: canvas units from the mock HUD's bottom-left corner, y up.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "ui/framework/ControlLayoutCatalog.h"
#include "ui/framework/ControlLayoutGeometry.h"
#include "ui/framework/ControlSafeArea.h"
#include "ui/framework/CustomizeLayoutDraft.h"
#include "ui/framework/CustomizeLayoutItem.h"
#include "ui/framework/SettingPosition.h"

namespace platform {
class InputPlayer;
}

namespace game {

class UINavigationDialogParent;

class CustomizeLayoutWindow : public engine::Component {
 public:
  static constexpr const char* HintTouchKey = "customize_layout__hint_touch";
  static constexpr const char* HintControllerKey = "customize_layout__hint_controller";
  static constexpr const char* SizeHintKey = "customize_layout__size_hint";
  static constexpr const char* ResetButtonKey = "customize_layout__reset_button";
  static constexpr engine::Color ValidTint{1, 0.92f, 0.3f, 1};
  static constexpr engine::Color InvalidTint{1, 0.25f, 0.25f, 1};
  static constexpr engine::Color ZoneOverlayColor{1, 0.1f, 0.1f, 0.35f};
  static constexpr float DimmedAlpha = 0.5f;
  static constexpr float DeadZone = 0.2f;
  static constexpr engine::Color StripButtonColor{0.12f, 0.12f, 0.14f, 0.92f};
  static constexpr engine::Color StripDisabledColor{0.12f, 0.12f, 0.14f, 0.45f};
  static constexpr int NoDirection = INT32_MIN;
  static constexpr float RefusedSeconds = 0.35f;

  struct Entry {
    const CatalogItem* item = nullptr;
    engine::Ref<CustomizeLayoutItem> view;
    int defaultSide = 0;
    engine::Vec2 resolvedDefault{};
    int side = 0;
    engine::Vec2 center{};
    float scale = 1;
  };

  // ---- Set in the scene ----
  const ControlLayoutCatalog* catalog = nullptr;
  engine::Ref<engine::ui::RectTransform> hudSpace;
  engine::Ref<engine::ui::RectTransform> zoneArtLayer;
  engine::Ref<engine::ui::RectTransform> zoneOverlayLayer;
  engine::Ref<engine::ui::RectTransform> itemLayer;
  engine::Ref<engine::ui::RectTransform> toolbar;
  engine::Ref<engine::ui::Text> schemeNameText;
  engine::Ref<engine::ui::Button> resetButton;
  engine::Ref<engine::ui::Button> closeButton;
  engine::Ref<engine::ui::Text> hintText;
  engine::Ref<UINavigationDialogParent> dialogParent;
  float controllerSpeed = 300;

  // Opens the editor on `window` for `scheme` (1 or more; otherwise the preferred one) with
  // `label` (empty: "Scheme " and the number): the entry point of whoever offers the editor.
  static void Open(CustomizeLayoutWindow& window, int scheme, const std::string& label);

  void Prepare(int schemeToEdit, const std::string& label);
  // Ends an edit without accepting it, applies a pending restore and commits; always true.
  bool CommitForClose();
  void OnResetClicked();
  void OnItemSelected(CustomizeLayoutItem& view);
  void OnItemBeginDrag(CustomizeLayoutItem& view, const engine::ui::PointerEventData& eventData);
  void OnItemDrag(CustomizeLayoutItem& view, const engine::ui::PointerEventData& eventData);
  void OnItemEndDrag(CustomizeLayoutItem& view, const engine::ui::PointerEventData& eventData);
  engine::ui::Selectable* FindNeighbourOf(engine::ui::Selectable* from, engine::Vec2 direction);

  // ---- Scripting surface ----
  int Scheme() const { return scheme; }
  bool IsEditing() const { return editing >= 0; }
  engine::Vec2 LogicalSize() const { return logical; }
  void CancelEdit() { EndEdit(false); }
  bool BeginEditing(const std::string& id);
  void MoveEditing(engine::Vec2 hudCenter) { MoveEditingTo(hudCenter); }
  void EndEditing(bool accept) { EndEdit(accept); }
  bool TryGetItem(const std::string& id, engine::Vec2& hudCenter, int& side, bool& valid) const;

  // ---- Size strip ----
  void SetSizeTarget(Entry* target);
  bool StepSize(int direction);
  bool ResizeEntry(Entry& entry, int direction);
  bool ResetEntry(Entry& entry);
  void Refuse();
  void RefreshRefusedFlash();
  void RefreshSizeStrip();
  bool SizeStripVisible() const;
  bool SelectForResize(const std::string& id);
  bool ResizeItem(const std::string& id, int direction);
  float ScaleOfItem(const std::string& id) const;
  bool IsHighlighted(const std::string& id) const;
  bool CanResetItem(const std::string& id) const;

  // ---- Helpers ----
  Entry* Find(const std::string& id);
  const Entry* Find(const std::string& id) const;
  static std::string Canon(const std::vector<SettingPosition>& positions);
  bool IsDirty() const;
  engine::Vec2 PointerToHud(const engine::Camera* camera, engine::Vec2 screenPoint) const;
  const std::vector<Entry>& Entries() const { return entries; }
  const std::vector<LayoutZoneInstance>& Zones() const { return zones; }
  const CustomizeLayoutDraft* Draft() const { return draft ? &*draft : nullptr; }
  bool RestorePending() const { return restorePending; }
  engine::ui::RectTransform* SizeStrip() const { return sizeStrip.Get(); }
  engine::ui::Text* SizeLabel() const { return sizeLabel.Get(); }
  engine::ui::Text* SizeHint() const { return sizeHint.Get(); }
  engine::ui::Image* SizeMinus() const { return sizeMinus.Get(); }
  engine::ui::Image* SizePlus() const { return sizePlus.Get(); }
  engine::ui::Image* SizeReset() const { return sizeReset.Get(); }
  const std::vector<engine::Ref<CustomizeLayoutSizeButton>>& SizeButtons() const { return sizeButtons; }
  const std::string& Label() const { return label_; }

 protected:
  void OnEnable() override { Open(); }
  void OnDisable() override;
  void Update() override;
  void OnApplicationFocus(bool focused) override;
  void OnApplicationPause(bool paused) override;

 private:
  void Open();
  void LoadDraft();
  void BuildView();
  void ApplyViewport();
  void BuildZones();
  void BuildItems();
  void SyncEntryFromDraft(Entry& entry);
  void PlaceView(Entry& entry);
  void PositionButtons();
  void RefreshVisuals();
  std::vector<LayoutItemState> BuildStates() const;
  bool IsEntryValid(int index, const std::vector<LayoutItemState>& states) const;
  void RefreshHint();
  bool BeginEdit(int index, bool byPointer);
  void MoveEditingTo(engine::Vec2 candidate);
  void EndEdit(bool accept);
  void ApplyRestore();
  void CommitDraft();
  bool ViewportChanged() const;
  void ReadInput();
  void SetEditButtonsInteractable(bool interactable);
  int IndexOf(const CustomizeLayoutItem* view) const;
  void Subscribe();
  void Unsubscribe();
  ControlLayoutGeometry::PlaceFunction PlaceFor(const Entry& entry, float scale, int side) const;
  void EnsureSizeStrip();
  void PlaceOnZone(engine::ui::RectTransform& rect, const std::string& zoneName, bool resize);

  int preparedScheme = 0;
  std::string preparedLabel;
  int scheme = 0;
  const CatalogScheme* schemeData = nullptr;
  std::optional<CustomizeLayoutDraft> draft;
  std::string baseline;
  std::vector<Entry> entries;
  std::vector<LayoutZoneInstance> zones;
  std::vector<engine::Ref<engine::SceneObject>> zoneOverlays;
  bool pc = false;
  engine::Vec2 logical{};
  engine::Rect usable{};
  ControlSafeAreaInsets insets{};
  engine::Vec2 lastScreen{};
  engine::Rect lastSafeArea{};
  float lastWindowWidth = 0;
  std::int32_t enabledFrame = 0;
  platform::InputPlayer* input = nullptr;
  bool restorePending = false;
  int editing = -1;  // the edited entry's index, -1 for none
  bool editingByPointer = false;
  bool editStartedWithJoystick = false;
  std::int32_t pointerId = 0;
  engine::Vec2 grabOffset{};
  engine::Vec2 startCenter{};
  std::int32_t startSide = 0;
  // Size strip
  std::vector<engine::Ref<CustomizeLayoutSizeButton>> sizeButtons;
  int sizeTarget = -1;
  engine::Ref<engine::ui::RectTransform> sizeStrip, sizeControls;
  engine::Ref<engine::ui::Image> sizeMinus, sizePlus, sizeReset, sizeLabelButton;
  engine::Ref<engine::ui::Text> sizeMinusLabel, sizePlusLabel, sizeResetLabel, sizeLabel, sizeHint;
  float refusedUntil = 0;

  std::string label_;
  long long changedToken_ = 0;
};

}  // namespace game
