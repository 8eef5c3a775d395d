#include "ui/frontend/SettingsWindowLayout.h"

#include <algorithm>
#include <string>
#include <utility>

#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "foundation/TomeLocalizedBehaviour.h"
#include "foundation/RefreshAudioMixer.h"
#include "foundation/VolumeSlider.h"
#include "platform/input/RemappingScreen.h"
#include "types/ControlScheme.h"
#include "ui/framework/ButtonKeybinds.h"
#include "ui/framework/ControlLayoutContent.h"
#include "ui/framework/CustomizeLayoutWindow.h"
#include "ui/framework/CustomizeLayoutWindowLayout.h"
#include "ui/framework/SafeArea.h"
#include "ui/framework/ScreenRects.h"
#include "ui/framework/UIPlatformScaler.h"
#include "ui/framework/UINavigationScrollable.h"
#include "ui/framework/UINavigationSelectable.h"
#include "ui/framework/UINavigationWidgets.h"
#include "ui/frontend/ActionMappingDialog.h"
#include "ui/frontend/CameraAutoRotateToggle.h"
#include "ui/frontend/CameraSensitivitySlider.h"
#include "ui/frontend/SettingsWindowFlow.h"
#include "ui/frontend/UIControlsScript.h"
#include "ui/frontend/UIResolutionScript.h"
#include "ui/frontend/UISettingsScript.h"
#include "ui/frontend/UIWindowModeScript.h"
#include "ui/framework/LayoutHelpers.h"

