/*
 * Opens an SDL window, copies software-drawn RGBA frames onto its surface and turns SDL's event
 * queue into DeviceEvents. Open comes first, since it starts the SDL subsystems that the
 * destructor stops again. Follow carries the size both ways between Screen and window, and the
 * followed size tells which side changed. The Push functions for keys, mouse, text and closing
 * queue raw SDL events that Poll translates like real ones. The table of open gamepads belongs to
 * the process: Poll fills and trims it, the destructor empties it.
 */
#include "engine/window/DesktopWindow.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>
#include <map>

#include "engine/render/DrawnFrame.h"

namespace engine::window {

namespace {

SDL_Window* Sdl(void* w) { return static_cast<SDL_Window*>(w); }

// The gamepads open now, by SDL's instance id.
std::map<SDL_JoystickID, SDL_GameController*>& Pads() {
  static std::map<SDL_JoystickID, SDL_GameController*> pads;
  return pads;
}

}  // namespace

// SDL gives keys without a character codes far above 127, so the ASCII test cannot swallow them.
// What neither the table nor the ranges know gives 0, for instance a layout's own letter at 233,
// and Poll drops it.
int KeyCodeOfSdlKey(int key) {
  if (key > 0 && key < 128) return key;  // ASCII keys, letters lower case: the package's codes
  switch (key) {
    case SDLK_UP: return 273;
    case SDLK_DOWN: return 274;
    case SDLK_RIGHT: return 275;
    case SDLK_LEFT: return 276;
    case SDLK_INSERT: return 277;
    case SDLK_HOME: return 278;
    case SDLK_END: return 279;
    case SDLK_PAGEUP: return 280;
    case SDLK_PAGEDOWN: return 281;
    case SDLK_RSHIFT: return 303;
    case SDLK_LSHIFT: return 304;
    case SDLK_RCTRL: return 305;
    case SDLK_LCTRL: return 306;
    case SDLK_RALT: return 307;
    case SDLK_LALT: return 308;
    case SDLK_KP_ENTER: return 271;
    case SDLK_KP_PERIOD: return 266;
    case SDLK_KP_DIVIDE: return 267;
    case SDLK_KP_MULTIPLY: return 268;
    case SDLK_KP_MINUS: return 269;
    case SDLK_KP_PLUS: return 270;
    default: break;
  }
  if (key >= SDLK_F1 && key <= SDLK_F12) return 282 + (key - SDLK_F1);
  // SDL's keypad runs 1 to 9 and then 0, so 0 needs its own line; keypad 5 gives 257 + 4 = 261.
  if (key >= SDLK_KP_1 && key <= SDLK_KP_9) return 257 + (key - SDLK_KP_1);
  if (key == SDLK_KP_0) return 256;
  return 0;
}

std::unique_ptr<DesktopWindow> DesktopWindow::Open(const std::string& title, const Screen& screen, std::string* error) {
  // The frame is drawn in software: the window's own surface shows it. Without this hint the
  // window's surface goes through a GL renderer, which loads a GL driver only to copy pixels (and
  // under the offscreen driver that driver's allocations outlive the video system).
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER) != 0) {
    if (error) *error = std::string("the video system did not start: ") + SDL_GetError();
    return nullptr;
  }
  SDL_Window* window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        screen.width > 0 ? screen.width : 1280, screen.height > 0 ? screen.height : 720,
                                        SDL_WINDOW_RESIZABLE);
  if (!window) {
    if (error) *error = std::string("no window: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
    return nullptr;
  }
  // The constructor is private, which std::make_unique cannot reach. Once window_ is set, the
  // destructor does the cleanup.
  std::unique_ptr<DesktopWindow> w(new DesktopWindow());
  w->window_ = window;
  // Typed text comes as text events (the keyboard's layout and dead keys applied), for input fields.
  SDL_StartTextInput();
  w->ApplyMode(screen.fullScreenMode, screen.width, screen.height);
  // Holds the size asked for, not the one the window got, so the first Follow sees a size imposed
  // by the desktop as the window's change and not the screen's.
  w->followedWidth_ = screen.width;
  w->followedHeight_ = screen.height;
  return w;
}

