#pragma once
// Facts about the device the game runs on (name, kind, graphics device, screen) and the mouse
// cursor's state. The stand-in is a plain record that tests fill; it counts cursor changes so that
// a caller's "set only when it differs" rule is observable.
#include <optional>
#include <string>

#include "platform/services/PlatformBinding.h"
#include "platform/services/StandInSettings.h"

namespace platform {

enum class DeviceType { Unknown = 0, Handheld = 1, Console = 2, Desktop = 3 };
// The platform the game is built for; the stand-in's is a setting, chosen at start-up.
enum class PlatformProfile { Android = 0, IOS = 1, Desktop = 2 };
enum class CursorLockMode { None = 0, Locked = 1, Confined = 2 };

struct SafeAreaRect {
  float x = 0, y = 0, width = 0, height = 0;
  bool operator==(const SafeAreaRect&) const = default;
};

class IDeviceFacts {
 public:
  virtual ~IDeviceFacts() = default;
  virtual PlatformProfile Profile() const { return PlatformProfile::Android; }
  virtual std::string DeviceName() const = 0;
  // The model name the maker gives the device (may be blank).
  virtual std::string DeviceModel() const = 0;
  virtual DeviceType GetDeviceType() const = 0;
  // Missing on some drivers.
  virtual std::optional<std::string> GraphicsDeviceVendor() const = 0;
  virtual std::optional<std::string> GraphicsDeviceName() const = 0;
  // Dots per inch as the screen reports them (0 when unknown).
  virtual float ScreenDpi() const = 0;
  virtual int NativeWidth() const = 0;
  virtual int NativeHeight() const = 0;
  // The part of the screen free of notches and rounded corners, in pixels from the lower left.
  virtual SafeAreaRect SafeArea() const = 0;

  virtual bool CursorVisible() const = 0;
  virtual void SetCursorVisible(bool visible) = 0;
  virtual CursorLockMode CursorLockState() const = 0;
  virtual void SetCursorLockState(CursorLockMode mode) = 0;
};

class DeviceFactsStandIn : public IDeviceFacts {
 public:
  PlatformProfile Profile() const override { return profile; }
  std::string DeviceName() const override { return deviceName; }
  std::string DeviceModel() const override { return deviceModel; }
  DeviceType GetDeviceType() const override { return deviceType; }
  std::optional<std::string> GraphicsDeviceVendor() const override { return graphicsVendor; }
  std::optional<std::string> GraphicsDeviceName() const override { return graphicsName; }
  float ScreenDpi() const override { return dpi; }
  int NativeWidth() const override { return nativeWidth; }
  int NativeHeight() const override { return nativeHeight; }
  // The whole screen unless a test sets one.
  SafeAreaRect SafeArea() const override {
    return safeArea ? *safeArea : SafeAreaRect{0, 0, static_cast<float>(nativeWidth), static_cast<float>(nativeHeight)};
  }

  bool CursorVisible() const override { return cursorVisible; }
  void SetCursorVisible(bool visible) override {
    cursorVisible = visible;
    ++cursorVisibleSets;
  }
  CursorLockMode CursorLockState() const override { return cursorLock; }
  void SetCursorLockState(CursorLockMode mode) override {
    cursorLock = mode;
    ++cursorLockSets;
  }

  // One line of a run's settings, "device platform = android|ios|desktop": why it is refused, none
  // when taken.
  std::optional<std::string> Configure(const std::string& line) {
    const auto setting = SplitStandInSetting(line, "device");
    if (!setting || setting->first != "platform")
      return "not \"device platform = android|ios|desktop\": " + engine::Text::Trim(line);
    if (setting->second == "android") profile = PlatformProfile::Android;
    else if (setting->second == "ios") profile = PlatformProfile::IOS;
    else if (setting->second == "desktop") profile = PlatformProfile::Desktop;
    else return "the platform \"" + setting->second + "\" is not android, ios or desktop";
    return std::nullopt;
  }

  // ---- Scripting: a handheld phone held sideways, as the game plays, its 2400 x 1080 screen at 400 dpi ----
  PlatformProfile profile = PlatformProfile::Android;
  std::string deviceName = "Phone";
  std::string deviceModel = "Generic Phone";
  DeviceType deviceType = DeviceType::Handheld;
  std::optional<std::string> graphicsVendor = "Generic";
  std::optional<std::string> graphicsName = "Generic GPU";
  float dpi = 400.0f;
  int nativeWidth = 2400;
  int nativeHeight = 1080;
  std::optional<SafeAreaRect> safeArea;
  bool cursorVisible = true;
  CursorLockMode cursorLock = CursorLockMode::None;

  // ---- Observation ----
  int cursorVisibleSets = 0;
  int cursorLockSets = 0;
};

using DeviceFacts = ServiceAccess<IDeviceFacts, DeviceFactsStandIn>;

}  // namespace platform
