/*
 * Reads a rectangle of the screen as RGB bytes and encodes such an image as JPEG. Rows are bottom
 * up in the image but top down in both the drawn frame and the file, so each of the two steps
 * flips them. Library errors jump back out of the encoding helper, which reports them as false,
 * and the public function turns that into an exception.
 */
#include "engine/render/ScreenCapture.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>

#include <jpeglib.h>

#include "engine/render/Display.h"
#include "engine/render/DrawnFrame.h"

namespace engine {

RawImage ScreenCapture::ReadPixels(int x, int y, int width, int height) {
  // Counted before the checks, so failed reads are included.
  ++reads;
  if (readFailure) throw std::runtime_error(*readFailure);
  const Screen& screen = Screen::Current();
  if (width <= 0 || height <= 0 || x < 0 || y < 0 || x + width > screen.width || y + height > screen.height)
    throw std::runtime_error("Trying to read pixel out of bounds");
  RawImage image{width, height, {}};
  image.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  // The drawn frame when there is one of the screen's size: its rows run top down, the read's
  // rows bottom up with y from the bottom.
  const DrawnFrame* drawn = Runtime::Current().FindService<DrawnFrame>();
  if (drawn && drawn->drawn() && drawn->width == screen.width && drawn->height == screen.height) {
    std::size_t out = 0;
    for (int row = 0; row < height; ++row) {
      // On a screen 100 rows high, y = 10 and row 0 give source row 89, and the next row gives 88.
      const int sourceRow = screen.height - 1 - (y + row);
      const std::uint8_t* p = drawn->rgba.data() +
                              (static_cast<std::size_t>(sourceRow) * static_cast<std::size_t>(drawn->width) +
                               static_cast<std::size_t>(x)) * 4;
      // The source has 4 bytes per pixel and the result 3; alpha is dropped.
      for (int col = 0; col < width; ++col, p += 4) {
        image.rgb[out++] = p[0];
        image.rgb[out++] = p[1];
        image.rgb[out++] = p[2];
      }
    }
    return image;
  }
  // No frame of the screen's size was drawn, so every pixel gets the clear colour.
  for (std::size_t i = 0; i < image.rgb.size(); i += 3) {
    image.rgb[i] = clearRed;
    image.rgb[i + 1] = clearGreen;
    image.rgb[i + 2] = clearBlue;
  }
  return image;
}

namespace {

struct JpegWriteError {
  // Must stay the first member: the error handler gets a pointer to it and casts that to the whole
  // struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// The library expects this handler not to return, so it jumps to the setjmp in CompressInto.
void JpegWriteFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegWriteError*>(info->err)->jump, 1); }

// Kept apart from any object with a destructor: longjmp leaves it. The rows are given top down,
// so `topDown` holds the image's rows in that order.
bool CompressInto(const std::vector<std::uint8_t>& topDown, int width, int height, int quality, unsigned char*& data,
                  unsigned long& size) {
  jpeg_compress_struct info;
  JpegWriteError error;
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = JpegWriteFail;
  // Zero on the direct call; a library error comes back here with 1, and the compressor's memory
  // is released before failure is reported.
  if (setjmp(error.jump)) {
    jpeg_destroy_compress(&info);
    return false;
  }
  jpeg_create_compress(&info);
  // The caller passes a null buffer and size 0, so the library allocates the output with malloc
  // and the caller must free it.
  jpeg_mem_dest(&info, &data, &size);
  info.image_width = static_cast<JDIMENSION>(width);
  info.image_height = static_cast<JDIMENSION>(height);
  info.input_components = 3;
  info.in_color_space = JCS_RGB;
  jpeg_set_defaults(&info);
  jpeg_set_quality(&info, quality, TRUE);
  jpeg_start_compress(&info, TRUE);
  // The library advances next_scanline with each row written, which ends the loop.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(topDown.data() + static_cast<std::size_t>(info.next_scanline) *
                                                              static_cast<std::size_t>(width) * 3);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  jpeg_destroy_compress(&info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> EncodeToJPG(const RawImage& image, int quality) {
  // The size check keeps the row copies below inside the pixel data.
  if (image.width <= 0 || image.height <= 0 || image.width > 65535 || image.height > 65535 ||
      image.rgb.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 3)
    throw std::invalid_argument("EncodeToJPG: the image is empty or its pixels do not match its size");
  // The frame buffer's rows go bottom up; the file's first row is the top one.
  const std::size_t stride = static_cast<std::size_t>(image.width) * 3;
  std::vector<std::uint8_t> topDown(image.rgb.size());
  // With height 3, output rows 0, 1, 2 come from image rows 2, 1, 0.
  for (int y = 0; y < image.height; ++y)
    std::copy_n(image.rgb.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(image.height - 1 - y) * stride),
                stride, topDown.begin() + static_cast<std::ptrdiff_t>(static_cast<std::size_t>(y) * stride));
  unsigned char* data = nullptr;
  unsigned long size = 0;
  // Quality is forced into range: 0 becomes 1 and 150 becomes 100.
  const bool written = CompressInto(topDown, image.width, image.height, std::clamp(quality, 1, 100), data, size);
  std::vector<std::uint8_t> out;
  if (written) out.assign(data, data + size);
  // Freed before the throw so that a failed encoding releases its buffer too; freeing null does
  // nothing.
  std::free(data);
  if (!written) throw std::runtime_error("EncodeToJPG: the encoder failed");
  return out;
}

}  // namespace engine
