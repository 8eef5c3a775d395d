#pragma once
// Gamepad focus navigation over every screen. Menu navigation is possible only while a gamepad is
// the controller in use; under keyboard, mouse or touch no widget keeps focus (input fields
// excepted). The manager keeps the registry of selectable widgets and the chain of open dialogs,
// relinks all widgets one frame after any change, keeps one widget focused under a gamepad,
// reacts to controllers coming and going, and guards the cancel action against closing a dialog
// in the frame it was pressed. Focus is the event system's selected object; screens set it only
// through the manager.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "foundation/Singleton.h"
#include "platform/input/ControllerGlyph.h"
#include "platform/input/ControllerType.h"
#include "platform/input/InputMapping.h"
#include "ui/framework/CursorAutoHideController.h"

namespace engine {
class SceneObject;
}
namespace platform {
class UIInputModule;
}

namespace game {

class UINavigationDialogParent;

class UINavigationManager : public Singleton<UINavigationManager> {
 public:
  using Selectable = engine::ui::Selectable;

  // ---- Fields ----
  // While false the delayed initialisation waits; the screen that becomes ready sets it.
  bool readyToInit = true;
  engine::Ref<Selectable> lastSetCurrentSelection;
  std::vector<engine::Ref<Selectable>> allUiElements;
  // A closing dialog asks for the current dialog's initial selection after the next relink.
  bool setInitialButtonRequested = false;
  engine::Ref<UINavigationDialogParent> mainNavigationDialog;
  bool isInitialized = false;
  bool isUpdateScheduled = false;
  // The element held in selection mode.
  engine::Ref<Selectable> selectableActive;
  bool dialogCancelForbidden = false;
  engine::Ref<UINavigationDialogParent> currentNavigationDialog;
  engine::Ref<engine::Component> lastButtonEscapeKeybind;  // top of the escape-key chain, kept for the key bindings
  bool preventUpdateNavigationInitialSetting = false;
  bool preventCursorVisible = false;  // while set, the pointer stays hidden
  engine::Ref<CursorAutoHideController> cursorAutoHideController;
  std::vector<engine::Ref<platform::ControllerGlyph>> subscribers;
  bool glyphRefreshRunning = false;
  std::vector<engine::Ref<Selectable>> visibleUiElements;
  // A scene object's instance id to its dialog root (none cached as well).
  std::map<int, engine::Ref<UINavigationDialogParent>> _uiNavigationCache;
  engine::Color normalColor = engine::Color::white();
  engine::Color highlightedColor{0.85f, 0.85f, 0.85f, 1};
  engine::Color pressedColor{0.7f, 0.7f, 0.7f, 1};
  engine::Color selectedColor{1.0f, 0.8f, 0.3f, 1};
  engine::Color disabledColor{0.5f, 0.5f, 0.5f, 0.5f};
  engine::Color selectedEditingColor{0.3f, 0.8f, 1.0f, 1};
  platform::InputPlayer* input = nullptr;
  // The controller chosen at the last glyph refresh, by kind and id (-1: none).
  platform::ControllerType lastCachedControllerType = platform::ControllerType::Mouse;
  int lastCachedControllerId = -1;
  int cancelSuppressedFrame = -1;
  // Full relinks run so far (visible for testing).
  int relinkCount = 0;

  // The pause menu's opener on a gamepad disconnect during play; without one the sheet hub's.
  // Whoever owns the pause menu may register its own.
  std::function<void()> openPauseMenuOnDisconnect;

  // ---- Static operations ----
  static bool IsMenuNavigationPossible();
  static void SetEventSystemSelectedObject(engine::SceneObject* object);
  static void SetEventSystemSelectedObjectDelayed(engine::SceneObject* object);
  static void Subscribe(platform::ControllerGlyph* glyph);
  static void Unsubscribe(platform::ControllerGlyph* glyph);
  // The UI input module reads the UI actions as every other reader does: from the automated-test
  // source while it is on, else from player 0.
  static void ReadThroughVirtualSource(platform::UIInputModule& module);

  // ---- Focus ----
  void SetCurrentSelection(Selectable* newSelectable, bool preventAutoInitialSelectionAfterwards);
  void ScheduleUpdateAllNavigationNextFrame();
  void UpdateNavigationAndVisibleElements(Selectable* widget, bool automatic) {
    UpdateNavigationAndVisibleElements(widget, automatic, true);
  }
  void UpdateNavigationAndVisibleElements(Selectable* widget, bool automatic, bool checkSameDialog);
  UINavigationDialogParent* GetClosestUINavigationInitialSelection(Selectable* widget);
  void InvalidateCache(Selectable* widget);
  void SetSelectedObjectDelayednAndPreventInitial(Selectable* widget);

  // ---- Selection mode and cancel guard ----
  bool IsSelectableActive() const { return selectableActive.Get() != nullptr; }
  Selectable* GetSelectableActive() const { return selectableActive.Get(); }
  void SetSelectableActive(Selectable* element);
  void SetDialogCancelForbidden(bool forbidden);
  bool IsDialogCancelForbidden() const;
  void SuppressCancelForCurrentFrame();

  // ---- Controllers ----
  void RefreshLastActiveController();
  CursorAutoHideController* CursorAutoHideControllerOf() const { return cursorAutoHideController.Get(); }

  // ---- Linking rules ----
  static bool IsSelectableOnHUDView(Selectable* widget);
  bool IsSelectable(Selectable* widget, bool checkVisibility);
  bool IsRestricted(Selectable* widget);
  static void SetNoneNavigation(Selectable* widget);
  static void SetAutomaticNavigation(Selectable* widget);
  void SetExplicitNavigation(Selectable* widget, bool automatic);
  void UpdateAllNavigations();
  Selectable* GetClosestElementInDirection(Selectable* widget, engine::Vec2 direction);
  static engine::Vec3 GetEdgePosition(const engine::ui::RectTransform& rect, engine::Vec2 direction,
                                      bool offsetFromEdge);

  // The controller of step 1 of choosing the kind: the first allowed gamepad, else the keyboard
  // when keyboard input is enabled, else none.
  const platform::Controller* ChooseController() const;

 protected:
  void InitializeSingleton() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Register(Selectable* widget);
  void OnControllerConnected(const platform::ControllerStatusChangedEventArgs& args);
  void OnControllerDisconnected(const platform::ControllerStatusChangedEventArgs& args);
  void OpenPauseMenuOnDisconnect();
  void SubscribeEvents();
  void UnsubscribeEvents();
  engine::Routine DelayedInitialization();
  engine::Routine RelinkNextFrame();
  engine::Routine RefreshInputMaps();
  engine::Routine RefreshGlyphs();
  engine::Routine SelectDelayedPreventingInitial(engine::Ref<Selectable> widget);
  // Applies `requested` once a frame passes without a cancel press, unless `field` was changed
  // meanwhile.
  template <class T>
  void DeferWhileCancelPressed(T& field, T requested);

  platform::InputSystem* inputSystem_ = nullptr;
  engine::EventToken connectedToken_ = 0, disconnectedToken_ = 0, gameStartedToken_ = 0;
  bool subscribedToGameStarted_ = false;
};

}  // namespace game