void DescribeDisplay(Screen& screen, Display& display) {
  SDL_DisplayMode desktop{};
  if (SDL_GetDesktopDisplayMode(0, &desktop) == 0) {
    display.systemWidth = desktop.w;
    display.systemHeight = desktop.h;
  }
  std::vector<Resolution> modes;
  // SDL returns a negative count on failure, which runs the loop zero times.
  for (int i = 0, n = SDL_GetNumDisplayModes(0); i < n; ++i) {
    SDL_DisplayMode mode{};
    if (SDL_GetDisplayMode(0, i, &mode) != 0) continue;
    const Resolution r{mode.w, mode.h, mode.refresh_rate > 0 ? mode.refresh_rate : 60};
    // SDL may list one size and rate several times, once per pixel format, which is not kept here.
    if (std::find(modes.begin(), modes.end(), r) == modes.end()) modes.push_back(r);
  }
  // Smallest first, as the settings page lists them.
  std::sort(modes.begin(), modes.end(), [](const Resolution& a, const Resolution& b) {
    return a.width != b.width ? a.width < b.width : a.height != b.height ? a.height < b.height : a.refreshRate < b.refreshRate;
  });
  if (!modes.empty()) screen.resolutions = std::move(modes);
}

DesktopWindow::~DesktopWindow() {
  // Pads close while the controller subsystem still runs. The table outlives this window, so it is
  // cleared too, or a later window would find closed pads in it.
  for (auto& [id, pad] : Pads()) SDL_GameControllerClose(pad);
  Pads().clear();
  if (window_) SDL_DestroyWindow(Sdl(window_));
  SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_GAMECONTROLLER);
}

int DesktopWindow::width() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(Sdl(window_), &w, &h);
  return w;
}

int DesktopWindow::height() const {
  int w = 0, h = 0;
  SDL_GetWindowSize(Sdl(window_), &w, &h);
  return h;
}

// Puts the window into the mode but leaves followedWidth_ and followedHeight_ to the caller, which
// must set them to w and h or Follow would apply the mode again.
void DesktopWindow::ApplyMode(FullScreenMode mode, int w, int h) {
  SDL_Window* window = Sdl(window_);
  mode_ = mode;
  switch (mode) {
    case FullScreenMode::ExclusiveFullScreen: {
      // The unknown format and rate 0 leave both open, so SDL looks for the nearest mode of at
      // least w by h. When it finds none, the window's display mode stays as it was.
      SDL_DisplayMode wanted{SDL_PIXELFORMAT_UNKNOWN, w, h, 0, nullptr}, closest{};
      if (SDL_GetClosestDisplayMode(SDL_GetWindowDisplayIndex(window), &wanted, &closest)) SDL_SetWindowDisplayMode(window, &closest);
      SDL_SetWindowSize(window, w, h);
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN);
      break;
    }
    case FullScreenMode::FullScreenWindow:
      SDL_SetWindowSize(window, w, h);
      SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
      break;
    case FullScreenMode::MaximizedWindow:
      // Fullscreen ends first because SDL does not change the border of a fullscreen window.
      SDL_SetWindowFullscreen(window, 0);
      SDL_SetWindowBordered(window, SDL_TRUE);
      SDL_SetWindowSize(window, w, h);
      SDL_MaximizeWindow(window);
      break;
    case FullScreenMode::Windowed:
      SDL_SetWindowFullscreen(window, 0);
      SDL_SetWindowBordered(window, SDL_TRUE);
      SDL_RestoreWindow(window);
      SDL_SetWindowSize(window, w, h);
      break;
  }
}

// The screen wins when both sides changed. With 640 x 360 followed, a screen set to 800 x 600
// resizes the window, while a window dragged to 700 x 400 under an unchanged screen writes 700 x
// 400 into it. Exclusive fullscreen does not write back, so the screen keeps the size it asked
// for.
void DesktopWindow::Follow(Screen& screen) {
  if (screen.width != followedWidth_ || screen.height != followedHeight_ || screen.fullScreenMode != mode_) {
    ApplyMode(screen.fullScreenMode, screen.width, screen.height);
    followedWidth_ = screen.width;
    followedHeight_ = screen.height;
    return;
  }
  // The player resized the window, or the desktop gave a fullscreen window its own size: the frame
  // takes the window's size.
  if (mode_ != FullScreenMode::ExclusiveFullScreen) {
    const int w = width(), h = height();
    if (w > 0 && h > 0 && (w != screen.width || h != screen.height)) {
      // Both copies change together; otherwise the next call would take the new size for a change
      // by the screen and apply the mode again.
      screen.width = followedWidth_ = w;
      screen.height = followedHeight_ = h;
    }
  }
}

