#pragma once
// The screen, the main display and the quality settings the renderer would honour, one set per
// runtime (a test sets them; the next runtime starts from the defaults).
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

// The orientations a phone's screen reports.
enum class ScreenOrientation { Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4, AutoRotation = 5 };

// How the window covers the screen on a desktop.
enum class FullScreenMode { ExclusiveFullScreen = 0, FullScreenWindow = 1, MaximizedWindow = 2, Windowed = 3 };

// A screen size with its refresh rate in hertz.
struct Resolution {
  int width = 0;
  int height = 0;
  int refreshRate = 60;
  bool operator==(const Resolution&) const = default;
};

// One call of Screen::SetResolution, kept so a test can read what the game asked for.
struct ResolutionChange {
  int width = 0;
  int height = 0;
  FullScreenMode mode = FullScreenMode::FullScreenWindow;
  int refreshRate = 0;
  bool operator==(const ResolutionChange&) const = default;
};

struct Screen {
  explicit Screen(Runtime&) {}
  int width = 1920;
  int height = 1080;
  int refreshRate = 60;
  float dpi = 160.0f;
  ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
  FullScreenMode fullScreenMode = FullScreenMode::FullScreenWindow;
  // The sizes and rates the display offers; empty when it lists none.
  std::vector<Resolution> resolutions;
  std::vector<ResolutionChange> changes;

  Resolution CurrentResolution() const { return {width, height, refreshRate}; }
  // Switches the window at once (there is no real one) and records the request.
  void SetResolution(int w, int h, FullScreenMode mode, int refresh) {
    width = w;
    height = h;
    fullScreenMode = mode;
    if (refresh > 0) refreshRate = refresh;
    changes.push_back({w, h, mode, refresh});
  }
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

enum class AnisotropicFiltering { Disable = 0, Enable = 1, ForceEnable = 2 };

struct QualitySettings {
  explicit QualitySettings(Runtime&) {}
  AnisotropicFiltering anisotropicFiltering = AnisotropicFiltering::Enable;
  float shadowDistance = 150.0f;
  // 0 full resolution, 1 half, 2 quarter, ...
  int globalTextureMipmapLimit = 0;
  static QualitySettings& Current() { return Runtime::Current().Service<QualitySettings>(); }
};

// What the device tells about itself.
struct DeviceInfo {
  explicit DeviceInfo(Runtime&) {}
  int maxTextureSize = 16384;
  int systemMemorySize = 16384;   // MB
  int graphicsMemorySize = 8192;  // MB
  std::string deviceModel = "Headless";
  bool supportsComputeShaders = false;  // the headless engine draws nothing, on no graphics device
  static DeviceInfo& Current() { return Runtime::Current().Service<DeviceInfo>(); }
};

}  // namespace engine
