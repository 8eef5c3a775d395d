// Thumbnails come from the network and from a cache folder anyone can edit: the decoder must take
// any bytes, and an image it accepts must have the size it reports, within the decoder's limit.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/Log.h"
#include "engine/render/ImageConversion.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  engine::Log::SetEnabled(false);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string reason;
  const auto texture =
      engine::ImageConversion::LoadImage("fuzz", std::string_view(reinterpret_cast<const char*>(data), size), &reason);
  if (!texture) {
    if (reason.empty()) std::abort();
    return 0;
  }
  if (texture->width() < 1 || texture->height() < 1 || texture->width() > engine::ImageConversion::kMaxSide ||
      texture->height() > engine::ImageConversion::kMaxSide)
    std::abort();
  if (texture->GetPixels().size() != static_cast<std::size_t>(texture->width()) * static_cast<std::size_t>(texture->height()))
    std::abort();
  return 0;
}
