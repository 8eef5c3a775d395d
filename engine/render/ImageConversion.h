#pragma once
// The engine's image decoder: PNG and JPEG file bytes to a readable RGBA32 texture. Whatever else
// the bytes hold (text, a truncated or broken file, an image larger than the decoder allows)
// gives none and the reason in `error`.
#include <string>
#include <string_view>

#include "engine/render/Texture.h"

namespace engine {

class ImageConversion {
 public:
  // Width and height above this are refused before any pixel memory is taken.
  static constexpr int kMaxSide = 8192;

  static Texture2DPtr LoadImage(std::string name, std::string_view bytes, std::string* error = nullptr);
  // The same with a smaller bound on width and height (at most kMaxSide), checked from the
  // file's header before any pixel memory is taken: for pictures that have no use for more.
  static Texture2DPtr LoadImage(std::string name, std::string_view bytes, int maxSide, std::string* error = nullptr);
};

}  // namespace engine