void DesktopWindow::Present(const DrawnFrame& frame) {
  if (!frame.drawn()) return;
  SDL_Window* window = Sdl(window_);
  // Fetched for each frame because a resize makes the old surface invalid. The window owns it, so
  // it is not freed here.
  SDL_Surface* surface = SDL_GetWindowSurface(window);
  if (!surface) return;
  // RGBA bytes in memory order are SDL's ABGR8888 on a little-endian machine, RGBA8888 on a big one.
  const Uint32 format = SDL_BYTEORDER == SDL_LIL_ENDIAN ? SDL_PIXELFORMAT_ABGR8888 : SDL_PIXELFORMAT_RGBA8888;
  // Wraps the frame's bytes without copying them, so they must live until the wrapper is freed;
  // the cast only satisfies SDL's signature, as the blit just reads them. Rows are packed: 800
  // pixels make a pitch of 3200 bytes.
  SDL_Surface* source = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(frame.rgba.data()), frame.width,
                                                           frame.height, 32, frame.width * 4, format);
  if (!source) return;
  if (source->w == surface->w && source->h == surface->h) SDL_BlitSurface(source, nullptr, surface, nullptr);
  else SDL_BlitScaled(source, nullptr, surface, nullptr);
  SDL_FreeSurface(source);
  SDL_UpdateWindowSurface(window);
  ++presented_;
}

void DesktopWindow::ShowCursor(bool visible) {
  if (visible == cursorShown_) return;
  cursorShown_ = visible;
  SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

void DesktopWindow::LockMouse(bool locked) {
  if (locked == mouseLocked_) return;
  mouseLocked_ = locked;
  // Relative mode where the video driver has it, else at least kept inside the window.
  if (SDL_SetRelativeMouseMode(locked ? SDL_TRUE : SDL_FALSE) != 0) SDL_SetWindowGrab(Sdl(window_), locked ? SDL_TRUE : SDL_FALSE);
}

// Empties SDL's queue in one call. Within the switch, break hands the event on and continue drops
// it.
std::vector<DeviceEvent> DesktopWindow::Poll() {
  std::vector<DeviceEvent> out;
  // SDL counts y from the top and DeviceEvent from the bottom: in a window 360 high, y 60 becomes
  // 300. One height serves the whole batch.
  const int h = height();
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    DeviceEvent d;
    switch (e.type) {
      case SDL_QUIT:
        d.kind = DeviceEvent::Kind::Quit;
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        if (e.key.repeat) continue;
        d.kind = DeviceEvent::Kind::Key;
        d.code = KeyCodeOfSdlKey(e.key.keysym.sym);
        d.down = e.type == SDL_KEYDOWN;
        if (d.code == 0) continue;
        break;
      case SDL_TEXTINPUT:
        d.kind = DeviceEvent::Kind::Text;
        d.name = e.text.text;
        break;
      case SDL_MOUSEMOTION:
        d.kind = DeviceEvent::Kind::MouseMove;
        d.x = static_cast<float>(e.motion.x);
        d.y = static_cast<float>(h - e.motion.y);
        d.dx = static_cast<float>(e.motion.xrel);
        d.dy = static_cast<float>(-e.motion.yrel);
        break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        d.kind = DeviceEvent::Kind::MouseButton;
        // SDL numbers the middle button 2 and the right one 3, so its number cannot be passed on
        // as it is.
        d.code = e.button.button == SDL_BUTTON_LEFT ? 0 : e.button.button == SDL_BUTTON_RIGHT ? 1 : 2;
        d.down = e.type == SDL_MOUSEBUTTONDOWN;
        d.x = static_cast<float>(e.button.x);
        d.y = static_cast<float>(h - e.button.y);
        break;
      case SDL_MOUSEWHEEL:
        d.kind = DeviceEvent::Kind::MouseWheel;
        d.x = static_cast<float>(e.wheel.x);
        d.y = static_cast<float>(e.wheel.y);
        break;
      case SDL_CONTROLLERDEVICEADDED: {
        // Here which is a device index, in the removal event an instance id. The index shifts as
        // pads come and go, so the table is keyed by the instance id.
        SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which);
        if (!pad) continue;
        const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
        if (Pads().count(id)) {
          // Opening a pad that is already open only raises SDL's count of its users, so this close
          // gives that count back and leaves the first handle usable.
          SDL_GameControllerClose(pad);
          continue;
        }
        Pads()[id] = pad;
        d.kind = DeviceEvent::Kind::PadAdded;
        d.pad = id;
        const char* name = SDL_GameControllerName(pad);
        d.name = name ? name : "Gamepad";
        break;
      }
      case SDL_CONTROLLERDEVICEREMOVED: {
        auto it = Pads().find(e.cdevice.which);
        if (it == Pads().end()) continue;
        SDL_GameControllerClose(it->second);
        Pads().erase(it);
        d.kind = DeviceEvent::Kind::PadRemoved;
        d.pad = e.cdevice.which;
        break;
      }
      case SDL_CONTROLLERBUTTONDOWN:
      case SDL_CONTROLLERBUTTONUP:
        d.kind = DeviceEvent::Kind::PadButton;
        d.pad = e.cbutton.which;
        d.code = e.cbutton.button;
        d.down = e.type == SDL_CONTROLLERBUTTONDOWN;
        break;
      case SDL_CONTROLLERAXISMOTION:
        d.kind = DeviceEvent::Kind::PadAxis;
        d.pad = e.caxis.which;
        d.code = e.caxis.axis;
        d.x = static_cast<float>(e.caxis.value) / 32767.0f;
        break;
      default:
        continue;
    }
    out.push_back(std::move(d));
  }
  return out;
}

