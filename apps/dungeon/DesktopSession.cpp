#include "apps/dungeon/DesktopSession.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/draw/FrameDrawer.h"
#include "engine/draw/UiPlacement.h"
#include "engine/render/Display.h"
#include "engine/render/DrawnFrame.h"
#include "engine/ui/EventSystem.h"
#include "platform/input/InputMapping.h"
#include "platform/services/DeviceFacts.h"
#include "player/DesktopBindings.h"
#include "session/GameData.h"

namespace dungeon_app {

namespace {

constexpr int kBackspace = 8;

// The input field of the object under a click, or of one of its parents (a field's text or caret).
engine::ui::InputField* FieldAt(engine::SceneObject* object) {
  for (engine::Transform* t = object ? &object->transform() : nullptr; t; t = t->parent())
    if (auto* field = t->sceneObject().GetComponent<engine::ui::InputField>()) return field;
  return nullptr;
}

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

DesktopEdition::DesktopEdition(platform::InputSystem& input) { game::InstallDesktopBindings(input); }

void DesktopEdition::BeforeFrame() {
  if (game::GameData* data = game::GameData::InstanceIfSet(); data && data->GetInstanceID() != flaggedDataId_) {
    data->pcTest = true;
    flaggedDataId_ = data->GetInstanceID();
  }
}

bool DisplayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER"); }

std::unique_ptr<DesktopSession> DesktopSession::Open(engine::Runtime& runtime, std::string* error) {
  std::unique_ptr<DesktopSession> session(new DesktopSession(runtime));
  session->window_ = engine::window::DesktopWindow::Open("Dungeon", runtime.Service<engine::Screen>(), error);
  if (!session->window_) return nullptr;
  engine::window::DescribeDisplay(runtime.Service<engine::Screen>(), runtime.Service<engine::Display>());
  session->window_->Follow(runtime.Service<engine::Screen>());
  // A desktop: the cursor rule and the display settings take their desktop paths.
  platform::DeviceFacts::StandIn().profile = platform::PlatformProfile::Desktop;
  session->edition_.emplace(platform::InputSystem::Get());
  engine::draw::FrameDrawer::Current().Enable();
  // A click hits what the frame shows on top.
  engine::Runtime* rt = &runtime;
  engine::ui::PointerInput::Current().SetDrawnRoots([rt] { return engine::draw::ObjectsInDrawOrder(*rt); });
  engine::Log::Info("Desktop: a window of " + std::to_string(session->window_->width()) + " x " +
                    std::to_string(session->window_->height()));
  return session;
}

bool DesktopSession::BeforeFrame() {
  platform::InputSystem& input = platform::InputSystem::Get();
  engine::ui::PointerInput& pointer = engine::ui::PointerInput::Current();
  using Kind = engine::window::DeviceEvent::Kind;
  // The game in a window is the desktop edition.
  edition_->BeforeFrame();
  // The wheel's steps count for the frame they came in only.
  float wheelUp = 0, wheelAcross = 0;
  bool open = true;
  for (const engine::window::DeviceEvent& e : window_->Poll()) {
    switch (e.kind) {
      case Kind::Quit:
        open = false;
        break;
      case Kind::Key:
        input.keyboard().SetButton(e.code, e.down);
        if (e.code == kBackspace && e.down) Erase();
        break;
      case Kind::Text:
        Type(e.name);
        break;
      case Kind::MouseMove:
        // A locked mouse (mouse look) moves no pointer: its motion moves the input package's
        // mouse, whose movement turns the camera.
        if (window_->mouseLocked()) {
          lookPosition_ = {lookPosition_.x + e.dx, lookPosition_.y + e.dy};
          input.mouse().SetPosition(lookPosition_);
        } else {
          lookPosition_ = {e.x, e.y};
          input.mouse().SetPosition({e.x, e.y});
          pointer.Move(-1, {e.x, e.y});
        }
        break;
      case Kind::MouseButton: {
        // A locked mouse's button comes at the hidden pointer's place, which the player cannot
        // see: taking it as the mouse's position would jerk the camera there and back, and a
        // click there would press whatever button of the HUD lies under it. Locked, the mouse
        // stays where its motion took it and the click reaches the interface at the screen's
        // middle, where a locked cursor stands.
        engine::Vec2 at{e.x, e.y};
        if (window_->mouseLocked()) {
          const engine::Screen& screen = runtime_.Service<engine::Screen>();
          at = {static_cast<float>(screen.width) / 2, static_cast<float>(screen.height) / 2};
        } else {
          lookPosition_ = at;
          input.mouse().SetPosition(at);
        }
        input.mouse().SetButton(e.code, e.down);
        if (e.down) {
          pointer.Down(-1, at, static_cast<engine::ui::PointerButton>(e.code));
          engine::ui::InputField* field = FieldAt(pointer.Raycast(at));
          clickedField_ = field ? engine::Ref<engine::SceneObject>(&field->sceneObject()) : engine::Ref<engine::SceneObject>();
        }
        else pointer.Up(-1, at);
        break;
      }
      case Kind::MouseWheel:
        wheelUp += e.y;
        wheelAcross += e.x;
        break;
      case Kind::PadAdded:
        pads_[e.pad] = input.ConnectJoystick(e.name).id();
        break;
      case Kind::PadRemoved:
        if (auto it = pads_.find(e.pad); it != pads_.end()) {
          input.DisconnectJoystick(it->second);
          pads_.erase(it);
        }
        break;
      case Kind::PadButton:
      case Kind::PadAxis:
        if (auto it = pads_.find(e.pad); it != pads_.end())
          if (platform::Controller* pad = input.FindJoystick(it->second)) {
            if (e.kind == Kind::PadButton) pad->SetButton(e.code, e.down);
            else pad->SetAxis(e.code, e.x);
          }
        break;
    }
  }
  input.mouse().SetAxis(platform::kMouseWheel, wheelUp);
  input.mouse().SetAxis(platform::kMouseWheelAcross, wheelAcross);
  return open;
}

engine::ui::InputField* DesktopSession::TypingField() const {
  engine::ui::InputField* field = nullptr;
  if (engine::SceneObject* clicked = clickedField_.Get()) field = clicked->GetComponent<engine::ui::InputField>();
  if (!field)
    if (engine::ui::EventSystem* events = engine::ui::EventSystem::current())
      if (engine::SceneObject* focused = events->currentSelectedGameObject())
        field = focused->GetComponent<engine::ui::InputField>();
  if (!field || !field->isActiveAndEnabled() || !field->IsInteractable() || field->readOnly) return nullptr;
  return field;
}

void DesktopSession::Type(const std::string& utf8) {
  engine::ui::InputField* field = TypingField();
  if (!field) return;
  // Control characters never enter a field.
  std::string typed;
  for (const char c : utf8)
    if (static_cast<unsigned char>(c) >= 0x20 && c != 0x7f) typed += c;
  if (!typed.empty()) field->SetText(field->text + typed);
}

void DesktopSession::Erase() {
  engine::ui::InputField* field = TypingField();
  if (!field || field->text.empty()) return;
  // The last code point: back over UTF-8 continuation bytes.
  std::size_t end = field->text.size() - 1;
  while (end > 0 && (static_cast<unsigned char>(field->text[end]) & 0xC0) == 0x80) --end;
  field->SetText(field->text.substr(0, end));
}

void DesktopSession::AfterFrame() {
  engine::Screen& screen = runtime_.Service<engine::Screen>();
  window_->Follow(screen);
  const engine::DrawnFrame& frame = runtime_.Service<engine::DrawnFrame>();
  window_->Present(frame);
  window_->ShowCursor(platform::DeviceFacts::Get().CursorVisible());
  window_->LockMouse(platform::DeviceFacts::Get().CursorLockState() == platform::CursorLockMode::Locked);
}

}  // namespace dungeon_app
