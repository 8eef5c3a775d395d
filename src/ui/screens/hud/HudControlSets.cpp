#include "ui/screens/hud/HudControlSets.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/render/Display.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "foundation/CustomPlatformUtils.h"
#include "platform/services/DeviceFacts.h"
#include "player/ButtonController.h"
#include "player/InputManager.h"
#include "player/Joystick.h"
#include "player/MovementButton.h"
#include "player/PlayerController.h"
#include "player/PlayerControls.h"
#include "player/SchemeEightButtonSwipe.h"
#include "schemeeight/RotatePlayerCameraScript.h"
#include "ui/framework/ControlLayoutCatalog.h"
#include "ui/framework/ControlSchemeButtonLayout.h"
#include "ui/framework/ControlSchemeRuntime.h"
#include "ui/framework/LayoutHelpers.h"
#include "ui/framework/ScreenRects.h"
#include "ui/screens/GuiManager.h"
#include "ui/screens/hud/UIButtonAction.h"
#include "world/CameraBehaviours.h"

namespace game {

namespace {

using engine::Vec2;
using engine::ui::RectTransform;
using layout::Child;

// Where nothing in the catalogue says otherwise (a scheme or an item it lacks).
constexpr Vec2 kPadSize{260, 260};
constexpr Vec2 kStickSize{280, 280};
constexpr Vec2 kButtonSize{110, 110};
constexpr float kStickHandleShare = 0.4f;
// The share of the HUD's height the camera drag band takes at its top.
constexpr float kCameraDragShare = 0.4f;

RectTransform& Rect(engine::SceneObject& object, Vec2 size) {
  RectTransform* rect = object.GetComponent<RectTransform>();
  if (!rect) rect = &object.AddComponent<RectTransform>();
  rect->SetSize(size);
  return *rect;
}

RectTransform& Stretched(engine::SceneObject& object) {
  RectTransform& rect = Rect(object, {0, 0});
  rect.anchorMin = {0, 0};
  rect.anchorMax = {1, 1};
  rect.offsetMin = rect.offsetMax = {0, 0};
  return rect;
}

// A touch surface: an image that takes the raycast, drawn clear where the control has no art.
engine::ui::Image& TouchImage(engine::SceneObject& object, const char* sprite, bool clear) {
  engine::ui::Image& image = object.AddComponent<engine::ui::Image>();
  image.sprite = std::make_shared<engine::Sprite>(sprite, nullptr, engine::Rect{});
  if (clear) image.color = {1, 1, 1, 0};
  return image;
}

// ---- The shared swipe zones and sticks ----

struct StickLook {
  const char* name;
  bool turning;  // sideways pushes are turn swipes
  AxisOptions axis;
};

// An on-screen stick: the idle icon until touched, then the background and handle under the
// finger. A zone stick covers its area; a movement stick its frame.
GridJoystick& AddStick(engine::SceneObject& parent, const StickLook& look, Vec2 size) {
  engine::SceneObject& object = Child(parent, look.name);
  Rect(object, size);
  TouchImage(object, "JoystickTouchArea", true);
  GridJoystick& stick = object.AddComponent<GridJoystick>();
  stick.axisOptions = look.axis;
  stick.turningOnHorizontal = look.turning;
  stick.turningContinuously = look.turning;
  const float side = size.x < size.y ? size.x : size.y;
  engine::SceneObject& background = Child(object, "Background", false);
  stick.background = &Rect(background, {side, side});
  TouchImage(background, "JoystickBackground", false).raycastTarget = false;
  engine::SceneObject& handle = Child(background, "Handle");
  stick.handle = &Rect(handle, {side * kStickHandleShare, side * kStickHandleShare});
  TouchImage(handle, "JoystickHandle", false).raycastTarget = false;
  engine::SceneObject& idle = Child(object, GridJoystick::DisabledJoystickName);
  Rect(idle, {side * kStickHandleShare, side * kStickHandleShare});
  TouchImage(idle, "JoystickIdle", false).raycastTarget = false;
  return stick;
}

// A zone over the right half of the HUD (the swipe areas; the layout mirrors them to the left
// when the player moved the movement controls to the right).
GridJoystick& AddZone(engine::SceneObject& zones, const StickLook& look, Vec2 half) {
  GridJoystick& stick = AddStick(zones, look, {half.x, 2 * half.y});
  // A zone is a clear touch surface: no idle stick marks its middle (over an open sheet it stood
  // as a white box); the stick's background and handle still come under the finger.
  if (engine::SceneObject* idle = layout::FindPath(stick.sceneObject(), GridJoystick::DisabledJoystickName))
    if (auto* image = idle->GetComponent<engine::ui::Image>()) image->color = {1, 1, 1, 0};
  // Anchored over the right half, so that it keeps that half on a HUD of any size.
  RectTransform& rect = *stick.GetComponent<RectTransform>();
  rect.anchorMin = {0.5f, 0.0f};
  rect.anchorMax = {1.0f, 1.0f};
  rect.offsetMin = rect.offsetMax = {0, 0};
  stick.sceneObject().SetActive(false);
  return stick;
}

// The grid schemes' camera drag: a clear band over the top of the left half, where no movement
// control lies; the turn swipes drawn after it keep the right half. The input manager hides it
// under scheme eight, which turns the camera by its own zone.
void AddCameraDragZone(InputManager& input, engine::SceneObject& zones, Vec2 half) {
  engine::SceneObject& zone = Child(zones, "RotateCameraZone");
  RectTransform& rect = Rect(zone, {half.x, half.y * kCameraDragShare});
  rect.anchorMin = {0.0f, 1.0f - kCameraDragShare};
  rect.anchorMax = {0.5f, 1.0f};
  rect.offsetMin = rect.offsetMax = {0, 0};
  TouchImage(zone, "JoystickTouchArea", true);
  zone.AddComponent<RotateCameraScript>();
  input.rotateCameraZone = &zone;
}

void AddSwipeZones(InputManager& input, engine::SceneObject& root, Vec2 half) {
  engine::SceneObject& zones = Child(root, "SwipeZones");
  Stretched(zones);
  AddCameraDragZone(input, zones, half);
  const auto zone = [&zones, half](const char* name, bool turning) -> GridJoystick& {
    return AddZone(zones, {name, turning, AxisOptions::Horizontal}, half);
  };
  input.strafingRightTurningJoystick = &zone("StrafingRightTurningJoystick", true);
  input.turningRightStrafingJoystick = &zone("TurningRightStrafingJoystick", false);
  input.turningRightJoystickFree = &zone("TurningRightJoystickFree", false);
  GridJoystick& camera = zone("TurningCameraRightJoystickFree", false);
  input.turningCameraRightJoystickFree = &camera;
  // Scheme eight turns the camera by a drag on its zone, also one adopted from an action button.
  camera.sceneObject().AddComponent<RotatePlayerCameraScript>();
  engine::SceneObject& hint = Child(zones, "SwipeHint");
  input.swipeHintHolder = &Rect(hint, {220, 120});
  hint.GetComponent<RectTransform>()->SetAnchoredPosition({200, 0});
}

void AddGamepadSticks(InputManager& input, engine::SceneObject& root) {
  engine::SceneObject& sticks = Child(root, "GamepadSticks");
  input.moveRealJoystick = &sticks.AddComponent<MoveRealJoystick>();
  input.turnRealJoystick = &sticks.AddComponent<TurnRealJoystick>();
}

// ---- The movement controls of one scheme ----

struct PadButton {
  CustomButtonId id;
  const char* name;
  int column, row;  // in a three by three grid, row 0 at the bottom
};

using PressForward = void (PlayerController::*)();
struct PadPress {
  CustomButtonId id;
  PressForward down;
};
constexpr PadPress kPadPresses[] = {
    {CustomButtonId::FORWARD, &PlayerController::SetMoveForwardUIButtonDown},
    {CustomButtonId::BACKWARD, &PlayerController::SetMoveBackwardUIButtonDown},
    {CustomButtonId::TURN_LEFT, &PlayerController::SetTurnLeftUIButtonDown},
    {CustomButtonId::TURN_RIGHT, &PlayerController::SetTurnRightUIButtonDown},
    {CustomButtonId::STRAFE_LEFT, &PlayerController::SetStrafeLeftUIButtonDown},
    {CustomButtonId::STRAFE_RIGHT, &PlayerController::SetStrafeRightUIButtonDown},
};

// The pads of the grid schemes: where the strafes sit names the scheme; the strafing-right scheme
// strafes by the swipe zone instead.
std::vector<PadButton> PadOf(ControlScheme scheme) {
  const PadButton forward{CustomButtonId::FORWARD, "ForwardButton", 1, 2};
  const PadButton backward{CustomButtonId::BACKWARD, "BackwardButton", 1, 0};
  switch (scheme) {
    case ControlScheme::BUTTONS_STRAFING_LEFT:
      return {forward,
              backward,
              {CustomButtonId::TURN_LEFT, "TurnLeftButton", 0, 1},
              {CustomButtonId::TURN_RIGHT, "TurnRightButton", 2, 1},
              {CustomButtonId::STRAFE_LEFT, "StrafeLeftButton", 0, 0},
              {CustomButtonId::STRAFE_RIGHT, "StrafeRightButton", 0, 2}};
    case ControlScheme::BUTTONS_STRAFING_BOTTOM:
      return {forward,
              backward,
              {CustomButtonId::TURN_LEFT, "TurnLeftButton", 0, 2},
              {CustomButtonId::TURN_RIGHT, "TurnRightButton", 2, 2},
              {CustomButtonId::STRAFE_LEFT, "StrafeLeftButton", 0, 0},
              {CustomButtonId::STRAFE_RIGHT, "StrafeRightButton", 2, 0}};
    case ControlScheme::BUTTONS_STRAFING_TOP:
      return {forward,
              backward,
              {CustomButtonId::TURN_LEFT, "TurnLeftButton", 0, 0},
              {CustomButtonId::TURN_RIGHT, "TurnRightButton", 2, 0},
              {CustomButtonId::STRAFE_LEFT, "StrafeLeftButton", 0, 2},
              {CustomButtonId::STRAFE_RIGHT, "StrafeRightButton", 2, 2}};
    default:
      return {forward,
              backward,
              {CustomButtonId::TURN_LEFT, "TurnLeftButton", 0, 1},
              {CustomButtonId::TURN_RIGHT, "TurnRightButton", 2, 1}};
  }
}

// A movement button: the press goes through the hero controller's down handler, the release is
// the button's own (lifted, slid off, paused).
engine::SceneObject& AddPadButton(engine::SceneObject& pad, const PadButton& button, Vec2 padSize,
                                  PlayerController* controller) {
  const Vec2 cell{padSize.x / 3.0f, padSize.y / 3.0f};
  engine::SceneObject& object = Child(pad, button.name);
  Rect(object, cell).SetAnchoredPosition({(button.column - 1) * cell.x, (button.row - 1) * cell.y});
  TouchImage(object, button.name, false);
  MovementButton& movement = object.AddComponent<MovementButton>();
  movement.buttonId = button.id;
  PressForward down = nullptr;
  for (const PadPress& press : kPadPresses)
    if (press.id == button.id) down = press.down;
  auto& trigger = object.AddComponent<engine::ui::EventTrigger>();
  trigger.triggers.push_back({engine::ui::EventTriggerType::PointerDown,
                              {[hero = engine::Ref<PlayerController>(controller), down](engine::ui::PointerEventData*) {
                                if (PlayerController* c = hero.Get()) (c->*down)();
                              }}});
  return object;
}

Vec2 ExtentOf(const CatalogScheme* entry, const char* id, Vec2 fallback) {
  const CatalogItem* item = entry ? entry->Find(id) : nullptr;
  return item && item->extent.x > 0 && item->extent.y > 0 ? item->extent : fallback;
}

// The movement control of `scheme` under its set, returned as the rectangle the layout moves.
RectTransform& AddMovement(InputManager& input, engine::SceneObject& set, ControlScheme scheme,
                           const CatalogScheme* entry, ButtonController& buttons) {
  const int number = static_cast<int>(scheme);
  if (number <= static_cast<int>(ControlScheme::BUTTONS_STRAFING_RIGHT)) {
    const Vec2 size = ExtentOf(entry, ControlSchemeButtonLayout::MovementId, kPadSize);
    engine::SceneObject& pad = Child(set, "MovementButtons");
    RectTransform& rect = Rect(pad, size);
    for (const PadButton& button : PadOf(scheme)) {
      engine::SceneObject& object = AddPadButton(pad, button, size, buttons.controller.Get());
      // The start level's movement pointer points at the forward button of the scheme played.
      if (button.id == CustomButtonId::FORWARD && scheme == ControlSchemeRuntime::GetActive())
        buttons.forwardButton = &object;
    }
    return rect;
  }
  const Vec2 size = ExtentOf(entry, ControlSchemeButtonLayout::MovementId, kStickSize);
  struct Main {
    ControlScheme scheme;
    engine::Ref<Joystick> InputManager::*field;
    StickLook look;
  };
  // The turning stick's sideways pushes turn; the others move or strafe with them.
  const Main mains[] = {{ControlScheme::JOYSTICK_STRAFING_LEFT,
                         &InputManager::strafingJoystick,
                         {"StrafingJoystick", false, AxisOptions::Both}},
                        {ControlScheme::JOYSTICK_STRAFING_RIGHT,
                         &InputManager::turningJoystick,
                         {"TurningJoystick", true, AxisOptions::Both}},
                        {ControlScheme::JOYSTICK_STRAFING_LEFT_FREE,
                         &InputManager::strafingLeftJoystickFree,
                         {"StrafingLeftJoystickFree", false, AxisOptions::Both}},
                        {ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE,
                         &InputManager::movementLeftJoystickFree,
                         {"MovementLeftJoystickFree", false, AxisOptions::Both}}};
  for (const Main& main : mains) {
    if (main.scheme != scheme) continue;
    GridJoystick& stick = AddStick(set, main.look, size);
    input.*main.field = &stick;
    return *stick.GetComponent<RectTransform>();
  }
  return Rect(Child(set, "MovementPosition"), size);
}

// ---- One scheme's set ----

struct SchemeSet {
  ControlScheme scheme;
  const char* name;
  engine::Ref<engine::SceneObject> InputManager::*field;
};
constexpr SchemeSet kSets[] = {
    {ControlScheme::BUTTONS_STRAFING_LEFT, "SplitButtonAdvancedControls", &InputManager::splitButtonAdvancedControls},
    {ControlScheme::BUTTONS_STRAFING_BOTTOM, "AdvancedControls", &InputManager::advancedControls},
    {ControlScheme::BUTTONS_STRAFING_TOP, "ReversedAdvancedControls", &InputManager::reversedAdvancedControls},
    {ControlScheme::BUTTONS_STRAFING_RIGHT, "SimplifiedControls", &InputManager::simplifiedControls},
    {ControlScheme::JOYSTICK_STRAFING_LEFT, "SplitJoystickAdvancedControls",
     &InputManager::splitJoystickAdvancedControls},
    {ControlScheme::JOYSTICK_STRAFING_RIGHT, "SimplifiedJoystickControls", &InputManager::simplifiedJoystickControls},
    {ControlScheme::JOYSTICK_STRAFING_LEFT_FREE, "JoystickStrafingLeftFreeControls",
     &InputManager::joystickStrafingLeftFreeControls},
    {ControlScheme::JOYSTICK_MOVEMENT_LEFT_FREE, "JoystickMovementLeftFreeControls",
     &InputManager::joystickMovementLeftFreeControls},
};

// The controls every scheme moves, by the id of their place.
struct SharedControl {
  std::string id;
  std::vector<engine::Ref<RectTransform>> controls;
};

std::vector<SharedControl> SharedControls(const ButtonController& buttons, const PlayerControls* controls) {
  // Under scheme eight a drag from any of them turns the camera (the zone that adopts it is shown
  // only then).
  const auto rects = [](std::initializer_list<engine::SceneObject*> objects) {
    std::vector<engine::Ref<RectTransform>> all;
    for (engine::SceneObject* object : objects) {
      if (!object) continue;
      all.emplace_back(&Rect(*object, kButtonSize));
      if (!object->GetComponent<SchemeEightButtonSwipe>()) object->AddComponent<SchemeEightButtonSwipe>();
    }
    return all;
  };
  std::vector<SharedControl> shared = {
      {ControlSchemeButtonLayout::AttackInteractId,
       rects({buttons.meleeButton.Get(), buttons.rangedButton.Get(), buttons.emptyHandButton.Get()})},
      {"DefendPosition", rects({buttons.defenseButton.Get(), buttons.parryBackground.Get()})},
      {"HealingPosition", rects({buttons.healingButton.Get()})}};
  if (!controls) return shared;
  const engine::Ref<UIButtonAction>* slots[] = {&controls->slot1Button, &controls->slot2Button, &controls->slot3Button,
                                                &controls->slot4Button, &controls->slot5Button};
  for (int n = 1; n <= 5; ++n) {
    const UIButtonAction* action = slots[n - 1]->Get();
    engine::ui::Button* widget = action ? action->button.Get() : nullptr;
    shared.push_back({"Slot" + std::to_string(n) + "Position", rects({widget ? &widget->sceneObject() : nullptr})});
  }
  return shared;
}

// A left (side 0) or right (side 1) group of a set, anchored to its bottom corner and standing on
// it, so that it stays in its corner however wide the screen is.
ControlSchemeButtonLayout& AddGroup(engine::SceneObject& set, ControlScheme scheme, int side) {
  engine::SceneObject& object = Child(set, side == ControlSchemeButtonLayout::SideLeft ? "LeftLayout" : "RightLayout");
  RectTransform& rect = Rect(object, {0, 0});
  const bool left = side == ControlSchemeButtonLayout::SideLeft;
  rect.anchorMin = rect.anchorMax = {left ? 0.0f : 1.0f, 0.0f};
  rect.SetAnchoredPosition({0, 0});
  ControlSchemeButtonLayout& group = object.AddComponent<ControlSchemeButtonLayout>();
  group.controlScheme = scheme;
  return group;
}

// A marker at the catalogue's default place of `id` (or `fallback`), in the group of its side.
void AddEntry(ControlSchemeButtonLayout* groups[2], const CatalogScheme* entry, const std::string& id,
              CatalogPlacement fallback, std::vector<engine::Ref<RectTransform>> controls) {
  const CatalogItem* item = entry ? entry->Find(id) : nullptr;
  const CatalogPlacement placement = item ? item->PlacementFor(false) : fallback;
  const int side = placement.side == ControlSchemeButtonLayout::SideRight ? 1 : 0;
  ControlSchemeButtonLayout& group = *groups[side];
  engine::SceneObject& marker = Child(group.sceneObject(), id);
  RectTransform& rect = Rect(marker, item ? item->extent : kButtonSize);
  rect.anchorMin = rect.anchorMax = {static_cast<float>(side), 0.0f};
  // The group stands on its corner: a right-hand place is measured leftwards.
  rect.SetAnchoredPosition({side == 1 ? -placement.offset.x : placement.offset.x, placement.offset.y});
  ControlSchemeButtonLayout::ButtonPosition position;
  position.marker = &rect;
  position.controls = std::move(controls);
  group.positions.push_back(std::move(position));
  // The desktop place, found by the marker's name and the suffix.
  if (item && item->hasPcPlacement) {
    const CatalogPlacement& pc = item->pcPlacement;
    const int pcSide = pc.side == ControlSchemeButtonLayout::SideRight ? 1 : 0;
    engine::SceneObject& variant =
        Child(groups[pcSide]->sceneObject(), id + ControlSchemeButtonLayout::PcSuffix, !pc.hidden);
    RectTransform& pcRect = Rect(variant, item->extent);
    pcRect.anchorMin = pcRect.anchorMax = {static_cast<float>(pcSide), 0.0f};
    pcRect.SetAnchoredPosition({pcSide == 1 ? -pc.offset.x : pc.offset.x, pc.offset.y});
  }
}

void AddSet(InputManager& input, engine::SceneObject& root, const SchemeSet& set,
            const std::vector<SharedControl>& shared, const ControlLayoutCatalog& catalog, ButtonController& buttons) {
  engine::SceneObject& object = Child(root, set.name, false);
  Stretched(object);
  input.*set.field = &object;
  const CatalogScheme* entry = catalog.FindScheme(set.scheme);
  ControlSchemeButtonLayout* groups[2] = {&AddGroup(object, set.scheme, 0),
                                          &AddGroup(object, set.scheme, 1)};
  RectTransform& movement = AddMovement(input, object, set.scheme, entry, buttons);
  AddEntry(groups, entry, ControlSchemeButtonLayout::MovementId, {false, 0, {150, 150}}, {&movement});
  for (const SharedControl& control : shared)
    AddEntry(groups, entry, control.id, {false, 1, {130, 130}}, control.controls);
  for (ControlSchemeButtonLayout* group : groups) input.buttonLayouts.emplace_back(group);
}

Vec2 ScreenSize() {
  const engine::Screen& drawn = engine::Screen::Current();
  return {static_cast<float>(drawn.width), static_cast<float>(drawn.height)};
}

Vec2 SizeOfRect(engine::SceneObject& object) {
  const RectTransform* rect = object.GetComponent<RectTransform>();
  return rect ? rect->size() : Vec2{};
}

}  // namespace

void HudCanvasFit::Fit(Vec2 screen) {
  if (!catalog || screen.x <= 0 || screen.y <= 0) return;
  fitted_ = screen;
  const Vec2 logical = catalog->hud.LogicalSize(CustomPlatformUtils::IsPCVersion(), screen);
  RectTransform& canvasRect = Rect(sceneObject(), logical);
  canvasRect.anchorMin = canvasRect.anchorMax = {0.5f, 0.5f};
  canvasRect.SetAnchoredPosition({0, 0});
  if (auto* canvas = GetComponent<engine::ui::Canvas>(); canvas && logical.x > 0) canvas->scaleFactor = screen.x / logical.x;
  // The interface owner's scaler follows the screen's shape (its match by aspect on the desktop).
  if (GuiManager::IsInstanceSet()) GuiManager::Instance().RefreshHUDCanvasScale();
  InputManager* manager = input.Get();
  if (manager && manager->hasAppliedButtonLayout) manager->RefreshButtonLayout();
}

void HudCanvasFit::Update() {
  const Vec2 screen = ScreenSize();
  if (screen.x != fitted_.x || screen.y != fitted_.y) Fit(screen);
}

engine::SceneObject& AddHudControlSets(InputManager& input, engine::SceneObject& hudCanvas, ButtonController& buttons,
                                       const ControlLayoutCatalog& catalog) {
  // The canvas spans the HUD size the catalogue's profile gives the drawn screen, so that a stored
  // place measured from an edge lands where the editor showed it, and is scaled to cover the
  // screen (the groups stand at its corners from the centre, so the size is the screen's now).
  HudCanvasFit* fit = hudCanvas.GetComponent<HudCanvasFit>();
  if (!fit) fit = &hudCanvas.AddComponent<HudCanvasFit>();
  fit->input = &input;
  fit->catalog = &catalog;
  fit->Fit(ScreenSize());
  const Vec2 logical = SizeOfRect(hudCanvas);
  input.layoutCatalog = &catalog;
  engine::SceneObject& root = Child(hudCanvas, "HudControls");
  Stretched(root);
  // The zones first: the controls drawn after them take the touches where both lie.
  AddSwipeZones(input, root, logical * 0.5f);
  const std::vector<SharedControl> shared = SharedControls(buttons, input.controls.Get());
  for (const SchemeSet& set : kSets) AddSet(input, root, set, shared, catalog, buttons);
  AddGamepadSticks(input, root);
  return root;
}

}  // namespace game