void DesktopWindow::PushKey(int sdlKey, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
  // This is SDL's key code, which Poll translates. The zeroed event has repeat 0, so Poll does not
  // drop it as a repeat.
  e.key.keysym.sym = sdlKey;
  e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.key.windowID = SDL_GetWindowID(Sdl(window_));
  SDL_PushEvent(&e);
}

void DesktopWindow::PushMouseButton(int button, bool down, int x, int yFromTop) {
  SDL_Event e{};
  e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
  e.button.button = static_cast<Uint8>(button == 0 ? SDL_BUTTON_LEFT : button == 1 ? SDL_BUTTON_RIGHT : SDL_BUTTON_MIDDLE);
  e.button.state = down ? SDL_PRESSED : SDL_RELEASED;
  e.button.x = x;
  e.button.y = yFromTop;
  e.button.windowID = SDL_GetWindowID(Sdl(window_));
  SDL_PushEvent(&e);
}

void DesktopWindow::PushMouseMotion(int x, int yFromTop, int dx, int dyDown) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.x = x;
  e.motion.y = yFromTop;
  e.motion.xrel = dx;
  e.motion.yrel = dyDown;
  e.motion.windowID = SDL_GetWindowID(Sdl(window_));
  SDL_PushEvent(&e);
}

void DesktopWindow::PushText(const std::string& utf8) {
  SDL_Event e{};
  e.type = SDL_TEXTINPUT;
  e.text.windowID = SDL_GetWindowID(Sdl(window_));
  // One byte is kept for the closing zero. The cut counts bytes, not characters: 40 bytes in give
  // 31 out.
  const std::size_t n = std::min(utf8.size(), sizeof(e.text.text) - 1);
  std::memcpy(e.text.text, utf8.data(), n);
  e.text.text[n] = 0;
  SDL_PushEvent(&e);
}

void DesktopWindow::PushMouseWheel(int x, int y) {
  SDL_Event e{};
  e.type = SDL_MOUSEWHEEL;
  e.wheel.x = x;
  e.wheel.y = y;
  e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
  e.wheel.windowID = SDL_GetWindowID(Sdl(window_));
  SDL_PushEvent(&e);
}

int DesktopWindow::PlugPad(const std::string& name) {
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  desc.naxes = SDL_CONTROLLER_AXIS_MAX;
  desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  desc.name = name.c_str();
  const int index = SDL_JoystickAttachVirtualEx(&desc);
  // The device index can shift, so callers get the instance id, which Poll also reports as pad.
  return index < 0 ? -1 : SDL_JoystickGetDeviceInstanceID(index);
}

void DesktopWindow::UnplugPad(int pad) {
  // Detaching needs the device index, so the id is searched for. Real pads are passed over, and
  // the loop ends at the match since detaching shifts the indices.
  for (int i = 0, n = SDL_NumJoysticks(); i < n; ++i)
    if (SDL_JoystickGetDeviceInstanceID(i) == pad && SDL_JoystickIsVirtual(i)) {
      SDL_JoystickDetachVirtual(i);
      return;
    }
}

void DesktopWindow::PushPadButton(int pad, int button, bool down) {
  // SDL finds only opened pads by id, so Poll must have taken the pad's added event first; before
  // that the call does nothing.
  if (SDL_Joystick* joystick = SDL_JoystickFromInstanceID(pad))
    SDL_JoystickSetVirtualButton(joystick, button, down ? SDL_PRESSED : SDL_RELEASED);
}

void DesktopWindow::PushClose() {
  SDL_Event e{};
  e.type = SDL_QUIT;
  SDL_PushEvent(&e);
}

}  // namespace engine::window
