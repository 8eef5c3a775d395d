// The tour's steps that show two settings of the controls page acting on the next floor: the
// camera sensitivity moved with the gamepad's stick changes how far the same turn input swings
// the hero's camera rig, and the attack button dragged in the layout editor stands at its new
// place on the next floor's HUD. Both are read from the running game: the rig's heading and the
// HUD's laid-out button.
#include <cmath>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "characters/CharacterManager.h"
#include "characters/PlayerCharacter.h"
#include "engine/Engine.h"
#include "engine/render/Display.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "foundation/CustomUtils.h"
#include "player/InputManager.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "selfchecks/AutoTestVirtualActions.h"
#include "selfchecks/GameTourSteps.h"
#include "session/GameManager.h"
#include "ui/framework/ControlSchemeButtonLayout.h"
#include "ui/framework/ControlSettingsService.h"
#include "ui/framework/CustomizeLayoutWindow.h"
#include "ui/framework/SettingPosition.h"
#include "ui/frontend/CameraSensitivitySlider.h"

namespace game::tour {

namespace {

// The turn stick is held this many frames for one measured turn.
constexpr int kTurnFrames = 10;
// The sensitivity the tour sets, a push of the stick at a time (the stored default is 4).
constexpr int kSensitivity = 12;
// The button moved in the layout editor, and how far (canvas units: left and up).
const std::string kMovedItem = ControlSchemeButtonLayout::AttackInteractId;
constexpr engine::Vec2 kMove{-420, 160};

const std::string kControls = "PauseMenu/ControlsSettings";
const std::string kSlider = kControls + "/CameraSensitivity";
const std::string kEditor = "PauseMenu/CustomizeLayout";

std::string Number(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", value);
  return text;
}

PlayerCharacter* Hero() { return CharacterManager::IsInstanceSet() ? CharacterManager::GetPlayerCharacter() : nullptr; }

// The hero's camera rig's heading in degrees.
std::optional<float> RigYaw() {
  PlayerCharacter* hero = Hero();
  engine::SceneObject* rig = hero ? hero->cameraBack.Get() : nullptr;
  if (!rig) return std::nullopt;
  return rig->transform().eulerAngles().y;
}

// `to` − `from` in degrees, from −180 to 180.
float Turned(float from, float to) {
  float turned = std::fmod(to - from, 360.0f);
  if (turned > 180.0f) turned -= 360.0f;
  if (turned < -180.0f) turned += 360.0f;
  return turned;
}

// The turn stick held fully to the right for `kTurnFrames` frames: the degrees the rig swung (the
// frame in which the release is read counted). The stick to the left as long turns it back, so
// the play after the step meets the heading it would have met.
std::optional<float> TurnOfTheStick(TourDriver& d) {
  const auto hold = [&d](float axis) {
    AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_TURN_HORIZONTAL, axis);
    for (int i = 0; i < kTurnFrames; ++i) d.Frame();
    AutoTestVirtualActions::SetAxis(PlayerControls::ACTION_TURN_HORIZONTAL, 0.0f);
    d.Frame();
  };
  const std::optional<float> before = RigYaw();
  if (!before) return std::nullopt;
  hold(1.0f);
  const std::optional<float> after = RigYaw();
  if (!after) return std::nullopt;
  hold(-1.0f);
  return Turned(*before, *after);
}

std::string SensitivityText(int setting) {
  return "sensitivity " + std::to_string(setting) + " (" + Number(CameraSensitivitySlider::CalculateMultiplier(setting)) +
         " times the turn)";
}

// Under scheme eight, on a floor at play: the turn stick's swing at the stored sensitivity.
TourOutcome MeasureTheTurn(TourDriver& d, const std::string& where, float& turned, int& setting) {
  PlayerCharacter* hero = Hero();
  if (!hero || !hero->Controller() || !hero->Controller()->IsSchemeEightActive())
    return where + " holds no hero under free movement, whose camera the turn stick swings";
  if (!d.Until([] { return !GameManager::IsGamePaused(); })) return d.RanOut("play on " + where);
  setting = ControlSettingsService::Instance().GetSensitivity();
  const std::optional<float> turn = TurnOfTheStick(d);
  if (!turn) return where + " holds no camera rig";
  turned = *turn;
  CustomUtils::LogImportantProgramPhase("Tour: " + where + " the turn stick held " + std::to_string(kTurnFrames) +
                                        " frames turned the camera " + Number(turned) + " degrees at " +
                                        SensitivityText(setting));
  if (std::fabs(turned) < 1.0f) return "the turn stick held on " + where + " did not turn the camera";
  return std::nullopt;
}

// The HUD's button of the catalogue item `id` as laid out: the shown one of its controls (the
// attack position holds the melee, ranged and empty-hand buttons, one shown at a time).
engine::ui::RectTransform* HudButton(const std::string& id) {
  if (!InputManager::IsInstanceSet()) return nullptr;
  PlayerCharacter* hero = Hero();
  const ControlScheme scheme = hero && hero->Controller() && hero->Controller()->controls
                                   ? hero->Controller()->controls->controlScheme
                                   : ControlScheme::BUTTONS_STRAFING_BOTTOM;
  for (const auto& layout : InputManager::Instance().buttonLayouts) {
    if (!layout || layout->controlScheme != scheme) continue;
    for (const ControlSchemeButtonLayout::ButtonPosition& position : layout->positions) {
      if (position.Id() != id) continue;
      for (const auto& control : position.controls)
        if (control && control->sceneObject().activeInHierarchy()) return control.Get();
    }
  }
  return nullptr;
}

std::string RectText(const engine::Rect& r) {
  return "(" + Number(r.x) + ", " + Number(r.y) + ", " + Number(r.width) + " x " + Number(r.height) + ")";
}

engine::Vec2 Middle(const engine::Rect& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

// The HUD button's rectangle on the canvas, logged and kept under `note`.
TourOutcome ReadTheHudButton(TourDriver& d, const std::string& where, const std::string& note, engine::Rect& rect) {
  if (!d.Until([] { return HudButton(kMovedItem) != nullptr; })) return d.RanOut("the HUD's attack button on " + where);
  rect = engine::ui::RectTransformUtility::CanvasRect(*HudButton(kMovedItem));
  d.Remember(note + " x", rect.x);
  d.Remember(note + " y", rect.y);
  CustomUtils::LogImportantProgramPhase("Tour: " + where + " the HUD's attack button stands at " + RectText(rect));
  return std::nullopt;
}

// Cancel until the pause menu's own page shows, then Resume.
TourOutcome ResumeFromTheSettings(TourDriver& d) {
  for (int i = 0; i < 3 && !d.Shown("PauseMenu/Menu/ResumeButton"); ++i) d.PressAction(PlayerControls::ACTION_UI_CANCEL);
  if (!d.Shown("PauseMenu/Menu/ResumeButton")) return std::string("cancel did not lead back to the pause menu's page");
  return PauseMenuClosed(d);
}

// The virtual pointer pressed at `from`, moved over three frames to `to` and let go there.
void PointerDrag(TourDriver& d, engine::Vec2 from, engine::Vec2 to) {
  AutoTestVirtualActions::SetPointerPosition(from);
  AutoTestVirtualActions::SetPointerButton(0, true);
  d.Frame();
  for (float part : {0.25f, 0.6f, 1.0f}) {
    AutoTestVirtualActions::SetPointerPosition(from + (to - from) * part);
    d.Frame();
  }
  AutoTestVirtualActions::SetPointerButton(0, false);
  d.Frame();
}

std::optional<SettingPosition> StoredPlace(int scheme) {
  const auto stored = ControlSettingsService::Instance().GetCustomPositions(scheme);
  if (stored)
    for (const SettingPosition& p : *stored)
      if (p.id == kMovedItem) return p;
  return std::nullopt;
}

}  // namespace

TourOutcome CameraTurnOnTheFloor(TourDriver& d) {
  float turned = 0;
  int setting = 0;
  if (TourOutcome failed = MeasureTheTurn(d, "on the first floor", turned, setting)) return failed;
  d.Remember("turn", turned);
  d.Remember("sensitivity", setting);
  engine::Rect rect;
  return ReadTheHudButton(d, "on the first floor", "button", rect);
}

TourOutcome CameraSensitivityFromThePauseMenu(TourDriver& d) {
  if (TourOutcome failed = PauseMenu(d)) return failed;
  if (!d.Press("PauseMenu/Menu/ControlsButton")) return std::string("the pause menu shows no controls button");
  if (!d.Until([&d] { return d.Shown(kSlider); })) return d.RanOut("the controls page's camera sensitivity");
  const int before = ControlSettingsService::Instance().GetSensitivity();
  const engine::ui::Slider* slider = nullptr;
  if (TourOutcome failed = TakeTheStick(d, kSlider, "the camera sensitivity slider", slider)) return failed;
  // Each step of the stick moves the setting by one, stored at once.
  int taps = 0;
  for (int was = before; was < kSensitivity && taps < 20; ++taps) {
    TapTheStick(d, 1);
    const int now = ControlSettingsService::Instance().GetSensitivity();
    if (now != was + 1)
      return "a step of the stick moved the camera sensitivity from " + std::to_string(was) + " to " + Number(slider->value()) +
             ", stored " + std::to_string(now);
    was = now;
  }
  // Cancel ends the editing; the focus goes back to the slider's select button.
  if (TourOutcome failed = GiveTheStickBack(d, kSlider, PlayerControls::ACTION_UI_CANCEL)) return failed;
  const int after = ControlSettingsService::Instance().GetSensitivity();
  if (after != kSensitivity)
    return "the stick left the camera sensitivity at " + std::to_string(after) + ", not " + std::to_string(kSensitivity);
  CustomUtils::LogImportantProgramPhase("Tour: " + std::to_string(taps) + " steps of the stick moved the camera sensitivity from " +
                                        std::to_string(before) + " to " + std::to_string(after) +
                                        ", one setting a step, the page reads \"" + d.ShownText(kSlider + "/Value") +
                                        "\"; submit on its select button took the stick and cancel gave the focus back to it");
  return std::nullopt;
}

TourOutcome HudButtonMovedInTheLayoutEditor(TourDriver& d) {
  if (!d.Press(kControls + "/CustomizeLayoutButton")) return std::string("the controls page shows no layout button");
  if (!d.Until([&d] { return d.Shown(kEditor + "/HudSpace/Items"); })) return d.RanOut("the layout editor");
  const CustomizeLayoutWindow* editor = d.Find(kEditor)->GetComponent<CustomizeLayoutWindow>();
  const CustomizeLayoutWindow::Entry* entry = editor ? editor->Find(kMovedItem) : nullptr;
  if (!entry || !entry->view) return "the layout editor shows no " + kMovedItem;
  d.Until([n = 0]() mutable { return ++n > 2; });  // the editor laid out
  // Where the pointer takes the button, and where it lets it go: `kMove` further in the mock HUD,
  // whose units are the HUD canvas's (the screen's pixels to them by the editor's own conversion).
  const engine::Vec2 origin = editor->PointerToHud(nullptr, {0, 0});
  const engine::Vec2 perPixel = (editor->PointerToHud(nullptr, {100, 100}) - origin) * 0.01f;
  if (perPixel.x <= 0 || perPixel.y <= 0) return std::string("the layout editor's HUD has no size on the screen");
  const auto onScreen = [&origin, &perPixel](engine::Vec2 hud) {
    return engine::Vec2{(hud.x - origin.x) / perPixel.x, (hud.y - origin.y) / perPixel.y};
  };
  const engine::Vec2 from = onScreen(entry->center);
  const engine::Vec2 to = onScreen(entry->center + kMove);
  const engine::Screen& screen = engine::Screen::Current();
  for (const engine::Vec2 p : {from, to})
    if (p.x < 0 || p.y < 0 || p.x > static_cast<float>(screen.width) || p.y > static_cast<float>(screen.height))
      return "the layout editor draws the attack button's way off the screen, at (" + Number(p.x) + ", " + Number(p.y) + ")";
  const engine::Vec2 wasCenter = entry->center;
  PointerDrag(d, from, to);
  engine::Vec2 center;
  int side = 0;
  bool valid = false;
  if (!editor->TryGetItem(kMovedItem, center, side, valid) || !valid || (center - wasCenter).Magnitude() < 50)
    return "the pointer's drag left the attack button at (" + Number(center.x) + ", " + Number(center.y) + ") from (" +
           Number(wasCenter.x) + ", " + Number(wasCenter.y) + ")" + (valid ? "" : ", not a valid place");
  // Its close commits the draft and leads back to the controls page.
  const int scheme = editor->Scheme();
  d.Press(kEditor + "/CloseButton");
  if (!d.Until([&d] { return d.Shown(kSlider); })) return d.RanOut("the controls page after the layout editor");
  const std::optional<SettingPosition> stored = StoredPlace(scheme);
  if (!stored) return "closing the layout editor stored no place of the attack button for scheme " + std::to_string(scheme);
  d.Remember("stored side", stored->side);
  d.Remember("stored x", stored->x);
  d.Remember("stored y", stored->y);
  CustomUtils::LogImportantProgramPhase("Tour: the pointer dragged the attack button in the layout editor from (" +
                                        Number(wasCenter.x) + ", " + Number(wasCenter.y) + ") to (" + Number(center.x) +
                                        ", " + Number(center.y) + "), stored " + Number(stored->x) + " from the " +
                                        (stored->side == ControlSchemeButtonLayout::SideLeft ? "left" : "right") +
                                        " and " + Number(stored->y) + " from the bottom");
  return ResumeFromTheSettings(d);
}

TourOutcome CameraTurnOnTheNextFloor(TourDriver& d) {
  const std::optional<double> was = d.Recall("turn");
  const std::optional<double> wasSetting = d.Recall("sensitivity");
  if (!was || !wasSetting) return std::string("no turn was measured before the sensitivity changed");
  float turned = 0;
  int setting = 0;
  if (TourOutcome failed = MeasureTheTurn(d, "on the next floor", turned, setting)) return failed;
  const int before = static_cast<int>(*wasSetting);
  const double ratio = turned / *was;
  const double expected = CameraSensitivitySlider::CalculateMultiplier(setting) / CameraSensitivitySlider::CalculateMultiplier(before);
  CustomUtils::LogImportantProgramPhase("Tour: the same turn stick turned the camera " + Number(ratio) +
                                        " times as far at sensitivity " + std::to_string(setting) + " as at " +
                                        std::to_string(before) + ", the setting's " + Number(expected));
  if (setting == before) return "the sensitivity is still " + std::to_string(setting) + " on the next floor";
  if (std::fabs(ratio - expected) > 0.02 * expected)
    return "the camera turned " + Number(ratio) + " times as far, not the setting's " + Number(expected);
  return std::nullopt;
}

TourOutcome HudButtonOnTheNextFloor(TourDriver& d) {
  const std::optional<double> wasX = d.Recall("button x"), wasY = d.Recall("button y");
  const std::optional<double> side = d.Recall("stored side"), x = d.Recall("stored x"), y = d.Recall("stored y");
  if (!wasX || !wasY || !side || !x || !y) return std::string("no button was moved in the layout editor");
  engine::Rect rect;
  if (TourOutcome failed = ReadTheHudButton(d, "on the next floor", "button", rect)) return failed;
  // The stored place counts from its side's edge and the bottom of the HUD canvas.
  engine::ui::RectTransform* canvas = ControlSchemeButtonLayout::FindCanvasRect(HudButton(kMovedItem));
  if (!canvas) return std::string("the HUD's attack button lies on no canvas");
  const engine::Rect area = engine::ui::RectTransformUtility::CanvasRect(*canvas);
  const engine::Vec2 middle = Middle(rect);
  const engine::Vec2 fromEdges{*side == ControlSchemeButtonLayout::SideLeft ? middle.x - area.x : area.x + area.width - middle.x,
                               middle.y - area.y};
  const engine::Vec2 moved{rect.x - static_cast<float>(*wasX), rect.y - static_cast<float>(*wasY)};
  CustomUtils::LogImportantProgramPhase("Tour: on the next floor the HUD's attack button moved by (" + Number(moved.x) +
                                        ", " + Number(moved.y) + "), its middle " + Number(fromEdges.x) + " from the " +
                                        (*side == ControlSchemeButtonLayout::SideLeft ? "left" : "right") + " and " +
                                        Number(fromEdges.y) + " from the bottom as stored");
  if (moved.Magnitude() < 50) return "the HUD's attack button stands where it stood before the layout editor";
  if (std::fabs(fromEdges.x - static_cast<float>(*x)) > 1 || std::fabs(fromEdges.y - static_cast<float>(*y)) > 1)
    return "the HUD's attack button stands " + Number(fromEdges.x) + ", " + Number(fromEdges.y) + " from the edges, not at the stored " +
           Number(*x) + ", " + Number(*y);
  return std::nullopt;
}

}  // namespace game::tour
