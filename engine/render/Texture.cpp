/*
 * Holds a texture's pixels in memory row by row and answers which render-target formats the device
 * supports. Pixel storage exists only for readable textures, so each access checks that flag first
 * and then the bounds. Format support is a fixed default that can be overridden per runtime.
 */
#include "engine/render/Texture.h"

#include <set>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace engine {

Texture2D::Texture2D(std::string name, int width, int height, TextureFormat format, bool readable)
    : NamedObject(std::move(name)),
      width_(width < 0 ? 0 : width),
      height_(height < 0 ? 0 : height),
      format_(format),
      readable_(readable) {
  // Starts fully transparent black. Negative sizes were already turned into 0, so the product
  // cannot wrap to a huge count.
  if (readable_) pixels_.assign(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), Color{0, 0, 0, 0});
}

// An empty block passes, even at the far edge: x = 4 with w = 0 fits a width of 4.
bool Texture2D::InRange(int x, int y, int w, int h) const {
  return x >= 0 && y >= 0 && w >= 0 && h >= 0 && x + w <= width_ && y + h <= height_;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int blockWidth, int blockHeight) const {
  if (!readable_) {
    Log::Error("Texture '" + GetName() + "' is not readable");
    return {};
  }
  if (!InRange(x, y, blockWidth, blockHeight)) {
    Log::Error("Texture '" + GetName() + "': block out of bounds");
    return {};
  }
  std::vector<Color> block;
  block.reserve(static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight));
  // Pixels are stored row after row: with width 4, column 1 of row 2 is element 9.
  for (int row = y; row < y + blockHeight; ++row)
    for (int col = x; col < x + blockWidth; ++col) block.push_back(pixels_[static_cast<std::size_t>(row * width_ + col)]);
  return block;
}

// Unlike the block read, this logs nothing; an unreadable texture or a position outside gives
// transparent black.
Color Texture2D::GetPixel(int x, int y) const {
  if (!readable_ || !InRange(x, y, 1, 1)) return Color{0, 0, 0, 0};
  return pixels_[static_cast<std::size_t>(y * width_ + x)];
}

bool Texture2D::SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& pixels) {
  if (!readable_) {
    Log::Error("Texture '" + GetName() + "' is not readable");
    return false;
  }
  // Checked in full before the first write, so a refused block leaves the texture unchanged.
  if (!InRange(x, y, blockWidth, blockHeight) ||
      pixels.size() != static_cast<std::size_t>(blockWidth) * static_cast<std::size_t>(blockHeight)) {
    Log::Error("Texture '" + GetName() + "': pixel block does not fit");
    return false;
  }
  std::size_t i = 0;
  for (int row = y; row < y + blockHeight; ++row)
    for (int col = x; col < x + blockWidth; ++col) pixels_[static_cast<std::size_t>(row * width_ + col)] = pixels[i++];
  return true;
}

namespace {
// The device's render-texture support, one per runtime.
bool SupportedByDefault(RenderTextureFormat format) {
  return format != RenderTextureFormat::RGB565 && format != RenderTextureFormat::R8;
}
// Holds only the overrides; a format in neither set follows the default.
struct RenderTextureSupport {
  explicit RenderTextureSupport(Runtime&) {}
  std::set<RenderTextureFormat> supported{};
  std::set<RenderTextureFormat> unsupported{};
};
}  // namespace

bool SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat format) {
  if (!Runtime::HasCurrent()) return SupportedByDefault(format);
  const auto& support = Runtime::Current().Service<RenderTextureSupport>();
  // Overrides win over the default: R8 is unsupported until it is set as supported.
  if (support.supported.count(format)) return true;
  if (support.unsupported.count(format)) return false;
  return SupportedByDefault(format);
}

void SystemInfo::SetRenderTextureFormatSupported(RenderTextureFormat format, bool supported) {
  if (!Runtime::HasCurrent()) return;
  // The format is removed from the opposite set before it is added, so it is in one set at most
  // and the latest call decides. Without that, a format once marked supported could not be turned
  // off, as that set is looked at first.
  auto& support = Runtime::Current().Service<RenderTextureSupport>();
  (supported ? support.unsupported : support.supported).erase(format);
  (supported ? support.supported : support.unsupported).insert(format);
}

}  // namespace engine
