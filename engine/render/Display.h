#pragma once
// The screen, the main display and the quality settings the renderer would honour, one set per
// runtime (a test sets them; the next runtime starts from the defaults).
#include <string>

#include "engine/core/Runtime.h"

namespace engine {

// The orientations a phone's screen reports.
enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

struct Screen {
  explicit Screen(Runtime&) {}
  int width = 1920;
  int height = 1080;
  float dpi = 160.0f;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  static Screen& Current() { return Runtime::Current().Service<Screen>(); }
};

// The main display's native size; 0 x 0 when the device reports none.
struct Display {
  explicit Display(Runtime&) {}
  int systemWidth = 1920;
  int systemHeight = 1080;
  bool present = true;
  static Display& Main() { return Runtime::Current().Service<Display>(); }
};

struct QualitySettings {
  explicit QualitySettings(Runtime&) {}
  float shadowDistance = 150.0f;
  // 0 full resolution, 1 half, 2 quarter, ...
  int globalTextureMipmapLimit = 0;
  static QualitySettings& Current() { return Runtime::Current().Service<QualitySettings>(); }
};

// What the device tells about itself.
struct DeviceInfo {
  explicit DeviceInfo(Runtime&) {}
  int maxTextureSize = 16384;
  std::string deviceModel = "Headless";
  static DeviceInfo& Current() { return Runtime::Current().Service<DeviceInfo>(); }
};

}  // namespace engine
