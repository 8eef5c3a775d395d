#pragma once
// The widgets that take part in gamepad navigation beyond the engine's plain ones, the per-widget
// listener that tells the navigation manager when a widget is shown, hidden or changed, and the
// dialog root that takes focus when a window opens and gives it back when it closes.
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/InputField.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/input/InputMapping.h"

namespace game {

class AudioManager;
class UINavigationManager;

// Announces changes of its widget's enabled, interactable and active states, and plays the
// interface sounds of focus, hover and clicks.
class UINavigationStateChangeListener : public engine::Component,
                                        public engine::ui::ISelectHandler,
                                        public engine::ui::ISubmitHandler,
                                        public engine::ui::IPointerEnterHandler {
 public:
  using StateChanged = std::function<void()>;
  engine::Ref<engine::ui::Selectable> uiElement;
  bool lastEnabledState = false;
  bool lastInteractableState = false;
  bool lastActiveInHierarchyState = false;
  bool enabledBefore = false;
  bool destroyed = false;
  engine::Ref<AudioManager> audioManager;
  engine::Event<> OnStateChanged;

  void Initialize(engine::ui::Selectable* widget);

  void OnSelect() override { PlayHover(); }
  void OnSubmit() override;
  void OnPointerEnter(engine::ui::PointerEventData*) override { PlayHover(); }

 protected:
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void PlayClick();
  void PlayHover();
  void Unhook();
  engine::EventToken hook_ = 0;
  int hookKind_ = 0;  // 0 none, 1 button click, 2 slider, 3 toggle
};

// The root of a window or dialog: focus goes to its initial selection when it opens and back to
// the widget focused before when it closes. Open dialogs chain through their parents.
class UINavigationDialogParent : public engine::Component {
 public:
  bool navigationRestrictToChildren = true;
  bool navigationRestrictionAllowTab = false;
  bool navigationMainDialog = false;
  engine::Ref<engine::ui::Selectable> initialSelection;
  engine::Ref<engine::ui::Selectable> fallbackSelection1, fallbackSelection2, fallbackSelection3, fallbackSelection4;

  engine::Ref<UINavigationManager> navigation;
  engine::Ref<UINavigationDialogParent> originalNavigationParent;
  engine::Ref<engine::ui::Selectable> lastSelectedBeforeOpen;
  bool destroyed = false;

  void SetInitialSelection();

 protected:
  void Start() override { TakeManager(); }
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override { destroyed = true; }

 private:
  UINavigationManager* TakeManager();
};

// The neighbour lists of the navigation kinds. A list entry is usable when it is live, active in
// the hierarchy and interactable (canvas groups included), and for the button kind also enabled.
template <class Base, bool kEntryMustBeEnabled>
class UINavigationWidget : public Base, public engine::ui::IPointerEnterHandler, public engine::ui::IPointerExitHandler {
 public:
  using Selectable = engine::ui::Selectable;
  std::vector<engine::Ref<Selectable>> UpSelectables, DownSelectables, LeftSelectables, RightSelectables;

  Selectable* FindSelectableOnUp() override {
    return Find(UpSelectables, this->navigation.selectOnUp, [this] { return Base::FindSelectableOnUp(); });
  }
  Selectable* FindSelectableOnDown() override {
    return Find(DownSelectables, this->navigation.selectOnDown, [this] { return Base::FindSelectableOnDown(); });
  }
  Selectable* FindSelectableOnLeft() override {
    return Find(LeftSelectables, this->navigation.selectOnLeft, [this] { return Base::FindSelectableOnLeft(); });
  }
  Selectable* FindSelectableOnRight() override {
    return Find(RightSelectables, this->navigation.selectOnRight, [this] { return Base::FindSelectableOnRight(); });
  }

  // The first usable entry, else `defaultExplicit`; none while the widget cannot be navigated.
  Selectable* getFirstSelectable(const std::vector<engine::Ref<Selectable>>& list, Selectable* defaultExplicit) const {
    if (this->navigation.mode == engine::ui::NavigationMode::None) return nullptr;
    for (const auto& ref : list)
      if (Selectable* s = ref.Get(); s && UsableEntry(*s)) return s;
    return defaultExplicit;
  }

