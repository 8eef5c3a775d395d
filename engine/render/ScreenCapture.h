#pragma once
// Reading back the rendered frame and encoding it as JPEG. A read gives the drawn frame
// (DrawnFrame) when one of the screen's size was drawn, else the clear colour (headless runs draw
// nothing unless asked); a test can make reads fail as a device would (one setting per runtime).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

// 8-bit RGB pixels, rows from the bottom up as the frame buffer holds them.
struct RawImage {
  int width = 0;
  int height = 0;
  std::vector<std::uint8_t> rgb;
};

struct ScreenCapture {
  explicit ScreenCapture(Runtime&) {}
  std::uint8_t clearRed = 49, clearGreen = 77, clearBlue = 121;
  // When set, every read fails with this message (a lost context, a driver refusing the read).
  std::optional<std::string> readFailure;
  int reads = 0;

  // The rectangle (x, y, width, height) of the current frame; throws std::runtime_error when the
  // read fails or the rectangle is empty or outside the screen.
  RawImage ReadPixels(int x, int y, int width, int height);
  static ScreenCapture& Current() { return Runtime::Current().Service<ScreenCapture>(); }
};

// Baseline JPEG through the system's JPEG library (`quality` 1 to 100; 75 is its default). Throws
// std::invalid_argument for an empty or inconsistent image.
std::vector<std::uint8_t> EncodeToJPG(const RawImage& image, int quality = 75);

}  // namespace engine
