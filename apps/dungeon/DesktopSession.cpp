#include "apps/dungeon/DesktopSession.h"

#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/draw/FrameDrawer.h"
#include "engine/render/Display.h"
#include "engine/render/DrawnFrame.h"
#include "engine/ui/EventSystem.h"
#include "platform/input/InputMapping.h"
#include "platform/services/DeviceFacts.h"
#include "player/DesktopBindings.h"

namespace dungeon_app {

namespace {

bool Set(const char* name) {
  const char* v = std::getenv(name);
  return v && *v;
}

}  // namespace

bool DisplayAvailable() { return Set("DISPLAY") || Set("WAYLAND_DISPLAY") || Set("SDL_VIDEODRIVER"); }

std::unique_ptr<DesktopSession> DesktopSession::Open(engine::Runtime& runtime, std::string* error) {
  std::unique_ptr<DesktopSession> session(new DesktopSession(runtime));
  session->window_ = engine::window::DesktopWindow::Open("Dungeon", runtime.Service<engine::Screen>(), error);
  if (!session->window_) return nullptr;
  engine::window::DescribeDisplay(runtime.Service<engine::Screen>(), runtime.Service<engine::Display>());
  session->window_->Follow(runtime.Service<engine::Screen>());
  // A desktop: the cursor rule and the display settings take their desktop paths.
  platform::DeviceFacts::StandIn().profile = platform::PlatformProfile::Desktop;
  game::InstallDesktopBindings(platform::InputSystem::Get());
  engine::draw::FrameDrawer::Current().Enable();
  engine::Log::Info("Desktop: a window of " + std::to_string(session->window_->width()) + " x " +
                    std::to_string(session->window_->height()));
  return session;
}

bool DesktopSession::BeforeFrame() {
  platform::InputSystem& input = platform::InputSystem::Get();
  engine::ui::PointerInput& pointer = engine::ui::PointerInput::Current();
  using Kind = engine::window::DeviceEvent::Kind;
  bool open = true;
  for (const engine::window::DeviceEvent& e : window_->Poll()) {
    switch (e.kind) {
      case Kind::Quit:
        open = false;
        break;
      case Kind::Key:
        input.keyboard().SetButton(e.code, e.down);
        break;
      case Kind::MouseMove:
        input.mouse().SetPosition({e.x, e.y});
        pointer.Move(-1, {e.x, e.y});
        break;
      case Kind::MouseButton:
        input.mouse().SetPosition({e.x, e.y});
        input.mouse().SetButton(e.code, e.down);
        if (e.down) pointer.Down(-1, {e.x, e.y}, static_cast<engine::ui::PointerButton>(e.code));
        else pointer.Up(-1, {e.x, e.y});
        break;
      case Kind::MouseWheel:
        input.mouse().SetAxis(2, e.y);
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
  return open;
}

void DesktopSession::AfterFrame() {
  engine::Screen& screen = runtime_.Service<engine::Screen>();
  window_->Follow(screen);
  const engine::DrawnFrame& frame = runtime_.Service<engine::DrawnFrame>();
  window_->Present(frame);
  window_->ShowCursor(platform::DeviceFacts::Get().CursorVisible());
}

}  // namespace dungeon_app