  void AddUpSelectable(Selectable* s, bool prioritize) { addSelectable(UpSelectables, s, prioritize); }
  void AddDownSelectable(Selectable* s, bool prioritize) { addSelectable(DownSelectables, s, prioritize); }
  void AddLeftSelectable(Selectable* s, bool prioritize) { addSelectable(LeftSelectables, s, prioritize); }
  void AddRightSelectable(Selectable* s, bool prioritize) { addSelectable(RightSelectables, s, prioritize); }
  void Clear() {
    UpSelectables.clear();
    DownSelectables.clear();
    LeftSelectables.clear();
    RightSelectables.clear();
  }
  void ClearUpSelectables() { UpSelectables.clear(); }
  void ClearDownSelectables() { DownSelectables.clear(); }
  void ClearLeftSelectables() { LeftSelectables.clear(); }
  void ClearRightSelectables() { RightSelectables.clear(); }

  // The hover tint follows the pointer only while the cursor shows: a hidden cursor resting on a
  // widget must not light it up under the gamepad.
  void OnPointerEnter(engine::ui::PointerEventData*) override {
    if (CustomPlatformUtils::IsCursorVisible()) this->highlighted = true;
  }
  void OnPointerExit(engine::ui::PointerEventData*) override { this->highlighted = false; }

 protected:
  static void addSelectable(std::vector<engine::Ref<Selectable>>& list, Selectable* s, bool prioritize) {
    if (prioritize) list.insert(list.begin(), engine::Ref<Selectable>(s));
    else list.emplace_back(s);
  }

 private:
  static bool UsableEntry(const Selectable& s) {
    if (kEntryMustBeEnabled && !s.enabled()) return false;
    return s.sceneObject().activeInHierarchy() && s.IsInteractable();
  }
  template <class Fallback>
  Selectable* Find(const std::vector<engine::Ref<Selectable>>& list, const engine::Ref<Selectable>& explicitNeighbour,
                   Fallback fallback) {
    if (this->navigation.mode == engine::ui::NavigationMode::None) return nullptr;
    if (Selectable* s = getFirstSelectable(list, explicitNeighbour.Get())) return s;
    return fallback();
  }
};

class UINavigationButton : public UINavigationWidget<engine::ui::Button, true> {
 public:
  bool ignorePointerClick = false;
  void OnPointerClick(engine::ui::PointerEventData*) override {
    if (!ignorePointerClick) Click();
  }
};

class UINavigationToggle : public UINavigationWidget<engine::ui::Toggle, false> {};

class UINavigationSlider : public UINavigationWidget<engine::ui::Slider, false> {};

// Steps under a gamepad, moves freely under mouse and touch; a pointer drag moves freely too.
class UINavigationScrollbar : public UINavigationWidget<engine::ui::Scrollbar, false>,
                              public engine::ui::IBeginDragHandler,
                              public engine::ui::IEndDragHandler {
 public:
  int _initialControllerSteps = -1;
  bool _stepsTemporarilyZero = false;

  static bool IsControllerActive();
  void ApplyStepsForCurrentInput();
  void OnSubmit() override;
  void OnBeginDrag(engine::ui::PointerEventData* eventData) override;
  void OnEndDrag(engine::ui::PointerEventData* eventData) override;

 protected:
  void OnEnable() override;
};

// An input field under the gamepad: while it is focused, Space types a space instead of
// submitting; a gamepad submit makes it read-only for the on-screen keyboard.
class UINavigationInputField : public UINavigationWidget<engine::ui::InputField, false> {
 public:
  platform::InputPlayer* input = nullptr;
  // The keyboard bindings taken away while the field is focused, to be given back.
  std::vector<platform::ActionElementMap> mapsToRemove;
  // The map category they were removed from (the menus').
  int map = -1;

  void ShowKeyboardIfPossible();
  void HideAndRevertSettings();

  void OnSelect() override;
  void OnDeselect() override;
  void OnSubmit() override;

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine ShowKeyboardNextFrame();
  engine::EventToken disconnected_ = 0;
};

}  // namespace game