namespace game {

using layout::Child;

namespace {

constexpr float kDesktopPageScale = 0.8f;

// A switch's name, beside its box at the left of the row.
void Label(engine::SceneObject& parent, const char* phrase, const char* fallback) {
  engine::SceneObject& o = Child(parent, "Text", false);
  engine::ui::Text& text = o.AddComponent<engine::ui::Text>();
  text.text = fallback;
  text.alignment = engine::ui::TextAnchor::MiddleLeft;
  TomeLocalizedText& localized = o.AddComponent<TomeLocalizedText>();
  localized.phraseName = phrase;
  localized.FallbackText = fallback;
  o.SetActive(true);
}

engine::ui::Toggle& Switch(engine::SceneObject& page, const char* name, const char* phrase, const char* fallback) {
  engine::SceneObject& o = Child(page, name);
  Label(o, phrase, fallback);
  return o.AddComponent<UINavigationToggle>();
}

// A slider a gamepad passes over as over a button, so that moving the focus down a page never
// edits it: its select button lies under it and holds the focus while the slider is given up.
// Submit on the button hands the slider the stick; the end of the editing (Submit or Cancel)
// gives the focus back to the button. A pointer over the row takes the slider itself.
void BehindASelectButton(engine::SceneObject& page, engine::ui::Slider& slider) {
  engine::SceneObject& row = slider.sceneObject();
  engine::SceneObject& select = Child(page, row.GetName() + "Select");
  select.transform().SetSiblingIndex(row.transform().GetSiblingIndex());  // drawn under the slider
  UINavigationControllable& pair = row.AddComponent<UINavigationControllable>();
  pair.selectButton = &select.AddComponent<UINavigationButton>();
  pair.controllable = &slider;
}

// Each select button over the whole of its slider's row.
void PlaceSelectButtons(engine::SceneObject& page) {
  for (const auto& row : page.childObjects()) {
    const auto* pair = row->GetComponent<UINavigationControllable>();
    const engine::ui::Button* button = pair ? pair->selectButton.Get() : nullptr;
    const engine::ui::RectTransform* from = row->GetComponent<engine::ui::RectTransform>();
    if (!button || !from) continue;
    engine::ui::RectTransform& to = layout::RectOf(button->sceneObject());
    to.anchorMin = from->anchorMin;
    to.anchorMax = from->anchorMax;
    to.offsetMin = from->offsetMin;
    to.offsetMax = from->offsetMax;
    to.pivot = from->pivot;
  }
}

template <class F>
UINavigationButton& Button(engine::SceneObject& parent, const char* name, F press) {
  UINavigationButton& button = Child(parent, name).AddComponent<UINavigationButton>();
  button.onClick.Add(std::move(press));
  return button;
}

// The page's way back: its button, also pressed by cancel and Escape.
UINavigationButton& BackButton(engine::SceneObject& page, SettingsWindowLink& link) {
  const engine::Ref<SettingsWindowLink> ref(&link);
  UINavigationButton& back = Button(page, "BackButton", [ref] {
    if (SettingsWindowLink* l = ref.Get()) l->Back();
  });
  back.sceneObject().AddComponent<ButtonEscapeKeybind>();
  return back;
}

using layout::Box;
using layout::Centred;
using layout::kReferenceWidth;

constexpr Box kPageBack{40, 960, 300, 90};
constexpr float kRowHeight = 80.0f, kRowGap = 16.0f;

// A page lies over the screen it opens from, on a backdrop of its own.
void Backdrop(engine::SceneObject& page) {
  layout::RectOf(page);
  page.AddComponent<engine::ui::Image>().color = {0.06f, 0.06f, 0.08f, 0.97f};
}

// The names of a page's switches stand beside their boxes, a slider's above its bar.
void PlaceSwitchLabels(engine::SceneObject& page) {
  for (const auto& row : page.childObjects()) {
    engine::SceneObject* label = layout::FindPath(*row, "Text");
    if (!label) continue;
    const engine::Vec2 size = layout::SizeOf(*row);
    if (row->GetComponent<engine::ui::Toggle>()) layout::Place(*label, {70, 0, size.x - 80, size.y});
    if (row->GetComponent<engine::ui::Slider>()) layout::Place(*label, {10, 0, size.x - 20, 30});
  }
}

// A value picker: its value between the two arrows.
void PlacePicker(engine::SceneObject& picker) {
  layout::PlaceAll(picker, {{"ArrowLeft", {0, 0, kRowHeight, kRowHeight}},
                            {"Value", {kRowHeight + 10, 0, 640 - 2 * (kRowHeight + 10), kRowHeight}},
                            {"ArrowRight", {640 - kRowHeight, 0, kRowHeight, kRowHeight}}});
}

// The general page in two columns: the switches at the left, the sliders and the display
// pickers at the right with the way to the controls under them; Back at the lower left.
void PlaceGeneralPage(engine::SceneObject& page) {
  layout::RectOf(page);
  float y = 140;
  for (const char* name : {"ShowFpsToggle", "DebugLoggingToggle", "LimitFpsToggle", "VsyncToggle", "FullscreenToggle",
                           "AutorunToggle", "NotchSupportToggle", "ScreenshakeToggle"}) {
    if (engine::SceneObject* o = layout::FindPath(page, name)) layout::Place(*o, {260, y, 640, kRowHeight});
    y += kRowHeight + kRowGap;
  }
  y = 140;
  for (const char* name : {"TextureSlider", "MusicVolumeSlider", "SoundVolumeSlider", "WindowMode", "Resolution",
                           "ControlsButton"}) {
    if (engine::SceneObject* o = layout::FindPath(page, name)) layout::Place(*o, {1020, y, 640, kRowHeight});
    y += kRowHeight + kRowGap;
  }
  for (const char* name : {"WindowMode", "Resolution"})
    if (engine::SceneObject* o = layout::FindPath(page, name)) PlacePicker(*o);
  layout::PlaceAll(page, {{"BackButton", kPageBack}});
  PlaceSwitchLabels(page);
  PlaceSelectButtons(page);
  Backdrop(page);
}

// The controls page: the schemes side by side at the top, each its picture over its name; the
// camera's sensitivity and its two turning switches under them; the way to the key bindings.
void PlaceControlsPage(engine::SceneObject& page) {
  layout::RectOf(page);
  engine::SceneObject* schemes = layout::FindPath(page, "Schemes");
  if (!schemes) return;
  constexpr float kWidth = 1600, kHeight = 300, kGap = 8;
  layout::Place(*schemes, Centred(kReferenceWidth, 120, kWidth, kHeight));
  const auto& toggles = schemes->childObjects();
  const float each = toggles.empty() ? 0 : (kWidth - kGap * static_cast<float>(toggles.size() - 1)) / static_cast<float>(toggles.size());
  float x = 0;
  for (const auto& toggle : toggles) {
    layout::Place(*toggle, {x, 0, each, kHeight});
    layout::PlaceAll(*toggle, {{"Diagram", {0, 0, each, kHeight - 60}}, {"Label", {0, kHeight - 56, each, 56}}});
    x += each + kGap;
  }
  layout::PlaceAll(page, {
      {"CameraSensitivity", Centred(kReferenceWidth, 490, 1400, kRowHeight)},
      {"AutoRotateInCombatToggle", {260, 600, 680, kRowHeight}},
      {"AutoRotateWhenIdleToggle", {980, 600, 680, kRowHeight}},
      {"ActionMappingButton", Centred(kReferenceWidth, 730, 500, 90)},
      {"CustomizeLayoutButton", Centred(kReferenceWidth, 840, 500, 90)},
      {"BackButton", kPageBack},
  });
  PlaceSelectButtons(page);
  Backdrop(page);
}

// The key bindings: the swap switch over the list of rows (a row per action: its name, its key,
// its gamepad button), the list's scrollbar at its right; Back at the lower left.
void PlaceActionMappingPage(engine::SceneObject& page) {
  constexpr float kListWidth = 1400, kListHeight = 700, kBar = 40, kRow = 64, kGap = 8;
  layout::RectOf(page);
  layout::PlaceAll(page, {
      {"ConfirmSwapToggle", {260, 120, 700, kRowHeight}},
      {"Rows", Centred(kReferenceWidth, 230, kListWidth, kListHeight)},
      {"Rows/Viewport", {0, 0, kListWidth - kBar, kListHeight}},
      {"Rows/Scrollbar", {kListWidth - kBar, 0, kBar, kListHeight}},
      {"BackButton", kPageBack},
  });
  PlaceSwitchLabels(page);
  Backdrop(page);
  engine::SceneObject* content = layout::FindPath(page, "Rows/Viewport/Content");
  if (!content) return;
  const float rows = static_cast<float>(content->childObjects().size());
  layout::Place(*content, {0, 0, kListWidth - kBar, std::max(kListHeight, rows * (kRow + kGap))});
  float y = 0;
  for (const auto& row : content->childObjects()) {
    layout::Place(*row, {0, y, kListWidth - kBar, kRow});
    layout::PlaceAll(*row, {{"Action", {20, 0, 480, kRow}},
                            {"Keyboard", {520, 0, 300, kRow}},
                            {"KeyboardGlyph", {830, 4, kRow - 8, kRow - 8}},
                            {"Gamepad", {920, 0, 300, kRow}},
                            {"GamepadGlyph", {1230, 4, kRow - 8, kRow - 8}}});
    y += kRow + kGap;
  }
}

// A page is a dialog root for the gamepad: it takes the focus to `first` when shown, keeps it
// among its own controls while shown, and gives it back when left.
void DialogRoot(engine::SceneObject& page, engine::ui::Selectable& first) {
  page.AddComponent<UINavigationDialogParent>().initialSelection = &first;
}

engine::SceneObject& GeneralPage(engine::SceneObject& holder) {
  engine::SceneObject& page = Child(holder, "GeneralSettings", false);
  UISettingsScript& settings = page.AddComponent<UISettingsScript>();
  settings.showFPS = &Switch(page, "ShowFpsToggle", "main__menu__settings__show_fps", "Show FPS");
  settings.debugLogging = &Switch(page, "DebugLoggingToggle", "main__menu__settings__debug_logging", "Debug logging");
  settings.limitFPS = &Switch(page, "LimitFpsToggle", "main__menu__settings__limit_fps", "Limit FPS");
  settings.vsync = &Switch(page, "VsyncToggle", "main__menu__settings__vsync", "Vertical sync");
  settings.fullscreen = &Switch(page, "FullscreenToggle", "main__menu__settings__fullscreen", "Fullscreen");
  settings.autorun = &Switch(page, "AutorunToggle", "main__menu__settings__autorun", "Autorun");
  settings.notchSupport = &Switch(page, "NotchSupportToggle", "main__menu__settings__notch", "Notch support");
  settings.screeshake = &Switch(page, "ScreenshakeToggle", "main__menu__settings__screenshake", "Screen shake");
  engine::ui::Slider& textures = Child(page, "TextureSlider").AddComponent<UINavigationSlider>();
  textures.minValue = 0;
  textures.maxValue = 2;
  textures.wholeNumbers = true;
  BehindASelectButton(page, textures);
  settings.textureResolutionSlider = &textures;
  // The two volumes, in eleven steps each; the mixer follows while the page is open and the
  // levels are stored when it hides.
  for (const bool music : {true, false}) {
    engine::SceneObject& o = Child(page, music ? "MusicVolumeSlider" : "SoundVolumeSlider", false);
    Label(o, music ? "main__menu__settings__music_volume" : "main__menu__settings__sound_volume",
          music ? "Music" : "Sound effects");
    engine::ui::Slider& slider = o.AddComponent<UINavigationSlider>();
    slider.minValue = 0;
    slider.maxValue = 10;
    slider.wholeNumbers = true;
    VolumeSlider& volume = o.AddComponent<VolumeSlider>();
    volume.isMusic = music;
    volume.exposedMixerParam = music ? RefreshAudioMixer::PARAM_MUSIC_VOLUME : RefreshAudioMixer::PARAM_SOUND_VOLUME;
    volume.slider = &slider;
    BehindASelectButton(page, slider);
    const engine::Ref<VolumeSlider> ref(&volume);
    slider.onValueChanged.Add([ref](float) {
      if (VolumeSlider* v = ref.Get()) v->SetLevel();
    });
    o.SetActive(true);
  }
  // The desktop's pickers: the page shows them on desktop only.
  UIWindowModeScript& mode = Child(page, "WindowMode").AddComponent<UIWindowModeScript>();
  mode.valueText = &Child(mode.sceneObject(), "Value").AddComponent<engine::ui::Text>();
  const engine::Ref<UIWindowModeScript> modeRef(&mode);
  Button(mode.sceneObject(), "ArrowLeft", [modeRef] {
    if (UIWindowModeScript* m = modeRef.Get()) m->ArrowLeft();
  });
  Button(mode.sceneObject(), "ArrowRight", [modeRef] {
    if (UIWindowModeScript* m = modeRef.Get()) m->ArrowRight();
  });
  settings.windowMode = &mode;
  UIResolutionScript& resolution = Child(page, "Resolution").AddComponent<UIResolutionScript>();
  resolution.valueText = &Child(resolution.sceneObject(), "Value").AddComponent<engine::ui::Text>();
  const engine::Ref<UIResolutionScript> resolutionRef(&resolution);
  resolution.arrowLeftButton = &Button(resolution.sceneObject(), "ArrowLeft", [resolutionRef] {
    if (UIResolutionScript* r = resolutionRef.Get()) r->ArrowLeft();
  });
  resolution.arrowRightButton = &Button(resolution.sceneObject(), "ArrowRight", [resolutionRef] {
    if (UIResolutionScript* r = resolutionRef.Get()) r->ArrowRight();
  });
  settings.resolution = &resolution;
  SettingsWindowLink& link = page.AddComponent<SettingsWindowLink>();
  const engine::Ref<SettingsWindowLink> linkRef(&link);
  Button(page, "ControlsButton", [linkRef] {
    if (SettingsWindowLink* l = linkRef.Get()) l->OpenControls();
  });
  BackButton(page, link);
  DialogRoot(page, *settings.showFPS);
  return page;
}

engine::SceneObject& ControlsPage(engine::SceneObject& holder) {
  engine::SceneObject& page = Child(holder, "ControlsSettings", false);
  UIControlsScript& controls = page.AddComponent<UIControlsScript>();
  controls.controlsWindow = &page;
  engine::ui::ToggleGroup& group = Child(page, "Schemes").AddComponent<engine::ui::ToggleGroup>();
  struct SchemeToggle {
    engine::Ref<engine::ui::Toggle>* field;
    ControlScheme scheme;
    const char* label;
  };
  const SchemeToggle schemes[] = {
      {&controls.splitButtonControls, ControlScheme::BUTTONS_STRAFING_LEFT, "Split buttons"},
      {&controls.strafingBottomControls, ControlScheme::BUTTONS_STRAFING_BOTTOM, "Strafing at the bottom"},
      {&controls.strafingTopControls, ControlScheme::BUTTONS_STRAFING_TOP, "Strafing at the top"},
      {&controls.simpleControls, ControlScheme::BUTTONS_STRAFING_RIGHT, "Simple buttons"},
      {&controls.splitJoystickControls, ControlScheme::JOYSTICK_STRAFING_LEFT, "Split joystick"},
      {&controls.simpleJoystickControls, ControlScheme::JOYSTICK_STRAFING_RIGHT, "Simple joystick"},
      {&controls.joystickMovementLeftFreeControls, ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, "Free movement"},
  };
  for (const SchemeToggle& s : schemes) {
    engine::SceneObject& o = Child(group.sceneObject(), "Scheme" + std::to_string(static_cast<int>(s.scheme)) + "Toggle");
    engine::SceneObject& label = Child(o, "Label", false);  // names the scheme to the layout editor
    label.AddComponent<engine::ui::Text>().text = s.label;
    engine::ui::Toggle& toggle = o.AddComponent<UINavigationToggle>();
    group.RegisterToggle(toggle);
    // A press on the scheme's picture picks it too.
    Child(o, "Diagram").AddComponent<ControlSchemeDiagramSelector>().SetSchemeToggle(&toggle);
    *s.field = &toggle;
  }
  engine::SceneObject& sensitivity = Child(page, "CameraSensitivity");
  engine::ui::Slider& sensitivitySlider = sensitivity.AddComponent<UINavigationSlider>();
  // The setting is a whole number: one push of the stick is one setting.
  sensitivitySlider.wholeNumbers = true;
  sensitivity.AddComponent<CameraSensitivitySlider>();
  BehindASelectButton(page, sensitivitySlider);
  // The setting's name and value in the chosen language, following the slider.
  engine::SceneObject& value = Child(sensitivity, "Value", false);
  value.AddComponent<engine::ui::Text>();
  TomeLocalizedTextArgs& valueText = value.AddComponent<TomeLocalizedTextArgs>();
  valueText.phraseName = "main__menu__settings__camera_sensitivity";
  valueText.FallbackText = "Camera sensitivity: {0}";
  TomeSliderToArg& toArg = value.AddComponent<TomeSliderToArg>();
  toArg.Slider = &sensitivitySlider;
  toArg.LocalizedTextArgs = &valueText;
  value.SetActive(true);
  for (auto [name, kind] : {std::pair{"AutoRotateInCombatToggle", CameraAutoRotateToggle::Kind::InCombat},
                            std::pair{"AutoRotateWhenIdleToggle", CameraAutoRotateToggle::Kind::WhenIdle}}) {
    engine::SceneObject& o = Child(page, name, false);
    o.AddComponent<UINavigationToggle>();
    o.AddComponent<CameraAutoRotateToggle>().kind = kind;
    o.SetActive(true);
  }
  SettingsWindowLink& link = page.AddComponent<SettingsWindowLink>();
  const engine::Ref<SettingsWindowLink> linkRef(&link);
  Button(page, "ActionMappingButton", [linkRef] {
    if (SettingsWindowLink* l = linkRef.Get()) l->OpenActionMapping();
  });
  // The layout editor of the chosen scheme.
  Button(page, "CustomizeLayoutButton", [linkRef] {
    if (SettingsWindowLink* l = linkRef.Get()) l->OpenCustomizeLayout();
  });
  BackButton(page, link);
  DialogRoot(page, *schemes[0].field->Get());
  return page;
}

engine::SceneObject& ActionMappingPage(engine::SceneObject& holder) {
  engine::SceneObject& page = Child(holder, "ActionMappingSettings", false);
  engine::SceneObject& mapper = Child(page, "ControlMapper");
  platform::RemappingScreen& screen = mapper.AddComponent<platform::RemappingScreen>();
  platform::MappingStore& store = mapper.AddComponent<platform::MappingStore>();
  ActionMappingDialog& dialog = page.AddComponent<ActionMappingDialog>();
  dialog.controlMapper = &screen;
  dialog.userDataStore = &store;
  dialog.confirmSwapToggle = &Switch(page, "ConfirmSwapToggle", "main__menu__settings__swap_confirm", "Swap confirm and cancel");
  // A row per remappable action: its name, then its keyboard and its gamepad bindings, in a
  // scroll view from the top that the wheel, the gamepad and a drag all scroll.
  engine::SceneObject& list = Child(page, "Rows", false);
  list.AddComponent<engine::ui::RectTransform>();
  engine::ui::ScrollRect& view = list.AddComponent<engine::ui::ScrollRect>();
  view.horizontal = false;
  view.normalizedPosition = {0.0f, 1.0f};
  engine::SceneObject& viewport = Child(list, "Viewport");
  view.viewport = &viewport.AddComponent<engine::ui::RectTransform>();
  engine::SceneObject& content = Child(viewport, "Content");
  view.content = &content.AddComponent<engine::ui::RectTransform>();
  UINavigationScrollbar& bar = Child(list, "Scrollbar").AddComponent<UINavigationScrollbar>();
  bar.direction = engine::ui::SliderDirection::BottomToTop;  // its value 1 is the list's top
  view.verticalScrollbar = &bar;
  list.AddComponent<UINavigationScrollable>();
  for (const char* action : ActionMappingDialog::RemappableActions()) {
    engine::SceneObject& o = Child(content, std::string("Row ") + action);
    ActionMappingRow& row = o.AddComponent<ActionMappingRow>();
    row.action = action;
    Child(o, "Action").AddComponent<engine::ui::Text>().text = action;
    row.keyboardMappingText = &Child(o, "Keyboard").AddComponent<engine::ui::Text>();
    row.keyboardGlyph = &Child(o, "KeyboardGlyph").AddComponent<engine::ui::Image>();
    row.joystickMappingText = &Child(o, "Gamepad").AddComponent<engine::ui::Text>();
    row.joystickGlyph = &Child(o, "GamepadGlyph").AddComponent<engine::ui::Image>();
    // A binding pressed waits for the key or gamepad button that takes its place.
    const engine::Ref<ActionMappingDialog> pageRef(&dialog);
    for (const auto& [text, type] : {std::pair{row.keyboardMappingText.Get(), platform::ControllerType::Keyboard},
                                     std::pair{row.joystickMappingText.Get(), platform::ControllerType::Joystick}})
      text->sceneObject().AddComponent<UINavigationButton>().onClick.Add([pageRef, name = std::string(action), kind = type] {
        if (ActionMappingDialog* d = pageRef.Get()) d->Rebind(name, kind);
      });
    dialog.rows.emplace_back(&row);
  }
  list.SetActive(true);
  SettingsWindowLink& link = page.AddComponent<SettingsWindowLink>();
  dialog.windowLink = &link;
  UINavigationButton& back = BackButton(page, link);
  dialog.backEscape = back.sceneObject().GetComponent<ButtonEscapeKeybind>();
  DialogRoot(page, back);
  return page;
}

}  // namespace

SettingsWindowFlow& AddSettingsWindows(engine::SceneObject& parent, engine::SceneObject* gameMenuPage) {
  engine::SceneObject& holder = Child(parent, "SettingsWindows", false);
  // The pages keep clear of a notch (unless the player switches notch support off): the holder
  // stretches over its parent, the safe area narrowing it.
  engine::ui::RectTransform& holderRect = layout::RectOf(holder);
  holderRect.anchorMin = {0, 0};
  holderRect.anchorMax = {1, 1};
  holderRect.offsetMin = holderRect.offsetMax = {0, 0};
  holder.AddComponent<SafeArea>();
  // On the desktop edition the pages stand smaller on the larger screen.
  UIPlatformScaler& scaler = holder.AddComponent<UIPlatformScaler>();
  scaler.pcScaleX = scaler.pcScaleY = kDesktopPageScale;
  SettingsWindowFlow& flow = holder.AddComponent<SettingsWindowFlow>();
  flow.mainMenuWindow = gameMenuPage;
  flow.settingsWindow = &GeneralPage(holder);
  flow.controlsWindow = &ControlsPage(holder);
  flow.actionMappingWindow = &ActionMappingPage(holder);
  PlaceGeneralPage(*flow.settingsWindow);
  PlaceControlsPage(*flow.controlsWindow);
  PlaceActionMappingPage(*flow.actionMappingWindow);
  for (engine::SceneObject* page : {flow.settingsWindow.Get(), flow.controlsWindow.Get(), flow.actionMappingWindow.Get()})
    page->GetComponent<SettingsWindowLink>()->flow = &flow;
  // The layout editor, closed back to the controls page (the flow commits its draft on the way).
  CustomizeLayoutWindow& editor = AddCustomizeLayoutWindow(holder, ControlLayoutContent::ForRuntime());
  flow.customizeLayoutWindow = &editor.sceneObject();
  editor.closeButton->onClick.Add([flowRef = engine::Ref<SettingsWindowFlow>(&flow)] {
    if (SettingsWindowFlow* f = flowRef.Get()) f->Back();
  });
  if (gameMenuPage) {
    // Over the pause menu the holder stays up: the flow shows one page or none.
    holder.SetActive(true);
  } else {
    const engine::Ref<engine::SceneObject> holderRef(&holder);
    flow.onSettingsClosed.Add([holderRef] {
      if (engine::SceneObject* h = holderRef.Get()) h->SetActive(false);
    });
  }
  return flow;
}

}  // namespace game
