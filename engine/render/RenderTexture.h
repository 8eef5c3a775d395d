#pragma once
// Render targets, 3D textures and the image-effect hook of cameras. Nothing is drawn: a copy
// between targets (`Graphics::Blit`) is recorded per runtime with the material's keywords and
// property values at that moment, so tests read what each pass of a frame would have drawn.
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Material.h"
#include "engine/render/Texture.h"

namespace engine {

class RenderTexture : public NamedObject {
 public:
  RenderTexture(int width, int height, RenderTextureFormat format = RenderTextureFormat::ARGB32,
                std::string name = "RenderTexture")
      : NamedObject(std::move(name)), width(width), height(height), format(format) {}
  static std::shared_ptr<RenderTexture> Create(int width, int height,
                                               RenderTextureFormat format = RenderTextureFormat::ARGB32,
                                               std::string name = "RenderTexture") {
    return std::make_shared<RenderTexture>(width, height, format, std::move(name));
  }
  int width;
  int height;
  RenderTextureFormat format;

  // Pooled targets of one frame's work: taken and given back again (counted per runtime).
  static std::shared_ptr<RenderTexture> GetTemporary(int width, int height, int depthBuffer = 0,
                                                     RenderTextureFormat format = RenderTextureFormat::ARGB32);
  static void ReleaseTemporary(const std::shared_ptr<RenderTexture>& texture);
  // Temporaries taken and not given back yet / taken in all.
  static int TemporariesInUse();
  static int TemporariesTaken();
};
using RenderTexturePtr = std::shared_ptr<RenderTexture>;

enum class TextureWrapMode { Repeat = 0, Clamp = 1 };

// A volume texture of size³ texels, stored x fastest, then y, then z.
class Texture3D : public NamedObject {
 public:
  Texture3D(int width, int height, int depth, TextureFormat format, bool mipChain)
      : NamedObject("Texture3D"), width(width), height(height), depth(depth), format(format), mipChain(mipChain),
        pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * static_cast<std::size_t>(depth)) {}
  int width, height, depth;
  TextureFormat format;
  bool mipChain;
  TextureWrapMode wrapMode = TextureWrapMode::Repeat;
  void SetPixels(std::vector<Color> pixels) {
    if (pixels.size() == pixels_.size()) pixels_ = std::move(pixels);
  }
  const std::vector<Color>& GetPixels() const { return pixels_; }
  void Apply() { ++applyCount; }
  int applyCount = 0;

 private:
  std::vector<Color> pixels_;
};
using Texture3DPtr = std::shared_ptr<Texture3D>;

// One recorded copy: the frame, source and destination (none: the screen), the material's pass
// and what the material held.
struct BlitRecord {
  int frame = 0;
  std::string source;  // name and size, "WxH"; empty without source
  Vec2 sourceSize{};
  bool toScreen = false;
  Vec2 destinationSize{};
  bool withMaterial = false;
  int pass = -1;
  std::set<std::string> keywords;
  std::map<std::string, float> floats;
  std::map<std::string, Color> colors;
  std::map<std::string, Vec4> vectors;
  std::map<std::string, std::shared_ptr<Object>> textures;
};

class Graphics {
 public:
  // Copies `source` into `destination` (none: the screen), through `material`'s pass when given.
  static void Blit(const RenderTexture* source, const RenderTexture* destination, const Material* material = nullptr,
                   int pass = -1);
  // The copies recorded in this runtime, oldest first; cleared on request.
  static const std::vector<BlitRecord>& Blits();
  static void ClearBlits();
  // Textures every shader can read.
  static void SetGlobalTexture(const std::string& property, std::shared_ptr<Object> texture);
  static std::shared_ptr<Object> GetGlobalTexture(const std::string& property);
};

}  // namespace engine
