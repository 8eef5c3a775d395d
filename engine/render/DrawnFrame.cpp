/*
 * Reads single pixels of the drawn frame and turns it into a PNG, in memory or on disk.
 * EncodeToPNG reports trouble by throwing, while WriteDrawnFramePng catches that and returns false
 * with a reason. Encoding finishes before the file is opened, so a failed encode leaves an
 * existing file as it was.
 */
#include "engine/render/DrawnFrame.h"

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include <png.h>

namespace engine {

std::uint32_t DrawnFrame::Pixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= width || y >= height) return 0;
  const std::uint8_t* p = rgba.data() + (static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
                                         static_cast<std::size_t>(x)) * 4;
  // Packs red into the top byte and alpha into the lowest: opaque red reads as 0xFF0000FF.
  return static_cast<std::uint32_t>(p[0]) << 24 | static_cast<std::uint32_t>(p[1]) << 16 |
         static_cast<std::uint32_t>(p[2]) << 8 | p[3];
}

std::vector<std::uint8_t> EncodeToPNG(int width, int height, const std::vector<std::uint8_t>& rgba) {
  if (width <= 0 || height <= 0 || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4)
    throw std::invalid_argument("EncodeToPNG: the image is empty or its pixels do not match its size");
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // With no buffer this call only works out the size; the second call writes and sets size to the
  // bytes used.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr))
    throw std::runtime_error(std::string("EncodeToPNG: ") + image.message);
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba.data(), 0, nullptr))
    throw std::runtime_error(std::string("EncodeToPNG: ") + image.message);
  out.resize(size);
  return out;
}

bool WriteDrawnFramePng(const DrawnFrame& frame, const std::string& path, std::string* error) {
  if (!frame.drawn()) {
    if (error) *error = "no frame was drawn";
    return false;
  }
  std::vector<std::uint8_t> bytes;
  try {
    bytes = EncodeToPNG(frame.width, frame.height, frame.rgba);
  } catch (const std::exception& e) {
    if (error) *error = e.what();
    return false;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  out.close();
  // Tested after close, so a failed open, write or final flush all end here.
  if (!out) {
    if (error) *error = "cannot write " + path;
    return false;
  }
  return true;
}

}  // namespace engine
