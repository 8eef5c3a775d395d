#pragma once
// The engine's own picture of the screen: the last frame a drawer drew, RGBA, rows top down, one
// per runtime. Empty until something draws (headless runs draw nothing unless asked), so a read
// of the screen then gives the clear colour.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"

namespace engine {

struct DrawnFrame {
  explicit DrawnFrame(Runtime&) {}
  int width = 0;
  int height = 0;
  // The frame it was drawn in (-1: never drawn).
  int frame = -1;
  std::vector<std::uint8_t> rgba;

  bool drawn() const { return frame >= 0 && width > 0 && height > 0; }
  // The pixel at (x, y) from the top-left corner; 0 outside the image.
  std::uint32_t Pixel(int x, int y) const;
  static DrawnFrame& Current() { return Runtime::Current().Service<DrawnFrame>(); }
};

// PNG bytes of an RGBA image (rows top down) through the system's PNG library; throws
// std::invalid_argument for an empty or inconsistent image.
std::vector<std::uint8_t> EncodeToPNG(int width, int height, const std::vector<std::uint8_t>& rgba);
// Writes the drawn frame as a PNG file; false with the reason when there is none or the write fails.
bool WriteDrawnFramePng(const DrawnFrame& frame, const std::string& path, std::string* error = nullptr);

}  // namespace engine
