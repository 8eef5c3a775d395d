#pragma once
// Textures and sprites. A texture is an asset shared by reference: a size, a pixel format and,
// when readable, its pixels (row by row from the bottom-left corner). A sprite names a rectangle
// of a texture in pixels. Both are engine objects, so a reference to one reads as none once the
// last owner lets it go.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace engine {

enum class TextureFormat { Alpha8 = 1, RGB24 = 3, RGBA32 = 4, ARGB32 = 5 };

class Texture2D : public NamedObject, public std::enable_shared_from_this<Texture2D> {
 public:
  // A readable texture starts with every pixel clear; an unreadable one holds no pixels.
  Texture2D(std::string name, int width, int height, TextureFormat format = TextureFormat::RGBA32,
            bool readable = true);
  static std::shared_ptr<Texture2D> Create(std::string name, int width, int height,
                                           TextureFormat format = TextureFormat::RGBA32, bool readable = true) {
    return std::make_shared<Texture2D>(std::move(name), width, height, format, readable);
  }

  int width() const { return width_; }
  int height() const { return height_; }
  TextureFormat format() const { return format_; }
  bool isReadable() const { return readable_; }
  // How many times Apply uploaded the pixels.
  int applyCount() const { return applyCount_; }

  // The pixels of a block, row by row from its bottom-left corner. An unreadable texture or a
  // block outside the texture gives an error log and no pixels.
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  std::vector<Color> GetPixels() const { return GetPixels(0, 0, width_, height_); }
  Color GetPixel(int x, int y) const;  // clear outside the texture or when unreadable
  // Writes a block; the pixel count must match the block (error log and no change otherwise).
  bool SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& pixels);
  bool SetPixels(const std::vector<Color>& pixels) { return SetPixels(0, 0, width_, height_, pixels); }
  void Apply() { ++applyCount_; }

 private:
  bool InRange(int x, int y, int w, int h) const;
  int width_;
  int height_;
  TextureFormat format_;
  bool readable_;
  std::vector<Color> pixels_;
  int applyCount_ = 0;
};

using Texture2DPtr = std::shared_ptr<Texture2D>;

class Sprite : public NamedObject, public std::enable_shared_from_this<Sprite> {
 public:
  Sprite(std::string name, Texture2DPtr texture, Rect rect)
      : NamedObject(std::move(name)), texture(std::move(texture)), rect(rect) {}
  static std::shared_ptr<Sprite> Create(std::string name, Texture2DPtr texture, Rect rect) {
    return std::make_shared<Sprite>(std::move(name), std::move(texture), rect);
  }
  // The whole texture as one sprite.
  static std::shared_ptr<Sprite> Create(std::string name, Texture2DPtr texture) {
    Rect whole{0, 0, texture ? float(texture->width()) : 0.0f, texture ? float(texture->height()) : 0.0f};
    return Create(std::move(name), std::move(texture), whole);
  }

  Texture2DPtr texture;
  Rect rect;  // in texture pixels
};

using SpritePtr = std::shared_ptr<Sprite>;

// Render-texture formats, with the device's own defaults among them.
enum class RenderTextureFormat {
  ARGB32 = 0,
  Depth = 1,
  ARGBHalf = 2,
  RGB565 = 4,
  Default = 7,
  DefaultHDR = 9,
  ARGBFloat = 11,
  RGHalf = 13,
  RFloat = 14,
  RHalf = 15,
  R8 = 16,
};

// What the device offers. The headless device supports every format above except RGB565 and R8
// until a test says otherwise (per runtime).
class SystemInfo {
 public:
  static bool SupportsRenderTextureFormat(RenderTextureFormat format);
  static void SetRenderTextureFormatSupported(RenderTextureFormat format, bool supported);
};

}  // namespace engine
