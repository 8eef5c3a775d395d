/*
 * Recognises PNG or JPEG by the leading bytes, decodes to 8-bit RGBA and builds a texture from it.
 * LoadImage picks the decoder; both paths check the size from the header before they allocate
 * pixels, and both end in ToTexture. Failures travel back as a null texture with a reason. The
 * JPEG path leaves the library by longjmp on a fatal error, so its setup order and the split
 * between DecodeJpegInto and its caller matter.
 */
#include "engine/render/ImageConversion.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace engine {

namespace {

bool IsPng(std::string_view bytes) { return bytes.size() >= 8 && png_sig_cmp(reinterpret_cast<png_const_bytep>(bytes.data()), 0, 8) == 0; }
bool IsJpeg(std::string_view bytes) {
  // char may be signed, in which case an uncast 0xFF byte would compare as -1 and never match.
  return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8 &&
         static_cast<unsigned char>(bytes[2]) == 0xFF;
}

// long long holds the libraries' unsigned sizes without turning large ones negative.
bool SizeAllowed(long long width, long long height, int maxSide) {
  return width >= 1 && height >= 1 && width <= maxSide && height <= maxSide;
}

// RGBA rows from the top to a texture, whose rows go from the bottom.
Texture2DPtr ToTexture(std::string name, int width, int height, const std::vector<unsigned char>& rgba) {
  std::vector<Color> pixels(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (int y = 0; y < height; ++y) {
    // In an image 3 rows high, y = 0 reads source row 2 and y = 2 reads row 0.
    const unsigned char* row = rgba.data() + static_cast<std::size_t>(height - 1 - y) * static_cast<std::size_t>(width) * 4;
    for (int x = 0; x < width; ++x) {
      const unsigned char* p = row + static_cast<std::size_t>(x) * 4;
      pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          Color(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f);
    }
  }
  Texture2DPtr texture = Texture2D::Create(std::move(name), width, height, TextureFormat::RGBA32, true);
  texture->SetPixels(pixels);
  texture->Apply();
  return texture;
}

Texture2DPtr DecodePng(std::string name, std::string_view bytes, int maxSide, std::string& error) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
    error = image.message;
    return nullptr;
  }
  if (!SizeAllowed(image.width, image.height, maxSide)) {
    png_image_free(&image);
    error = "image too large";
    return nullptr;
  }
  // Must be set before PNG_IMAGE_SIZE, which computes the buffer size from it; libpng then
  // converts greyscale, palette and 16-bit images to RGBA.
  image.format = PNG_FORMAT_RGBA;
  std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
    error = image.message;
    png_image_free(&image);
    return nullptr;
  }
  return ToTexture(std::move(name), static_cast<int>(image.width), static_cast<int>(image.height), rgba);
}

struct JpegError {
  // Has to stay the first member: the handlers cast the library's pointer to manager back to
  // JpegError.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
  char message[JMSG_LENGTH_MAX];
  bool damaged;
};

// The library expects error_exit not to return, and its default ends the process, so this jumps
// back to the setjmp in DecodeJpegInto.
void JpegFail(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegError*>(info->err);
  (*info->err->format_message)(info, error->message);
  std::longjmp(error->jump, 1);
}

// A warning (level -1) means damaged data that the library would paper over: a cut-off file
// decodes to grey. Such a file counts as undecodable.
void JpegWarning(j_common_ptr info, int level) {
  if (level >= 0) return;
  auto* error = reinterpret_cast<JpegError*>(info->err);
  // Later warnings do not overwrite the first one's text.
  if (!error->damaged) (*info->err->format_message)(info, error->message);
  error->damaged = true;
}

// Kept apart from any object with a destructor: longjmp leaves it.
bool DecodeJpegInto(std::string_view bytes, int maxSide, std::vector<unsigned char>& rgba, int& width, int& height,
                    char* message) {
  jpeg_decompress_struct info;
  JpegError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegFail;
  error.manager.emit_message = JpegWarning;
  error.damaged = false;
  // Set before the library calls that can fail; JpegFail lands here with its message filled in.
  if (setjmp(error.jump)) {
    std::memcpy(message, error.message, JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&info, TRUE);
  if (error.damaged) {
    std::memcpy(message, error.message, JMSG_LENGTH_MAX);
    jpeg_destroy_decompress(&info);
    return false;
  }
  if (!SizeAllowed(info.image_width, info.image_height, maxSide)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "image too large");
    jpeg_destroy_decompress(&info);
    return false;
  }
  // jpeg_read_header chooses a default output format, so this override belongs between it and
  // jpeg_start_decompress. Alpha comes out as 255.
  info.out_color_space = JCS_EXT_RGBA;
  jpeg_start_decompress(&info);
  width = static_cast<int>(info.output_width);
  height = static_cast<int>(info.output_height);
  // The buffer belongs to the caller, so a longjmp from the decoding below skips no destructor.
  rgba.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rgba.data() + static_cast<std::size_t>(info.output_scanline) * static_cast<std::size_t>(width) * 4;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  // Damage in the pixel data shows up only while scanlines are read, so the flag is tested again;
  // rgba is filled by then, but LoadImage drops it.
  if (error.damaged) std::memcpy(message, error.message, JMSG_LENGTH_MAX);
  return !error.damaged;
}

}  // namespace

Texture2DPtr ImageConversion::LoadImage(std::string name, std::string_view bytes, std::string* error) {
  return LoadImage(std::move(name), bytes, kMaxSide, error);
}

Texture2DPtr ImageConversion::LoadImage(std::string name, std::string_view bytes, int maxSide, std::string* error) {
  // A caller can lower the limit but not raise it; a limit below 1 refuses every image.
  maxSide = std::min(maxSide, kMaxSide);
  std::string reason;
  Texture2DPtr texture;
  if (IsPng(bytes)) {
    texture = DecodePng(name, bytes, maxSide, reason);
  } else if (IsJpeg(bytes)) {
    std::vector<unsigned char> rgba;
    int width = 0, height = 0;
    char message[JMSG_LENGTH_MAX] = {0};
    if (DecodeJpegInto(bytes, maxSide, rgba, width, height, message)) {
      texture = ToTexture(std::move(name), width, height, rgba);
    } else {
      reason = message;
    }
  } else {
    reason = "not a PNG or JPEG image";
  }
  if (!texture && error) *error = reason;
  return texture;
}

}  // namespace engine
